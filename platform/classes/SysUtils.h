#pragma once
// The platform's exception classes. Each carries its exact message; callers compare texts.
#include <stdexcept>
#include <string>

namespace zun::platform {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

#define ZUN_DECLARE_EXCEPTION(Name, Base)                                 \
  class Name : public Base {                                              \
   public:                                                                \
    explicit Name(const std::string& message) : Base(message) {}         \
  };

ZUN_DECLARE_EXCEPTION(EConvertError, Exception)
ZUN_DECLARE_EXCEPTION(EOutOfResources, Exception)
ZUN_DECLARE_EXCEPTION(EFilerError, Exception)
ZUN_DECLARE_EXCEPTION(EReadError, EFilerError)
ZUN_DECLARE_EXCEPTION(EWriteError, EFilerError)
ZUN_DECLARE_EXCEPTION(EClassNotFound, EFilerError)
ZUN_DECLARE_EXCEPTION(ERegistryException, Exception)
ZUN_DECLARE_EXCEPTION(EInvalidOperation, Exception)
ZUN_DECLARE_EXCEPTION(EComponentError, Exception)
ZUN_DECLARE_EXCEPTION(EListError, Exception)
ZUN_DECLARE_EXCEPTION(EStringListError, Exception)
ZUN_DECLARE_EXCEPTION(EAbstractError, Exception)
ZUN_DECLARE_EXCEPTION(EInvalidGraphic, Exception)
ZUN_DECLARE_EXCEPTION(EStreamError, Exception)
ZUN_DECLARE_EXCEPTION(EFOpenError, EStreamError)
ZUN_DECLARE_EXCEPTION(EFCreateError, EStreamError)

#undef ZUN_DECLARE_EXCEPTION

inline constexpr const char* SOutOfResources = "Out of system resources";
inline constexpr const char* SInvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* SAssignError = "Cannot assign a %s to a %s";
inline constexpr const char* SAbstractError = "Abstract Error";

// Fills each %s of a message template in turn.
std::string Format(const char* pattern, std::initializer_list<std::string> args);

}  // namespace zun::platform
