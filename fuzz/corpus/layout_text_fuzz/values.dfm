object X: TUnregistered [2]
  A = 1.250000000000000000
  B = 2.5s
  C = 15000c
  D = 45000.5d
  E = -9223372036854775808
  F = Form2.Button1
  G = <
    item
      Width = 50
    end
    item [3]
      Caption = 'x'
    end>
  H = <>
  I = ()
  J = (
    1
    (
      'a')
    [a, b])
  K = {0A0B}
  L = nil
  Hint = 
    '0123456789012345678901234567890123456789012345678901234567890123' +
    '45'#13#10'caf'#233
  inherited Y: TB
  end
  inline Z: TC
  end
end
