// zun-reg import: stores the keys and values of a .reg file, all or nothing.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/settings/RegFile.h"
#include "tools/zun-reg/RegTool.h"

using namespace zun::platform;

namespace zun::tools::reg {
namespace {

// 0, or the system's error number.
int ReadWholeFile(const std::string& file, std::string& bytes) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  char buf[65536];
  while (true) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal cut in before any data came; the read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {  // a folder, or a read error
      // Saved first, since close may overwrite errno.
      const int err = errno;
      ::close(fd);
      return err;
    }
    if (n == 0) break;
    // A read may return fewer bytes than asked for, so pieces are appended until it returns 0 at
    // the end of the file.
    bytes.append(buf, std::size_t(n));
  }
  ::close(fd);
  return 0;
}

}  // namespace

int Import(const Args& a) {
  a.Only({});
  if (a.positional.size() != 1) SyntaxError(a.op);
  const std::string file = a.positional[0];
  std::string bytes;
  if (const int err = ReadWholeFile(file, bytes))
    throw Failure{"ERROR: Error opening the file. There may be a disk or file system error. " +
                  file + ": " + std::strerror(err)};
  // Opened after the file is read, so that an unreadable file fails before the store is touched.
  auto store = OpenStore();
  try {
    ImportRegFile(*store, bytes);
  } catch (const ERegNotAScript& e) {
    throw Failure{"ERROR: " + e.Reason()};
  } catch (const ERegImportError& e) {
    throw Failure{file + ":" + std::to_string(e.Line()) + ": " + e.Reason()};
  }
  std::cout << kSuccess << kEol;
  return 0;
}

}  // namespace zun::tools::reg
