#include "tools/common/ToolSupport.h"

#include <cstdio>
#include <cstring>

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

}  // namespace zun::tools
