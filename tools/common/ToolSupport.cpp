/*
 * Answers the shared version option, composes the shared end of the help, and reads and writes
 * whole files for the tools. Failures leave as exceptions: reading throws InputError with a
 * finished message, while ReplaceFile and ReplaceFileWith throw WriteError with a system error
 * number. WriteFileAtomically calls ReplaceFile, which calls ReplaceFileWith, and turns the number
 * into a message. For regular files the work goes through a temporary file beside the target,
 * which is renamed into place at the end.
 */
#include "tools/common/ToolSupport.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "zun/Version.h"

#ifndef ZUN_TOOL_NAME
#error "ZUN_TOOL_NAME names the tool this unit is built into"
#endif

namespace zun::tools {

const char* ToolName() { return ZUN_TOOL_NAME; }

std::optional<int> CommonOptions(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s %s\n", ToolName(), kVersion);
    // Output is buffered, so a failed write may show only at the flush; it then becomes status 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  return std::nullopt;
}

std::string HelpEnding(unsigned env) {
  std::string text =
      "  -h, --help       prints this help\n"
      "  --version        prints the tool's name and version (" +
      std::string(ToolName()) + " " + kVersion + ")\n";
  if (env == 0) return text;
  text += "\nEnvironment:\n";
  if (env & kEnvDisplay)
    text +=
        "  ZUN_DISPLAY      where windows go: headless (the default: pictures in memory) or\n"
        "                   sdl (real windows; needs DISPLAY or WAYLAND_DISPLAY)\n";
  if (env & kEnvHelpViewer)
    text +=
        "  ZUN_HELP_VIEWER  the program, with arguments, that opens a help page (default\n"
        "                   xdg-open); the page's address is added last\n";
  if (env & kEnvRegistry)
    text +=
        "  ZUN_REGISTRY     the registry store's file (default\n"
        "                   $XDG_CONFIG_HOME/zun/registry.db, else ~/.config/zun/registry.db)\n";
  return text;
}

std::string ReadInputFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw InputError{path + ": cannot open: " + std::strerror(errno)};
  std::string data;
  char buf[65536];
  while (true) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // A folder opens, and says what it is at the first read.
      const int err = errno;
      ::close(fd);
      throw InputError{path + ": cannot read: " + std::strerror(err)};
    }
    if (n == 0) break;
    data.append(buf, std::size_t(n));
  }
  ::close(fd);
  return data;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

std::string LayoutErrorText(const std::string& path, const platform::EReadError& e) {
  if (e.Line() > 0) return path + ":" + std::to_string(e.Line()) + ": " + e.Detail();
  // Offset 0 is a real position, so only a negative one means that none is known, whereas lines
  // count from 1.
  if (e.Offset() >= 0) return path + ": " + e.Detail() + " at offset " + std::to_string(e.Offset());
  return path + ": " + e.Detail();
}

namespace {

[[noreturn]] void Fail(int err) { throw WriteError{err}; }

// The file that path names once every symbolic link is followed; a dangling link names the file
// it points to.
std::string FollowLinks(const std::string& file) {
  std::string path = file;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    // A path that does not exist ends the walk too, which is how a new file or a dangling link's
    // target is returned.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
    // readlink cuts a long target without saying so, so a completely filled buffer is treated as
    // too long.
    if (n < 0 || std::size_t(n) >= sizeof buf) Fail(n < 0 ? errno : ENAMETOOLONG);
    std::string target(buf, std::size_t(n));
    const auto slash = path.rfind('/');
    // A relative target counts from the link's own folder: out/a.png pointing to b.png gives
    // out/b.png.
    if (target.front() != '/' && slash != std::string::npos)
      target = path.substr(0, slash + 1) + target;
    path = target;
  }
  Fail(ELOOP);
}

void WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing is made an error, as the loop would otherwise never end.
    if (n <= 0) Fail(n < 0 ? errno : EIO);
    done += std::size_t(n);
  }
}

}  // namespace

void ReplaceFileWith(const std::string& file,
                     const std::function<void(const WritePiece&)>& produce) {
  struct stat st;
  // A pipe or device is written in place, because a rename would put a regular file where it
  // stood.
  if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) Fail(errno);
    try {
      produce([fd](std::string_view piece) { WriteAll(fd, piece); });
    } catch (...) {
      ::close(fd);
      throw;
    }
    if (::close(fd) != 0) Fail(errno);
    return;
  }
  const std::string target = FollowLinks(file);
  const bool exists = ::stat(target.c_str(), &st) == 0;
  std::string tmp;
  int fd = -1;
  // A name left behind by an earlier crash is skipped, never reused.
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    tmp = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    // O_EXCL makes a taken name fail, so the next number is tried. A replacement stays private at
    // 0600 until the old mode is set; a new file gets 0666 less the umask.
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) Fail(errno);
  try {
    if (exists) {
      // Another owner stays only where the system lets it (root); the mode stays always.
      if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
        (void)!::fchown(fd, st.st_uid, st.st_gid);
      // Comes after fchown, which can clear the set-user-ID and set-group-ID bits.
      if (::fchmod(fd, st.st_mode & 07777) != 0) Fail(errno);
    }
    produce([fd](std::string_view piece) { WriteAll(fd, piece); });
    // The bytes must reach the disk before the rename gives them the target's name.
    if (::fsync(fd) != 0) Fail(errno);
  } catch (...) {
    ::close(fd);
    ::unlink(tmp.c_str());
    throw;
  }
  if (::close(fd) != 0 || ::rename(tmp.c_str(), target.c_str()) != 0) {
    // Saved first, since unlink may change errno.
    const int err = errno;
    ::unlink(tmp.c_str());
    Fail(err);
  }
}

void ReplaceFile(const std::string& file, const std::string& bytes) {
  ReplaceFileWith(file, [&](const WritePiece& write) { write(bytes); });
}

void WriteFileAtomically(const std::string& path, const std::string& data) {
  try {
    ReplaceFile(path, data);
  } catch (const WriteError& e) {
    throw InputError{path + ": cannot write: " + std::strerror(e.error)};
  }
}

}  // namespace zun::tools
