// The text form of layouts: a parser that accepts the class library's style and the other
// writers' style, and a writer of the class library's style.
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/classes/Layout.h"
#include "platform/classes/SysUtils.h"
#include "platform/classes/TypInfo.h"

namespace zun::platform {

namespace {

// Char stands for a single character that starts no other token, such as '=', '[' or '+'. Keywords
// have no kind of their own: they arrive as Symbol and count as keywords where the parser asks for
// them.
enum class Tok { End, Symbol, String, Integer, Float, Char };

// A recursive descent parser with one token of lookahead. Next puts the current token in tok_ and
// its value in the fields beside it. Each Parse method expects its first token to be current and
// leaves the token after its construct current, so the methods can be chained freely. Errors leave
// as exceptions, and a parser is not reused after one.
class Parser {
 public:
  // Reads the first token at once, so a malformed start of the text already throws here.
  explicit Parser(std::string_view text) : s_(text) { Next(); }

  TLayoutObject ParseRoot() {
    TLayoutObject root = ParseObject(1);
    if (tok_ != Tok::End) Fail("Text after the end of the layout");
    return root;
  }

 private:
  // Reports the line where the current token began. The scanner may already have passed further
  // lines.
  [[noreturn]] void Fail(const std::string& msg) const { throw EReadError::AtLine(msg, tokLine_); }
  [[noreturn]] void Expected(const char* what) const { Fail(Format(SCharExpected, {what})); }

  // Both tests are needed, because ch_ keeps its old character while other kinds of token are
  // current.
  bool IsChar(char c) const { return tok_ == Tok::Char && ch_ == c; }
  bool IsKeyword(const char* kw) const { return tok_ == Tok::Symbol && SameText(text_, kw); }
  bool IsObjectKeyword() const {
    return IsKeyword("object") || IsKeyword("inherited") || IsKeyword("inline");
  }
  void ExpectChar(char c) {
    if (!IsChar(c)) {
      char s[2] = {c, 0};
      Expected(s);
    }
    Next();
  }
  std::string ExpectSymbol() {
    if (tok_ != Tok::Symbol) Fail(SIdentifierExpected);
    std::string s = text_;
    Next();
    return s;
  }
  // depth_ counts lists, collections and collection items, while objects are counted by the depth
  // argument of ParseObject, so the limit applies to the two separately. A collection nested in an
  // item costs two levels, one for '<' and one for the item. The limit bounds the recursion.
  void Enter() {
    if (++depth_ > kMaxLayoutDepth)
      Fail(Format(SNestingTooDeep, {std::to_string(kMaxLayoutDepth)}));
  }
  void Leave() { --depth_; }

  static bool IsAlpha(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static bool IsHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  }
  // The character must have passed IsHex, as anything else gives a meaningless number.
  static int HexValue(char c) {
    return IsDigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : c - 'A' + 10;
  }

  // The one place where line_ advances. That suffices because no token spans a line end: strings
  // are refused there, and binary blocks skip their blanks through this method. A CR LF pair
  // counts once, for its LF.
  void SkipBlanks() {
    while (p_ < s_.size()) {
      char c = s_[p_];
      if (c == '\n') {
        ++line_;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        break;
      }
      ++p_;
    }
  }

  // Advances to the next token. Only text_ is cleared, so the other value fields may hold
  // leftovers and must be read only after checking tok_.
  void Next() {
    SkipBlanks();
    tokLine_ = line_;
    text_.clear();
    if (p_ >= s_.size()) {
      tok_ = Tok::End;
      return;
    }
    char c = s_[p_];
    if (IsAlpha(c)) {
      size_t start = p_;
      while (p_ < s_.size() && (IsAlpha(s_[p_]) || IsDigit(s_[p_]))) ++p_;
      text_ = std::string(s_.substr(start, p_ - start));
      tok_ = Tok::Symbol;
    } else if (c == '\'' || c == '#') {
      ReadString();
    } else if (c == '$') {
      ++p_;
      size_t start = p_;
      while (p_ < s_.size() && IsHex(s_[p_])) ++p_;
      if (p_ == start) Fail(SNumberExpected);
      // The digits are gathered unsigned. If the top four bits are in use before a shift, another
      // digit would push them out, so the number is refused; leading zeros do no harm.
      uint64_t v = 0;
      for (size_t i = start; i < p_; ++i) {
        // Texts here are built by appending: "..." + std::string&& makes GCC 12 at -O3 report
        // an overlap in the copy that cannot happen (-Wrestrict).
        if (v >> 60)
          Fail(Format(SInvalidInteger, {std::string("$").append(s_.substr(start, p_ - start))}));
        v = (v << 4) | uint64_t(HexValue(s_[i]));
      }
      // Sixteen digits may set the sign bit: $FFFFFFFFFFFFFFFF becomes -1, while the same value
      // written in decimal is out of range.
      int_ = int64_t(v);
      tok_ = Tok::Integer;
    } else if (IsDigit(c) || (c == '-' && p_ + 1 < s_.size() && IsDigit(s_[p_ + 1]))) {
      // A minus sign comes here only with a digit directly after it. In "- 5" it is a plain
      // character, which ParseValue refuses.
      ReadNumber();
    } else {
      ch_ = c;
      ++p_;
      tok_ = Tok::Char;
    }
  }

  // Takes the longest run that looks like a number and leaves the verdict to the C conversion
  // functions. "1.2.3" is thus scanned whole and then refused, because strtold stops before the
  // second dot.
  void ReadNumber() {
    size_t start = p_;
    if (s_[p_] == '-') ++p_;
    while (p_ < s_.size() && IsDigit(s_[p_])) ++p_;
    bool isFloat = false;
    // A sign belongs to the number only straight after the exponent letter, so "1e-5" is one
    // number but "1-5" is two. Looking back one character is possible because at least one digit
    // has been read.
    while (p_ < s_.size() &&
           (IsDigit(s_[p_]) || s_[p_] == '.' || s_[p_] == 'e' || s_[p_] == 'E' ||
            ((s_[p_] == '+' || s_[p_] == '-') && (s_[p_ - 1] == 'e' || s_[p_ - 1] == 'E')))) {
      isFloat = true;
      ++p_;
    }
    std::string num(s_.substr(start, p_ - start));
    floatType_ = 0;
    if (p_ < s_.size() && (s_[p_] == 's' || s_[p_] == 'S' || s_[p_] == 'c' || s_[p_] == 'C' ||
                           s_[p_] == 'd' || s_[p_] == 'D')) {
      // Setting bit 0x20 turns a capital ASCII letter into its small one, so later tests need only
      // 's', 'c' and 'd'.
      floatType_ = char(s_[p_] | 0x20);
      // The suffix alone makes a float: "5s" is a single, where "5" is an integer.
      isFloat = true;
      ++p_;
    }
    if (isFloat) {
      char* end = nullptr;
      errno = 0;
      float_ = std::strtold(num.c_str(), &end);
      // The end test catches leftovers such as a bare exponent letter, and ERANGE catches values
      // that a long double cannot hold.
      if (end != num.c_str() + num.size() || errno == ERANGE) Fail(Format(SInvalidFloat(), {num}));
      // A single or a date holds no more than its type does.
      if ((floatType_ == 's' && std::fabs(float_) > FLT_MAX) ||
          (floatType_ == 'd' && std::fabs(float_) > DBL_MAX))
        Fail(Format(SInvalidFloat(), {num}));
      if (floatType_ == 'c') {
        // The raw count of ten-thousandths: exact when written as an integer, as the writer
        // does; a long double would round large ones.
        if (num.find_first_of(".eE") == std::string::npos) {
          errno = 0;
          int_ = std::strtoll(num.c_str(), nullptr, 10);
          if (errno == ERANGE) Fail(Format(SInvalidFloat(), {num}));
        } else {
          // The bound stays just under 2^63, about 9.22e18, so llround cannot overflow. The value
          // is rounded but not scaled: "12345.6c" gives the count 12346.
          if (!(std::fabs(float_) < 9.2e18L)) Fail(Format(SInvalidFloat(), {num}));
          int_ = std::llround(float_);
        }
      }
      tok_ = Tok::Float;
      return;
    }
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(num.c_str(), &end, 10);
    if (errno == ERANGE || end != num.c_str() + num.size()) Fail(Format(SInvalidInteger, {num}));
    int_ = v;
    tok_ = Tok::Integer;
  }
  static const char* SInvalidFloat() { return "'%s' is not a valid floating point value"; }

  // Runs of '...' and #nnn pieces make one string token.
  void ReadString() {
    // A string starts as UTF-8 bytes and turns into UTF-16 at its first code above 127. For
    // 'a'#233'b' the "a" is converted when #233 is met, and the "b" is converted as it is added.
    std::u16string units;  // used once the string turns wide
    std::string bytes;
    bool wide = false;
    auto addByteRun = [&](std::string_view run) {
      if (wide)
        units += Utf8ToUtf16(run);
      else
        bytes += run;
    };
    while (p_ < s_.size()) {
      char c = s_[p_];
      if (c == '\'') {
        ++p_;
        size_t start = p_;
        std::string run;
        while (true) {
          // A string may not cross a line end; longer ones are written as several pieces joined by
          // '+'.
          if (p_ >= s_.size() || s_[p_] == '\n' || s_[p_] == '\r') Fail(SInvalidString);
          if (s_[p_] == '\'') {
            if (p_ + 1 < s_.size() && s_[p_ + 1] == '\'') {
              // A doubled quote stands for one: the text is taken up to and including the first
              // quote, and both are stepped over. 'it''s' is gathered as "it'" and then "s".
              run.append(s_.substr(start, p_ + 1 - start));
              p_ += 2;
              start = p_;
              continue;
            }
            run.append(s_.substr(start, p_ - start));
            ++p_;
            break;
          }
          ++p_;
        }
        addByteRun(run);
      } else if (c == '#') {
        ++p_;
        size_t start = p_;
        uint32_t v = 0;
        while (p_ < s_.size() && IsDigit(s_[p_])) {
          v = v * 10 + uint32_t(s_[p_] - '0');
          // Testing after each digit also keeps v small enough that the next multiplication by ten
          // cannot overflow.
          if (v > 0xFFFF) Fail(SInvalidString);
          ++p_;
        }
        if (p_ == start) Fail(SNumberExpected);
        if (v > 127 && !wide) {
          wide = true;
          // What came before must be converted now, since from here on pieces are added to units
          // alone.
          units = Utf8ToUtf16(bytes);
        }
        if (wide)
          units += char16_t(v);
        else
          bytes += char(v);
      } else {
        break;
      }
    }
    tok_ = Tok::String;
    // When wide_ is set, wstr_ holds the whole string and text_ just the bytes read before it
    // turned wide, so users must look at wide_ first.
    wide_ = wide;
    wstr_ = std::move(units);
    text_ = std::move(bytes);
  }

  TLayoutValue TakeString() {
    // Fragments joined by '+' make one value; one wide fragment makes it all wide.
    bool wide = wide_;
    // Copies are taken because the next call of Next replaces both fields.
    std::u16string w = wstr_;
    std::string b = text_;
    Next();
    while (IsChar('+')) {
      Next();
      if (tok_ != Tok::String) Fail(SStringExpected);
      // The first wide fragment converts everything joined so far, and later byte fragments are
      // converted one by one.
      if (wide_ && !wide) {
        wide = true;
        w = Utf8ToUtf16(b);
      }
      if (wide)
        w += wide_ ? wstr_ : Utf8ToUtf16(text_);
      else
        b += text_;
      Next();
    }
    TLayoutValue v;
    if (wide) {
      v.Type = vaWString;
      v.WStr = std::move(w);
    } else {
      // The length is counted in bytes, not characters: 255 bytes still make a vaString, 256 a
      // vaLString. Wide strings have no such split.
      v.Type = b.size() > 255 ? vaLString : vaString;
      v.Str = std::move(b);
    }
    return v;
  }

  // Turns the current token, and whatever belongs to it, into one value. Simple values return from
  // the switch; the bracketed forms are handled after it, where lists and collection items
  // recurse.
  TLayoutValue ParseValue() {
    TLayoutValue v;
    switch (tok_) {
      case Tok::String:
        return TakeString();
      case Tok::Integer:
        v = TLayoutValue::Integer(int_);
        Next();
        return v;
      case Tok::Float:
        switch (floatType_) {
          case 's':
            v.Type = vaSingle;
            // The cast rounds to what a single can hold, so the value has no more precision than
            // its type. ReadNumber has already refused numbers beyond the range of a float.
            v.Float = (long double)(float)float_;
            break;
          case 'c':
            v.Type = vaCurrency;
            v.Int = int_;
            break;
          case 'd':
            v.Type = vaDate;
            v.Float = (long double)(double)float_;
            break;
          default:
            v.Type = vaExtended;
            v.Float = float_;
        }
        Next();
        return v;
      case Tok::Symbol: {
        std::string ident = text_;
        Next();
        while (IsChar('.')) {
          Next();
          ident.append(".").append(ExpectSymbol());
        }
        // Compared after the dotted parts are joined, so "True" is a boolean but "True.X" stays an
        // identifier.
        if (SameText(ident, "True")) return TLayoutValue::Boolean(true);
        if (SameText(ident, "False")) return TLayoutValue::Boolean(false);
        if (SameText(ident, "nil")) {
          v.Type = vaNil;
          return v;
        }
        return TLayoutValue::Ident(std::move(ident));
      }
      case Tok::Char:
        break;
      case Tok::End:
        Fail(SInvalidPropertyValue);
    }
    if (IsChar('[')) {
      v.Type = vaSet;
      Next();
      if (!IsChar(']')) {
        while (true) {
          // A symbol must follow the bracket and each comma, so "[a, b]" and "[]" are accepted,
          // but "[a,]" fails.
          v.Set.push_back(ExpectSymbol());
          if (IsChar(']')) break;
          ExpectChar(',');
        }
      }
      Next();
      return v;
    }
    if (IsChar('(')) {
      v.Type = vaList;
      Enter();
      Next();
      while (!IsChar(')')) {
        // Items are separated by blanks alone, so "(1 -2)" holds two values. This test makes an
        // unclosed list report the missing parenthesis rather than a bad value.
        if (tok_ == Tok::End) Expected(")");
        v.List.push_back(ParseValue());
      }
      Leave();
      Next();
      return v;
    }
    if (IsChar('{')) {
      v.Type = vaBinary;
      // Hex digits with any blanks between them, up to '}'.
      int pending = -1;
      // Reads characters instead of tokens, since the scanner would take digits like "12E5" for a
      // float. It can start at p_ because '{' is the current token and nothing after it has been
      // consumed.
      while (true) {
        SkipBlanks();
        if (p_ >= s_.size()) Fail(SInvalidBinary);
        char c = s_[p_++];
        if (c == '}') break;
        if (!IsHex(c)) {
          // Points the error at the line of the bad character. A block that never closes is
          // reported at the line of its '{'.
          tokLine_ = line_;
          Fail(SInvalidBinary);
        }
        if (pending < 0) {
          pending = HexValue(c);
        } else {
          // Two digits make a byte, high half first: "4A" gives 4 * 16 + 10 = 74. The halves may
          // be apart, even on different lines.
          v.Str += char(pending * 16 + HexValue(c));
          pending = -1;
        }
      }
      // An odd number of digits leaves half a byte over.
      if (pending >= 0) Fail(SInvalidBinary);
      Next();
      return v;
    }
    if (IsChar('<')) {
      v.Type = vaCollection;
      Enter();
      Next();
      while (!IsChar('>')) {
        if (!IsKeyword("item")) Fail(Format(SCharExpected, {"item"}));
        TLayoutItem item;
        item.Pos = tokLine_;
        Next();
        if (IsChar('[')) {
          Next();
          if (tok_ != Tok::Integer) Fail(SNumberExpected);
          TLayoutValue order = TLayoutValue::Integer(int_);
          item.OrderType = order.Type;
          item.Order = order.Int;
          Next();
          ExpectChar(']');
        }
        Enter();
        // The word "end" closes the item wherever a property could start, which is why the writer
        // refuses such a property name.
        while (!IsKeyword("end")) {
          if (tok_ == Tok::End) Expected("end");
          item.Props.push_back(ParseProperty());
        }
        Leave();
        Next();
        v.Items.push_back(std::move(item));
      }
      Leave();
      Next();
      return v;
    }
    Fail(SInvalidPropertyValue);
  }

  // Joins a dotted name into one string, so "Font.Name = 'X'" gives a single property called
  // "Font.Name".
  TLayoutProperty ParseProperty() {
    TLayoutProperty prop;
    prop.Pos = tokLine_;
    prop.Name = ExpectSymbol();
    while (IsChar('.')) {
      Next();
      prop.Name.append(".").append(ExpectSymbol());
    }
    ExpectChar('=');
    prop.Value = ParseValue();
    return prop;
  }

  // Reads a header, then properties, then children, then "end". The order is fixed: once a child
  // has been read, a further property is an error.
  TLayoutObject ParseObject(int depth) {
    if (depth > kMaxLayoutDepth) Fail(Format(SNestingTooDeep, {std::to_string(kMaxLayoutDepth)}));
    TLayoutObject obj;
    obj.Pos = tokLine_;
    if (IsKeyword("inherited"))
      obj.Flags |= ffInherited;
    else if (IsKeyword("inline"))
      obj.Flags |= ffInline;
    else if (!IsKeyword("object"))
      Fail(Format(SCharExpected, {"object"}));
    Next();
    // The first word is the name if a colon follows and the class otherwise: "object B: TButton"
    // has both, "object TButton" has no name.
    std::string first = ExpectSymbol();
    if (IsChar(':')) {
      Next();
      obj.Name = first;
      obj.ClassName = ExpectSymbol();
    } else {
      obj.ClassName = first;
    }
    if (IsChar('[')) {
      Next();
      if (tok_ != Tok::Integer) Fail(SNumberExpected);
      TLayoutValue pos = TLayoutValue::Integer(int_);
      // The flag records that a position was written, so position 0 can be told from none.
      obj.Flags |= ffChildPos;
      obj.ChildPosType = pos.Type;
      obj.ChildPos = pos.Int;
      Next();
      ExpectChar(']');
    }
    while (!IsKeyword("end") && !IsObjectKeyword()) {
      if (tok_ == Tok::End) Expected("end");
      obj.Props.push_back(ParseProperty());
    }
    while (IsObjectKeyword()) obj.Children.push_back(ParseObject(depth + 1));
    // Fails when something other than a child or "end" follows the last child.
    if (!IsKeyword("end")) Expected("end");
    Next();
    return obj;
  }

  // A view, so the text must outlive the parser.
  std::string_view s_;
  // The first character not yet consumed, which lies just after the current token.
  size_t p_ = 0;
  int line_ = 1;
  int tokLine_ = 1;
  int depth_ = 0;
  Tok tok_ = Tok::End;
  std::string text_;
  std::u16string wstr_;
  bool wide_ = false;
  char ch_ = 0;
  // Holds integer tokens and also the count of a float token with the suffix 'c'.
  int64_t int_ = 0;
  long double float_ = 0;
  char floatType_ = 0;
};

// Writer -------------------------------------------------------------------------------

constexpr size_t kLineLength = 64;
// Printed as two hex digits each, 32 bytes fill the same 64 columns as a line of string text.
constexpr size_t kBytesPerLine = 32;

// Digits of |v| rounded to `precision` significant digits, and the decimal exponent
// (v = 0.d1d2... x 10^exp).
void Digits(long double v, int precision, std::string& digits, int& exp) {
  // Prints in exponent form and takes it apart. 123.45 to five digits prints as "1.2345e+02",
  // giving the digits "12345" and, with the point moved before the first digit, the exponent 3.
  // The value must be finite, or there is no 'e' to find; the sign is left to the caller.
  char buf[80];
  std::snprintf(buf, sizeof buf, "%.*Le", precision - 1, std::fabs(v));
  std::string s = buf;
  size_t e = s.find('e');
  digits.clear();
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') digits += s[i];
  exp = std::atoi(s.c_str() + e + 1) + 1;
}

// As the class library prints values that are no numbers.
std::string NonFinite(long double v) {
  if (std::isnan(v)) return "NAN";
  return std::signbit(v) ? "-INF" : "INF";
}

// The text form has no spelling for values that are no numbers: the reader would take "NAN"
// for an identifier and refuse "-INF".
void CheckFinite(long double v) {
  if (!std::isfinite(v))
    throw EWriteError("The floating-point value " + NonFinite(v) + " has no text form");
}

// One less in the last place of a digit string that is not all zeros.
void DecrementDigits(std::string& d) {
  // Borrows from the right as in written subtraction: "1000" becomes "0999". The length stays the
  // same, so the exponent still fits.
  size_t i = d.size();
  while (i > 0 && d[i - 1] == '0') d[--i] = '9';
  if (i > 0) --d[i - 1];
}

// FloatToStr: up to 15 significant digits, exponent form outside a sensible range. Near the
// largest value of the type (`limit`), digits rounded up past it are cut instead, so that the
// text reads back as a number of that type.
std::string GeneralFloat(long double v, long double limit = LDBL_MAX) {
  CheckFinite(v);
  if (v == 0) return "0";
  std::string d;
  int exp;
  Digits(v, 15, d, exp);
  // Rounding can pass the limit only near the top, so smaller values skip the check. FLT_MAX
  // rounds to 3.40282346638529E38, which is too large, and is cut to 3.40282346638528E38. A text
  // beyond long double converts to infinity, which also counts as too large.
  if (std::fabs(v) > limit / 10) {
    auto value = [&] {
      return std::strtold(("0." + d + "e" + std::to_string(exp)).c_str(), nullptr);
    };
    while (value() > limit) DecrementDigits(d);
  }
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  std::string out = std::signbit(v) ? "-" : "";
  // With one digit before the point the printed exponent is exp - 1. So 1e14 is written out in
  // full and 1e15 becomes "1E15", while 0.00001 stays decimal and 0.000001 becomes "1E-6".
  if (exp > 15 || exp < -4) {
    out += d.substr(0, 1);
    if (d.size() > 1) out.append(".").append(d, 1);
    out.append("E").append(std::to_string(exp - 1));
    return out;
  }
  // The three plain cases: 0.05 has digits "5" and exponent -1 and needs a zero after the point,
  // 1200 has "12" and 4 and needs zeros at the end, and 12.5 has "125" and 2 and is split.
  if (exp <= 0) return out + "0." + std::string(size_t(-exp), '0') + d;
  if (int(d.size()) <= exp) return out + d + std::string(size_t(exp) - d.size(), '0');
  return out + d.substr(0, size_t(exp)) + "." + d.substr(size_t(exp));
}

// FloatToStrF(v, ffFixed, 16, 18).
std::string FixedFloat(long double v) {
  CheckFinite(v);
  if (v == 0) return "0.000000000000000000";
  std::string d;
  int exp;
  Digits(v, 16, d, exp);
  // Larger values take the exponent form, whose 'E' still makes the reader see a float and not an
  // integer.
  if (exp > 16) return GeneralFloat(v);
  std::string out = std::signbit(v) ? "-" : "";
  std::string frac;
  if (exp <= 0) {
    out += "0";
    frac = std::string(size_t(-exp), '0') + d;
  } else {
    out += d.substr(0, size_t(exp));
    frac = d.substr(size_t(exp));
  }
  // Fills up with zeros or cuts to 18 decimals. Cutting does not round, so -1e-20 leaves only
  // zeros, and its sign is dropped below.
  frac.resize(18, '0');
  // A value too small for the decimals shows as zero, and zero has no sign.
  if (out == "-0" && frac.find_first_not_of('0') == std::string::npos) out = "0";
  return out + "." + frac;
}

// Names and identifiers are written bare, so only what the reader takes for one may be.
// A binary layout may hold anything there; it has no text form then.
[[noreturn]] void NoTextForm(const char* what, const std::string& s) {
  throw EWriteError(std::string(what) + " '" + s + "' is not an identifier and has no text form");
}

void CheckIdent(const char* what, const std::string& s) {
  if (!IsValidIdent(s)) NoTextForm(what, s);
}

// Where a property name stands, the words that end a list of properties read as keywords:
// "end" in a collection item, and also the words that open a child inside an object.
enum class Keywords { None, Item, Object };

bool IsKeyword(const std::string& s, Keywords keywords) {
  if (keywords == Keywords::None) return false;
  if (SameText(s, "end")) return true;
  return keywords == Keywords::Object &&
         (SameText(s, "object") || SameText(s, "inherited") || SameText(s, "inline"));
}

// Identifiers joined by dots.
void CheckPath(const char* what, const std::string& s, Keywords keywords) {
  size_t start = 0;
  while (true) {
    const size_t dot = s.find('.', start);
    const std::string part = s.substr(start, dot == std::string::npos ? dot : dot - start);
    if (!IsValidIdent(part)) NoTextForm(what, s);
    // Only the first part matters, because the parser looks for keywords where a property starts:
    // "Font.end" is fine, "end.Font" is not.
    if (start == 0 && IsKeyword(part, keywords))
      throw EWriteError(std::string(what) + " '" + s + "' would read as a keyword in text");
    if (dot == std::string::npos) return;
    start = dot + 1;
  }
}

// Appends to out_ while walking the layout. Object and Property write whole lines, indent and line
// end included; Value starts and stops in mid-line, so its caller ends the line. Every raise of
// level_ is paired with a drop. A value without a text form throws EWriteError, and the partial
// text is lost with the writer.
class Writer {
 public:
  // Moves the text out, so it is called once, after the last write.
  std::string Take() { return std::move(out_); }

  void Object(const TLayoutObject& obj) {
    if (!obj.Name.empty()) CheckIdent("Component name", obj.Name);
    CheckIdent("Class name", obj.ClassName);
    Indent();
    // With both flags set, "inherited" is written, since the text has room for one keyword.
    if (obj.Flags & ffInherited)
      out_ += "inherited ";
    else if (obj.Flags & ffInline)
      out_ += "inline ";
    else
      out_ += "object ";
    if (!obj.Name.empty()) out_ += obj.Name + ": ";
    out_ += obj.ClassName;
    if (obj.Flags & ffChildPos) out_.append(" [").append(std::to_string(obj.ChildPos)).append("]");
    out_ += "\r\n";
    ++level_;
    // Properties must come before children, as the parser accepts them in no other order.
    for (const auto& p : obj.Props) Property(p);
    for (const auto& c : obj.Children) Object(c);
    --level_;
    Indent();
    out_ += "end\r\n";
  }

 private:
  void Indent() { out_.append(size_t(level_) * 2, ' '); }
  void NewLine() {
    out_ += "\r\n";
    Indent();
  }

  void Property(const TLayoutProperty& p, Keywords keywords = Keywords::Object) {
    CheckPath("Property name", p.Name, keywords);
    Indent();
    out_ += p.Name + " = ";
    Value(p.Value);
    out_ += "\r\n";
  }

  // Quoted runs of printable characters and #nn for the rest, wrapped every 64 characters.
  template <class Unit>
  void QuotedString(const std::basic_string<Unit>& s, bool wide) {
    size_t n = s.size();
    if (n == 0) {
      out_ += "''";
      return;
    }
    // Continued lines are indented one level deeper than the property they belong to.
    ++level_;
    if (n > kLineLength) NewLine();
    // i is the next unit to write and k the unit the current line started with. Line length is
    // counted in units of the string, so quotes and # codes can make the printed line longer.
    size_t i = 0, k = 0;
    auto plain = [&](size_t j) {
      // Without the unsigned step, bytes from 128 up could be negative and be written as codes.
      // Byte strings keep their UTF-8 in quotes, while wide strings write such characters as #
      // codes, which make the reader turn wide.
      uint32_t c = uint32_t(std::make_unsigned_t<Unit>(s[j]));
      return c >= ' ' && c != '\'' && (!wide || c <= 127);
    };
    do {
      bool lineBreak = false;
      if (plain(i)) {
        size_t j = i;
        // A line ends between characters, not inside one: the bytes of a UTF-8 character
        // split over two pieces would each turn into U+FFFD once the string is read wide.
        // A character has at most three bytes after its first.
        auto continues = [&](size_t at) {
          return !wide && (uint8_t(s[at]) & 0xC0) == 0x80 && at - k < kLineLength + 3;
        };
        do {
          ++i;
        } while (i < n && plain(i) && ((i - k) < kLineLength || continues(i)));
        if (i - k >= kLineLength) lineBreak = true;
        out_ += '\'';
        for (size_t x = j; x < i; ++x) out_ += char(s[x]);
        out_ += '\'';
      } else {
        out_ += '#';
        out_ += std::to_string(uint32_t(std::make_unsigned_t<Unit>(s[i])));
        ++i;
        if (i - k >= kLineLength) lineBreak = true;
      }
      // No '+' follows the last piece, as the reader would then expect another. 100 letters give
      // 64, " +", and 36 on the next line; exactly 64 stay in one piece.
      if (lineBreak && i < n) {
        out_ += " +";
        NewLine();
        k = i;
      }
    } while (i < n);
    --level_;
  }

  void Value(const TLayoutValue& v) {
    switch (v.Type) {
      case vaNull:
        out_ += "Null";
        break;
      case vaList:
        out_ += '(';
        ++level_;
        for (const auto& item : v.List) {
          NewLine();
          Value(item);
        }
        --level_;
        out_ += ')';
        break;
      case vaInt8:
      case vaInt16:
      case vaInt32:
      case vaInt64:
        out_ += std::to_string(v.Int);
        break;
      case vaExtended:
      case vaDouble:
        // No suffix is written, so both types read back as vaExtended.
        out_ += FixedFloat(v.Float);
        break;
      case vaSingle:
        // The suffix marks the type even when the number has no point, as in "5s". The limit
        // matches the range that ReadNumber accepts for it.
        out_ += GeneralFloat(v.Float, FLT_MAX) + "s";
        break;
      case vaCurrency:
        out_ += std::to_string(v.Int) + "c";
        break;
      case vaDate:
        out_ += GeneralFloat(v.Float, DBL_MAX) + "d";
        break;
      case vaString:
      case vaLString:
      case vaUTF8String:
        // Converted to UTF-16 first, so characters beyond ASCII come out as # codes and not as raw
        // bytes.
        if (v.Type == vaUTF8String)
          QuotedString(Utf8ToUtf16(v.Str), true);
        else
          QuotedString(v.Str, false);
        break;
      case vaWString:
        QuotedString(v.WStr, true);
        break;
      case vaIdent:
        CheckPath("Identifier", v.Str, Keywords::None);
        out_ += v.Str;
        break;
      case vaFalse:
        out_ += "False";
        break;
      case vaTrue:
        out_ += "True";
        break;
      case vaNil:
        out_ += "nil";
        break;
      case vaSet:
        out_ += '[';
        for (size_t i = 0; i < v.Set.size(); ++i) {
          CheckIdent("Set element", v.Set[i]);
          if (i) out_ += ", ";
          out_ += v.Set[i];
        }
        out_ += ']';
        break;
      case vaBinary: {
        static const char* hex = "0123456789ABCDEF";
        out_ += '{';
        ++level_;
        size_t count = v.Str.size();
        // Up to 31 bytes stay on the line of the brace; from 32 on, each row starts on a new line.
        bool multiLine = count >= kBytesPerLine;
        for (size_t i = 0; i < count; i += kBytesPerLine) {
          if (multiLine) NewLine();
          for (size_t j = i; j < count && j < i + kBytesPerLine; ++j) {
            unsigned char b = (unsigned char)v.Str[j];
            out_ += hex[b >> 4];
            out_ += hex[b & 15];
          }
        }
        --level_;
        out_ += '}';
        break;
      }
      case vaCollection:
        out_ += '<';
        ++level_;
        for (const auto& item : v.Items) {
          NewLine();
          out_ += "item";
          if (item.OrderType != vaNull)
            out_.append(" [").append(std::to_string(item.Order)).append("]");
          out_ += "\r\n";
          ++level_;
          // Inside an item only "end" is reserved, so a property may be called "object" here.
          for (const auto& p : item.Props) Property(p, Keywords::Item);
          --level_;
          Indent();
          // No line end is written here: the next item brings its own, and otherwise '>' follows
          // directly.
          out_ += "end";
        }
        --level_;
        out_ += '>';
        break;
    }
  }

  std::string out_;
  int level_ = 0;
};

}  // namespace

TLayoutObject ParseTextLayout(std::string_view text) {
  // A UTF-8 byte-order mark is skipped.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // The mark must be gone by now, since constructing the parser already reads the first token.
  Parser parser(text);
  return parser.ParseRoot();
}

// Throws EWriteError if some name, identifier or number in the tree cannot be put in text; no
// partial text is returned.
std::string FormatTextLayout(const TLayoutObject& root) {
  Writer w;
  w.Object(root);
  return w.Take();
}

}  // namespace zun::platform
