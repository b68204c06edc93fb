#include "platform/host/AddInLibrary.h"

#include <dlfcn.h>

namespace zun::platform {

TAddInLibrary::TAddInLibrary(const std::string& path) : path_(path) {
  // Local binding: the add-in's symbols must not stand in for the host's own.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    throw EAddInError("cannot load the add-in: " + std::string(why ? why : "unknown reason"));
  }
  dlerror();
  void* entry = dlsym(handle_, ExpertEntryName);
  if (!entry) {
    dlclose(handle_);
    throw EAddInError(std::string("the add-in has no entry ") + ExpertEntryName);
  }
  entry_ = reinterpret_cast<TExpertInitProc>(entry);
}

TAddInLibrary::~TAddInLibrary() {
  if (handle_) dlclose(handle_);
}

}  // namespace zun::platform
