// zun-view: shows a form layout (text or binary) in a real window, or saves its first paint,
// window frame included, as a PNG.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "examples/gallery/GalleryForm.h"
#include "platform/forms/Application.h"
#include "platform/forms/HeadlessDisplay.h"
#include "platform/forms/SdlDisplay.h"

#ifdef ZUN_HAVE_QT
#include "integrations/qt/QtDisplay.h"
#endif
#include "platform/graphics/Image.h"
#include "tools/common/ToolSupport.h"
#include "tools/zun-view/kit/LayoutView.h"

using namespace zun::platform;
using namespace zun::view;
using zun::tools::InputError;
using zun::tools::LayoutErrorText;
using zun::tools::ReadInputFile;
using zun::tools::WriteFileAtomically;

namespace {

// Goes to standard error after a usage error, and to standard output ahead of kHelp for --help.
// The option names here, in kHelp and in the argument loop of main must be kept in step by hand.
const char* const kUsage =
    "usage: zun-view [--png FILE] [--page NAME] [--size WxH] [--placeholders]\n"
    "                [--ancestor FILE]... [--search DIR]... LAYOUT\n"
    "       zun-view --version\n";

const char* const kHelp =
    "Reads a form layout (text or binary, told apart by its first bytes) and shows it in a\n"
    "window until the window is closed (needs DISPLAY or WAYLAND_DISPLAY). The window is\n"
    "the display ZUN_DISPLAY names (qt or sdl); unset, it is Qt when this build has it, else\n"
    "SDL2.\n"
    "A TForm root is that form; a root of a class not registered here (TForm1) is read as a\n"
    "TForm; any other root is shown on a plain form that fits its visual components.\n"
    "  --png FILE       shows nothing: saves the first paint, window frame included, to FILE\n"
    "  --page NAME      makes the tab sheet NAME the active page first\n"
    "  --size WxH       gives the form this client size instead of the layout's\n"
    "  --placeholders   draws a component of an unknown class that has Left, Top, Width and\n"
    "                   Height as a framed box with its name and class (keeping its children,\n"
    "                   ignoring its other properties and properties no class here publishes)\n"
    "                   instead of failing with FILE:LINE: Class TButton not found; reads an\n"
    "                   inherited component whose ancestor is not at hand as a new one, and\n"
    "                   leaves a property whose value it does not know at its default\n"
    "  --ancestor FILE  reads the layout of an ancestor of an inherited form first (repeatable,\n"
    "                   the furthest ancestor first)\n"
    "  --search DIR     also looks in DIR for the own layouts of the inline frames the layout\n"
    "                   holds (repeatable); the folder of LAYOUT is looked in first\n"
    "Event handlers the layout names are not provided; each is reported once and left\n"
    "unbound. Exit status: 0 when shown or saved, 1 when the layout, its paint (nothing is\n"
    "saved then) or the display failed, 2 on a usage error.\n";

std::string Place(const std::string& path, int64_t pos, bool binary) {
  if (pos <= 0) return path + ": ";
  if (binary) return path + ": at offset " + std::to_string(pos) + ": ";
  return path + ":" + std::to_string(pos) + ": ";
}

// Leaves size untouched unless it returns true.
bool ParseSize(const std::string& text, TSize& size) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  // The fourth conversion is there to fail: "400x300" fills three and passes, "400x300px" fills a
  // fourth with 'p' and is refused, and "400x" stops at two.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X'))
    return false;
  // Each side is limited here; the area of the whole window, frame included, is checked against
  // Bitmap::kMaxPixels once the form exists.
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
  size = {w, h};
  return true;
}

// Atomically, so a failed run never leaves a half-written picture.
void SavePicture(const Bitmap& picture, const std::string& path) {
  // Encoded in full before the file is touched, so an encoding error leaves an earlier picture as
  // it was.
  const std::vector<uint8_t> png = EncodePNG(picture);
  WriteFileAtomically(path, std::string(png.begin(), png.end()));
}

// The first error the message loop handled while the picture was made, with the component of
// the layout whose paint raised it. A picture without that component is no picture of the
// layout.
struct LoopErrors {
  // Must be set before Handle can run, and the view must outlive the handler.
  const TLayoutView* view = nullptr;
  std::string layoutPath;
  std::string first;
  void Handle(TObject* sender, const std::exception& e) {
    // Later errors are dropped. This works as a flag because Place never returns an empty string,
    // so first is filled after one call.
    if (!first.empty()) return;
    const auto* component = dynamic_cast<const TComponent*>(sender);
    // A sender that is no component casts to null, for which PositionOf gives 0.
    const int64_t pos = view->PositionOf(component);
    first = Place(layoutPath, pos, view->Binary());
    // A position above 0 also proves component is not null, so it can be used here. An unnamed
    // root still has a position, hence the test for an empty name.
    if (pos > 0)
      first += (component->Name().empty() ? "" : component->Name() + " ") + "(" +
               component->ClassName() + ") could not be painted: ";
    first += e.what();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (auto rc = zun::tools::CommonOptions(argc, argv)) return *rc;
  // Every class of the collection, as a layout may name any of them.
  zun::view::RegisterViewKitClasses();
  zun::examples::RegisterGalleryClasses();
  TViewOptions options;
  std::string png, layoutPath;
  std::vector<std::string> ancestors, searches;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Steps i onto the value, so the loop does not read it again as an argument. With nothing left
    // it gives null, the && fails, and the argument falls through to the last branch as an
    // incomplete option. A value that starts with '-' is taken as it is.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    auto empty = [&] {
      std::cerr << "zun-view: " << arg << " wants a value, not an empty one\n" << kUsage;
      return 2;
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage << kHelp << zun::tools::HelpEnding(zun::tools::kEnvRegistry);
      return 0;
    } else if (arg == "--placeholders") {
      options.placeholders = true;
    } else if (arg == "--ancestor" && (v = value())) {
      ancestors.push_back(v);
    } else if (arg == "--search" && (v = value())) {
      // The error code overload reports a failed lookup as "not a folder" instead of throwing;
      // this loop is outside the try blocks below.
      std::error_code ec;
      if (!std::filesystem::is_directory(v, ec)) {
        std::cerr << "zun-view: --search wants a folder, not '" << v << "'\n";
        return 2;
      }
      searches.push_back(v);
    } else if (arg == "--png" && (v = value())) {
      if (!*v) return empty();
      png = v;
    } else if (arg == "--page" && (v = value())) {
      if (!*v) return empty();
      options.page = v;
    } else if (arg == "--size" && (v = value())) {
      TSize size;
      if (!ParseSize(v, size)) {
        std::cerr << "zun-view: --size wants WIDTHxHEIGHT in pixels, e.g. 400x300, not '" << v
                  << "'\n";
        return 2;
      }
      options.size = size;
    } else if (!arg.empty() && arg[0] != '-' && layoutPath.empty()) {
      layoutPath = arg;
    } else if (!arg.empty() && arg[0] != '-') {
      std::cerr << "zun-view: one LAYOUT only: '" << layoutPath << "', then '" << arg << "'\n"
                << kUsage;
      return 2;
    } else {
      // An empty argument ends up here too, since the LAYOUT branches look at its first character.
      std::cerr << "zun-view: unknown or incomplete option '" << arg << "'\n" << kUsage;
      return 2;
    }
  }
  if (layoutPath.empty()) {
    std::cerr << "zun-view: no LAYOUT given\n" << kUsage;
    return 2;
  }
  // Checked after the loop because --png may come before or after the layouts it must not
  // overwrite.
  std::vector<std::string> inputs = ancestors;
  inputs.push_back(layoutPath);
  for (const std::string& input : inputs)
    if (!png.empty() && zun::tools::SameFile(png, input)) {
      std::cerr << "zun-view: the picture " << png << " would replace the layout " << input << "\n";
      return 2;
    }

#ifdef ZUN_HAVE_QT
  zun::qt::RegisterQtDisplay();
#endif
  try {
    // A picture is made headless whatever ZUN_DISPLAY says; a window needs a windowing one,
    // which says why it cannot start without a display.
    if (!png.empty()) {
      SetDisplay(std::make_unique<THeadlessDisplay>());
    } else {
      std::string wanted = RequestedDisplay();
      // Without ZUN_DISPLAY, or with it set to headless, the choice falls to the preferred window
      // display. If that is headless as well, the next line still names a windowing one, so that
      // MakeDisplay has something to fail on.
      if (wanted == "headless" || !std::getenv("ZUN_DISPLAY")) wanted = PreferredWindowDisplay();
      if (wanted == "headless") wanted = DisplayAvailable("qt") ? "qt" : "sdl";
      SetDisplay(MakeDisplay(wanted));
    }
  } catch (const std::exception& e) {
    std::cerr << "zun-view: " << e.what() << "\n"
              << "zun-view: to see the layout without a display: zun-view --png FILE " << layoutPath
              << "\n";
    return 1;
  }

  // An EReadError carries a place but no file name, so this is moved along before each file is
  // read and used by the handler at the end.
  std::string reading = layoutPath;  // the file an error is in
  try {
    for (const std::string& a : ancestors) {
      reading = a;
      // Kept in command line order, furthest ancestor first, as TLayoutView reads them in that
      // order.
      options.ancestors.push_back({a, ParseLayout(ReadInputFile(a))});
    }
    reading = layoutPath;
    const std::string data = ReadInputFile(layoutPath);
    options.layoutFile = layoutPath;
    const std::filesystem::path dir = std::filesystem::path(layoutPath).parent_path();
    // A bare file name such as "form.txt" has an empty parent path, which stands for the current
    // folder.
    options.frameDirs.push_back(dir.empty() ? "." : dir.string());
    // The order decides between folders: the finder keeps the first layout it meets for a class,
    // so one beside LAYOUT wins over one from --search.
    options.frameDirs.insert(options.frameDirs.end(), searches.begin(), searches.end());
    TLayoutView view(data, options, [&](const TViewNote& n) {
      std::cerr << Place(n.file.empty() ? layoutPath : n.file, n.pos, n.binary) << n.text << "\n";
    });
    // Belongs to the view, as its root or as the plain form around it, and is valid only as long
    // as the view.
    TCustomForm* form = view.Form();
    // Found before any of it is made: its picture is as large as the window.
    if (int64_t(form->Width()) * form->Height() > Bitmap::kMaxPixels) {
      const std::string window = std::to_string(form->Width()) + "x" +
                                 std::to_string(form->Height()) + " pixels, more than the " +
                                 std::to_string(Bitmap::kMaxPixels) + " a picture can hold";
      // A size asked for on the command line counts as a usage error, status 2; one that comes
      // from the layout is a failure of the layout, status 1.
      if (options.size) {
        std::cerr << "zun-view: --size " << options.size->cx << "x" << options.size->cy
                  << " with the form's frame gives a window of " << window << "\n";
        return 2;
      }
      std::cerr
          << Place(layoutPath, view.PositionOf(view.Root()), view.Binary())
          << "the form's window would be " << window
          << (form == view.Root()
                  ? "; give the layout a smaller ClientWidth and ClientHeight, or use --size\n"
                  : "; the form fits the places of the controls, --size gives it another\n");
      return 1;
    }
    if (!png.empty()) {
      LoopErrors errors{&view, layoutPath, {}};
      // The handler points at a local, so it is taken off again before either return below.
      Application().SetOnException(TExceptionEvent(&errors, &LoopErrors::Handle));
      form->Show();
      // The picture is the window before any input: no control holds the keyboard focus.
      form->RemoveFocusOf(form);
      form->Invalidate();
      // The paint asked for by Invalidate runs in here, which is why the handler is set before and
      // the errors are looked at after.
      Application().ProcessMessages();
      Application().SetOnException(nullptr);
      if (!errors.first.empty()) {
        std::cerr << errors.first << "\n";
        return 1;
      }
      SavePicture(WindowImage(form->Handle()), png);
      return 0;
    }
    // Returns when the window is closed; its modal result plays no part in the exit status.
    form->ShowModal();
    return 0;
  } catch (const InputError& e) {
    std::cerr << e.message << "\n";
  } catch (const TLayoutFileError& e) {
    // Thrown for an ancestor or an inline frame's layout that fails while the view is built. By
    // then reading names the viewed layout, so the file comes from the error itself.
    std::cerr << LayoutErrorText(e.file, e.error) << "\n";
  } catch (const EReadError& e) {
    std::cerr << LayoutErrorText(reading, e) << "\n";
  } catch (const std::exception& e) {
    std::cerr << layoutPath << ": " << e.what() << "\n";
  }
  // Reached from each of the handlers above; the successful paths have returned already.
  return 1;
}
