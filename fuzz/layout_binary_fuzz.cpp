// Binary layouts: parsing must either succeed or raise EReadError; what parses must write
// back to a stream that parses to the same tree, convert to text that reads back to the same
// text (or be refused by the text writer), and read into objects without harm.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "LinkedClasses.h"
#include "platform/classes/Streaming.h"

using namespace zun::platform;

// The layouts name classes of every library.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterLinkedClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  TLayoutObject tree;
  try {
    tree = ParseBinaryLayout(input);
  } catch (const EReadError&) {
    return 0;
  }
  std::string once = FormatBinaryLayout(tree, false);
  std::string twice = FormatBinaryLayout(ParseBinaryLayout(once), false);
  if (once != twice) std::abort();
  // The text form must read back as it was written, or refuse what it cannot hold.
  std::string text;
  try {
    text = FormatTextLayout(tree);
  } catch (const EWriteError&) {
  }
  if (!text.empty() && FormatTextLayout(ParseTextLayout(text)) != text) std::abort();
  TComponentPtr<TComponent> root(new TDataModule(nullptr));
  TLayoutReadOptions options;
  options.FindMethod = [](std::string_view, TMethod&) { return true; };
  try {
    ReadComponentLayout(root.get(), tree, options);
    (void)WriteComponentLayoutBinary(root.get());
  } catch (const Exception&) {
  }
  return 0;
}
