object Store: TDataModule
  Tag = 2
  OnCreate = StoreCreate
  object Inner: TDataModule
    Tag = 3
    Left = 8
    Top = 16
  end
  object Lines: TStringList
  end
  object Back: TBackground
    Texture.ImageStyle = isTile
    Gradient.FillStyle = Circle
    Gradient.NoOfColors = 300
    Gradient.ColorsInbetween.Strings = (
      'clRed'
      '$00FF00')
    BrushFill.BrushStyle = bsCross
    SolidColor = clBtnFace
    BackgroundStyle = bGradient
  end
  object Reg: TRegEntry
    Area = '\Software\Zun\ComponentCollections'
    Section = 'VPlinketh07'
  end
end
