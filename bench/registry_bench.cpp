// The registry's hot paths beside the bare SQLite work they need, measured in the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/settings/RegFile.h"
#include "platform/settings/RegText.h"
#include "platform/settings/Registry.h"
#include "registry/ZunTRegEntry.h"

using namespace zun::platform;

namespace {

using Clock = std::chrono::steady_clock;

// One private store for the whole run, holding the entry that is read plus some neighbours.
const std::string& Folder() {
  static const std::string folder = [] {
    char tmpl[] = "/tmp/zun-registry-bench-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    setenv("ZUN_REGISTRY", (dir + "/registry.db").c_str(), 1);
    TRegistry reg;
    reg.OpenKey("\\Software\\Company\\Product\\ENTRY1", true);
    reg.WriteString("Help", "/usr/share/doc/zun/Zun.html");
    for (int i = 0; i < 200; ++i) reg.WriteString("other" + std::to_string(i), "text");
    for (int i = 0; i < 200; ++i) {
      reg.OpenKey("\\Software\\Vendor" + std::to_string(i), true);
      reg.WriteInteger("n", i);
    }
    // Kept apart from the static below, which is already gone when atexit handlers run.
    static const char* const removeAtExit = strdup(dir.c_str());
    std::atexit([] { std::filesystem::remove_all(removeAtExit); });
    return dir;
  }();
  return folder;
}

// The single statement that finds the value from the names of its four keys.
struct BareReader {
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = nullptr;
  std::string folds[5];
  BareReader() {
    sqlite3_open_v2((Folder() + "/registry.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_prepare_v3(db,
                       "SELECT v.type, v.data FROM keys k1 "
                       "JOIN keys k2 ON k2.parent = k1.id AND k2.fold = ?2 "
                       "JOIN keys k3 ON k3.parent = k2.id AND k3.fold = ?3 "
                       "JOIN keys k4 ON k4.parent = k3.id AND k4.fold = ?4 "
                       "JOIN vals v ON v.key = k4.id AND v.fold = ?5 "
                       "WHERE k1.parent = 1 AND k1.fold = ?1",
                       -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    const char* names[5] = {"Software", "Company", "Product", "ENTRY1", "Help"};
    for (int i = 0; i < 5; ++i) folds[i] = regtext::FoldName(names[i]);
  }
  ~BareReader() {
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
  std::size_t Read() {
    for (int i = 0; i < 5; ++i)
      sqlite3_bind_text(stmt, i + 1, folds[i].data(), int(folds[i].size()), SQLITE_STATIC);
    std::size_t n = 0;
    if (sqlite3_step(stmt) == SQLITE_ROW) n = std::size_t(sqlite3_column_bytes(stmt, 1));
    sqlite3_reset(stmt);
    return n;
  }
};

std::string ReadEntry() {
  TRegIniFile ini("\\Software\\Company\\Product");
  return ini.ReadString("ENTRY1", "Help", "ERROR");
}

template <typename Fn>
double NsPerCall(Fn&& fn, int calls) {
  const auto start = Clock::now();
  for (int i = 0; i < calls; ++i) benchmark::DoNotOptimize(fn());
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / calls;
}

void BM_BareValueQuery(benchmark::State& state) {
  BareReader bare;
  for (auto _ : state) benchmark::DoNotOptimize(bare.Read());
}
BENCHMARK(BM_BareValueQuery);

// Open area, open section, read, close: the whole path of one registry entry read.
void BM_IniFileReadString(benchmark::State& state) {
  Folder();
  BareReader bare;
  ReadEntry();  // the process's connection is opened once, outside the measurement
  for (auto _ : state) benchmark::DoNotOptimize(ReadEntry());
  // Both again, interleaved, so that the ratio compares like with like.
  double path = 0, base = 0;
  for (int round = 0; round < 5; ++round) {
    base += NsPerCall([&] { return bare.Read(); }, 2000);
    path += NsPerCall([] { return ReadEntry().size(); }, 2000);
  }
  state.counters["x_bare"] = path / base;
}
BENCHMARK(BM_IniFileReadString);

// The component's read of an existing value with its initial Area and Section: the same path
// plus the component's own steps.
void BM_RegEntryReadValue(benchmark::State& state) {
  Folder();
  BareReader bare;
  zun::TRegEntry entry(nullptr);
  entry.ReadValue("Help");  // the process's connection is opened once, outside the measurement
  for (auto _ : state) benchmark::DoNotOptimize(entry.ReadValue("Help"));
  double path = 0, base = 0;
  for (int round = 0; round < 5; ++round) {
    base += NsPerCall([&] { return bare.Read(); }, 2000);
    path += NsPerCall([&] { return entry.ReadValue("Help").size(); }, 2000);
  }
  state.counters["x_bare"] = path / base;
}
BENCHMARK(BM_RegEntryReadValue);

std::string TenThousandValues() {
  std::string text = "Windows Registry Editor Version 5.00\r\n";
  for (int k = 0; k < 100; ++k) {
    text += "\r\n[HKEY_CURRENT_USER\\Software\\Import\\Key" + std::to_string(k) + "]\r\n";
    for (int v = 0; v < 100; ++v)
      text += "\"value" + std::to_string(v) + "\"=\"data of value " + std::to_string(v) + "\"\r\n";
  }
  return "\xFF\xFE" + regtext::Utf8ToUtf16(text);
}

// The bare work of storing 10,000 named blobs in one transaction with the same indexes.
double BareInsertNs(const std::string& path) {
  std::filesystem::remove(path);
  sqlite3* db;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE vals(id INTEGER PRIMARY KEY AUTOINCREMENT, key INTEGER NOT NULL, "
               "name TEXT NOT NULL, fold TEXT NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL, "
               "UNIQUE(key, fold))",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* ins;
  sqlite3_prepare_v2(db, "INSERT INTO vals(key, name, fold, type, data) VALUES(?1, ?2, ?3, 1, ?4)",
                     -1, &ins, nullptr);
  const auto start = Clock::now();
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (int k = 0; k < 100; ++k) {
    for (int v = 0; v < 100; ++v) {
      const std::string name = "value" + std::to_string(v);
      const std::string data = regtext::Utf8ToUtf16("data of value " + std::to_string(v));
      sqlite3_bind_int(ins, 1, k);
      sqlite3_bind_text(ins, 2, name.data(), int(name.size()), SQLITE_STATIC);
      sqlite3_bind_text(ins, 3, name.data(), int(name.size()), SQLITE_STATIC);
      sqlite3_bind_blob(ins, 4, data.data(), int(data.size()), SQLITE_STATIC);
      sqlite3_step(ins);
      sqlite3_reset(ins);
    }
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  sqlite3_finalize(ins);
  sqlite3_close(db);
  return ns;
}

void BM_Import10000Values(benchmark::State& state) {
  const std::string file = TenThousandValues();
  const std::string path = Folder() + "/import.db";
  double imported = 0, bare = 0;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    auto store = RegistryStore::Open(path);
    state.ResumeTiming();
    const auto start = Clock::now();
    benchmark::DoNotOptimize(ImportRegFile(*store, file));
    imported += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    state.PauseTiming();
    store.reset();
    bare += BareInsertNs(Folder() + "/bare.db");
    ++runs;
    state.ResumeTiming();
  }
  state.counters["values_per_s"] =
      benchmark::Counter(10000.0 * double(runs), benchmark::Counter::kIsRate);
  state.counters["x_bare"] = imported / bare;
}
BENCHMARK(BM_Import10000Values)->Unit(benchmark::kMillisecond);

// --- one long string through zun-reg, as a user meets it

// The value's length in characters; smaller under the sanitizers, whose smoke run it only is.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kLongString = 8'000'000;
#else
constexpr std::size_t kLongString = 100'000'000;
#endif

// Runs zun-reg with args on the bench's own store; returns the child's peak resident size in
// bytes (its own, from wait4), or -1 if it failed.
double RunRegTool(const std::vector<std::string>& args, const std::string& db) {
  std::vector<std::string> argv{std::string(ZUN_BIN_DIR) + "/zun-reg"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> av;
  for (auto& a : argv) av.push_back(a.data());
  av.push_back(nullptr);
  std::vector<std::string> env{"ZUN_REGISTRY=" + db};
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "ZUN_REGISTRY=", 13) != 0) env.push_back(*e);
  std::vector<char*> ev;
  for (auto& e : env) ev.push_back(e.data());
  ev.push_back(nullptr);
  // fork, not posix_spawn: a child that shares this process's memory until it runs the tool
  // would count this process's peak as its own.
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 1);
    ::execve(av[0], av.data(), ev.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return double(usage.ru_maxrss) * 1024;
}

// The bytes of a file copied once to another: what moving the data costs at the least.
void CopyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  std::vector<char> buf(1 << 20);
  while (in.read(buf.data(), std::streamsize(buf.size())) || in.gcount() > 0)
    out.write(buf.data(), in.gcount());
}

// zun-reg import of a file holding one long string (range 0: 0 a UTF-8 file, 1 the UTF-16 file
// an export writes) and zun-reg export of it (2). "peak_ratio" is the tool's peak resident size
// over the string's length; the time's "ratio" is over copying the file once.
void BM_RegToolLongString(benchmark::State& state) {
  const int mode = int(state.range(0));
  const std::string dir = Folder();
  const std::string file8 = dir + "/long8.reg", file16 = dir + "/long16.reg";
  const std::string db = dir + "/long.db", exported = dir + "/long-out.reg";
  if (!std::filesystem::exists(file16)) {
    const std::string text =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Long]\r\n\"v\"=\"" +
        std::string(kLongString, 'x') + "\"\r\n\r\n";
    std::ofstream(file8, std::ios::binary) << text;
    std::ofstream(file16, std::ios::binary) << "\xFF\xFE" + regtext::Utf8ToUtf16(text);
  }
  const auto fresh = [&] {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);
  };
  if (mode == 2) {
    fresh();
    RunRegTool({"import", file8}, db);
  }
  double peak = 0, toolSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    if (mode != 2) {
      state.PauseTiming();
      fresh();
      state.ResumeTiming();
    }
    const auto t0 = Clock::now();
    const double p = mode == 2 ? RunRegTool({"export", "HKCU\\Software\\Long", exported, "/y"}, db)
                               : RunRegTool({"import", mode == 0 ? file8 : file16}, db);
    const auto t1 = Clock::now();
    if (p < 0) {
      state.SkipWithError("zun-reg failed");
      return;
    }
    CopyFile(mode == 0 ? file8 : file16, dir + "/copy.reg");
    const auto t2 = Clock::now();
    peak = std::max(peak, p);
    toolSeconds += std::chrono::duration<double>(t1 - t0).count();
    copySeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["peak_mb"] = peak / 1e6;
  state.counters["peak_ratio"] = peak / double(kLongString);
  state.counters["ratio"] = copySeconds > 0 ? toolSeconds / copySeconds : 0;
}
BENCHMARK(BM_RegToolLongString)->DenseRange(0, 2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
