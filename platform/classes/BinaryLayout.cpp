// The binary form of layouts (`TPF0`), with or without the `FF 0A 00` resource wrapper.
#include <cmath>
#include <cstring>

#include "platform/classes/Layout.h"
#include "platform/classes/SysUtils.h"

namespace zun::platform {

namespace {

// 80-bit x87 extended <-> long double, independent of the host's long double.
void ToExtended(long double v, unsigned char out[10]) {
  std::memset(out, 0, 10);
  // The sign comes from signbit, so -0.0 keeps its sign bit although its exponent and mantissa
  // stay zero.
  uint16_t se = std::signbit(v) ? 0x8000 : 0;
  uint64_t mant = 0;
  if (std::isnan(v)) {
    se |= 0x7FFF;
    mant = 0xC000000000000000ull;
  } else if (std::isinf(v)) {
    se |= 0x7FFF;
    mant = 0x8000000000000000ull;
  } else if (v != 0) {
    int e = 0;
    long double m = std::frexp(std::fabs(v), &e);  // [0.5, 1)
    // frexp puts the leading bit at 0.5 while the format puts it at 1, hence the -1 before the
    // bias. For 1.0, m is 0.5 and e is 1, so biased is 16383 (0x3FFF) and mant is 2^63, giving the
    // bytes 00 00 00 00 00 00 00 80 FF 3F.
    int biased = e - 1 + 16383;
    if (biased >= 0x7FFF) {
      se |= 0x7FFF;
      mant = 0x8000000000000000ull;
    } else if (biased > 0) {
      se |= uint16_t(biased);
      mant = uint64_t(std::ldexp(m, 64));
    }
  }
  for (int i = 0; i < 8; ++i) out[i] = (unsigned char)(mant >> (8 * i));
  out[8] = (unsigned char)se;
  out[9] = (unsigned char)(se >> 8);
}

// Reverses ToExtended: the mantissa is a 64-bit integer scaled by 2^(exp - 16383 - 63), so 0x3FFF
// with 2^63 gives 1. Exponent 0 with a nonzero mantissa is scaled as exponent 1, the rule for
// denormals. With exponent 0x7FFF, shifting out the integer bit leaves the fraction, and a nonzero
// one means NaN.
long double FromExtended(const unsigned char in[10]) {
  uint64_t mant = 0;
  for (int i = 0; i < 8; ++i) mant |= uint64_t(in[i]) << (8 * i);
  uint16_t se = uint16_t(in[8] | (in[9] << 8));
  bool neg = se & 0x8000;
  int exp = se & 0x7FFF;
  long double v;
  if (exp == 0x7FFF)
    v = (mant << 1) ? NAN : INFINITY;
  else if (exp == 0 && mant == 0)
    v = 0;
  else
    v = std::ldexp((long double)mant, (exp == 0 ? 1 : exp) - 16383 - 63);
  return neg ? -v : v;
}

// Recursive descent over the bytes with one cursor, p_. Reads check the remaining length through
// Need before p_ moves, so p_ can't pass the end and the subtraction in Need can't wrap. The first
// error throws and ends the parse, so depth_ is not restored after one. The view does not own the
// data, which must outlive the reader.
class Reader {
 public:
  Reader(std::string_view data, int64_t base) : d_(data), base_(base) {}

  TLayoutObject Root() {
    if (d_.substr(0, 4) != "TPF0") Fail(SInvalidImage);
    p_ = 4;
    return Object(1);
  }

 private:
  // Reports mark_, not p_: the start of the element being read, which callers set before they
  // consume it. base_ turns it into an offset in the whole input.
  [[noreturn]] void Fail(const std::string& msg) const {
    throw EReadError::AtOffset(msg, base_ + int64_t(mark_));
  }
  void Need(size_t n) {
    if (d_.size() - p_ < n) {
      mark_ = p_;
      Fail(SReadError);
    }
  }
  uint8_t Byte() {
    Need(1);
    return uint8_t(d_[p_++]);
  }
  uint8_t PeekByte() {
    Need(1);
    return uint8_t(d_[p_]);
  }
  std::string Bytes(size_t n) {
    Need(n);
    std::string s(d_.substr(p_, n));
    p_ += n;
    return s;
  }
  // Little-endian: the bytes 34 12 give 0x1234. The result is zero-extended; the casts in Integer
  // restore the sign, so FF read as vaInt8 is -1.
  uint64_t Le(size_t n) {
    Need(n);
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v |= uint64_t(uint8_t(d_[p_ + i])) << (8 * i);
    p_ += n;
    return v;
  }
  std::string ShortString() { return Bytes(Byte()); }
  // Counts open lists and collections, which recurse through Value; Object counts its own nesting
  // in a parameter. Each Enter is paired with a --depth_ at the closing zero.
  void Enter() {
    if (++depth_ > kMaxLayoutDepth)
      Fail(Format(SNestingTooDeep, {std::to_string(kMaxLayoutDepth)}));
  }

  int64_t Integer(TValueType t) {
    switch (t) {
      case vaInt8:
        return int8_t(Le(1));
      case vaInt16:
        return int16_t(Le(2));
      case vaInt32:
        return int32_t(Le(4));
      case vaInt64:
        return int64_t(Le(8));
      default:
        Fail(SInvalidPropertyValue);
    }
  }

  TLayoutValue Value() {
    mark_ = p_;
    TLayoutValue v;
    v.Type = TValueType(Byte());
    switch (v.Type) {
      case vaList:
        Enter();
        while (PeekByte() != 0) v.List.push_back(Value());
        ++p_;
        --depth_;
        break;
      case vaInt8:
      case vaInt16:
      case vaInt32:
      case vaInt64:
        v.Int = Integer(v.Type);
        break;
      case vaExtended: {
        Need(10);
        v.Float = FromExtended(reinterpret_cast<const unsigned char*>(d_.data() + p_));
        p_ += 10;
        break;
      }
      case vaString:
      case vaIdent:
        v.Str = ShortString();
        break;
      case vaFalse:
      case vaTrue:
      case vaNil:
        break;
      case vaBinary:
      case vaLString:
      case vaUTF8String:
        v.Str = Bytes(size_t(Le(4)));
        break;
      case vaSet:
        while (true) {
          std::string s = ShortString();
          if (s.empty()) break;
          v.Set.push_back(std::move(s));
        }
        break;
      case vaCollection:
        Enter();
        while (PeekByte() != 0) {
          TLayoutItem item;
          item.Pos = base_ + int64_t(p_);
          uint8_t t = PeekByte();
          // An optional order value comes before the item's vaList byte; its type is kept so that
          // the writer can repeat the same width.
          if (t == uint8_t(vaInt8) || t == uint8_t(vaInt16) || t == uint8_t(vaInt32)) {
            ++p_;
            item.OrderType = TValueType(t);
            item.Order = Integer(item.OrderType);
          }
          mark_ = p_;
          if (Byte() != uint8_t(vaList)) Fail(SInvalidPropertyValue);
          while (PeekByte() != 0) item.Props.push_back(Property());
          ++p_;
          v.Items.push_back(std::move(item));
        }
        ++p_;
        --depth_;
        break;
      case vaSingle: {
        uint32_t bits = uint32_t(Le(4));
        float f;
        std::memcpy(&f, &bits, 4);
        v.Float = f;
        break;
      }
      case vaCurrency:
        v.Int = int64_t(Le(8));
        break;
      case vaDate:
      case vaDouble: {
        uint64_t bits = Le(8);
        double f;
        std::memcpy(&f, &bits, 8);
        v.Float = f;
        break;
      }
      case vaWString: {
        uint64_t count = Le(4);
        // Each unit takes 2 bytes, so with 10 bytes left a count of 6 fails (6 > 5) before resize
        // can allocate for it.
        if (count > (d_.size() - p_) / 2) {
          mark_ = p_;
          Fail(SReadError);
        }
        v.WStr.resize(size_t(count));
        for (auto& u : v.WStr) u = char16_t(Le(2));
        break;
      }
      default:
        Fail(SInvalidPropertyValue);
    }
    return v;
  }

  TLayoutProperty Property() {
    TLayoutProperty p;
    p.Pos = base_ + int64_t(p_);
    p.Name = ShortString();
    p.Value = Value();
    return p;
  }

  TLayoutObject Object(int depth) {
    mark_ = p_;
    if (depth > kMaxLayoutDepth) Fail(Format(SNestingTooDeep, {std::to_string(kMaxLayoutDepth)}));
    TLayoutObject obj;
    obj.FromBinary = true;
    obj.Pos = base_ + int64_t(p_);
    // A first byte of F0 to FF is a prefix, not a name length, and its low four bits are the
    // flags. If ffChildPos is among them, a typed integer follows.
    if ((PeekByte() & 0xF0) == 0xF0) {
      obj.Flags = Byte() & 0x0F;
      if (obj.Flags & ffChildPos) {
        mark_ = p_;
        obj.ChildPosType = TValueType(Byte());
        obj.ChildPos = Integer(obj.ChildPosType);
      }
    }
    obj.ClassName = ShortString();
    obj.Name = ShortString();
    while (PeekByte() != 0) obj.Props.push_back(Property());
    // Skips the zero that ends the properties; the children follow, up to a zero of their own, so
    // an object with neither ends in two zero bytes.
    ++p_;
    while (PeekByte() != 0) obj.Children.push_back(Object(depth + 1));
    ++p_;
    return obj;
  }

  std::string_view d_;
  int64_t base_;
  size_t p_ = 0;
  size_t mark_ = 0;
  int depth_ = 0;
};

// Mirror of Reader: appends to out_ in the order in which the reader consumes. The zero bytes that
// close lists, sets and objects are written here, since those carry no counts.
class Writer {
 public:
  std::string Take() { return std::move(out_); }

  void Object(const TLayoutObject& obj) {
    // A class name of 240 or more bytes would read as a prefix, and an empty one as the end of
    // the children; an empty prefix keeps either apart.
    if (obj.Flags || obj.ClassName.empty() || obj.ClassName.size() >= 0xF0) {
      out_ += char(0xF0 | (obj.Flags & 0x0F));
      if (obj.Flags & ffChildPos) Integer(obj.ChildPosType, obj.ChildPos);
    }
    ShortString(obj.ClassName);
    ShortString(obj.Name);
    for (const auto& p : obj.Props) Property(p);
    out_ += '\0';
    for (const auto& c : obj.Children) Object(c);
    out_ += '\0';
  }

 private:
  void Le(uint64_t v, size_t n) {
    for (size_t i = 0; i < n; ++i) out_ += char((v >> (8 * i)) & 0xFF);
  }
  void ShortString(const std::string& s) {
    if (s.size() > 255) throw EWriteError("Name too long for the binary form: " + s.substr(0, 64));
    out_ += char(s.size());
    out_ += s;
  }
  void Integer(TValueType t, int64_t v) {
    // vaNull means that no width was chosen, so the type that TLayoutValue::Integer gives this
    // value is used.
    if (t == vaNull) t = TLayoutValue::Integer(v).Type;
    out_ += char(t);
    Le(uint64_t(v), t == vaInt8 ? 1 : t == vaInt16 ? 2 : t == vaInt32 ? 4 : 8);
  }
  void Property(const TLayoutProperty& p) {
    ShortString(p.Name);
    Value(p.Value);
  }
  void Long(const std::string& s) {
    if (s.size() > UINT32_MAX) throw EWriteError("Value too long for the binary form");
    Le(s.size(), 4);
    out_ += s;
  }

  void Value(const TLayoutValue& v) {
    switch (v.Type) {
      case vaInt8:
      case vaInt16:
      case vaInt32:
      case vaInt64:
        Integer(v.Type, v.Int);
        return;
      case vaString:
        // A length byte can't hold more than 255, so a 256-byte string goes out as vaLString with
        // the 4-byte length 00 01 00 00, and reads back with that type.
        if (v.Str.size() > 255) {
          out_ += char(vaLString);
          Long(v.Str);
          return;
        }
        out_ += char(vaString);
        ShortString(v.Str);
        return;
      case vaIdent:
        out_ += char(vaIdent);
        ShortString(v.Str);
        return;
      default:
        break;
    }
    out_ += char(v.Type);
    switch (v.Type) {
      case vaNull:
      case vaFalse:
      case vaTrue:
      case vaNil:
        break;
      case vaList:
        for (const auto& item : v.List) Value(item);
        out_ += '\0';
        break;
      case vaExtended: {
        unsigned char b[10];
        ToExtended(v.Float, b);
        out_.append(reinterpret_cast<const char*>(b), 10);
        break;
      }
      case vaBinary:
      case vaLString:
      case vaUTF8String:
        Long(v.Str);
        break;
      case vaSet:
        for (const auto& s : v.Set) ShortString(s);
        out_ += '\0';
        break;
      case vaCollection:
        for (const auto& item : v.Items) {
          // Here vaNull means that the item has no order, so nothing is written; Integer would
          // otherwise pick a type for it.
          if (item.OrderType != vaNull) Integer(item.OrderType, item.Order);
          out_ += char(vaList);
          for (const auto& p : item.Props) Property(p);
          out_ += '\0';
        }
        out_ += '\0';
        break;
      case vaSingle: {
        float f = float(v.Float);
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        Le(bits, 4);
        break;
      }
      case vaCurrency:
        Le(uint64_t(v.Int), 8);
        break;
      case vaDate:
      case vaDouble: {
        double f = double(v.Float);
        uint64_t bits;
        std::memcpy(&bits, &f, 8);
        Le(bits, 8);
        break;
      }
      case vaWString:
        Le(v.WStr.size(), 4);
        for (char16_t u : v.WStr) Le(u, 2);
        break;
      default:
        break;
    }
  }

  std::string out_;
};

}  // namespace

// Strips the wrapper if the first byte is FF, then parses. base is the length of the wrapper, so
// positions and errors count from the start of the input, not of the payload.
TLayoutObject ParseBinaryLayout(std::string_view data) {
  int64_t base = 0;
  if (!data.empty() && (unsigned char)data[0] == 0xFF) {
    // FF 0A 00, the resource name as ASCIIZ, 2 bytes of flags, a DWORD size, the data.
    if (data.size() < 3 || data[1] != 0x0A || data[2] != 0)
      throw EReadError::AtOffset(SInvalidImage, 0);
    size_t p = 3;
    while (p < data.size() && data[p] != 0) ++p;
    // Skips the name's terminator and the flags. With a 3-byte name, p goes from 6 to 9, the size
    // takes bytes 9 to 12, and the payload and base start at 13. An unterminated name leaves p
    // past the end, which the next check catches.
    p += 1 + 2;
    if (p + 4 > data.size())
      throw EReadError::AtOffset(SReadError, int64_t(std::min(p, data.size())));
    uint64_t size = 0;
    for (int i = 0; i < 4; ++i) size |= uint64_t(uint8_t(data[p + size_t(i)])) << (8 * i);
    p += 4;
    if (size > data.size() - p) throw EReadError::AtOffset(SReadError, int64_t(data.size()));
    data = data.substr(p, size_t(size));
    base = int64_t(p);
  }
  Reader r(data, base);
  return r.Root();
}

std::string FormatBinaryLayout(const TLayoutObject& root, bool wrapped) {
  Writer w;
  w.Object(root);
  std::string body = "TPF0" + w.Take();
  if (!wrapped) return body;
  // The explicit length keeps the trailing zero, at which a plain C string would end.
  std::string out("\xFF\x0A\x00", 3);
  std::string name = root.ClassName.substr(0, 63);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  out += name;
  out += '\0';
  out += "\x30\x10";
  for (int i = 0; i < 4; ++i) out += char((body.size() >> (8 * i)) & 0xFF);
  return out + body;
}

}  // namespace zun::platform
