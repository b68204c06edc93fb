/*
 * Gives path-based access to the registry store through one open key, and on top of it an
 * ini-style view where sections are subkeys and entries are values. Paths starting with a
 * backslash resolve from the root, others from the open key, or from the root when none is open.
 * The open key carries the access rights it was opened with, and value reads and writes check
 * those. The ini class works by swapping the open key for a section's key during one operation and
 * putting it back, so an object's calls depend on shared state and must not overlap. Without an
 * open key, queries find nothing and writes throw.
 */
#include "platform/settings/Registry.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/classes/SysUtils.h"
#include "platform/settings/RegText.h"
#include "platform/settings/RegValueText.h"

namespace zun::platform {
namespace {

// The empty path counts as relative, so it names the open key itself.
bool IsRelative(const std::string& path) { return path.empty() || path[0] != '\\'; }

std::string WithoutLeadingBackslash(const std::string& path) {
  return IsRelative(path) ? path : path.substr(1);
}

std::string WithoutTrailingBackslash(std::string path) {
  if (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

// Text that is not UTF-8 is refused rather than stored changed.
std::string TerminatedUtf16(const std::string& name, const std::string& text) {
  // Checked here because the conversion would replace bad bytes; the message names the value, not
  // the text.
  if (!regtext::IsValidUtf8(text)) throw ERegistryException(Format(SRegSetDataFailed, {name}));
  return regvalue::StringData(text);
}

}  // namespace

TRegistry::TRegistry() : TRegistry(KEY_ALL_ACCESS) {}

TRegistry::TRegistry(std::uint32_t access)
    : store_(RegistryStore::ForCurrentUser()), access_(access) {}

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(HKEY root) {
  // Setting the same root again keeps the open key. Another root closes it, since the key and its
  // path belong to the old one.
  if (root == rootKey_) return;
  CloseKey();
  rootKey_ = root;
}

// Chooses where a path starts. Only HKEY_CURRENT_USER has a starting key here; for another root an
// absolute path, or a relative one with no key open, gets nullopt and the caller reports failure.
std::optional<TRegistry::Key> TRegistry::BaseKey(bool relative) const {
  if (relative && current_) return current_;
  if (rootKey_ == HKEY_CURRENT_USER) return Key{RegistryStore::kCurrentUser, KEY_ALL_ACCESS};
  return std::nullopt;
}

// Looks a key up without creating it or changing the open one. The result carries this object's
// access_, not the rights of the key it was found from.
std::optional<TRegistry::Key> TRegistry::GetKey(const std::string& path) {
  const auto base = BaseKey(IsRelative(path));
  if (!base) return std::nullopt;
  const auto id = store_->FindKey(base->id, WithoutLeadingBackslash(path));
  if (!id) return std::nullopt;
  return Key{*id, access_};
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  return OpenKey(key, canCreate, true);
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate, bool wait) {
  const bool relative = IsRelative(key);
  const std::string path = WithoutLeadingBackslash(key);
  const auto base = BaseKey(relative);
  if (!base) return false;
  auto id = store_->FindKey(base->id, path);
  // The right to create is taken from the key the path starts at, so a key opened without
  // KEY_CREATE_SUB_KEY can open existing subkeys but not make new ones.
  if (!id && canCreate && (base->access & KEY_CREATE_SUB_KEY)) {
    // A key that cannot be made (a read-only store, or one locked by another writer) is a key
    // that does not open, as the platform's OpenKey answers it.
    try {
      RegKeyId made;
      if (store_->CreateKey(base->id, path, made, nullptr, wait) == RegStatus::Ok) id = made;
    } catch (const ERegistryException&) {
    }
  }
  // Nothing has been changed yet, so after a failed open the previous key is still open.
  if (!id) return false;
  // With "Software" open, "App\" gives "Software\App"; an empty relative path keeps the current
  // path. An absolute path replaces it.
  std::string newPath = WithoutTrailingBackslash(path);
  if (relative && !currentPath_.empty())
    newPath = newPath.empty() ? currentPath_ : currentPath_ + "\\" + newPath;
  // Must come after newPath is built, because closing clears currentPath_.
  CloseKey();
  current_ = Key{*id, access_};
  currentPath_ = newPath;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
  const std::uint32_t saved = access_;
  // OpenKey copies access_ into the key it opens, so the key stays read-only after access_ is
  // restored, and later writes to it are refused.
  access_ = KEY_READ;
  const bool ok = OpenKey(key, false);
  access_ = saved;
  return ok;
}

void TRegistry::CloseKey() {
  current_.reset();
  currentPath_.clear();
}

// Makes the key without opening it. Unlike OpenKey, failure is an exception, so the result is true
// whenever the call returns.
bool TRegistry::CreateKey(const std::string& key) {
  const auto base = BaseKey(IsRelative(key));
  RegKeyId made;
  if (!base || !(base->access & KEY_CREATE_SUB_KEY) ||
      store_->CreateKey(base->id, WithoutLeadingBackslash(key), made) != RegStatus::Ok)
    throw ERegistryException(Format(SRegCreateFailed, {key}));
  return true;
}

// Reports a missing root, a missing delete right or a refusal by the store as false rather than by
// throwing.
bool TRegistry::DeleteKey(const std::string& key) {
  const auto base = BaseKey(IsRelative(key));
  if (!base || !(access_ & DELETE_ACCESS)) return false;
  return store_->DeleteTree(base->id, WithoutLeadingBackslash(key)) == RegStatus::Ok;
}

// Tests for presence only: no access right is checked and the open key stays as it was.
bool TRegistry::KeyExists(const std::string& key) {
  const auto base = BaseKey(IsRelative(key));
  return base && store_->FindKey(base->id, WithoutLeadingBackslash(key)).has_value();
}

bool TRegistry::HasSubKeys() { return !GetKeyNames().empty(); }

// An empty list can mean no subkeys, no open key or no right to enumerate; HasSubKeys inherits
// this.
std::vector<std::string> TRegistry::GetKeyNames() {
  if (!current_ || !(current_->access & KEY_ENUMERATE_SUB_KEYS)) return {};
  return store_->SubKeyNames(current_->id);
}

std::vector<std::string> TRegistry::GetValueNames() {
  std::vector<std::string> names;
  if (!current_ || !(current_->access & KEY_QUERY_VALUE)) return names;
  for (auto& v : store_->Values(current_->id)) names.push_back(std::move(v.Name));
  return names;
}

// The common way in for the typed reads. nullopt stands alike for a missing value, no open key and
// no query right, so callers cannot tell these apart.
std::optional<RegValue> TRegistry::QueryValue(const std::string& name) {
  if (!current_ || !(current_->access & KEY_QUERY_VALUE)) return std::nullopt;
  return store_->GetValue(current_->id, name);
}

bool TRegistry::ValueExists(const std::string& name) { return QueryValue(name).has_value(); }

bool TRegistry::DeleteValue(const std::string& name) {
  if (!current_ || !(current_->access & KEY_SET_VALUE)) return false;
  return store_->DeleteValue(current_->id, name) == RegStatus::Ok;
}

bool TRegistry::GetDataInfo(const std::string& name, TRegDataInfo& info) {
  const auto v = QueryValue(name);
  if (!v) {
    // Cleared so that a caller who ignores the result, as GetDataType does, sees defaults instead
    // of an earlier value's details.
    info = TRegDataInfo{};
    return false;
  }
  switch (v->Type) {
    case REG_SZ:
      info.RegData = TRegDataType::rdString;
      break;
    case REG_EXPAND_SZ:
      info.RegData = TRegDataType::rdExpandString;
      break;
    case REG_DWORD:
      info.RegData = TRegDataType::rdInteger;
      break;
    case REG_BINARY:
      info.RegData = TRegDataType::rdBinary;
      break;
    // Types such as REG_QWORD and REG_MULTI_SZ end here; the call still succeeds and reports their
    // size.
    default:
      info.RegData = TRegDataType::rdUnknown;
      break;
  }
  // The size is in stored bytes, so the string "ab" counts 6 with its terminator. It is capped so
  // that the cast cannot overflow.
  info.DataSize = int(std::min<std::size_t>(v->Data.size(), INT_MAX));
  return true;
}

TRegDataType TRegistry::GetDataType(const std::string& name) {
  TRegDataInfo info;
  GetDataInfo(name, info);
  return info.RegData;
}

// -1 marks a value that could not be read, which keeps it apart from an empty one of size 0.
int TRegistry::GetDataSize(const std::string& name) {
  TRegDataInfo info;
  return GetDataInfo(name, info) ? info.DataSize : -1;
}

std::string TRegistry::ReadString(const std::string& name) {
  // One query gives type and bytes together, so the value cannot change between the two.
  return StringOf(QueryValue(name), name);
}

std::string TRegistry::StringOf(const std::optional<RegValue>& v, const std::string& name) {
  // Comes before the type check, so empty data of any type reads as "" without an exception. An
  // expandable string is returned with its variables unexpanded.
  if (!v || v->Data.empty()) return "";
  if (v->Type != REG_SZ && v->Type != REG_EXPAND_SZ)
    throw ERegistryException(Format(SInvalidRegType, {name}));
  return regvalue::FirstString(v->Data);
}

// Every typed write ends here, so a closed key, a missing right and a refusal by the store all
// raise the same exception naming the value.
void TRegistry::PutData(const std::string& name, std::uint32_t type, const std::string& data) {
  if (!current_ || !(current_->access & KEY_SET_VALUE) ||
      store_->SetValue(current_->id, name, type, data) != RegStatus::Ok)
    throw ERegistryException(Format(SRegSetDataFailed, {name}));
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  PutData(name, REG_SZ, TerminatedUtf16(name, value));
}

void TRegistry::WriteExpandString(const std::string& name, const std::string& value) {
  PutData(name, REG_EXPAND_SZ, TerminatedUtf16(name, value));
}

int TRegistry::ReadInteger(const std::string& name) {
  const auto v = QueryValue(name);
  // Size is tested before type: an eight-byte REG_QWORD raises the data error, while four bytes of
  // REG_BINARY raise the type error. A missing value throws as well, as there is no default to
  // return.
  if (!v || v->Data.size() > 4) throw ERegistryException(Format(SRegGetDataFailed, {name}));
  if (v->Type != REG_DWORD) throw ERegistryException(Format(SInvalidRegType, {name}));
  // Shorter data is zero-extended rather than read past its end.
  return static_cast<int>(static_cast<std::uint32_t>(regvalue::LittleEndian(v->Data)));
}

void TRegistry::WriteInteger(const std::string& name, int value) {
  // The value is stored as its 32-bit pattern: -2 becomes FE FF FF FF, which ReadInteger turns
  // back into -2.
  PutData(name, REG_DWORD, regvalue::LittleEndianBytes(static_cast<std::uint32_t>(value), 4));
}

std::string TRegistry::ReadBinaryData(const std::string& name) {
  const auto v = QueryValue(name);
  if (!v) return "";
  // Only strings and REG_DWORD are refused; other types, REG_MULTI_SZ among them, come back as raw
  // bytes. A missing value and an empty one both give "".
  if (v->Type == REG_SZ || v->Type == REG_EXPAND_SZ || v->Type == REG_DWORD)
    throw ERegistryException(Format(SInvalidRegType, {name}));
  return v->Data;
}

void TRegistry::WriteBinaryData(const std::string& name, const std::string& bytes) {
  PutData(name, REG_BINARY, bytes);
}

// ---------------------------------------------------------------------------------------------

TRegIniFile::TRegIniFile(const std::string& fileName) : TRegIniFile(fileName, KEY_ALL_ACCESS) {}

TRegIniFile::TRegIniFile(const std::string& fileName, std::uint32_t access)
    : TRegistry(access), fileName_(fileName) {
  // When the area can be neither opened nor made, sections are looked up from the root. Making
  // it does not wait for another process's write: a reader would be held for the busy timeout
  // only to end up at the root all the same.
  OpenKey(fileName, true, false);
}

// Runs fn with the section's key as the open one, so the inherited value methods act on that
// section. Returns false, without calling fn, when the section is not found; a failed creation
// throws from CreateKey.
template <typename Fn>
bool TRegIniFile::WithSection(const std::string& section, bool create, Fn&& fn) {
  auto key = GetKey(section);
  if (!key && create) {
    TRegistry::CreateKey(section);
    // CreateKey does not hand back the new key, so it is looked up again.
    key = GetKey(section);
  }
  if (!key) return false;
  // Saved and restored on both the normal and the throwing path; otherwise the next section would
  // be searched for beneath this one.
  const auto old = CurrentKey();
  SetCurrentKey(key);
  try {
    fn();
  } catch (...) {
    SetCurrentKey(old);
    throw;
  }
  SetCurrentKey(old);
  return true;
}

std::string TRegIniFile::ReadString(const std::string& section, const std::string& ident,
                                    const std::string& defaultValue) {
  // Section and value are read in one snapshot of the store.
  RegistryStore::Transaction snapshot(Store(), false);
  // Stays the answer when the section or the value is missing. A value that exists but is empty
  // gives "", not the default.
  std::string result = defaultValue;
  WithSection(section, false, [&] {
    // Default unless the value exists; one query answers both questions.
    if (const auto v = QueryValue(ident)) result = StringOf(v, ident);
  });
  snapshot.Commit();
  return result;
}

int TRegIniFile::ReadInteger(const std::string& section, const std::string& ident,
                             int defaultValue) {
  // Numbers are kept as text here, so a value stored as REG_DWORD raises the type error from
  // StringOf. Text that is no number, including "", gives the default.
  return StrToIntDef(ReadString(section, ident, std::to_string(defaultValue)), defaultValue);
}

bool TRegIniFile::ReadBool(const std::string& section, const std::string& ident,
                           bool defaultValue) {
  // Any number but 0 is true: "2" reads as true, while "yes" is no number and gives the default.
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TRegIniFile::WriteString(const std::string& section, const std::string& ident,
                              const std::string& value) {
  // The qualified name picks the base class's two-argument method, which writes to the open key,
  // here the section that was just swapped in.
  WithSection(section, true, [&] { TRegistry::WriteString(ident, value); });
}

void TRegIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
  WriteString(section, ident, std::to_string(value));
}

void TRegIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

std::vector<std::string> TRegIniFile::ReadSection(const std::string& section) {
  std::vector<std::string> names;
  // A missing section leaves the list empty.
  WithSection(section, false, [&] { names = GetValueNames(); });
  return names;
}

std::vector<std::string> TRegIniFile::ReadSections() { return GetKeyNames(); }

// The result is dropped, so erasing a section that does not exist passes silently. The qualified
// call is needed because the two-argument DeleteKey of this class hides the inherited one.
void TRegIniFile::EraseSection(const std::string& section) { TRegistry::DeleteKey(section); }

// Removes one value from the section, not a key; a missing section or value is ignored.
void TRegIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  WithSection(section, false, [&] { DeleteValue(ident); });
}

// Accepts leading blanks, one sign and a $ or 0x prefix, in that order: " -$10" gives -16.
// Trailing characters are not skipped, so "12 " gives the default.
int StrToIntDef(const std::string& text, int defaultValue) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16, ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16, i += 2;
  }
  // Hexadecimal may fill all 32 bits; decimal must fit the signed range.
  const std::uint64_t max = base == 16 ? UINT32_MAX : std::uint64_t(INT32_MAX) + negative;
  std::uint64_t digits;
  // A sign or prefix with no digits after it, such as "-" or "$", also ends here.
  if (!regtext::ParseDigits(std::string_view(text).substr(i), base, max, digits))
    return defaultValue;
  auto value = std::int64_t(digits);
  // Reads the 32 bits as signed: "$FFFFFFFF" gives -1.
  if (base == 16) value = std::int32_t(std::uint32_t(value));
  // Negating in 64 bits lets "-2147483648" through, whose digits alone would not fit an int.
  return int(negative ? -value : value);
}

}  // namespace zun::platform
