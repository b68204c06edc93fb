object Form1: TForm1
  Left = 200
  Top = 120
  Caption = 'Another application'
  ClientHeight = 110
  ClientWidth = 220
  OnCreate = FormCreate
  object Options: TMultiPanel
    Left = 8
    Top = 8
    Width = 204
    Height = 94
    object Button1: TButton
      Left = 8
      Top = 12
      Width = 90
      Height = 25
      Caption = 'OK'
      Default = True
      OnClick = Button1Click
    end
    object When: TDateTimePicker
      Left = 106
      Top = 12
      Width = 90
      Height = 25
      Date = 45000.000000000000000000
      TabOrder = 1
    end
    object Label1: TLabel
      Left = 8
      Top = 56
      Width = 180
      Height = 13
      Caption = 'A label this library knows'
    end
  end
end
