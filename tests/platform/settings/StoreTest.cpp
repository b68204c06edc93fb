/*
 * Runs RegistryStore against real SQLite files and checks what callers and other processes can see
 * of them. Most tests open a store at the fixture's dbPath_, create a key to get its id, and then
 * read or change values through that id. Several go behind the store's back, with raw SQL,
 * overwritten bytes, removed files or changed modes, and then open it again to see how it copes.
 * Any such step has to wait until earlier connections are done with the file, or their journal
 * would blur the result.
 */
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/classes/SysUtils.h"
#include "platform/settings/RegText.h"
#include "platform/settings/RegistryFixture.h"
#include "platform/settings/RegistryStore.h"

using namespace zun::platform;
using zun::test::ReadFileBytes;
using zun::test::WriteFileBytes;

namespace {

class StoreTest : public zun::test::RegistryTest {};

// Returns the error's message for the caller to compare. If the open succeeds, the failure is
// recorded here and the empty result fails the caller's comparison as well; an exception of
// another type passes through to the test.
std::string ExpectOpenFails(const std::string& path) {
  try {
    RegistryStore::Open(path);
  } catch (const ERegistryException& e) {
    return e.Message();
  }
  ADD_FAILURE() << "opened " << path;
  return "";
}

TEST_F(StoreTest, NewStoreIsPrivateToItsUser) {
  // Under this mask a plain 0666 file would end as 0644 and a 0777 folder as 0755, so the private
  // modes below can only come from the store itself. Fixing the mask also makes the test
  // independent of the shell it runs from.
  const mode_t old = umask(022);
  const std::string nested = Path("a/b/registry.db");
  auto store = RegistryStore::Open(nested);
  RegKeyId id;
  // A write, so that the -wal file exists when its mode is checked; the store stays open until the
  // end because closing it would remove that file.
  ASSERT_EQ(store->CreateKey(RegistryStore::kCurrentUser, "Software", id), RegStatus::Ok);
  umask(old);
  struct stat st;
  ASSERT_EQ(stat(Path("a").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(Path("a/b").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  for (const char* f : {"a/b/registry.db", "a/b/registry.db-wal"}) {
    ASSERT_EQ(stat(Path(f).c_str(), &st), 0) << f;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << f;
  }
}

TEST_F(StoreTest, PathComesFromTheEnvironment) {
  EXPECT_EQ(RegistryStore::CurrentUserPath(), dbPath_);
  // With this variable gone the path comes from XDG_CONFIG_HOME, and without that from .config
  // below HOME.
  unsetenv("ZUN_REGISTRY");
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // Copied, since the pointer getenv gives may no longer be valid after setenv or unsetenv.
  // Afterwards xdg serves only to tell whether the variable was set at all.
  const std::string savedXdg = xdg ? xdg : "";
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_CONFIG_HOME", "/srv/conf", 1);
  EXPECT_EQ(RegistryStore::CurrentUserPath(), "/srv/conf/zun/registry.db");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(RegistryStore::CurrentUserPath(), "/home/someone/.config/zun/registry.db");
  if (xdg) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(StoreTest, ForeignOrBrokenFilesAreReportedAndLeftAlone) {
  const std::string text = Path("notes.db");
  // The file does not start with SQLite's header, so SQLite itself refuses it as no database.
  WriteFileBytes(text, std::string("just some notes\n") + std::string(5000, 'x'));
  const std::string foreign = Path("foreign.db");
  {
    sqlite3* db;
    ASSERT_EQ(sqlite3_open(foreign.c_str(), &db), SQLITE_OK);
    // A sound SQLite database that even has a table named keys, as the store has: the name of a
    // table is not enough to be taken for a store.
    sqlite3_exec(db, "CREATE TABLE keys(x); INSERT INTO keys VALUES(1)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  const std::string before = ReadFileBytes(text), foreignBefore = ReadFileBytes(foreign);
  EXPECT_EQ(ExpectOpenFails(text), "'" + text + "' is not a registry store");
  EXPECT_EQ(ExpectOpenFails(foreign), "'" + foreign + "' is not a registry store");
  EXPECT_EQ(ReadFileBytes(text), before);
  EXPECT_EQ(ReadFileBytes(foreign), foreignBefore);
  // The parent of this path is a regular file, so creating the folder fails before SQLite is asked
  // for anything.
  EXPECT_EQ(ExpectOpenFails(text + "/inner.db"),
            "Cannot create the registry folder '" + text + "': Not a directory");
  EXPECT_EQ(ExpectOpenFails(dir_),
            "Cannot open the registry store '" + dir_ + "': unable to open database file");
}

TEST_F(StoreTest, CorruptStoreRaisesARegistryError) {
  {
    auto store = RegistryStore::Open(dbPath_);
    // One transaction over the whole loop makes the 2000 values a single commit.
    RegistryStore::Transaction tx(*store, true);
    RegKeyId id;
    ASSERT_EQ(store->CreateKey(RegistryStore::kCurrentUser, "Software\\Big", id), RegStatus::Ok);
    // 2000 values of 200 bytes are 400000 bytes of data, well above the size checked below, so the
    // tables spread over many pages.
    for (int i = 0; i < 2000; ++i)
      store->SetValue(id, std::string("v").append(std::to_string(i)), REG_BINARY,
                      std::string(200, char(i)));
    tx.Commit();
  }
  {  // fold the journal into the main file so that the damage below is all there is
    sqlite3* db;
    ASSERT_EQ(sqlite3_open(dbPath_.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
  }
  std::string bytes = ReadFileBytes(dbPath_);
  ASSERT_GT(bytes.size(), 200000u);
  // Overwrites the first 64 bytes of each 4096-byte block but the first. The first keeps SQLite's
  // header, so the file is still taken for a database and the damage shows only when the later
  // pages are read.
  for (std::size_t i = 4096; i < bytes.size(); i += 4096) bytes.replace(i, 64, 64, '\xA5');
  WriteFileBytes(dbPath_, bytes);
  std::string message;
  // The damage may be met while opening, finding the key or reading its values; the message has to
  // be the same for each. If nothing throws, message stays empty and the comparison fails.
  try {
    auto store = RegistryStore::Open(dbPath_);
    auto key = store->FindKey(RegistryStore::kCurrentUser, "Software\\Big");
    if (key) store->Values(*key);
  } catch (const ERegistryException& e) {
    message = e.Message();
  }
  EXPECT_EQ(message, "The registry store '" + dbPath_ + "' is corrupt");
}

TEST_F(StoreTest, NamesIgnoreLetterCaseAndKeepTheFirstSpelling) {
  auto store = RegistryStore::Open(dbPath_);
  RegKeyId a, b;
  ASSERT_EQ(store->CreateKey(RegistryStore::kCurrentUser, "Software\\Ärger\\Straße", a),
            RegStatus::Ok);
  ASSERT_EQ(store->CreateKey(RegistryStore::kCurrentUser, "SOFTWARE\\äRGER\\STRAßE", b),
            RegStatus::Ok);
  // The second call created nothing: it found the key under the folded names and returned its id.
  // The ß is the same in both spellings because it has no single uppercase letter.
  EXPECT_EQ(a, b);
  EXPECT_EQ(store->SubKeyNames(*store->FindKey(RegistryStore::kCurrentUser, "software")),
            std::vector<std::string>{"Ärger"});
  ASSERT_EQ(store->SetValue(a, "Größe", REG_BINARY, "1"), RegStatus::Ok);
  // Replaces the data of the existing value but not its name, so one value is left, with the first
  // spelling and the data "2".
  ASSERT_EQ(store->SetValue(a, "GRÖßE", REG_BINARY, "2"), RegStatus::Ok);
  const auto values = store->Values(a);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].Name, "Größe");
  EXPECT_EQ(values[0].Data, "2");
  EXPECT_TRUE(regtext::EqualNames("Ωμέγα", "ΩΜΈΓΑ"));
  EXPECT_TRUE(regtext::EqualNames("привет", "ПРИВЕТ"));
  EXPECT_FALSE(regtext::EqualNames("a", "b"));
}

TEST_F(StoreTest, LengthAndDepthLimits) {
  auto store = RegistryStore::Open(dbPath_);
  RegKeyId id;
  const auto root = RegistryStore::kCurrentUser;
  EXPECT_EQ(store->CreateKey(root, std::string(255, 'k'), id), RegStatus::Ok);
  EXPECT_EQ(store->CreateKey(root, std::string(256, 'k'), id), RegStatus::InvalidName);
  // "é" takes two bytes in UTF-8, so this name has 256 bytes but 255 characters and still fits:
  // the limit does not count bytes.
  EXPECT_EQ(store->CreateKey(root, std::string(254, 'k') + "é", id), RegStatus::Ok);
  // The path is a, two backslashes and b, which leaves an empty name between them.
  EXPECT_EQ(store->CreateKey(root, "a\\\\b", id), RegStatus::InvalidName);
  // The explicit length keeps the zero byte and the b; without it the string would end at "a", a
  // good name.
  EXPECT_EQ(store->CreateKey(root, std::string("a\0b", 3), id), RegStatus::InvalidName);
  EXPECT_EQ(store->SetValue(root, std::string(16383, 'v'), REG_NONE, ""), RegStatus::Ok);
  EXPECT_EQ(store->SetValue(root, std::string(16384, 'v'), REG_NONE, ""), RegStatus::InvalidName);
  std::string deep;
  // Builds d\d\...\d with 512 names, the deepest path allowed.
  for (int i = 0; i < 512; ++i) deep += (i ? "\\d" : "d");
  EXPECT_EQ(store->CreateKey(root, deep, id), RegStatus::Ok);
  // The path given here is a single name, so the depth must be counted from the root and not from
  // the key the call starts at.
  EXPECT_EQ(store->CreateKey(id, "one-more", id), RegStatus::InvalidName);
  EXPECT_FALSE(store->FindKey(root, deep + "\\one-more"));
}

TEST_F(StoreTest, DataAndNamesAreKeptLiterally) {
  auto store = RegistryStore::Open(dbPath_);
  RegKeyId id;
  // Holds quotes, a statement end and a comment start, which would break SQL put together from
  // text. It has no backslash, because that would split it into two keys; value names may contain
  // one, as the second value below does.
  const std::string keyName = "x'); DROP TABLE keys; --\"%s;ü";
  ASSERT_EQ(store->CreateKey(RegistryStore::kCurrentUser, keyName, id), RegStatus::Ok);
  const std::vector<RegValue> values = {
      {"'; DELETE FROM vals; --", REG_SZ, std::string("a\0b", 3)},  // no terminator, stays so
      {"%d %s \\n\n\"quoted\" ;semi", REG_BINARY, std::string("\0\xFF\x00\x01", 4)},
      {"日本語 ∑", REG_EXPAND_SZ, regtext::Utf8ToUtf16("%PATH%")},
      {"", REG_NONE, ""},
      {"t", 0xFFFFFFFF, "odd"},
  };
  for (const auto& v : values)
    ASSERT_EQ(store->SetValue(id, v.Name, v.Type, v.Data), RegStatus::Ok);
  // A second connection, so that the values are read from what was stored and not from anything
  // the first one may remember.
  auto again = RegistryStore::Open(dbPath_);
  const auto key = again->FindKey(RegistryStore::kCurrentUser, keyName);
  ASSERT_TRUE(key);
  const auto read = again->Values(*key);
  ASSERT_EQ(read.size(), values.size());
  // Comparing by index relies on Values returning the order in which the values were set. That is
  // not the sorted order: the empty name comes fourth.
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(read[i].Name, values[i].Name);
    EXPECT_EQ(read[i].Type, values[i].Type);
    EXPECT_EQ(read[i].Data, values[i].Data) << values[i].Name;
  }
  EXPECT_EQ(again->SubKeyNames(RegistryStore::kCurrentUser), std::vector<std::string>{keyName});
}

TEST_F(StoreTest, DeletedKeysStayDeletedForHoldersOfTheirId) {
  auto store = RegistryStore::Open(dbPath_);
  RegKeyId a, b;
  // Creates the missing parents A and A\B on the way; the id is that of C.
  ASSERT_EQ(store->CreateKey(RegistryStore::kCurrentUser, "A\\B\\C", a), RegStatus::Ok);
  ASSERT_EQ(store->SetValue(a, "v", REG_SZ, "x"), RegStatus::Ok);
  ASSERT_EQ(store->DeleteTree(RegistryStore::kCurrentUser, "a"), RegStatus::Ok);
  EXPECT_FALSE(store->FindKey(RegistryStore::kCurrentUser, "A"));
  // The id outlives its key. Using it reports KeyDeleted instead of storing a value that belongs
  // to no key.
  EXPECT_EQ(store->SetValue(a, "v", REG_SZ, "y"), RegStatus::KeyDeleted);
  EXPECT_EQ(store->CreateKey(a, "D", b), RegStatus::KeyDeleted);
  // A new key never reuses a deleted key's id.
  ASSERT_EQ(store->CreateKey(RegistryStore::kCurrentUser, "A\\B\\C", b), RegStatus::Ok);
  EXPECT_NE(a, b);
  // The value set before the deletion does not come back with a new key of the same path.
  EXPECT_TRUE(store->Values(b).empty());
  // An empty path is refused, so this call cannot remove the root it starts from.
  EXPECT_EQ(store->DeleteTree(RegistryStore::kCurrentUser, ""), RegStatus::InvalidName);
  EXPECT_EQ(store->DeleteTree(RegistryStore::kCurrentUser, "Nope"), RegStatus::NotFound);
}

TEST_F(StoreTest, UncommittedTransactionLeavesNothing) {
  auto store = RegistryStore::Open(dbPath_);
  try {
    RegistryStore::Transaction tx(*store, true);
    RegKeyId id;
    store->CreateKey(RegistryStore::kCurrentUser, "Half", id);
    store->SetValue(id, "v", REG_DWORD, "1234");
    // Leaves the block without Commit. Unwinding destroys tx before the handler is entered, so the
    // rollback is done by the time the checks run.
    throw std::runtime_error("stop");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(store->FindKey(RegistryStore::kCurrentUser, "Half"));
  // Asked through a new connection too, which sees only what was committed.
  EXPECT_FALSE(RegistryStore::Open(dbPath_)->FindKey(RegistryStore::kCurrentUser, "Half"));
}

TEST_F(StoreTest, ConnectionFollowsTheFileBehindThePath) {
  auto first = RegistryStore::ForCurrentUser();
  // As long as the file stays the same, the same connection is handed out.
  EXPECT_EQ(RegistryStore::ForCurrentUser(), first);
  RegKeyId id;
  first->CreateKey(RegistryStore::kCurrentUser, "Old", id);
  // Removing an open file takes away only its name, so first still holds the old database. The
  // -wal and -shm files go too, or a new database at this path would meet the journal of the old
  // one.
  std::filesystem::remove(dbPath_);
  std::filesystem::remove(dbPath_ + "-wal");
  std::filesystem::remove(dbPath_ + "-shm");
  auto second = RegistryStore::ForCurrentUser();
  // Since first is still held, its address cannot have been reused, and different pointers do mean
  // different connections.
  EXPECT_NE(second, first);
  EXPECT_FALSE(second->FindKey(RegistryStore::kCurrentUser, "Old"));
}

TEST_F(StoreTest, LetterCaseFoldsWithTheUnicodeSimpleUppercaseMapping) {
  auto store = RegistryStore::Open(dbPath_);
  const auto root = RegistryStore::kCurrentUser;
  // Two names are the same if their one-to-one uppercase mappings agree. Thus "ǅ" and "ǆ" both
  // give "Ǆ" and "ς" gives "Σ", while "ß" does not become "SS" and "i" becomes "I", not "İ".
  struct Row {
    const char* a;
    const char* b;
    bool same;
  } rows[] = {
      {"Ա", "ա", true},   {"Ǆ", "ǆ", true},  {"ǅ", "Ǆ", true},  {"Ⓐ", "ⓐ", true},
      {"Ꭰ", "ꭰ", true}, {"𐐀", "𐐨", true},  {"Σ", "ς", true},  {"ÿ", "Ÿ", true},
      {"ß", "SS", false}, {"i", "İ", false}, {"Ա", "Բ", false},
  };
  for (const auto& r : rows) {
    RegKeyId a, b;
    ASSERT_EQ(store->CreateKey(root, std::string("F\\") + r.a, a), RegStatus::Ok);
    // Creating a key that exists returns its id, so equal ids mean that the two spellings fold
    // alike. Keys left from earlier rows do no harm for the same reason.
    ASSERT_EQ(store->CreateKey(root, std::string("F\\") + r.b, b), RegStatus::Ok);
    EXPECT_EQ(a == b, r.same) << r.a << " " << r.b;
    ASSERT_EQ(store->SetValue(root, r.a, REG_NONE, "1"), RegStatus::Ok);
    EXPECT_EQ(store->GetValue(root, r.b).has_value(), r.same) << r.a << " " << r.b;
    // Without this a row could pass on an older value: "Ǆ" from the second row would answer the
    // lookup of the third even if "ǅ" did not fold to it.
    store->ClearValues(root);
  }
}

// Runs SQL on the store file behind its back.
void RawSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  // SQLite allocates the message only on an error. It stays null otherwise, which sqlite3_free
  // accepts.
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

TEST_F(StoreTest, AnOlderStoreIsFoldedAgainAndCollisionsAreKeptApart) {
  {
    auto store = RegistryStore::Open(dbPath_);
    RegKeyId lower, upper, other;
    ASSERT_EQ(store->CreateKey(RegistryStore::kCurrentUser, "Software\\L", lower), RegStatus::Ok);
    ASSERT_EQ(store->CreateKey(RegistryStore::kCurrentUser, "Software\\U", upper), RegStatus::Ok);
    ASSERT_EQ(store->CreateKey(RegistryStore::kCurrentUser, "Software\\O", other), RegStatus::Ok);
    store->SetValue(lower, "v", REG_SZ, "lower");
    store->SetValue(upper, "v", REG_SZ, "upper");
    store->SetValue(other, "ⓐ", REG_SZ, "small");
    // Renamed to "Ⓐ" below, which puts it in the same key as "ⓐ" and makes the second collision.
    store->SetValue(other, "B", REG_SZ, "big");
  }
  // The first format folded only some scripts: these names were kept apart, or folded so that
  // the current mapping would not find them.
  RawSql(dbPath_,
         "UPDATE keys SET name = 'ա', fold = 'ա' WHERE name = 'L';"
         "UPDATE keys SET name = 'Ա', fold = 'Ա' WHERE name = 'U';"
         "UPDATE keys SET name = 'ǆo', fold = 'ǆO' WHERE name = 'O';"
         "UPDATE vals SET fold = 'ⓐ' WHERE name = 'ⓐ';"
         "UPDATE vals SET name = 'Ⓐ', fold = 'Ⓐ' WHERE name = 'B';"
         "DROP TABLE meta; PRAGMA user_version = 1;");
  const std::string sw = "HKEY_CURRENT_USER\\Software";
  {
    auto store = RegistryStore::Open(dbPath_);
    // "Ա" and "Ⓐ" already have the fold that the current mapping gives, so they keep it and are
    // named first. "ա" and "ⓐ" would need the same fold and find it taken. The key "ǆo" changes
    // its fold too, but clashes with nothing.
    EXPECT_EQ(store->FoldCollisions(),
              (std::vector<std::string>{
                  "The keys '" + sw + "\\Ա' and '" + sw +
                      "\\ա' differ only in letter case; both are kept, and the second is found "
                      "by name only once the first is deleted",
                  "The values 'Ⓐ' and 'ⓐ' of '" + sw +
                      "\\ǆo' differ only in letter case; both are kept, and the second is found "
                      "by name only once the first is deleted"}));
    const auto software = store->FindKey(RegistryStore::kCurrentUser, "Software");
    ASSERT_TRUE(software);
    EXPECT_EQ(store->SubKeys(*software).size(), 3u);  // nothing merged
    const auto o = store->FindKey(*software, "ǅO");   // found under the new folding
    ASSERT_TRUE(o);
    EXPECT_EQ(store->Values(*o).size(), 2u);
    const auto a = store->FindKey(*software, "ա");
    ASSERT_TRUE(a);
    EXPECT_EQ(store->GetValue(*a, "v")->Data, "upper");  // the one that had the fold already
    // Deletes the key that holds the fold, which frees it for "ա" when the store is opened next.
    ASSERT_EQ(store->DeleteTree(*software, "Ա"), RegStatus::Ok);
  }
  auto store = RegistryStore::Open(dbPath_);
  EXPECT_EQ(store->FoldCollisions().size(), 1u);  // the values still
  const auto a = store->FindKey(RegistryStore::kCurrentUser, "Software\\Ա");
  ASSERT_TRUE(a);
  // The uppercase name now leads to the key spelled "ա", as its data shows.
  EXPECT_EQ(store->GetValue(*a, "v")->Data, "lower");
}

// What a process of a user who may read the store but not write it finds at path ("" when
// the store cannot be opened, the error on standard error). Root reads any file whatever its
// mode, so the reading child drops to nobody.
std::string ReadAsAnotherUser(const std::string& path, const std::string& key) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid < 0) return "no fork";
  if (pid == 0) {
    close(pipeFds[0]);
    // The group has to change first: once the user id is dropped, the process may no longer change
    // its group.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    std::string found;
    try {
      auto store = RegistryStore::Open(path);
      const auto id = store->FindKey(RegistryStore::kCurrentUser, key);
      const auto value = id ? store->GetValue(*id, "v") : std::nullopt;
      found = value ? value->Data : "no value";
    } catch (const std::exception& e) {
      fprintf(stderr, "%s\n", e.what());
    }
    // An error above leaves found empty, so nothing is written and the parent gets "".
    const bool written = write(pipeFds[1], found.data(), found.size()) == ssize_t(found.size());
    // Ends the child at once, without running the exit handlers and static destructors it copied
    // from the test process.
    _exit(written ? 0 : 11);
  }
  // The parent's copy of the write end must be closed, or read would never report the end of the
  // data and the loop would hang.
  close(pipeFds[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  close(pipeFds[0]);
  int status = 0;
  // Waits only after the pipe is drained, so a child with much to write cannot block for good.
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "child failed";
}

// A store of the first format, and one with names kept apart by a collision, would be folded
// again when opened; one that may only be read is read as it is.
TEST_F(StoreTest, AStoreThatNeedsFoldingAgainIsReadAsItIsWhenItMayOnlyBeRead) {
  {
    auto store = RegistryStore::Open(dbPath_);
    RegKeyId lower, upper;
    ASSERT_EQ(store->CreateKey(RegistryStore::kCurrentUser, "Software\\L", lower), RegStatus::Ok);
    ASSERT_EQ(store->CreateKey(RegistryStore::kCurrentUser, "Software\\U", upper), RegStatus::Ok);
    store->SetValue(lower, "v", REG_SZ, "lower");
    store->SetValue(upper, "v", REG_SZ, "upper");
  }
  RawSql(dbPath_,
         "UPDATE keys SET name = 'ա', fold = 'ա' WHERE name = 'L';"
         "UPDATE keys SET name = 'Ա', fold = 'Ա' WHERE name = 'U';"
         "DROP TABLE meta; PRAGMA user_version = 1;");
  const std::string first = Path("first.db"), collided = Path("collided.db");
  // The main file can be copied alone, because SQLite folds the journal into it when the last
  // connection closes.
  std::filesystem::copy_file(dbPath_, first);
  std::filesystem::copy_file(dbPath_, collided);
  ASSERT_EQ(RegistryStore::Open(collided)->FoldCollisions().size(), 1u);  // now format 2
  // Lets the other user enter the folder and create files there, so that only the mode of the
  // store file stands in the way of writing.
  ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
  for (const std::string& path : {first, collided}) {
    SCOPED_TRACE(path);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const std::string before = ReadFileBytes(path);
    // The name folds to "Ա", which is the stored fold of the key with "upper" in both files; the
    // key spelled "ա" is not found by name in either.
    EXPECT_EQ(ReadAsAnotherUser(path, "Software\\ա"), "upper");
    EXPECT_EQ(ReadAsAnotherUser(path, "Software\\Nope"), "no value");
    // Reading must not have folded the names again, which would have changed the file.
    EXPECT_EQ(ReadFileBytes(path), before);
  }
}

TEST_F(StoreTest, TheWalStaysSmallAfterALargeWrite) {
  auto store = RegistryStore::Open(dbPath_);
  {
    RegistryStore::Transaction tx(*store, true);
    RegKeyId id;
    ASSERT_EQ(store->CreateKey(RegistryStore::kCurrentUser, "Big", id), RegStatus::Ok);
    // 3000 values of 4000 bytes are 12000000 bytes, more than the 10485760 checked below, and all
    // go through the journal in one commit.
    for (int i = 0; i < 3000; ++i)
      ASSERT_EQ(store->SetValue(id, std::string("v").append(std::to_string(i)), REG_BINARY,
                                std::string(4000, 'x')),
                RegStatus::Ok);
    tx.Commit();
  }
  struct stat st;
  // The store is still open here, so the data has reached the main file without the help of a
  // close.
  ASSERT_EQ(stat(dbPath_.c_str(), &st), 0);
  EXPECT_GT(st.st_size, 10 << 20);  // the data is in the database file itself
  // A missing -wal file counts as empty.
  const off_t wal = stat((dbPath_ + "-wal").c_str(), &st) == 0 ? st.st_size : 0;
  EXPECT_LE(wal, 1 << 20);
}

TEST_F(StoreTest, ClosingLeavesTheDatabaseCompleteAndAnotherUseOpensItAgain) {
  auto store = RegistryStore::Open(dbPath_);
  RegKeyId id;
  ASSERT_EQ(store->CreateKey(RegistryStore::kCurrentUser, "Kept", id), RegStatus::Ok);
  ASSERT_EQ(store->SetValue(id, "v", REG_SZ, "x"), RegStatus::Ok);
  EXPECT_TRUE(std::filesystem::exists(dbPath_ + "-wal"));
  // Closes the only connection to the file, at which SQLite moves the journal into the database
  // and removes both side files.
  store->Close();
  EXPECT_FALSE(std::filesystem::exists(dbPath_ + "-wal"));
  EXPECT_FALSE(std::filesystem::exists(dbPath_ + "-shm"));
  // The file alone, copied elsewhere, holds the value.
  const std::string copy = Path("copy.db");
  std::filesystem::copy_file(dbPath_, copy);
  auto other = RegistryStore::Open(copy);
  const auto found = other->FindKey(RegistryStore::kCurrentUser, "Kept");
  ASSERT_TRUE(found);
  EXPECT_EQ(other->GetValue(*found, "v")->Data, "x");
  // A late user of the closed store finds it open again.
  EXPECT_EQ(store->FindKey(RegistryStore::kCurrentUser, "Kept"), id);
  // Ids stay good across Close, and the connection opened again can write as well as read.
  EXPECT_EQ(store->SetValue(id, "w", REG_SZ, "y"), RegStatus::Ok);
}

}  // namespace
