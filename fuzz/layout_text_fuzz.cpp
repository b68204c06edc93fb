// Text layouts: parsing must either succeed or raise the platform's exceptions; what parses
// must print and re-parse to the same text, survive the binary form, and read into objects.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "LinkedClasses.h"
#include "platform/classes/Streaming.h"

using namespace zun::platform;

namespace {

constexpr size_t kCostlyChecksUpTo = 1024;

void ReadIntoObjects(const TLayoutObject& layout) {
  TComponentPtr<TComponent> root(new TDataModule(nullptr));
  TLayoutReadOptions options;
  options.FindMethod = [](std::string_view, TMethod&) { return true; };
  try {
    ReadComponentLayout(root.get(), layout, options);
    (void)WriteComponentLayoutText(root.get());
  } catch (const Exception&) {
  }
}

}  // namespace

// The layouts name classes of every library.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterLinkedClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  TLayoutObject tree;
  try {
    tree = ParseTextLayout(input);
  } catch (const EReadError&) {
    return 0;
  }
  std::string text = FormatTextLayout(tree);
  std::string again = FormatTextLayout(ParseTextLayout(text));  // must not throw
  if (again != text) std::abort();
  // The costly checks on small inputs only, which reach the same code, so that the run keeps
  // its pace.
  if (size > kCostlyChecksUpTo) return 0;
  try {
    std::string bin = FormatBinaryLayout(tree);
    if (FormatTextLayout(ParseBinaryLayout(bin)) != text) std::abort();
  } catch (const EWriteError&) {
    // names longer than a binary shortstring
  }
  ReadIntoObjects(tree);
  return 0;
}
