// zun-layout: checks, formats and converts form layouts (text or binary).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/classes/Streaming.h"
#include "tools/common/ToolSupport.h"

using namespace zun::platform;

using zun::tools::InputError;
using zun::tools::LayoutErrorText;
using zun::tools::ReadInputFile;
using zun::tools::WriteFileAtomically;

namespace {

const char* kUsage =
    "usage: zun-layout check FILE...\n"
    "       zun-layout format FILE\n"
    "       zun-layout convert --to text|binary IN OUT\n"
    "\n"
    "check    reads each layout (text or binary, told apart by the first bytes) into the\n"
    "         registered classes and reports the first error of each bad file as\n"
    "         FILE:LINE: message (binary files name the offset instead)\n"
    "format   prints the layout as canonical text\n"
    "convert  writes IN as text or as binary (with the resource wrapper) to OUT\n";

// Reads the layout into live objects. A root class of the user's own (not registered here)
// is stood in for by the most capable registered root, accepting the root's method names.
void Check(const std::string& data) {
  TLayoutObject layout = ParseLayout(data);
  // A class found in the registry is built for real by CreateFromLayout. The component is held
  // only to be destroyed on return: success is simply that nothing was thrown.
  if (GetClass(layout.ClassName)) {
    TComponentPtr<TComponent> root(CreateFromLayout(layout));
    return;
  }
  const TClassInfo* standIn = GetClass("TForm");
  if (!standIn || !standIn->Factory) standIn = &TDataModule::StaticClassInfo();
  TComponentPtr<TComponent> root(static_cast<TComponent*>(standIn->Factory(nullptr)));
  TLayoutReadOptions options;
  // The TMethod is left unset: the lookup only judges the spelling of the handler's name.
  // Button1Click passes as a valid identifier, 1Click does not.
  options.FindMethod = [](std::string_view name, TMethod&) { return IsValidIdent(name); };
  ReadComponentLayout(root.get(), layout, options);
}

}  // namespace

int main(int argc, char** argv) {
  // A value here means the shared options have settled the run, and it becomes the exit status;
  // without one the command is parsed below.
  if (auto rc = zun::tools::CommonOptions(argc, argv)) return *rc;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage << "\n" << zun::tools::HelpEnding(0);
    return 0;
  }
  if (args.empty()) {
    std::cerr << "zun-layout: no command given\n" << kUsage;
    return 2;
  }
  const std::string cmd = args[0];
  if (cmd == "check") {
    if (args.size() < 2) {
      std::cerr << "zun-layout: check wants one FILE or more\n" << kUsage;
      return 2;
    }
    // Once set to 1 the status stays so, since a later good file does not reset it: good, bad,
    // good ends with 1, and all three files are still read.
    int status = 0;
    for (size_t i = 1; i < args.size(); ++i) {
      const std::string& path = args[i];
      try {
        Check(ReadInputFile(path));
      } catch (const InputError& e) {
        // An InputError's message is printed as it stands, whereas the handlers below add the
        // path, either through LayoutErrorText or as a prefix.
        std::cerr << e.message << "\n";
        status = 1;
      } catch (const EReadError& e) {
        std::cerr << LayoutErrorText(path, e) << "\n";
        status = 1;
      } catch (const std::exception& e) {
        std::cerr << path << ": " << e.what() << "\n";
        status = 1;
      }
    }
    return status;
  }
  if (cmd == "format" || cmd == "convert") {
    std::string in, out, to;
    if (cmd == "format") {
      if (args.size() != 2) {
        std::cerr << "zun-layout: format wants exactly one FILE\n" << kUsage;
        return 2;
      }
      in = args[1];
    } else {
      // The count is tested first so that args[1] and args[2] exist when they are compared. The
      // five are convert, --to, the format, IN and OUT.
      if (args.size() != 5 || args[1] != "--to" || (args[2] != "text" && args[2] != "binary")) {
        std::cerr << "zun-layout: convert wants --to text or --to binary, then IN and OUT\n"
                  << kUsage;
        return 2;
      }
      to = args[2];
      in = args[3];
      out = args[4];
    }
    try {
      // Both commands read either form of layout, because ParseLayout gets the raw bytes. The
      // command decides only how the result is written.
      TLayoutObject layout = ParseLayout(ReadInputFile(in));
      if (cmd == "format") {
        std::cout << FormatTextLayout(layout);
        // Flushing before the stream is tested lets a write that fails late, as on a full disk,
        // still turn the exit status into 1.
        std::cout.flush();
        return std::cout ? 0 : 1;
      }
      // Here the target can only be text or binary, as checked above. The data is formatted in
      // full before the writer is called, so a layout that fails to parse or format leaves OUT
      // untouched.
      WriteFileAtomically(out,
                          to == "text" ? FormatTextLayout(layout) : FormatBinaryLayout(layout));
      return 0;
    } catch (const InputError& e) {
      std::cerr << e.message << "\n";
    } catch (const EReadError& e) {
      std::cerr << LayoutErrorText(in, e) << "\n";
    } catch (const std::exception& e) {
      std::cerr << in << ": " << e.what() << "\n";
    }
    // Each of the three handlers above ends here after printing its message.
    return 1;
  }
  std::cerr << "zun-layout: unknown command '" << cmd << "'\n" << kUsage;
  return 2;
}
