#include "platform/forms/Application.h"

#include <filesystem>
#include <system_error>

namespace zun::platform {

namespace {

std::string ExecutableTitle() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.stem().string();
}

}  // namespace

TApplication::TApplication() : title_(ExecutableTitle()) {}

TApplication& Application() {
  static TApplication application;
  return application;
}

}  // namespace zun::platform
