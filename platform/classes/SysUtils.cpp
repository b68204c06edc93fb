/*
 * Fills message templates and builds read errors that carry a line or an offset.
 */
#include "platform/classes/SysUtils.h"

namespace zun::platform {

std::string Format(const char* pattern, std::initializer_list<std::string> args) {
  std::string out;
  auto it = args.begin();
  for (const char* p = pattern; *p; ++p) {
    // An argument's own text is not searched for %s. Once the arguments run out, a further %s is
    // copied as it stands.
    if (p[0] == '%' && p[1] == 's' && it != args.end()) {
      out += *it++;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

EReadError EReadError::AtLine(const std::string& detail, int line) {
  return EReadError(Format(SParseError, {detail, std::to_string(line)}), detail, line, -1);
}

EReadError EReadError::AtOffset(const std::string& detail, int64_t offset) {
  return EReadError(Format(SOffsetError, {detail, std::to_string(offset)}), detail, 0, offset);
}

}  // namespace zun::platform
