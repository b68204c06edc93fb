#pragma once
// Runs the real zun-host beside the tests and collects what it prints.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace zun::test {

struct HostRun {
  int status;
  std::string output;  // standard output and error together
};

// env: an `env ...` prefix that sets the program's environment (the test's own otherwise).
inline HostRun ZunHost(const std::string& args, const std::string& env = "") {
  const std::string command = env + " " + std::string(ZUN_BIN_DIR) + "/zun-host " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace zun::test
