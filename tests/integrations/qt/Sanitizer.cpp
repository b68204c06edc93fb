// The sanitizer run of these tests, and of the tools they start, leaves Qt's own leaks out
// (lsan.supp says which and why).
#include "QtFixture.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_options() {
  return "suppressions=" ZUN_SOURCE_DIR "/tests/integrations/qt/lsan.supp";
}
#endif
