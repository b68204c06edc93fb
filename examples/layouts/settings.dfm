object SettingsForm: TSettingsForm
  Left = 100
  Top = 100
  Caption = 'Settings'
  ClientHeight = 200
  ClientWidth = 380
  Menu = MainMenu1
  Position = poScreenCenter
  object pnlLeft: TPanel
    Left = 0
    Top = 0
    Width = 120
    Height = 200
    Align = alLeft
    Caption = 'Drag the bar'
  end
  object Splitter1: TSplitter
    Left = 120
    Top = 0
    Height = 200
    Beveled = True
    ResizeStyle = rsUpdate
  end
  object ScrollBox1: TScrollBox
    Left = 123
    Top = 0
    Width = 257
    Height = 200
    Align = alClient
    TabOrder = 1
    inline FrameFonts: TCategoryFrame
      Left = 8
      Top = 8
      inherited lblName: TLabel
        Caption = 'Fonts'
      end
    end
    inline FrameColours: TCategoryFrame
      Left = 8
      Top = 102
      TabOrder = 1
      inherited lblName: TLabel
        Caption = 'Colours'
      end
      inherited shpMark: TShape
        Brush.Color = clCream
        Pen.Width = 3
      end
    end
  end
  object MainMenu1: TMainMenu
    Left = 340
    Top = 8
    object File1: TMenuItem
      Caption = '&File'
      object Exit1: TMenuItem
        Caption = 'E&xit'
      end
    end
    object View1: TMenuItem
      Caption = '&View'
    end
    object Tools1: TMenuItem
      Caption = '&Tools'
      Enabled = False
    end
  end
end
