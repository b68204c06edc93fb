#pragma once
// The per-user registry: one SQLite database per user holding the key tree under
// HKEY_CURRENT_USER with typed values kept as raw bytes. Several processes may read and write it
// at once (WAL journal, busy timeout); every write is its own transaction unless a caller holds a
// Transaction around several. No name or datum is ever part of SQL text. The connections of
// ForCurrentUser are closed when the process exits, which leaves the database file complete on
// its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zun::platform {

inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;
inline constexpr std::uint32_t REG_DWORD_BIG_ENDIAN = 5;
inline constexpr std::uint32_t REG_LINK = 6;
inline constexpr std::uint32_t REG_MULTI_SZ = 7;
inline constexpr std::uint32_t REG_RESOURCE_LIST = 8;
inline constexpr std::uint32_t REG_FULL_RESOURCE_DESCRIPTOR = 9;
inline constexpr std::uint32_t REG_RESOURCE_REQUIREMENTS_LIST = 10;
inline constexpr std::uint32_t REG_QWORD = 11;

// Limits in UTF-16 units, as the registry counts them. The key limit applies to each name.
inline constexpr std::size_t kMaxKeyNameLength = 255;
inline constexpr std::size_t kMaxValueNameLength = 16383;
inline constexpr int kMaxKeyDepth = 512;

using RegKeyId = std::int64_t;

struct RegValue {
  std::string Name;  // as first written (case preserved)
  std::uint32_t Type = REG_NONE;
  std::string Data;  // raw bytes
};

// A value's name and type, its data left in the store to be read in pieces.
struct RegValueHeader {
  std::string Name;
  std::uint32_t Type = REG_NONE;
  std::uint64_t Size = 0;
  std::int64_t Row = 0;
};

struct RegSubKey {
  std::string Name;
  RegKeyId Id = 0;
};

enum class RegStatus { Ok, NotFound, InvalidName, KeyDeleted };

class RegistryStore {
 public:
  // The id of HKEY_CURRENT_USER.
  static constexpr RegKeyId kCurrentUser = 1;

  // $ZUN_REGISTRY, else $XDG_CONFIG_HOME/zun/registry.db, else ~/.config/zun/registry.db.
  static std::string CurrentUserPath();
  // The process's connection to the current user's store, opened on first use and reopened when
  // the file behind the path changes (or in a forked child).
  static std::shared_ptr<RegistryStore> ForCurrentUser();
  // A connection of its own to the store at path, created (folder 0700, file 0600) if missing.
  // Throws ERegistryException when it cannot be opened, is not a registry store or is corrupt.
  static std::shared_ptr<RegistryStore> Open(const std::string& path);
  // A connection to the store at path that only reads and creates nothing: a missing store
  // reads as an empty one (HKEY_CURRENT_USER alone), and every write fails as read-only.
  static std::shared_ptr<RegistryStore> OpenForReading(const std::string& path);

  RegistryStore(const RegistryStore&) = delete;
  RegistryStore& operator=(const RegistryStore&) = delete;
  ~RegistryStore();

  const std::string& Path() const { return path_; }

  // Paths are names separated by '\', relative to base; one trailing '\' is allowed and "" names
  // base itself.
  std::optional<RegKeyId> FindKey(RegKeyId base, std::string_view path);
  // Opens or creates every key along path. InvalidName for a name that is empty, too long, not
  // UTF-8 or holds a control character, or beyond the depth limit; KeyDeleted when base no
  // longer exists. Without wait, a key that must be made while another process writes fails at
  // once ("locked") instead of after the busy timeout.
  RegStatus CreateKey(RegKeyId base, std::string_view path, RegKeyId& id, bool* created = nullptr,
                      bool wait = true);
  bool KeyExists(RegKeyId id);
  // Deletes the key at path below base with everything under it; base itself is never deleted
  // through an empty path.
  RegStatus DeleteTree(RegKeyId base, std::string_view path);
  // Subkeys sorted by name without regard to letter case.
  std::vector<std::string> SubKeyNames(RegKeyId id);
  // The same with their ids, which also reach a key kept apart by a case collision.
  std::vector<RegSubKey> SubKeys(RegKeyId id);
  // Values in the order they were created.
  std::vector<RegValue> Values(RegKeyId id);
  std::optional<RegValue> GetValue(RegKeyId key, std::string_view name);
  RegStatus SetValue(RegKeyId key, std::string_view name, std::uint32_t type,
                     std::string_view data);
  // SetValue for data too large to hold whole: fill hands put the data's pieces in order, size
  // bytes in all, and each piece is written as it comes.
  using PutPiece = std::function<void(std::string_view)>;
  RegStatus SetValueInPieces(RegKeyId key, std::string_view name, std::uint32_t type,
                             std::uint64_t size, const std::function<void(const PutPiece&)>& fill);
  // The values of a key as Values lists them, without their data.
  std::vector<RegValueHeader> ValueHeaders(RegKeyId id);
  // Hands piece a value's data from byte from to byte to (within its Size) in order, at most n
  // bytes at a time.
  void ReadValuePieces(const RegValueHeader& value, std::uint64_t from, std::uint64_t to,
                       std::size_t n, const std::function<void(std::string_view)>& piece);
  RegStatus DeleteValue(RegKeyId key, std::string_view name);
  // Deletes every value of key (not its subkeys).
  RegStatus ClearValues(RegKeyId key);
  static bool ValidKeyName(std::string_view name);
  static bool ValidValueName(std::string_view name);

  // Names that fold alike under the current case mapping although the store kept them apart
  // (written under an older mapping). Both are kept; only the first written is found by name
  // until the other is deleted. Found when the store is opened.
  const std::vector<std::string>& FoldCollisions() const { return collisions_; }

  // Checkpoints and closes the connection; it opens again if used later.
  void Close();

  // Holds the connection for a group of statements: a write transaction (BEGIN IMMEDIATE) that
  // commits only through Commit() and rolls back otherwise, or a read snapshot. Nested
  // transactions join the outer one.
  class Transaction {
   public:
    Transaction(RegistryStore& store, bool write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

   private:
    RegistryStore& store_;
    std::unique_lock<std::recursive_mutex> lock_;
    bool outer_ = false;
    bool done_ = false;
  };

 private:
  enum Stmt : int;
  class Use;
  explicit RegistryStore(std::string path);
  void OpenDatabase();
  void OpenConnection();
  void PrepareStatements();
  void CreateInitialised();
  void InitialiseSchema();
  void EnsureFolded(std::int64_t version);
  void Refold();
  void CheckpointIfLarge();
  [[noreturn]] void Fail(int rc) const;
  void Exec(const char* sql);
  sqlite3_stmt* Statement(Stmt s);
  std::optional<RegKeyId> FindChild(RegKeyId parent, std::string_view name);
  std::optional<int> KeyDepth(RegKeyId id);

  std::string path_;
  bool readOnly_ = false;
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> stmts_;
  std::recursive_mutex mutex_;
  int txDepth_ = 0;
  int walPages_ = 0;
  std::vector<std::string> collisions_;
};

}  // namespace zun::platform
