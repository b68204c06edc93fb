/*
 * Defines the exception hierarchy, the message templates whose %s places Format fills, and a guard
 * that undoes a change at scope end. Failing code builds its text from a template and throws the
 * matching class, and handlers may catch a whole family: an EReadError is also an EFilerError and
 * an Exception. Read errors carry their position in fields beside the text, so a handler need not
 * parse it out of the message. The text parser throws them through AtLine.
 */
#pragma once
// The platform's exception classes. Each carries its exact message; callers compare texts.
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

namespace zun::platform {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// Each use makes a class that adds nothing but its type to Base. Constructors are not inherited by
// default, so each class forwards the message itself. The closing semicolon is part of the macro,
// so uses are written without one.
#define ZUN_DECLARE_EXCEPTION(Name, Base)                        \
  class Name : public Base {                                     \
   public:                                                       \
    explicit Name(const std::string& message) : Base(message) {} \
  };

// Order matters here: a base must be complete before a class derives from it, so EFilerError
// precedes EWriteError and EStreamError precedes the two file errors.
ZUN_DECLARE_EXCEPTION(EConvertError, Exception)
ZUN_DECLARE_EXCEPTION(EOutOfResources, Exception)
ZUN_DECLARE_EXCEPTION(EFilerError, Exception)
ZUN_DECLARE_EXCEPTION(EWriteError, EFilerError)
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

// A bad layout. The message names the place; Line() (text, from 1) or Offset() (binary) say
// where it is for tools that print `FILE:LINE: message`, and Detail() is the message without it.
class EReadError : public EFilerError {
 public:
  // An error without a position: the detail equals the whole message, and line and offset keep
  // their defaults.
  explicit EReadError(const std::string& message) : EFilerError(message), detail_(message) {}
  static EReadError AtLine(const std::string& detail, int line);
  static EReadError AtOffset(const std::string& detail, int64_t offset);
  int Line() const { return line_; }
  int64_t Offset() const { return offset_; }
  const std::string& Detail() const { return detail_; }

 protected:
  // Takes the full message and the bare detail separately, because a positioned message already
  // has the place worked into it.
  EReadError(const std::string& message, std::string detail, int line, int64_t offset)
      : EFilerError(message), detail_(std::move(detail)), line_(line), offset_(offset) {}

 private:
  std::string detail_;
  // Zero means no line is known, as lines count from 1. The offset needs -1 for the same purpose,
  // since 0 is the first byte of a binary layout.
  int line_ = 0;
  int64_t offset_ = -1;
};

// An unknown class; while reading a layout it also names the place, as any read error.
class EClassNotFound : public EReadError {
 public:
  explicit EClassNotFound(const std::string& message) : EReadError(message) {}
  // Copies the text, detail and position unchanged, so the place is not added to the message a
  // second time. It is not explicit, so an EReadError converts where an EClassNotFound is wanted.
  EClassNotFound(const EReadError& positioned)
      : EReadError(positioned.what(), positioned.Detail(), positioned.Line(), positioned.Offset()) {
  }
};

inline constexpr const char* SOutOfResources = "Out of system resources";
inline constexpr const char* SInvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* SAssignError = "Cannot assign a %s to a %s";
inline constexpr const char* SAbstractError = "Abstract Error";
inline constexpr const char* SClassNotFound = "Class %s not found";
inline constexpr const char* SDuplicateClass = "A class named %s already exists";
inline constexpr const char* SInvalidName = "'%s' is not a valid component name";
inline constexpr const char* SDuplicateName = "A component named %s already exists";
inline constexpr const char* SListIndexError = "List index out of bounds (%s)";
inline constexpr const char* SDuplicateString = "String list does not allow duplicates";
inline constexpr const char* SSortedListError = "Operation not allowed on sorted string list";
inline constexpr const char* SInvalidPropertyValue = "Invalid property value";
inline constexpr const char* SInvalidPropertyPath = "Invalid property path";
inline constexpr const char* SUnknownProperty = "Property %s does not exist";
inline constexpr const char* SReadOnlyProperty = "Property is read-only";
inline constexpr const char* SPropertyException = "Error reading %s%s%s: %s";
inline constexpr const char* SInvalidImage = "Invalid stream format";
inline constexpr const char* SReadError = "Stream read error";
inline constexpr const char* SParseError = "%s on line %s";
inline constexpr const char* SOffsetError = "%s at offset %s";
inline constexpr const char* SIdentifierExpected = "Identifier expected";
inline constexpr const char* SStringExpected = "String expected";
inline constexpr const char* SNumberExpected = "Number expected";
inline constexpr const char* SCharExpected = "'%s' expected";
inline constexpr const char* SInvalidBinary = "Invalid binary value";
inline constexpr const char* SInvalidString = "Invalid string constant";
inline constexpr const char* SAncestorNotFound = "Ancestor for '%s' not found";
inline constexpr const char* SNestingTooDeep = "Layout nested deeper than %s levels";
inline constexpr const char* SInvalidComponentClass = "Class %s is not a component class";

// Fills each %s of a message template in turn.
std::string Format(const char* pattern, std::initializer_list<std::string> args);

// Runs `undo` when the scope ends, however it ends: the one guard for state that a call changes
// and must put back.
template <class F>
class ScopeExit {
 public:
  explicit ScopeExit(F undo) : undo_(std::move(undo)) {}
  // Destructors are noexcept by default, so an undo that throws ends the program. The guard must
  // be a named variable: a temporary would run its undo at the end of its own statement.
  ~ScopeExit() { undo_(); }
  // A copy would run the undo a second time.
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F undo_;
};

}  // namespace zun::platform
