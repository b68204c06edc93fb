#pragma once
// What every tool of the collection does alike. Each tool is built with this unit and its own
// name (ZUN_TOOL_NAME), and a test checks --version for every tool.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/classes/SysUtils.h"

namespace zun::tools {

// Answers the options shared by all tools, given first on the command line: "--version" prints
// "<tool> <version>". Returns the exit status if the command line was one of them, so that
// main can start with `if (auto rc = CommonOptions(argc, argv)) return *rc;`.
std::optional<int> CommonOptions(int argc, char** argv);

// The environment variables a tool reads, for the end of its --help.
enum ToolEnvironment : unsigned { kEnvDisplay = 1, kEnvHelpViewer = 2, kEnvRegistry = 4 };
// What every --help ends with: -h/--help, --version and the environment variables in env.
std::string HelpEnding(unsigned env);

// The tool's own name, as in its --version line.
const char* ToolName();

// A file that cannot be read or written; the message names it ("PATH: cannot open").
struct InputError {
  std::string message;
};
// The whole file; InputError when it cannot be opened or read ("PATH: cannot read: Is a
// directory").
std::string ReadInputFile(const std::string& path);
// Whether both paths name one file (the same device and inode, links followed); false when
// either is not there. An output that is an input would be lost while it is written.
bool SameFile(const std::string& a, const std::string& b);
// A file that cannot be written, with the system's error number.
struct WriteError {
  int error;
};
// Writes beside the target and renames over it, so that an existing file is never left half
// written. A link is written through (a dangling one makes the file it names), and a file that is
// there keeps its mode and owner; what is not a regular file (a pipe, a terminal) is written to as
// it is. WriteError when it cannot, with nothing left beside the target.
void ReplaceFile(const std::string& path, const std::string& data);
// The same for data made as it is written: produce hands write the file's bytes in order.
using WritePiece = std::function<void(std::string_view)>;
void ReplaceFileWith(const std::string& path,
                     const std::function<void(const WritePiece&)>& produce);
// The same, with InputError "PATH: cannot write: <the system's message>".
void WriteFileAtomically(const std::string& path, const std::string& data);
// A layout's read error as tools print it: "FILE:LINE: message", binary data naming the offset.
std::string LayoutErrorText(const std::string& path, const platform::EReadError& e);

}  // namespace zun::tools
