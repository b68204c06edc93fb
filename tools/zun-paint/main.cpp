// zun-paint CASES OUTDIR: renders every case of a drawing-case file into OUTDIR/<name>.png.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "platform/classes/SysUtils.h"
#include "platform/graphics/Image.h"
#include "tools/common/ToolSupport.h"
#include "tools/zun-paint/kinds/Cases.h"

using namespace zun;

namespace {

// Renders a file of cases one line at a time and keeps going when a case fails. main checks the
// arguments, reads the whole input, makes the output directory and installs the file writer before
// the first case, because kinds write their extra files through it. Each case line is then parsed,
// looked up by kind, checked for a repeated name, rendered, encoded as PNG and written. Counts
// kept across the loop give the summary and the exit status.
const char* const kUsage = "usage: zun-paint CASES OUTDIR\n";

const char* const kHelp =
    "Renders every case of the drawing-case file CASES whose kind is known into\n"
    "OUTDIR/<name>.png (made when missing); text cases also leave <name>.txt, frame cases\n"
    "<name>.rect.\n"
    "A case file holds one case per line, as key=value tokens separated by blanks; blank\n"
    "lines and lines starting with # are comments. Every case names itself (name=) and what\n"
    "it draws (kind=gradient, texture, frame, text3d, text, label, panel, button, led, prim,\n"
    "brush, bgtext, transparent); the other keys are the kind's: colours as RRGGBB, lists\n"
    "comma-separated, blanks in texts percent-encoded. For example:\n"
    "  name=ramp kind=gradient style=Horizontal w=200 h=40 n=16 begin=000080 end=FFFFFF\n"
    "      between= forward=1 bg=C0C0C0\n"
    "The full format, every kind with its keys: doc/drawing-cases.md in the source, installed\n"
    "as share/doc/zun-tools/drawing-cases.md; examples/*.cases use every kind.\n"
    "A case that fails is reported as CASES:LINE: message and the others still render.\n"
    "Exit status: 0 when every case rendered, 1 when any failed or CASES cannot be read,\n"
    "2 on a usage error.\n\n";

}  // namespace

int main(int argc, char** argv) {
  if (auto rc = zun::tools::CommonOptions(argc, argv)) return *rc;
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << kUsage << kHelp << tools::HelpEnding(0);
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    // A lone - is not taken as an option and passes as an ordinary argument.
    if (argv[i][0] == '-' && argv[i][1] != 0) {
      std::cerr << "zun-paint: unknown option '" << argv[i] << "'\n" << kUsage;
      return 2;
    }
  }
  if (argc != 3) {
    // One argument gives "got 1 argument", three give "not 3 arguments".
    std::cerr << "zun-paint: wants a CASES file and an OUTDIR, " << (argc < 3 ? "got " : "not ")
              << argc - 1 << " argument" << (argc == 2 ? "" : "s") << "\n"
              << kUsage;
    return 2;
  }
  const std::string casesPath = argv[1], outdir = argv[2];
  std::istringstream in;
  try {
    in.str(tools::ReadInputFile(casesPath));
  } catch (const tools::InputError& e) {
    std::cerr << e.message << "\n";
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(outdir, ec);
  // A directory that already exists is not an error here.
  if (ec) {
    std::cerr << outdir << ": " << ec.message() << "\n";
    return 1;
  }
  // Pictures and extra files alike are written beside their targets and renamed over them, as
  // every tool writes its outputs.
  paint::UseFileWriter([&](const std::string& path, const std::string& data) {
    // An output such as OUTDIR/a.png could be the cases file itself; refusing it counts as a
    // failure of that case alone.
    if (tools::SameFile(path, casesPath))
      throw paint::CaseError(path + ": would replace the cases file");
    try {
      tools::WriteFileAtomically(path, data);
    } catch (const tools::InputError& e) {
      // Rethrown as CaseError, a std::exception, so that the handler in the loop reports the line
      // and goes on to the next case.
      throw paint::CaseError(e.message);
    }
  });
  std::string line;
  int lineNo = 0, rendered = 0, failed = 0;
  // A set names each unknown kind once in the closing messages, however many cases use it. Such
  // cases count as neither rendered nor failed, so they leave the exit status alone.
  std::set<std::string> unknown;
  std::map<std::string, int> names;  // the line of each case's name
  while (std::getline(in, line)) {
    ++lineNo;
    paint::Case c;
    try {
      if (!paint::ParseCaseLine(line, lineNo, c)) continue;
      if (!paint::FindKind(c.Str("kind"))) {
        unknown.insert(c.Str("kind"));
        continue;
      }
      // One case's files would overwrite another's.
      if (auto [it, fresh] = names.emplace(c.Str("name"), lineNo); !fresh)
        throw paint::CaseError("the case name '" + it->first + "' is taken by line " +
                               std::to_string(it->second));
      // The name is claimed before rendering, so a second case with it fails even if the first one
      // failed to render. A kind's extra files are written during this call, before the picture.
      platform::Bitmap out = paint::RenderCase(c, outdir);
      const std::vector<uint8_t> png = platform::EncodePNG(out);
      paint::WriteCaseFile(outdir + "/" + c.Str("name") + ".png",
                           std::string(png.begin(), png.end()));
      ++rendered;
    } catch (const std::exception& e) {
      std::cerr << casesPath << ":" << lineNo << ": " << e.what() << "\n";
      ++failed;
    }
  }
  for (const auto& k : unknown) std::cerr << "skipped unknown kind: " << k << "\n";
  std::cout << rendered << " rendered, " << failed << " failed, written to " << outdir << "\n";
  return failed ? 1 : 0;
}
