#pragma once
// What every tool of the collection does alike. Each tool is built with this unit and its own
// name (ZUN_TOOL_NAME), and a test checks --version for every tool.
#include <optional>

namespace zun::tools {

// Answers the options shared by all tools, given first on the command line: "--version" prints
// "<tool> <version>". Returns the exit status if the command line was one of them, so that
// main can start with `if (auto rc = CommonOptions(argc, argv)) return *rc;`.
std::optional<int> CommonOptions(int argc, char** argv);

// The tool's own name, as in its --version line.
const char* ToolName();

}  // namespace zun::tools
