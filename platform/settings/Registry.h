#pragma once
// The class library's registry classes over the per-user store.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings/RegistryStore.h"

namespace zun::platform {

using HKEY = std::uint32_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;
inline constexpr HKEY HKEY_USERS = 0x80000003;
inline constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005;

inline constexpr std::uint32_t KEY_QUERY_VALUE = 0x0001;
inline constexpr std::uint32_t KEY_SET_VALUE = 0x0002;
inline constexpr std::uint32_t KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr std::uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr std::uint32_t KEY_NOTIFY = 0x0010;
inline constexpr std::uint32_t KEY_CREATE_LINK = 0x0020;
inline constexpr std::uint32_t DELETE_ACCESS = 0x00010000;
inline constexpr std::uint32_t KEY_READ = 0x00020019;
inline constexpr std::uint32_t KEY_WRITE = 0x00020006;
inline constexpr std::uint32_t KEY_ALL_ACCESS = 0x000F003F;

inline constexpr const char* SRegGetDataFailed = "Failed to get data for '%s'";
inline constexpr const char* SRegSetDataFailed = "Failed to set data for '%s'";
inline constexpr const char* SInvalidRegType = "Invalid data type for '%s'";
inline constexpr const char* SRegCreateFailed = "Failed to create key %s";

enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegDataInfo {
  TRegDataType RegData = TRegDataType::rdUnknown;
  int DataSize = 0;
};

class TRegistry {
 public:
  TRegistry();  // full access
  explicit TRegistry(std::uint32_t access);
  virtual ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  HKEY RootKey() const { return rootKey_; }
  // Changing the root closes the current key. Only HKEY_CURRENT_USER holds keys here.
  void SetRootKey(HKEY root);
  std::uint32_t Access() const { return access_; }
  void SetAccess(std::uint32_t access) { access_ = access; }
  bool HasCurrentKey() const { return current_.has_value(); }
  const std::string& CurrentPath() const { return currentPath_; }

  // Relative to the current key unless the path starts with '\'. False when the key does not
  // exist (and may not be created) or cannot be made.
  bool OpenKey(const std::string& key, bool canCreate);
  bool OpenKeyReadOnly(const std::string& key);
  void CloseKey();
  bool CreateKey(const std::string& key);  // raises "Failed to create key %s"
  bool DeleteKey(const std::string& key);  // the key with all its subkeys
  bool KeyExists(const std::string& key);
  bool HasSubKeys();
  std::vector<std::string> GetKeyNames();
  std::vector<std::string> GetValueNames();

  bool ValueExists(const std::string& name);
  bool DeleteValue(const std::string& name);
  bool GetDataInfo(const std::string& name, TRegDataInfo& info);
  TRegDataType GetDataType(const std::string& name);
  int GetDataSize(const std::string& name);  // -1 when there is no such value

  // REG_SZ or REG_EXPAND_SZ, unexpanded, ending at the first zero character; a missing value or
  // one without data gives "".
  std::string ReadString(const std::string& name);
  void WriteString(const std::string& name, const std::string& value);
  void WriteExpandString(const std::string& name, const std::string& value);
  int ReadInteger(const std::string& name);
  void WriteInteger(const std::string& name, int value);
  bool ReadBool(const std::string& name) { return ReadInteger(name) != 0; }
  void WriteBool(const std::string& name, bool value) { WriteInteger(name, value ? 1 : 0); }
  std::string ReadBinaryData(const std::string& name);
  void WriteBinaryData(const std::string& name, const std::string& bytes);

  RegistryStore& Store() { return *store_; }

 protected:
  struct Key {
    RegKeyId id = 0;
    std::uint32_t access = 0;
  };
  // The key a path starts from: the current key for a relative path, else the root.
  std::optional<Key> BaseKey(bool relative) const;
  // Opens the key at path (relative unless it starts with '\') with this object's access.
  std::optional<Key> GetKey(const std::string& path);
  std::optional<Key> CurrentKey() const { return current_; }
  // OpenKey; without wait, making the key fails at once while another process writes.
  bool OpenKey(const std::string& key, bool canCreate, bool wait);
  void SetCurrentKey(std::optional<Key> key) { current_ = key; }

 protected:
  std::optional<RegValue> QueryValue(const std::string& name);
  // ReadString's rules applied to a value already read.
  static std::string StringOf(const std::optional<RegValue>& value, const std::string& name);

 private:
  void PutData(const std::string& name, std::uint32_t type, const std::string& data);

  std::shared_ptr<RegistryStore> store_;
  HKEY rootKey_ = HKEY_CURRENT_USER;
  std::uint32_t access_ = KEY_ALL_ACCESS;
  std::optional<Key> current_;
  std::string currentPath_;
};

// A registry key read and written like an INI file: the "area" key is opened (and created) on
// construction; sections are its subkeys, idents their values.
class TRegIniFile : public TRegistry {
 public:
  explicit TRegIniFile(const std::string& fileName);
  TRegIniFile(const std::string& fileName, std::uint32_t access);

  const std::string& FileName() const { return fileName_; }

  // Default unless the section opens and holds the value; a value of another type than a
  // string raises "Invalid data type for '%s'". Never creates the section.
  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& defaultValue);
  int ReadInteger(const std::string& section, const std::string& ident, int defaultValue);
  bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue);
  // Writes create the section key.
  void WriteString(const std::string& section, const std::string& ident, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& ident, int value);
  void WriteBool(const std::string& section, const std::string& ident, bool value);
  std::vector<std::string> ReadSection(const std::string& section);
  std::vector<std::string> ReadSections();
  void EraseSection(const std::string& section);
  void DeleteKey(const std::string& section, const std::string& ident);

  using TRegistry::DeleteKey;
  using TRegistry::ReadBool;
  using TRegistry::ReadInteger;
  using TRegistry::ReadString;
  using TRegistry::WriteBool;
  using TRegistry::WriteInteger;
  using TRegistry::WriteString;

 private:
  // Runs fn with the section's key made current, restoring the previous one afterwards.
  template <typename Fn>
  bool WithSection(const std::string& section, bool create, Fn&& fn);

  std::string fileName_;
};

// Decimal or $hex with an optional sign and leading blanks, else defaultValue.
int StrToIntDef(const std::string& text, int defaultValue);

}  // namespace zun::platform
