#include "platform/settings/RegistryStore.h"

#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/classes/SysUtils.h"
#include "platform/settings/RegText.h"

namespace zun::platform {

// 'ZUNR': marks a database as a registry store, so a foreign file is never taken for one.
static constexpr int kApplicationId = 0x5A554E52;
// Format 2 added the meta table, which records the case mapping the folds were made with.
static constexpr int kSchemaVersion = 2;
static constexpr int kBusyTimeoutMs = 10000;
// A write that leaves more than this many pages in the WAL is checkpointed at once, and the WAL
// is cut back to kWalSizeLimit bytes, so the file beside the database stays small.
static constexpr int kCheckpointPages = 1000;
static constexpr int kWalSizeLimit = 1 << 20;
// Folds no valid name can have (they start with bytes that UTF-8 never uses), given to names kept
// apart by a case collision and to names in the middle of being folded again.
static constexpr const char* kShadowFold = "\xFF\xFEshadow:";
static constexpr const char* kMovingFold = "\xFF\xFEmoving:";

enum RegistryStore::Stmt : int {
  kBegin,
  kBeginRead,
  kCommit,
  kRollback,
  kFindChild,
  kInsertKey,
  kKeyDepth,
  kSubKeys,
  kSubKeyIds,
  kValues,
  kValueHeaders,
  kValueRow,
  kGetValue,
  kSetValue,
  kDeleteValue,
  kClearValues,
  kDeleteTreeValues,
  kDeleteTreeKeys,
  kStmtCount
};

static const char* const kSql[] = {
    "BEGIN IMMEDIATE",
    "BEGIN",
    "COMMIT",
    "ROLLBACK",
    "SELECT id FROM keys WHERE parent = ?1 AND fold = ?2",
    "INSERT INTO keys(parent, name, fold, depth) VALUES(?1, ?2, ?3, ?4)",
    "SELECT depth FROM keys WHERE id = ?1",
    "SELECT name FROM keys WHERE parent = ?1 ORDER BY fold, name",
    "SELECT name, id FROM keys WHERE parent = ?1 ORDER BY fold, name",
    "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY id",
    // The length of a blob is read from its header; only data written as text by another
    // program is loaded to count its bytes.
    "SELECT name, type, CASE typeof(data) WHEN 'blob' THEN length(data) "
    "ELSE length(CAST(data AS BLOB)) END, id FROM vals WHERE key = ?1 ORDER BY id",
    "SELECT id FROM vals WHERE key = ?1 AND fold = ?2",
    "SELECT name, type, data FROM vals WHERE key = ?1 AND fold = ?2",
    "INSERT INTO vals(key, name, fold, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data",
    "DELETE FROM vals WHERE key = ?1 AND fold = ?2",
    "DELETE FROM vals WHERE key = ?1",
    "WITH RECURSIVE t(id) AS (SELECT ?1 UNION ALL SELECT keys.id FROM keys JOIN t ON "
    "keys.parent = t.id) DELETE FROM vals WHERE key IN t",
    "WITH RECURSIVE t(id) AS (SELECT ?1 UNION ALL SELECT keys.id FROM keys JOIN t ON "
    "keys.parent = t.id) DELETE FROM keys WHERE id IN t",
};

namespace {

[[noreturn]] void Throw(const std::string& message) { throw ERegistryException(message); }

std::string ErrnoText() { return std::strerror(errno); }

// Creates the missing folders of path, each private to the user; existing ones are left as
// they are.
void MakeFolders(const std::string& folder) {
  if (folder.empty()) return;
  struct stat st;
  if (::stat(folder.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode))
      Throw("Cannot create the registry folder '" + folder + "': " + std::strerror(ENOTDIR));
    return;
  }
  const auto slash = folder.find_last_of('/');
  if (slash != std::string::npos && slash > 0) MakeFolders(folder.substr(0, slash));
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    Throw("Cannot create the registry folder '" + folder + "': " + ErrnoText());
}

// Splits a key path; nullopt when a name in it is not a valid key name. A lookup accepts any
// non-empty name, so that names written by older versions stay reachable.
std::optional<std::vector<std::string_view>> SplitPath(std::string_view path, bool creating) {
  std::vector<std::string_view> parts;
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  if (path.empty()) return parts;
  std::size_t start = 0;
  while (true) {
    const auto end = path.find('\\', start);
    const auto part = path.substr(start, end == std::string_view::npos ? path.npos : end - start);
    if (creating ? !RegistryStore::ValidKeyName(part) : part.empty()) return std::nullopt;
    parts.push_back(part);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace

// Binds, steps and resets one prepared statement.
class RegistryStore::Use {
 public:
  Use(RegistryStore& store, Stmt s) : store_(store), stmt_(store.Statement(s)) {}
  ~Use() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Use& Int(int index, std::int64_t v) {
    Check(sqlite3_bind_int64(stmt_, index, v));
    return *this;
  }
  Use& Text(int index, std::string_view v) {
    static const char empty = 0;
    Check(sqlite3_bind_text64(stmt_, index, v.empty() ? &empty : v.data(), v.size(), SQLITE_STATIC,
                              SQLITE_UTF8));
    return *this;
  }
  Use& ZeroBlob(int index, std::uint64_t size) {
    Check(sqlite3_bind_zeroblob64(stmt_, index, size));
    return *this;
  }
  Use& Blob(int index, std::string_view v) {
    static const char empty = 0;
    Check(
        sqlite3_bind_blob64(stmt_, index, v.empty() ? &empty : v.data(), v.size(), SQLITE_STATIC));
    return *this;
  }
  // True while a row is there.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    store_.Fail(rc);
  }
  std::int64_t ColInt(int c) const { return sqlite3_column_int64(stmt_, c); }
  std::string ColBytes(int c) const {
    const void* p = sqlite3_column_blob(stmt_, c);
    const int n = sqlite3_column_bytes(stmt_, c);
    return p ? std::string(static_cast<const char*>(p), std::size_t(n)) : std::string();
  }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) store_.Fail(rc);
  }
  RegistryStore& store_;
  sqlite3_stmt* stmt_;
};

std::string RegistryStore::CurrentUserPath() {
  if (const char* p = std::getenv("ZUN_REGISTRY"); p && *p) return p;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/')
    return std::string(x) + "/zun/registry.db";
  std::string home;
  if (const char* h = std::getenv("HOME"); h && *h) {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  } else {
    Throw("Cannot find the home folder for the registry store");
  }
  return home + "/.config/zun/registry.db";
}

std::shared_ptr<RegistryStore> RegistryStore::ForCurrentUser() {
  struct Entry {
    std::shared_ptr<RegistryStore> store;
    dev_t dev;
    ino_t ino;
  };
  static std::mutex mutex;
  static std::atomic<bool> forked{false};
  static std::map<std::string, Entry>* cache = nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    ::pthread_atfork(nullptr, nullptr, [] { forked = true; });
    cache = new std::map<std::string, Entry>();  // lives as long as the process
    // Closing at exit checkpoints the WAL into the database and removes it, so the database
    // file alone holds everything. Holders of a store past this point reopen it on use.
    std::atexit([] {
      std::lock_guard<std::mutex> lock(mutex);
      if (forked) return;  // the connections are the parent's
      for (auto& [path, entry] : *cache) entry.store->Close();
    });
  });
  const std::string path = CurrentUserPath();
  std::lock_guard<std::mutex> lock(mutex);
  if (forked.exchange(false)) {
    // A forked child must not touch its parent's connections (SQLite forbids it), not even to
    // close them; they are dropped unclosed.
    new std::map<std::string, Entry>(std::move(*cache));
    cache->clear();
  }
  struct stat st;
  auto it = cache->find(path);
  if (it != cache->end() && ::stat(path.c_str(), &st) == 0 && st.st_dev == it->second.dev &&
      st.st_ino == it->second.ino)
    return it->second.store;
  auto store = Open(path);
  if (::stat(path.c_str(), &st) != 0)
    Throw("Cannot open the registry store '" + path + "': " + ErrnoText());
  (*cache)[path] = Entry{store, st.st_dev, st.st_ino};
  return store;
}

std::shared_ptr<RegistryStore> RegistryStore::Open(const std::string& path) {
  std::shared_ptr<RegistryStore> store(new RegistryStore(path));
  store->OpenDatabase();
  return store;
}

std::shared_ptr<RegistryStore> RegistryStore::OpenForReading(const std::string& path) {
  std::shared_ptr<RegistryStore> store(new RegistryStore(path));
  store->readOnly_ = true;
  store->OpenDatabase();
  return store;
}

RegistryStore::RegistryStore(std::string path) : path_(std::move(path)) {}

RegistryStore::~RegistryStore() { Close(); }

void RegistryStore::Close() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!db_ || txDepth_ > 0) return;
  for (auto* st : stmts_) sqlite3_finalize(st);
  stmts_.clear();
  // Copies the WAL into the database even while other processes keep it open, so that the file
  // alone holds everything written; the last connection to close also removes the WAL.
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  sqlite3_close(db_);
  db_ = nullptr;
}

void RegistryStore::CheckpointIfLarge() {
  if (walPages_ < kCheckpointPages) return;
  walPages_ = 0;
  // Not waiting: with a reader in the way it checkpoints what it can, and the WAL is cut back
  // at the next write (journal_size_limit).
  sqlite3_busy_timeout(db_, 0);
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

[[noreturn]] void RegistryStore::Fail(int rc) const {
  const std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  switch (rc & 0xFF) {
    case SQLITE_NOTADB:
      Throw("'" + path_ + "' is not a registry store");
    case SQLITE_CORRUPT:
      Throw("The registry store '" + path_ + "' is corrupt");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      Throw("The registry store '" + path_ + "' is locked by another process");
    case SQLITE_READONLY:
      Throw("The registry store '" + path_ + "' is read-only");
    case SQLITE_FULL:
      Throw("The registry store '" + path_ + "' cannot grow: the disk is full");
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      Throw("Cannot open the registry store '" + path_ + "': " + detail);
    default:
      Throw("The registry store '" + path_ + "' failed: " + detail);
  }
}

void RegistryStore::Exec(const char* sql) {
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) Fail(rc);
}

void RegistryStore::OpenDatabase() {
  try {
    OpenConnection();
  } catch (...) {
    // Nothing half open stays behind, so that a later use tries again from the start.
    for (auto* st : stmts_) sqlite3_finalize(st);
    stmts_.clear();
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

void RegistryStore::OpenConnection() {
  struct stat st;
  int rc;
  if (readOnly_ && (::stat(path_.c_str(), &st) != 0 ? errno == ENOENT : st.st_size == 0)) {
    // Nothing to read yet: an empty store in memory answers as a new one would.
    rc = sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) Fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    InitialiseSchema();
    Exec("PRAGMA query_only = 1");
    PrepareStatements();
    return;
  }
  // A store that is there is opened for writing also to read it: a connection that may not
  // write leaves the WAL's side files behind, as only a writer removes them when it closes.
  // Reading is then enforced by query_only below.
  const auto slash = path_.find_last_of('/');
  if (slash != std::string::npos && slash > 0) MakeFolders(path_.substr(0, slash));
  if (::lstat(path_.c_str(), &st) != 0) CreateInitialised();
  rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) Fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // Looks before it writes anything: a foreign or broken file is reported, never initialised.
  sqlite3_stmt* probe = nullptr;
  rc = sqlite3_prepare_v2(db_,
                          "SELECT (SELECT count(*) FROM sqlite_master), "
                          "(SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                          "('keys', 'vals', 'meta')), application_id, user_version "
                          "FROM pragma_application_id, pragma_user_version",
                          -1, &probe, nullptr);
  if (rc != SQLITE_OK) Fail(rc);
  rc = sqlite3_step(probe);
  if (rc != SQLITE_ROW) {
    sqlite3_finalize(probe);
    Fail(rc);
  }
  const auto objects = sqlite3_column_int64(probe, 0);
  const auto tables = sqlite3_column_int64(probe, 1);
  const auto appId = sqlite3_column_int64(probe, 2);
  const auto version = sqlite3_column_int64(probe, 3);
  sqlite3_finalize(probe);
  if (objects != 0) {
    if (appId != kApplicationId || (version == 1 && tables != 2) ||
        (version == kSchemaVersion && tables != 3))
      Throw("'" + path_ + "' is not a registry store");
    if (version != 1 && version != kSchemaVersion)
      Throw("The registry store '" + path_ + "' has format " + std::to_string(version) +
            ", which this version cannot read");
  }

  Exec("PRAGMA journal_mode = WAL");
  Exec("PRAGMA synchronous = NORMAL");
  {
    const std::string limit = "PRAGMA journal_size_limit = " + std::to_string(kWalSizeLimit);
    Exec(limit.c_str());
  }
  // Replaces the automatic checkpoint, which never makes the WAL file smaller again.
  sqlite3_wal_hook(
      db_,
      [](void* self, sqlite3*, const char*, int pages) {
        static_cast<RegistryStore*>(self)->walPages_ = pages;
        return SQLITE_OK;
      },
      this);
  if (objects == 0) InitialiseSchema();
  EnsureFolded(objects == 0 ? kSchemaVersion : version);
  if (readOnly_) Exec("PRAGMA query_only = 1");
  PrepareStatements();
}

void RegistryStore::PrepareStatements() {
  int rc;
  static_assert(sizeof(kSql) / sizeof(kSql[0]) == kStmtCount);
  stmts_.assign(kStmtCount, nullptr);
  for (int i = 0; i < kStmtCount; ++i) {
    rc = sqlite3_prepare_v3(db_, kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &stmts_[i], nullptr);
    if (rc != SQLITE_OK) Fail(rc);
  }
}

// A new store is built complete under a temporary name and linked into place, so that other
// processes opening the same path at the same moment see either no file or a finished store in
// WAL mode (switching the journal mode of a file that others have open can fail at once).
void RegistryStore::CreateInitialised() {
  static std::atomic<unsigned> counter{0};
  const std::string tmp =
      path_ + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  // Made here rather than by SQLite so that it is private from the first byte; the journal
  // files SQLite makes beside it copy its mode.
  const int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) Throw("Cannot create the registry store '" + path_ + "': " + ErrnoText());
  ::close(fd);
  auto removeTmp = [&] {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ::unlink((tmp + suffix).c_str());
  };
  int rc = sqlite3_open_v2(tmp.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  try {
    if (rc != SQLITE_OK) Fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    Exec("PRAGMA journal_mode = WAL");
    InitialiseSchema();
  } catch (...) {
    sqlite3_close(db_);
    db_ = nullptr;
    removeTmp();
    throw;
  }
  sqlite3_close(db_);
  db_ = nullptr;
  bool linked = ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) == 0;
  int err = errno;
  if (!linked && (err == EINVAL || err == ENOSYS)) {  // a file system without it
    linked = ::link(tmp.c_str(), path_.c_str()) == 0;
    err = errno;
  }
  removeTmp();
  if (!linked && err != EEXIST)  // EEXIST: another process was first, and its store serves
    Throw("Cannot create the registry store '" + path_ + "': " + std::strerror(err));
}

void RegistryStore::InitialiseSchema() {
  Exec("BEGIN IMMEDIATE");
  try {
    // Another process may have initialised it while this one waited for the lock.
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master", -1, &s, nullptr);
    if (rc != SQLITE_OK) Fail(rc);
    rc = sqlite3_step(s);
    const auto objects = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW) Fail(rc);
    if (objects == 0) {
      // Both numbers are this file's constants, never outside input.
      const std::string marks = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                                "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
      Exec(marks.c_str());
      Exec(
          "CREATE TABLE keys(id INTEGER PRIMARY KEY AUTOINCREMENT, parent INTEGER NOT NULL, "
          "name TEXT NOT NULL, fold TEXT NOT NULL, depth INTEGER NOT NULL, "
          "UNIQUE(parent, fold));"
          "CREATE TABLE vals(id INTEGER PRIMARY KEY AUTOINCREMENT, key INTEGER NOT NULL, "
          "name TEXT NOT NULL, fold TEXT NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL, "
          "UNIQUE(key, fold));"
          "CREATE TABLE meta(name TEXT PRIMARY KEY, value TEXT NOT NULL);"
          "INSERT INTO keys(id, parent, name, fold, depth) "
          "VALUES(1, 0, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER', 0);");
      sqlite3_stmt* m = nullptr;
      rc = sqlite3_prepare_v2(db_, "INSERT INTO meta(name, value) VALUES('fold', ?1)", -1, &m,
                              nullptr);
      if (rc != SQLITE_OK) Fail(rc);
      const std::string& fold = regtext::FoldIdentity();
      sqlite3_bind_text(m, 1, fold.data(), int(fold.size()), SQLITE_STATIC);
      rc = sqlite3_step(m);
      sqlite3_finalize(m);
      if (rc != SQLITE_DONE) Fail(rc);
    }
    Exec("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

namespace {

// A prepared statement for one use, for the rare work of opening a store.
class OneShot {
 public:
  OneShot(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
  ~OneShot() { sqlite3_finalize(s_); }
  int rc() const { return rc_; }
  sqlite3_stmt* get() const { return s_; }
  void Text(int i, const std::string& v) {
    sqlite3_bind_text64(s_, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  std::string ColText(int c) const {
    const void* p = sqlite3_column_blob(s_, c);
    return p ? std::string(static_cast<const char*>(p), std::size_t(sqlite3_column_bytes(s_, c)))
             : std::string();
  }

 private:
  sqlite3_stmt* s_ = nullptr;
  int rc_;
};

}  // namespace

// Brings the stored folds up to the current case mapping: when the store was written under
// another mapping (or by format 1), and while names are kept apart by a collision, in case the
// other name has gone since.
void RegistryStore::EnsureFolded(std::int64_t version) {
  auto readMeta = [&](std::string& fold, std::int64_t& shadowed) {
    OneShot q(db_,
              "SELECT (SELECT value FROM meta WHERE name = 'fold'), "
              "(SELECT value FROM meta WHERE name = 'shadowed')");
    if (q.rc() != SQLITE_OK) Fail(q.rc());
    const int rc = sqlite3_step(q.get());
    if (rc != SQLITE_ROW) Fail(rc);
    fold = q.ColText(0);
    shadowed = sqlite3_column_int64(q.get(), 1);
  };
  std::string fold;
  std::int64_t shadowed = 0;
  if (version == kSchemaVersion) {
    readMeta(fold, shadowed);
    if (fold == regtext::FoldIdentity() && shadowed == 0) return;
  }
  // A store this process may not write is read as it is. SQLite opens such a file read-only
  // and still grants BEGIN IMMEDIATE on it; only the first write would fail.
  if (sqlite3_db_readonly(db_, "main") == 1) return;
  // Only a stale mapping is worth waiting for the write lock; a collision is looked at again
  // when the store is free.
  const bool stale = version != kSchemaVersion || fold != regtext::FoldIdentity();
  if (!stale) sqlite3_busy_timeout(db_, 0);
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (rc != SQLITE_OK) {
    // A store this process may not write is read as it is.
    if ((rc & 0xFF) == SQLITE_READONLY || (!stale && (rc & 0xFF) == SQLITE_BUSY)) return;
    Fail(rc);
  }
  try {
    OneShot v(db_, "PRAGMA user_version");
    if (v.rc() != SQLITE_OK || sqlite3_step(v.get()) != SQLITE_ROW) Fail(v.rc());
    if (sqlite3_column_int64(v.get(), 0) == 1) {  // another process may have moved it on
      Exec("CREATE TABLE meta(name TEXT PRIMARY KEY, value TEXT NOT NULL)");
      const std::string mark = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
      Exec(mark.c_str());
    }
    Refold();
    Exec("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    collisions_.clear();
    throw;
  }
}

void RegistryStore::Refold() {
  collisions_.clear();
  struct Row {
    std::int64_t id, owner;
    std::string name, fold, newFold;
  };
  // Full paths of keys, for the report.
  std::map<std::int64_t, std::pair<std::int64_t, std::string>> keyNames;
  auto keyPath = [&](std::int64_t id) {
    std::string path;
    for (int guard = 0; guard <= kMaxKeyDepth; ++guard) {
      const auto it = keyNames.find(id);
      if (it == keyNames.end()) break;
      path = path.empty() ? it->second.second : it->second.second + "\\" + path;
      id = it->second.first;
    }
    return path;
  };
  std::int64_t shadowed = 0;
  for (const bool keys : {true, false}) {
    std::vector<Row> rows;
    {
      OneShot q(db_, keys ? "SELECT id, parent, name, fold FROM keys ORDER BY id"
                          : "SELECT id, key, name, fold FROM vals ORDER BY id");
      if (q.rc() != SQLITE_OK) Fail(q.rc());
      int rc;
      while ((rc = sqlite3_step(q.get())) == SQLITE_ROW) {
        Row r{sqlite3_column_int64(q.get(), 0),
              sqlite3_column_int64(q.get(), 1),
              q.ColText(2),
              q.ColText(3),
              {}};
        r.newFold = r.id == kCurrentUser && keys ? r.fold : regtext::FoldName(r.name);
        if (keys) keyNames[r.id] = {r.owner, r.name};
        rows.push_back(std::move(r));
      }
      if (rc != SQLITE_DONE) Fail(rc);
    }
    // Names that now fold alike: the one that already has the fold (else the oldest) keeps it;
    // the others are kept apart under a fold no name can have.
    std::map<std::pair<std::int64_t, std::string>, std::vector<Row*>> groups;
    for (auto& r : rows) groups[{r.owner, r.newFold}].push_back(&r);
    std::vector<std::pair<Row*, std::string>> moves;
    for (auto& [where, group] : groups) {
      Row* keeper = group.front();
      for (Row* r : group)
        if (r->fold == r->newFold) keeper = r;
      for (Row* r : group) {
        std::string target = r == keeper ? r->newFold : kShadowFold + std::to_string(r->id);
        if (r != keeper) {
          ++shadowed;
          const std::string place = keyPath(r->owner);
          collisions_.push_back(
              (keys
                   ? "The keys '" + place + "\\" + keeper->name + "' and '" + place + "\\" +
                         r->name + "'"
                   : "The values '" + keeper->name + "' and '" + r->name + "' of '" + place + "'") +
              " differ only in letter case; both are kept, and the second is found by name only "
              "once the first is deleted");
        }
        if (target != r->fold) moves.emplace_back(r, std::move(target));
      }
    }
    // In two steps, so that no fold is ever held twice on the way.
    const char* update = keys ? "UPDATE keys SET fold = ?1 WHERE id = ?2"
                              : "UPDATE vals SET fold = ?1 WHERE id = ?2";
    for (int step = 0; step < 2; ++step) {
      for (const auto& [row, target] : moves) {
        OneShot u(db_, update);
        if (u.rc() != SQLITE_OK) Fail(u.rc());
        u.Text(1, step == 0 ? kMovingFold + std::to_string(row->id) : target);
        sqlite3_bind_int64(u.get(), 2, row->id);
        const int rc = sqlite3_step(u.get());
        if (rc != SQLITE_DONE) Fail(rc);
      }
    }
  }
  OneShot m(db_,
            "INSERT INTO meta(name, value) VALUES('fold', ?1), ('shadowed', ?2) "
            "ON CONFLICT(name) DO UPDATE SET value = excluded.value");
  if (m.rc() != SQLITE_OK) Fail(m.rc());
  m.Text(1, regtext::FoldIdentity());
  m.Text(2, std::to_string(shadowed));
  const int rc = sqlite3_step(m.get());
  if (rc != SQLITE_DONE) Fail(rc);
}

sqlite3_stmt* RegistryStore::Statement(Stmt s) {
  if (!db_) OpenDatabase();  // closed at exit, and used again by a late caller
  return stmts_[s];
}

RegistryStore::Transaction::Transaction(RegistryStore& store, bool write)
    : store_(store), lock_(store.mutex_) {
  if (store_.txDepth_ == 0) {
    Use(store_, write ? kBegin : kBeginRead).Step();
    outer_ = true;
  }
  ++store_.txDepth_;
}

RegistryStore::Transaction::~Transaction() {
  --store_.txDepth_;
  if (outer_ && !done_) {
    sqlite3_stmt* s = store_.Statement(kRollback);
    sqlite3_step(s);
    sqlite3_reset(s);
  }
}

void RegistryStore::Transaction::Commit() {
  // An inner transaction's work is committed with the outer one.
  if (outer_) {
    Use(store_, kCommit).Step();
    store_.CheckpointIfLarge();
  }
  done_ = true;
}

bool RegistryStore::ValidKeyName(std::string_view name) {
  // A control character (CR and LF above all) would make a key that no .reg file can name.
  return !name.empty() && name.find('\\') == name.npos && regtext::IsValidUtf8(name) &&
         !regtext::HasControlCharacter(name) && regtext::Utf16Length(name) <= kMaxKeyNameLength;
}

bool RegistryStore::ValidValueName(std::string_view name) {
  return name.find('\0') == name.npos && regtext::IsValidUtf8(name) &&
         regtext::Utf16Length(name) <= kMaxValueNameLength;
}

std::optional<RegKeyId> RegistryStore::FindChild(RegKeyId parent, std::string_view name) {
  const std::string fold = regtext::FoldName(name);
  Use u(*this, kFindChild);
  u.Int(1, parent).Text(2, fold);
  if (u.Step()) return u.ColInt(0);
  return std::nullopt;
}

std::optional<int> RegistryStore::KeyDepth(RegKeyId id) {
  Use u(*this, kKeyDepth);
  u.Int(1, id);
  if (u.Step()) return int(u.ColInt(0));
  return std::nullopt;
}

bool RegistryStore::KeyExists(RegKeyId id) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return KeyDepth(id).has_value();
}

std::optional<RegKeyId> RegistryStore::FindKey(RegKeyId base, std::string_view path) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const auto parts = SplitPath(path, false);
  if (!parts) return std::nullopt;
  if (parts->empty()) return KeyDepth(base) ? std::optional<RegKeyId>(base) : std::nullopt;
  // One snapshot for the whole walk: consistent, and one read lock instead of one per name.
  Transaction snapshot(*this, false);
  RegKeyId id = base;
  for (auto part : *parts) {
    const auto child = FindChild(id, part);
    if (!child) return std::nullopt;
    id = *child;
  }
  snapshot.Commit();
  return id;
}

RegStatus RegistryStore::CreateKey(RegKeyId base, std::string_view path, RegKeyId& id,
                                   bool* created, bool wait) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (created) *created = false;
  const auto parts = SplitPath(path, true);
  if (!parts) return RegStatus::InvalidName;
  if (const auto found = FindKey(base, path)) {  // the common case needs no write lock
    id = *found;
    return RegStatus::Ok;
  }
  struct NoWait {
    sqlite3* db;
    explicit NoWait(sqlite3* d) : db(d) { sqlite3_busy_timeout(db, 0); }
    ~NoWait() { sqlite3_busy_timeout(db, kBusyTimeoutMs); }
  };
  std::optional<NoWait> noWait;
  if (!wait) noWait.emplace(db_);
  Transaction tx(*this, true);
  noWait.reset();
  auto depth = KeyDepth(base);
  if (!depth) return RegStatus::KeyDeleted;
  if (*depth + int(parts->size()) > kMaxKeyDepth) return RegStatus::InvalidName;
  RegKeyId cur = base;
  for (auto part : *parts) {
    ++*depth;
    if (const auto child = FindChild(cur, part)) {
      cur = *child;
      continue;
    }
    Use u(*this, kInsertKey);
    const std::string fold = regtext::FoldName(part);
    u.Int(1, cur).Text(2, part).Text(3, fold).Int(4, *depth).Step();
    cur = sqlite3_last_insert_rowid(db_);
    if (created) *created = true;
  }
  tx.Commit();
  id = cur;
  return RegStatus::Ok;
}

RegStatus RegistryStore::DeleteTree(RegKeyId base, std::string_view path) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const auto parts = SplitPath(path, false);
  if (!parts || parts->empty()) return RegStatus::InvalidName;
  Transaction tx(*this, true);
  if (!KeyDepth(base)) return RegStatus::KeyDeleted;
  const auto id = FindKey(base, path);
  if (!id) return RegStatus::NotFound;
  Use(*this, kDeleteTreeValues).Int(1, *id).Step();
  Use(*this, kDeleteTreeKeys).Int(1, *id).Step();
  tx.Commit();
  return RegStatus::Ok;
}

std::vector<std::string> RegistryStore::SubKeyNames(RegKeyId id) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::vector<std::string> names;
  Use u(*this, kSubKeys);
  u.Int(1, id);
  while (u.Step()) names.push_back(u.ColBytes(0));
  return names;
}

std::vector<RegSubKey> RegistryStore::SubKeys(RegKeyId id) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::vector<RegSubKey> keys;
  Use u(*this, kSubKeyIds);
  u.Int(1, id);
  while (u.Step()) keys.push_back(RegSubKey{u.ColBytes(0), u.ColInt(1)});
  return keys;
}

std::vector<RegValue> RegistryStore::Values(RegKeyId id) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::vector<RegValue> values;
  Use u(*this, kValues);
  u.Int(1, id);
  while (u.Step())
    values.push_back(RegValue{u.ColBytes(0), std::uint32_t(u.ColInt(1)), u.ColBytes(2)});
  return values;
}

std::optional<RegValue> RegistryStore::GetValue(RegKeyId key, std::string_view name) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (name.find('\0') != name.npos) return std::nullopt;
  const std::string fold = regtext::FoldName(name);
  Use u(*this, kGetValue);
  u.Int(1, key).Text(2, fold);
  if (!u.Step()) return std::nullopt;
  return RegValue{u.ColBytes(0), std::uint32_t(u.ColInt(1)), u.ColBytes(2)};
}

RegStatus RegistryStore::SetValue(RegKeyId key, std::string_view name, std::uint32_t type,
                                  std::string_view data) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!ValidValueName(name)) return RegStatus::InvalidName;
  const std::string fold = regtext::FoldName(name);
  Transaction tx(*this, true);
  if (!KeyDepth(key)) return RegStatus::KeyDeleted;
  Use(*this, kSetValue).Int(1, key).Text(2, name).Text(3, fold).Int(4, type).Blob(5, data).Step();
  tx.Commit();
  return RegStatus::Ok;
}

namespace {

// An open handle on one value's data; closed on every way out.
class BlobHandle {
 public:
  BlobHandle(sqlite3* db, std::int64_t row, bool write, int& rc) {
    rc = sqlite3_blob_open(db, "main", "vals", "data", row, write ? 1 : 0, &blob_);
  }
  ~BlobHandle() { sqlite3_blob_close(blob_); }
  BlobHandle(const BlobHandle&) = delete;
  BlobHandle& operator=(const BlobHandle&) = delete;
  sqlite3_blob* get() const { return blob_; }

 private:
  sqlite3_blob* blob_ = nullptr;
};

}  // namespace

RegStatus RegistryStore::SetValueInPieces(RegKeyId key, std::string_view name, std::uint32_t type,
                                          std::uint64_t size,
                                          const std::function<void(const PutPiece&)>& fill) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!ValidValueName(name)) return RegStatus::InvalidName;
  const std::string fold = regtext::FoldName(name);
  Transaction tx(*this, true);
  if (!KeyDepth(key)) return RegStatus::KeyDeleted;
  // The row is made with zeros of the datum's size, which SQLite writes without holding them,
  // and then filled in place.
  Use(*this, kSetValue)
      .Int(1, key)
      .Text(2, name)
      .Text(3, fold)
      .Int(4, type)
      .ZeroBlob(5, size)
      .Step();
  std::int64_t row;
  {
    Use u(*this, kValueRow);
    u.Int(1, key).Text(2, fold);
    if (!u.Step()) Fail(SQLITE_INTERNAL);
    row = u.ColInt(0);
  }
  std::uint64_t done = 0;
  if (size > 0) {
    int rc;
    BlobHandle blob(db_, row, true, rc);
    if (rc != SQLITE_OK) Fail(rc);
    fill([&](std::string_view piece) {
      if (piece.size() > size - done) Fail(SQLITE_MISUSE);
      if (piece.empty()) return;
      const int wrc = sqlite3_blob_write(blob.get(), piece.data(), int(piece.size()), int(done));
      if (wrc != SQLITE_OK) Fail(wrc);
      done += piece.size();
    });
  }
  if (done != size) Fail(SQLITE_MISUSE);
  tx.Commit();
  return RegStatus::Ok;
}

std::vector<RegValueHeader> RegistryStore::ValueHeaders(RegKeyId id) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::vector<RegValueHeader> values;
  Use u(*this, kValueHeaders);
  u.Int(1, id);
  while (u.Step())
    values.push_back(RegValueHeader{u.ColBytes(0), std::uint32_t(u.ColInt(1)),
                                    std::uint64_t(u.ColInt(2)), u.ColInt(3)});
  return values;
}

void RegistryStore::ReadValuePieces(const RegValueHeader& value, std::uint64_t from,
                                    std::uint64_t to, std::size_t n,
                                    const std::function<void(std::string_view)>& piece) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (from >= to || n == 0) return;
  // One handle for all pieces: it keeps its place in the data's chain of pages.
  int rc;
  BlobHandle blob(db_, value.Row, false, rc);
  if (rc != SQLITE_OK) Fail(rc);
  std::string buf;
  for (std::uint64_t at = from; at < to;) {
    const std::size_t len = std::size_t(std::min<std::uint64_t>(n, to - at));
    buf.resize(len);
    rc = sqlite3_blob_read(blob.get(), buf.data(), int(len), int(at));
    if (rc != SQLITE_OK) Fail(rc);
    piece(buf);
    at += len;
  }
}

RegStatus RegistryStore::DeleteValue(RegKeyId key, std::string_view name) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (name.find('\0') != name.npos) return RegStatus::NotFound;
  const std::string fold = regtext::FoldName(name);
  Transaction tx(*this, true);
  if (!KeyDepth(key)) return RegStatus::KeyDeleted;
  Use(*this, kDeleteValue).Int(1, key).Text(2, fold).Step();
  if (sqlite3_changes(db_) == 0) return RegStatus::NotFound;
  tx.Commit();
  return RegStatus::Ok;
}

RegStatus RegistryStore::ClearValues(RegKeyId key) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Transaction tx(*this, true);
  if (!KeyDepth(key)) return RegStatus::KeyDeleted;
  Use(*this, kClearValues).Int(1, key).Step();
  tx.Commit();
  return RegStatus::Ok;
}

}  // namespace zun::platform
