/*
 * Gives a test its own registry by pointing ZUN_REGISTRY at a database path in a new temporary
 * folder, and puts the variable back afterwards. The variable is set in the test process itself,
 * so code under test and the tool that RunReg spawns see the same path. A fixture that overrides
 * SetUp or TearDown has to call the ones here, or the redirection and its undoing are lost.
 */
#pragma once
// A private registry store per test in a fresh temporary folder, and a runner for zun-reg.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace zun::test {

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

struct ToolResult {
  int exitCode = -1;
  std::string out, err;
};

// Runs build/bin/zun-reg with args, feeding stdinText; the environment is the test's.
inline ToolResult RunReg(const std::vector<std::string>& args, const std::string& stdinText = "") {
  const std::string exe = std::string(ZUN_BIN_DIR) + "/zun-reg";
  std::vector<char*> argv{const_cast<char*>(exe.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int in[2], out[2], err[2];
  if (pipe(in) || pipe(out) || pipe(err)) return {};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, in[0], 0);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_adddup2(&fa, err[1], 2);
  // After the dup2 calls the child needs only 0, 1 and 2. If it kept in[1], it would hold a write
  // end of its own stdin and never see end of input.
  for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
    posix_spawn_file_actions_addclose(&fa, fd);
  pid_t pid;
  const int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // A read on out[0] or err[0] reports end of file only when no write end is left open, so the
  // parent gives up its copies.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  ToolResult r;
  if (rc != 0) {
    close(in[1]);
    close(out[0]);
    close(err[0]);
    return r;
  }
  if (!stdinText.empty()) (void)!write(in[1], stdinText.data(), stdinText.size());
  close(in[1]);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  // Both outputs are drained in one loop, so a child that fills one pipe while the other is quiet
  // does not stall. Thirty seconds without an event end the loop with the text gathered so far.
  while (open > 0) {
    if (poll(fds, 2, 30000) <= 0) break;
    for (auto& p : fds) {
      if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP))) continue;
      char buf[65536];
      const ssize_t n = read(p.fd, buf, sizeof buf);
      if (n <= 0) {
        close(p.fd);
        p.fd = -1;
        --open;
      } else {
        (p.fd == out[0] ? r.out : r.err).append(buf, std::size_t(n));
      }
    }
  }
  for (auto& p : fds)
    if (p.fd >= 0) close(p.fd);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by signal 9 is reported as 137, as a shell would.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/zun-registry-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // Stays without a value when the variable was unset, so TearDown can tell that from an empty
    // string.
    if (const char* old = std::getenv("ZUN_REGISTRY")) saved_ = old;
    dbPath_ = dir_ + "/registry.db";
    setenv("ZUN_REGISTRY", dbPath_.c_str(), 1);
  }
  void TearDown() override {
    if (saved_)
      setenv("ZUN_REGISTRY", saved_->c_str(), 1);
    else
      unsetenv("ZUN_REGISTRY");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_, dbPath_;
  std::optional<std::string> saved_;
};

}  // namespace zun::test
