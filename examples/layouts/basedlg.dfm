object BaseDlg: TBaseDlg
  Left = 200
  Top = 120
  BorderStyle = bsDialog
  Caption = 'Base dialog'
  ClientHeight = 150
  ClientWidth = 320
  Position = poOwnerFormCenter
  object pnlBody: TPanel
    Left = 0
    Top = 0
    Width = 320
    Height = 110
    Align = alTop
    BevelOuter = bvNone
    Caption = ''
    object lblTitle: TLabel
      Left = 12
      Top = 12
      Width = 200
      Height = 13
      Caption = 'A dialog every other one inherits'
    end
  end
  object bvlLine: TBevel
    Left = 8
    Top = 114
    Width = 304
    Height = 2
    Shape = bsTopLine
  end
end
