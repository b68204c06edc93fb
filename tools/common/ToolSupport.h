#pragma once
// What every tool of the collection does alike. Each tool is built with this unit and its own
// name (ZUN_TOOL_NAME), and a test checks --version for every tool.
#include <optional>
#include <string>

#include "platform/classes/SysUtils.h"

namespace zun::tools {

// Answers the options shared by all tools, given first on the command line: "--version" prints
// "<tool> <version>". Returns the exit status if the command line was one of them, so that
// main can start with `if (auto rc = CommonOptions(argc, argv)) return *rc;`.
std::optional<int> CommonOptions(int argc, char** argv);

// The tool's own name, as in its --version line.
const char* ToolName();

// A file that cannot be read or written; the message names it ("PATH: cannot open").
struct InputError {
  std::string message;
};
// The whole file; InputError when it cannot be opened or read.
std::string ReadInputFile(const std::string& path);
// Writes beside the target and renames, so a failure leaves no half-written file (InputError).
void WriteFileAtomically(const std::string& path, const std::string& data);
// A layout's read error as tools print it: "FILE:LINE: message", binary data naming the offset.
std::string LayoutErrorText(const std::string& path, const platform::EReadError& e);

}  // namespace zun::tools
