object Gallery: TGalleryForm
  Left = 40
  Top = 40
  BorderStyle = bsSingle
  Caption = 'Zun Component Collection gallery'
  ClientHeight = 344
  ClientWidth = 768
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OnCreate = FormCreate
  object Pages: TPageControl
    Left = 0
    Top = 0
    Width = 768
    Height = 344
    ActivePage = CollectionPage
    Align = alClient
    TabOrder = 0
    object CollectionPage: TTabSheet
      Left = 4
      Top = 24
      Width = 760
      Height = 316
      Caption = 'Collection'
      object FillCircle: TMultiPanel
        Left = 8
        Top = 8
        Width = 90
        Height = 50
        Caption = 'Circle'
        Font.Color = clWhite
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBlack
        Font3D.Shadow = clBlack
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        Background = BgCircle
        FrameOuter.FrameStyle = frameLowered
        FrameOuter.FrameWidth = 1
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object FillHorizontal: TMultiPanel
        Left = 101
        Top = 8
        Width = 90
        Height = 50
        Caption = 'Horizontal'
        Font.Color = clWhite
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBlack
        Font3D.Shadow = clBlack
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        Background = BgHorizontal
        FrameOuter.FrameStyle = frameLowered
        FrameOuter.FrameWidth = 1
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object FillVertical: TMultiPanel
        Left = 194
        Top = 8
        Width = 90
        Height = 50
        Caption = 'Vertical'
        Font.Color = clWhite
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBlack
        Font3D.Shadow = clBlack
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        Background = BgVertical
        FrameOuter.FrameStyle = frameLowered
        FrameOuter.FrameWidth = 1
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object FillLeftBottom: TMultiPanel
        Left = 287
        Top = 8
        Width = 90
        Height = 50
        Caption = 'LeftBottom'
        Font.Color = clWhite
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBlack
        Font3D.Shadow = clBlack
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        Background = BgLeftBottom
        FrameOuter.FrameStyle = frameLowered
        FrameOuter.FrameWidth = 1
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object FillRoundMiddle: TMultiPanel
        Left = 380
        Top = 8
        Width = 90
        Height = 50
        Caption = 'Round'
        Font.Color = clWhite
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBlack
        Font3D.Shadow = clBlack
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        Background = BgRoundMiddle
        FrameOuter.FrameStyle = frameLowered
        FrameOuter.FrameWidth = 1
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object FillSquareMiddle: TMultiPanel
        Left = 473
        Top = 8
        Width = 90
        Height = 50
        Caption = 'Square'
        Font.Color = clWhite
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBlack
        Font3D.Shadow = clBlack
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        Background = BgSquareMiddle
        FrameOuter.FrameStyle = frameLowered
        FrameOuter.FrameWidth = 1
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object FillSpectral: TMultiPanel
        Left = 566
        Top = 8
        Width = 90
        Height = 50
        Caption = 'Spectral'
        Font.Color = clWhite
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBlack
        Font3D.Shadow = clBlack
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        Background = BgSpectral
        FrameOuter.FrameStyle = frameLowered
        FrameOuter.FrameWidth = 1
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object FillDoppelFlash: TMultiPanel
        Left = 659
        Top = 8
        Width = 90
        Height = 50
        Caption = 'DoppelFlash'
        Font.Color = clWhite
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBlack
        Font3D.Shadow = clBlack
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        Background = BgDoppelFlash
        FrameOuter.FrameStyle = frameLowered
        FrameOuter.FrameWidth = 1
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object FillSingleflash: TMultiPanel
        Left = 8
        Top = 62
        Width = 90
        Height = 50
        Caption = 'Singleflash'
        Font.Color = clWhite
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBlack
        Font3D.Shadow = clBlack
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        Background = BgSingleflash
        FrameOuter.FrameStyle = frameLowered
        FrameOuter.FrameWidth = 1
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object FillMiddleHBar: TMultiPanel
        Left = 101
        Top = 62
        Width = 90
        Height = 50
        Caption = 'MiddleHBar'
        Font.Color = clWhite
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBlack
        Font3D.Shadow = clBlack
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        Background = BgMiddleHBar
        FrameOuter.FrameStyle = frameLowered
        FrameOuter.FrameWidth = 1
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object FillMiddleVBar: TMultiPanel
        Left = 194
        Top = 62
        Width = 90
        Height = 50
        Caption = 'MiddleVBar'
        Font.Color = clWhite
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBlack
        Font3D.Shadow = clBlack
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        Background = BgMiddleVBar
        FrameOuter.FrameStyle = frameLowered
        FrameOuter.FrameWidth = 1
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object FillVerticalDoppelBar: TMultiPanel
        Left = 287
        Top = 62
        Width = 90
        Height = 50
        Caption = 'VDoppelBar'
        Font.Color = clWhite
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBlack
        Font3D.Shadow = clBlack
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        Background = BgVerticalDoppelBar
        FrameOuter.FrameStyle = frameLowered
        FrameOuter.FrameWidth = 1
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object FillHorizontalDoppelBar: TMultiPanel
        Left = 380
        Top = 62
        Width = 90
        Height = 50
        Caption = 'HDoppelBar'
        Font.Color = clWhite
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBlack
        Font3D.Shadow = clBlack
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        Background = BgHorizontalDoppelBar
        FrameOuter.FrameStyle = frameLowered
        FrameOuter.FrameWidth = 1
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object FillTexture: TMultiPanel
        Left = 473
        Top = 62
        Width = 90
        Height = 50
        Caption = 'Texture'
        Font.Color = clWhite
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBlack
        Font3D.Shadow = clBlack
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        Background = BgTexture
        FrameOuter.FrameStyle = frameLowered
        FrameOuter.FrameWidth = 1
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object FillBrushFill: TMultiPanel
        Left = 566
        Top = 62
        Width = 90
        Height = 50
        Caption = 'BrushFill'
        Font.Color = clWhite
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBlack
        Font3D.Shadow = clBlack
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        Background = BgBrushFill
        FrameOuter.FrameStyle = frameLowered
        FrameOuter.FrameWidth = 1
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object Frame0: TMultiPanel
        Left = 8
        Top = 120
        Width = 80
        Height = 44
        Caption = 'Solid'
        Font.Color = clNavy
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBtnHighlight
        Font3D.Shadow = clBtnShadow
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        FrameOuter.FrameStyle = frameSolid
        FrameOuter.FrameWidth = 2
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object Frame1: TMultiPanel
        Left = 91
        Top = 120
        Width = 80
        Height = 44
        Caption = 'Raised'
        Font.Color = clNavy
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBtnHighlight
        Font3D.Shadow = clBtnShadow
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        FrameOuter.FrameStyle = frameRaised
        FrameOuter.FrameWidth = 1
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object Frame2: TMultiPanel
        Left = 174
        Top = 120
        Width = 80
        Height = 44
        Caption = 'Lowered'
        Font.Color = clNavy
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBtnHighlight
        Font3D.Shadow = clBtnShadow
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        FrameOuter.FrameStyle = frameLowered
        FrameOuter.FrameWidth = 1
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object Frame3: TMultiPanel
        Left = 257
        Top = 120
        Width = 80
        Height = 44
        Caption = 'None'
        Font.Color = clNavy
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBtnHighlight
        Font3D.Shadow = clBtnShadow
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        FrameOuter.FrameStyle = frameNone
        FrameOuter.FrameWidth = 2
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object Frame4: TMultiPanel
        Left = 340
        Top = 120
        Width = 80
        Height = 44
        Caption = 'FramedUp'
        Font.Color = clNavy
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBtnHighlight
        Font3D.Shadow = clBtnShadow
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        FrameOuter.FrameStyle = frameFramedUp
        FrameOuter.FrameWidth = 2
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object Frame5: TMultiPanel
        Left = 423
        Top = 120
        Width = 80
        Height = 44
        Caption = 'FramedDn'
        Font.Color = clNavy
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBtnHighlight
        Font3D.Shadow = clBtnShadow
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        FrameOuter.FrameStyle = frameFramedDown
        FrameOuter.FrameWidth = 2
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object Frame6: TMultiPanel
        Left = 506
        Top = 120
        Width = 80
        Height = 44
        Caption = 'PanelUp'
        Font.Color = clNavy
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBtnHighlight
        Font3D.Shadow = clBtnShadow
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        FrameOuter.FrameStyle = framePanelUp
        FrameOuter.FrameWidth = 2
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object Frame7: TMultiPanel
        Left = 589
        Top = 120
        Width = 80
        Height = 44
        Caption = 'PanelDn'
        Font.Color = clNavy
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBtnHighlight
        Font3D.Shadow = clBtnShadow
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        FrameOuter.FrameStyle = framePanelDown
        FrameOuter.FrameWidth = 2
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object Frame8: TMultiPanel
        Left = 672
        Top = 120
        Width = 80
        Height = 44
        Caption = 'Light'
        Font.Color = clNavy
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clBtnHighlight
        Font3D.Shadow = clBtnShadow
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        FrameOuter.FrameStyle = frameLightBordered
        FrameOuter.FrameWidth = 2
        FrameOuter.Highlight = clWhite
        FrameOuter.Shadow = clGray
        FrameOuter.Solid = clNavy
        FrameInner.FrameStyle = frameNone
      end
      object Label3D0: TMultiLabel
        Left = 8
        Top = 172
        Width = 146
        Height = 28
        Alignment = taCenter
        Caption = 'Raised'
        Font.Color = clOlive
        Font.Height = -16
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clYellow
        Font3D.Shadow = clBlack
        Font3D.Style3D = fontRaised
        Font3D.Offset = 1
        Frame.FrameStyle = frameNone
        Transparent = True
      end
      object Label3D1: TMultiLabel
        Left = 158
        Top = 172
        Width = 146
        Height = 28
        Alignment = taCenter
        Caption = 'Inset'
        Font.Color = clOlive
        Font.Height = -16
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clYellow
        Font3D.Shadow = clBlack
        Font3D.Style3D = fontInset
        Font3D.Offset = 1
        Frame.FrameStyle = frameNone
        Transparent = True
      end
      object Label3D2: TMultiLabel
        Left = 308
        Top = 172
        Width = 146
        Height = 28
        Alignment = taCenter
        Caption = 'OnlyShadow'
        Font.Color = clOlive
        Font.Height = -16
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clYellow
        Font3D.Shadow = clBlack
        Font3D.Style3D = fontOnlyShadow
        Font3D.Offset = 1
        Frame.FrameStyle = frameNone
        Transparent = True
      end
      object Label3D3: TMultiLabel
        Left = 458
        Top = 172
        Width = 146
        Height = 28
        Alignment = taCenter
        Caption = 'OnlyHighlight'
        Font.Color = clOlive
        Font.Height = -16
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clYellow
        Font3D.Shadow = clBlack
        Font3D.Style3D = fontOnlyHighlight
        Font3D.Offset = 1
        Frame.FrameStyle = frameNone
        Transparent = True
      end
      object Label3D4: TMultiLabel
        Left = 608
        Top = 172
        Width = 146
        Height = 28
        Alignment = taCenter
        Caption = 'OutLineShadow'
        Font.Color = clOlive
        Font.Height = -16
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Font3D.ThreeDimensional = True
        Font3D.Highlight = clYellow
        Font3D.Shadow = clBlack
        Font3D.Style3D = fontOutLineShadow
        Font3D.Offset = 1
        Frame.FrameStyle = frameNone
        Transparent = True
      end
      object TextOnBackground: TMultiLabel
        Left = 8
        Top = 206
        Width = 372
        Height = 52
        Alignment = taCenter
        Caption = 'Background text'
        Font.Color = clBlack
        Font.Height = -32
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        FontBackground = BgLetters
        Frame.FrameStyle = frameLowered
        Transparent = True
      end
      object Button1: TOffice97Btn
        Left = 396
        Top = 214
        Width = 108
        Height = 32
        Caption = 'Open'
        Background = BgButtons
        BorderColor = clGray
        LedNormal = clNavy
        LedIn = clLime
        LedOut = clTeal
        RoundSize = 16
      end
      object Button2: TOffice97Btn
        Left = 516
        Top = 214
        Width = 108
        Height = 32
        Caption = 'Save'
        Background = BgButtons
        BorderColor = clGray
        LedNormal = clNavy
        LedIn = clYellow
        LedOut = clTeal
        RoundSize = 16
      end
      object Button3: TOffice97Btn
        Left = 636
        Top = 214
        Width = 108
        Height = 32
        Caption = 'Close'
        Background = BgButtons
        BorderColor = clGray
        LedNormal = clNavy
        LedIn = clRed
        LedOut = clTeal
        RoundSize = 16
        OnClick = CloseClick
      end
      object RegLineLabel: TMultiLabel
        Left = 8
        Top = 270
        Width = 744
        Height = 36
        Alignment = taCenter
        Caption = 'RegLineLabel'
        Font.Color = clNavy
        Font.Height = -13
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.FrameStyle = frameFramedUp
        Background = BgLine
        Transparent = False
        WordWrap = True
      end
    end
    object StandardPage: TTabSheet
      Left = 4
      Top = 24
      Width = 760
      Height = 316
      Caption = 'Standard controls'
      object ButtonsBox: TGroupBox
        Left = 8
        Top = 4
        Width = 240
        Height = 132
        Caption = 'Buttons'
        TabOrder = 0
        object OkButton: TButton
          Left = 12
          Top = 20
          Width = 75
          Height = 25
          Caption = '&OK'
          Default = True
          ModalResult = 1
          TabOrder = 0
        end
        object CancelButton: TButton
          Left = 92
          Top = 20
          Width = 75
          Height = 25
          Cancel = True
          Caption = 'Cancel'
          ModalResult = 2
          TabOrder = 1
        end
        object OffButton: TButton
          Left = 172
          Top = 20
          Width = 56
          Height = 25
          Caption = 'Off'
          Enabled = False
          TabOrder = 2
        end
        object YesButton: TBitBtn
          Left = 12
          Top = 56
          Width = 75
          Height = 25
          TabOrder = 3
          Kind = bkYes
        end
        object NoButton: TBitBtn
          Left = 92
          Top = 56
          Width = 75
          Height = 25
          TabOrder = 4
          Kind = bkNo
        end
        object BoldButton: TSpeedButton
          Left = 12
          Top = 96
          Width = 23
          Height = 22
          GroupIndex = 1
          Down = True
          Caption = 'B'
          Font.Style = [fsBold]
          ParentFont = False
        end
        object ItalicButton: TSpeedButton
          Left = 35
          Top = 96
          Width = 23
          Height = 22
          GroupIndex = 1
          Caption = 'I'
          Font.Style = [fsItalic]
          ParentFont = False
        end
        object UnderButton: TSpeedButton
          Left = 58
          Top = 96
          Width = 23
          Height = 22
          GroupIndex = 1
          Caption = 'U'
          Font.Style = [fsUnderline]
          ParentFont = False
        end
        object FlatButton: TSpeedButton
          Left = 92
          Top = 96
          Width = 75
          Height = 22
          Caption = 'Flat'
          Flat = True
        end
      end
      object ChoicesBox: TGroupBox
        Left = 256
        Top = 4
        Width = 240
        Height = 132
        Caption = 'Choices'
        TabOrder = 1
        object CheckOn: TCheckBox
          Left = 12
          Top = 20
          Width = 100
          Height = 17
          Caption = '&Checked'
          Checked = True
          State = cbChecked
          TabOrder = 0
        end
        object CheckGrayed: TCheckBox
          Left = 12
          Top = 42
          Width = 100
          Height = 17
          AllowGrayed = True
          Caption = 'Grayed'
          State = cbGrayed
          TabOrder = 1
        end
        object CheckOff: TCheckBox
          Left = 12
          Top = 64
          Width = 100
          Height = 17
          Caption = 'Disabled'
          Enabled = False
          TabOrder = 2
        end
        object CheckLeft: TCheckBox
          Left = 12
          Top = 86
          Width = 100
          Height = 17
          Alignment = taLeftJustify
          Caption = 'Text first'
          TabOrder = 3
        end
        object RadioOne: TRadioButton
          Left = 124
          Top = 20
          Width = 100
          Height = 17
          Caption = '&One'
          Checked = True
          TabOrder = 4
          TabStop = True
        end
        object RadioTwo: TRadioButton
          Left = 124
          Top = 42
          Width = 100
          Height = 17
          Caption = 'Two'
          TabOrder = 5
        end
        object RadioThree: TRadioButton
          Left = 124
          Top = 64
          Width = 100
          Height = 17
          Caption = 'Three'
          Enabled = False
          TabOrder = 6
        end
      end
      object SizeGroup: TRadioGroup
        Left = 256
        Top = 140
        Width = 240
        Height = 56
        Caption = 'Size'
        Columns = 3
        ItemIndex = 1
        Items.Strings = (
          'Small'
          'Medium'
          'Large')
        TabOrder = 2
      end
      object NameEdit: TEdit
        Left = 504
        Top = 8
        Width = 121
        Height = 21
        TabOrder = 3
        Text = 'An edit'
      end
      object SecretEdit: TEdit
        Left = 632
        Top = 8
        Width = 121
        Height = 21
        PasswordChar = '*'
        TabOrder = 4
        Text = 'secret'
      end
      object NotesMemo: TMemo
        Left = 504
        Top = 36
        Width = 121
        Height = 77
        Lines.Strings = (
          'A memo wraps its lines at word breaks.'
          'Editing is not offered yet.')
        ScrollBars = ssVertical
        TabOrder = 5
      end
      object ItemList: TListBox
        Left = 632
        Top = 36
        Width = 121
        Height = 77
        ItemHeight = 13
        Items.Strings = (
          'Alpha'
          'Bravo'
          'Charlie'
          'Delta'
          'Echo'
          'Foxtrot'
          'Golf')
        TabOrder = 6
        ItemIndex = 1
      end
      object KindCombo: TComboBox
        Left = 504
        Top = 120
        Width = 121
        Height = 21
        Style = csDropDownList
        ItemHeight = 13
        TabOrder = 7
        Items.Strings = (
          'Drop-down list'
          'Drop-down'
          'Simple')
        ItemIndex = 0
      end
      object OffCombo: TComboBox
        Left = 632
        Top = 120
        Width = 121
        Height = 21
        Enabled = False
        ItemHeight = 13
        TabOrder = 8
        Text = 'Disabled'
      end
      object SunkenText: TStaticText
        Left = 504
        Top = 148
        Width = 121
        Height = 17
        Alignment = taCenter
        AutoSize = False
        BorderStyle = sbsSunken
        Caption = 'Static, sunken'
        TabOrder = 9
      end
      object FramedText: TStaticText
        Left = 632
        Top = 148
        Width = 121
        Height = 17
        AutoSize = False
        BorderStyle = sbsSingle
        Caption = 'Static, framed'
        TabOrder = 10
      end
      object HScroll: TScrollBar
        Left = 8
        Top = 144
        Width = 240
        Height = 16
        PageSize = 20
        Position = 30
        TabOrder = 11
      end
      object VScroll: TScrollBar
        Left = 232
        Top = 170
        Width = 16
        Height = 100
        Kind = sbVertical
        PageSize = 0
        Position = 60
        TabOrder = 12
      end
      object Progress: TProgressBar
        Left = 8
        Top = 170
        Width = 216
        Height = 16
        Position = 60
        TabOrder = 13
      end
      object Slider: TTrackBar
        Left = 8
        Top = 192
        Width = 216
        Height = 45
        Max = 20
        Frequency = 2
        Position = 7
        TabOrder = 14
      end
      object CountEdit: TEdit
        Left = 8
        Top = 244
        Width = 49
        Height = 21
        TabOrder = 15
        Text = '3'
      end
      object CountUpDown: TUpDown
        Left = 57
        Top = 244
        Width = 16
        Height = 21
        Associate = CountEdit
        Position = 3
        TabOrder = 16
      end
      object StepUpDown: TUpDown
        Left = 84
        Top = 246
        Width = 32
        Height = 16
        Orientation = udHorizontal
        TabOrder = 17
      end
      object Status: TStatusBar
        Left = 0
        Top = 278
        Width = 760
        Height = 19
        Panels = <
        item
          Text = 'Standard controls'
          Width = 150
        end
        item
          Alignment = taCenter
          Text = 'INS'
          Width = 50
        end
        item
          Text = 'The classic look, drawn by the platform'
        end>
        SimplePanel = False
      end
    end
  end
  object BgCircle: TBackground
    BackgroundStyle = bGradient
    Gradient.FillStyle = Circle
    Gradient.BeginColor = clNavy
    Gradient.EndColor = clAqua
    Gradient.NoOfColors = 32
  end
  object BgHorizontal: TBackground
    BackgroundStyle = bGradient
    Gradient.FillStyle = Horizontal
    Gradient.BeginColor = clNavy
    Gradient.EndColor = clWhite
    Gradient.NoOfColors = 32
  end
  object BgVertical: TBackground
    BackgroundStyle = bGradient
    Gradient.FillStyle = Vertical
    Gradient.BeginColor = clMaroon
    Gradient.EndColor = clYellow
    Gradient.NoOfColors = 32
  end
  object BgLeftBottom: TBackground
    BackgroundStyle = bGradient
    Gradient.FillStyle = LeftBottom
    Gradient.BeginColor = clGreen
    Gradient.EndColor = clWhite
    Gradient.NoOfColors = 32
  end
  object BgRoundMiddle: TBackground
    BackgroundStyle = bGradient
    Gradient.FillStyle = RoundMiddle
    Gradient.BeginColor = clPurple
    Gradient.EndColor = clWhite
    Gradient.NoOfColors = 32
  end
  object BgSquareMiddle: TBackground
    BackgroundStyle = bGradient
    Gradient.FillStyle = SquareMiddle
    Gradient.BeginColor = clTeal
    Gradient.EndColor = clWhite
    Gradient.NoOfColors = 32
  end
  object BgSpectral: TBackground
    BackgroundStyle = bGradient
    Gradient.FillStyle = Spectral
    Gradient.BeginColor = clRed
    Gradient.EndColor = clBlue
    Gradient.NoOfColors = 32
  end
  object BgDoppelFlash: TBackground
    BackgroundStyle = bGradient
    Gradient.FillStyle = DoppelFlash
    Gradient.BeginColor = clBlack
    Gradient.EndColor = clLime
    Gradient.NoOfColors = 32
  end
  object BgSingleflash: TBackground
    BackgroundStyle = bGradient
    Gradient.FillStyle = Singleflash
    Gradient.BeginColor = clNavy
    Gradient.EndColor = clYellow
    Gradient.NoOfColors = 32
  end
  object BgMiddleHBar: TBackground
    BackgroundStyle = bGradient
    Gradient.FillStyle = MiddleHBar
    Gradient.BeginColor = clMaroon
    Gradient.EndColor = clWhite
    Gradient.NoOfColors = 32
  end
  object BgMiddleVBar: TBackground
    BackgroundStyle = bGradient
    Gradient.FillStyle = MiddleVBar
    Gradient.BeginColor = clOlive
    Gradient.EndColor = clWhite
    Gradient.NoOfColors = 32
  end
  object BgVerticalDoppelBar: TBackground
    BackgroundStyle = bGradient
    Gradient.FillStyle = VerticalDoppelBar
    Gradient.BeginColor = clBlue
    Gradient.EndColor = clWhite
    Gradient.NoOfColors = 32
  end
  object BgHorizontalDoppelBar: TBackground
    BackgroundStyle = bGradient
    Gradient.FillStyle = HorizontalDoppelBar
    Gradient.BeginColor = clGreen
    Gradient.EndColor = clYellow
    Gradient.NoOfColors = 32
  end
  object BgTexture: TBackground
    BackgroundStyle = bTexture
    Texture.ImageStyle = isTile
    Texture.Image.Data = {
      F6000000424DF600000000000000360000002800000008000000080000000100
      180000000000C00000000000000000000000000000000000000040C0F040C0F0
      40C0F040C0F0B07030B07030B07030B0703040C0F040C0F040C0F040C0F0B070
      30B07030B07030B0703040C0F040C0F040C0F040C0F0B07030B07030B07030B0
      703040C0F040C0F040C0F040C0F0B07030B07030B07030B07030B07030B07030
      B07030B0703040C0F040C0F040C0F040C0F0B07030B07030B07030B0703040C0
      F040C0F040C0F040C0F0B07030B07030B07030B0703040C0F040C0F040C0F040
      C0F0B07030B07030B07030B0703040C0F040C0F040C0F040C0F0}
  end
  object BgBrushFill: TBackground
    BackgroundStyle = bBrushFillSolidColor
    BrushFill.BrushStyle = bsDiagCross
    BrushFill.BrushColor = clNavy
    SolidColor = clSilver
  end
  object BgLetters: TBackground
    BackgroundStyle = bGradient
    Gradient.FillStyle = Horizontal
    Gradient.BeginColor = clRed
    Gradient.EndColor = clBlue
    Gradient.NoOfColors = 64
  end
  object BgButtons: TBackground
    BackgroundStyle = bGradient
    Gradient.FillStyle = Vertical
    Gradient.BeginColor = clWhite
    Gradient.EndColor = clSilver
    Gradient.NoOfColors = 32
  end
  object BgLine: TBackground
    BackgroundStyle = bGradient
    Gradient.FillStyle = Horizontal
    Gradient.BeginColor = clSilver
    Gradient.EndColor = clWhite
    Gradient.NoOfColors = 32
  end
  object RegLine: TRegEntry
    Area = '\Software\Zun\Gallery'
    Section = 'Demo'
  end
end
