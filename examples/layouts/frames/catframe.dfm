object CategoryFrame: TCategoryFrame
  Left = 0
  Top = 0
  Width = 150
  Height = 90
  TabOrder = 0
  object bvlBox: TBevel
    Left = 4
    Top = 4
    Width = 142
    Height = 82
  end
  object lblName: TLabel
    Left = 12
    Top = 12
    Width = 60
    Height = 13
    Caption = 'Category'
  end
  object shpMark: TShape
    Left = 12
    Top = 36
    Width = 40
    Height = 30
    Brush.Color = clSkyBlue
    Shape = stRoundRect
  end
end
