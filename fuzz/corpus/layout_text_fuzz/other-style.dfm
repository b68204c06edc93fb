OBJECT F: TDataModule
	Tag = $1F
	object W: TDataModule
		Left = -3
	END
End
