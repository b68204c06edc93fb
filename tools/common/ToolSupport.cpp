#include "tools/common/ToolSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "zun/Version.h"

#ifndef ZUN_TOOL_NAME
#error "ZUN_TOOL_NAME names the tool this unit is built into"
#endif

namespace zun::tools {

const char* ToolName() { return ZUN_TOOL_NAME; }

std::optional<int> CommonOptions(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s %s\n", ToolName(), kVersion);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  return std::nullopt;
}

std::string ReadInputFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputError{path + ": cannot open"};
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) throw InputError{path + ": cannot read"};
  return s.str();
}

std::string LayoutErrorText(const std::string& path, const platform::EReadError& e) {
  if (e.Line() > 0) return path + ":" + std::to_string(e.Line()) + ": " + e.Detail();
  if (e.Offset() >= 0) return path + ": " + e.Detail() + " at offset " + std::to_string(e.Offset());
  return path + ": " + e.Detail();
}

// Writes next to the target and renames, so a failure leaves no half-written file.
void WriteFileAtomically(const std::string& path, const std::string& data) {
  std::string tmp = path + ".tmp" + std::to_string(getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw InputError{path + ": cannot create"};
    out.write(data.data(), std::streamsize(data.size()));
    out.flush();
    if (!out) {
      std::remove(tmp.c_str());
      throw InputError{path + ": cannot write"};
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::remove(tmp.c_str());
    throw InputError{path + ": " + ec.message()};
  }
}

}  // namespace zun::tools
