inherited UpdateDlg: TUpdateDlg
  Caption = 'Update'
  Menu = MainMenu1
  inherited pnlBody: TPanel
    inherited lblTitle: TLabel
      Caption = 'Checking for a newer version'
    end
    object shpState: TShape
      Left = 12
      Top = 40
      Width = 24
      Height = 24
      Brush.Color = clLime
      Shape = stCircle
    end
  end
  object MainMenu1: TMainMenu
    Left = 280
    Top = 8
    object File1: TMenuItem
      Caption = '&File'
    end
    object Help1: TMenuItem
      Caption = '&Help'
    end
  end
end
