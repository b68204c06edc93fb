#pragma once
// An add-in library loaded into the host's process, with its entry looked up.
#include <string>

#include "platform/classes/SysUtils.h"
#include "platform/host/HostIntf.h"

namespace zun::platform {

class EAddInError : public Exception {
 public:
  explicit EAddInError(const std::string& message) : Exception(message) {}
};

class TAddInLibrary {
 public:
  // Raises EAddInError when the file cannot be loaded or has no entry.
  explicit TAddInLibrary(const std::string& path);
  TAddInLibrary(const TAddInLibrary&) = delete;
  TAddInLibrary& operator=(const TAddInLibrary&) = delete;
  // Unloads the library: nothing of it may be called afterwards.
  ~TAddInLibrary();

  const std::string& Path() const { return path_; }
  TExpertInitProc Entry() const { return entry_; }

 private:
  std::string path_;
  void* handle_ = nullptr;
  TExpertInitProc entry_ = nullptr;
};

}  // namespace zun::platform
