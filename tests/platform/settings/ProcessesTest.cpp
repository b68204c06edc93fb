// Several processes on one store: concurrent writers, and a writer killed mid-import.
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "platform/settings/Registry.h"
#include "platform/settings/RegistryFixture.h"

using namespace zun::platform;

namespace {

class ProcessesTest : public zun::test::RegistryTest {};

// Waits for pid at most timeout; kills it when it overstays. Returns the wait status.
int WaitBounded(pid_t pid, std::chrono::seconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  // With WNOHANG, waitpid answers 0 as long as the child runs, so the loop ends once the child has
  // been collected.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      // A blocking wait after the kill collects the child, so no zombie stays behind and status
      // tells of the signal.
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "process " << pid << " did not finish in time";
      return status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return status;
}

TEST_F(ProcessesTest, TwoWritersLoseNothing) {
  constexpr int kPerProcess = 1000;
  // A starting gate: the children block in read until the last write end of the pipe is closed.
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> children;
  for (int p = 0; p < 2; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child inherited a write end too. Left open, it would keep its own read from ever
      // seeing the end of the pipe.
      close(gate[1]);
      char c;
      (void)!read(gate[0], &c, 1);  // both start when the parent closes the gate
      try {
        // Opened after the fork, because an SQLite connection must not be carried into a child
        // process.
        TRegistry reg;
        // _exit skips the exit handlers and stdio buffers copied from the parent. Code 2 means the
        // key did not open, code 3 an exception.
        if (!reg.OpenKey("\\Software\\Race", true)) _exit(2);
        for (int i = 0; i < kPerProcess; ++i)
          reg.WriteInteger(std::string("p").append(std::to_string(p)) + "-" + std::to_string(i), i);
      } catch (const std::exception& e) {
        fprintf(stderr, "writer %d: %s\n", p, e.what());
        _exit(3);
      }
      _exit(0);
    }
    children.push_back(pid);
  }
  close(gate[0]);
  // With this the last write end is gone, and both writers start at nearly the same moment.
  close(gate[1]);
  for (pid_t pid : children) {
    const int status = WaitBounded(pid, std::chrono::seconds(60));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Race", false));
  const auto names = reg.GetValueNames();
  // The writers use distinct names, p0-0 to p1-999, so a lost write shows as a count below 2000.
  EXPECT_EQ(names.size(), 2u * kPerProcess);
  // A sample of the data: indexes 0, 97 and so on up to 970, eleven for each writer.
  for (int p = 0; p < 2; ++p)
    for (int i = 0; i < kPerProcess; i += 97)
      EXPECT_EQ(
          reg.ReadInteger(std::string("p").append(std::to_string(p)) + "-" + std::to_string(i)), i);
}

TEST_F(ProcessesTest, KilledImportLeavesAllOrNothing) {
  // Large enough for the import to be still running when the log has visibly grown.
  constexpr int kValues = 400000;
  std::string file = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Big]\n";
  for (int i = 0; i < kValues; ++i)
    file +=
        "\"value " + std::to_string(i) + "\"=\"some text of value " + std::to_string(i) + "\"\n";
  const std::string reg = Path("big.reg");
  zun::test::WriteFileBytes(reg, file);
  {
    TRegistry r;  // the store exists, with something that must survive
    ASSERT_TRUE(r.OpenKey("Software\\Before", true));
    r.WriteString("kept", "yes");
  }
  struct stat st;
  const std::string wal = dbPath_ + "-wal";
  // A log that does not exist yet counts as size 0; growth is measured from here.
  const off_t walBefore = stat(wal.c_str(), &st) == 0 ? st.st_size : 0;

  const std::string exe = std::string(ZUN_BIN_DIR) + "/zun-reg";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl(exe.c_str(), exe.c_str(), "import", reg.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. The exit code then makes the WIFSIGNALED check below fail.
    _exit(127);
  }
  // Kill it once the transaction is spilling pages into the journal, i.e. well under way.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool running = true;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      // The wait above has already collected the child, so it must not be killed or waited for
      // again.
      running = false;
      break;
    }
    // Growth by 1 MiB shows that pages of the unfinished transaction are reaching the disk.
    if (stat(wal.c_str(), &st) == 0 && st.st_size > walBefore + (1 << 20)) break;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (running) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  // Also catches a child that ended by itself between the last poll and the kill: its status is
  // then an exit, not a signal.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the import finished before it could be killed";

  // SQLite ignores log frames without a commit when the database is opened again, which is what
  // the counts below rely on.
  auto store = RegistryStore::Open(dbPath_);
  std::size_t found = 0;
  if (const auto key = store->FindKey(RegistryStore::kCurrentUser, "Software\\Big"))
    found = store->Values(*key).size();
  EXPECT_TRUE(found == 0 || found == std::size_t(kValues)) << found;
  EXPECT_EQ(found, 0u);  // it was killed before its commit
  {
    TRegistry r;
    ASSERT_TRUE(r.OpenKey("Software\\Before", false));
    EXPECT_EQ(r.ReadString("kept"), "yes");
  }
  sqlite3* db;
  ASSERT_EQ(sqlite3_open(dbPath_.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "ok");
  // The text column belongs to the statement, so it is compared before this call. The statement
  // must go before the connection, or sqlite3_close refuses.
  sqlite3_finalize(s);
  sqlite3_close(db);
}

}  // namespace
