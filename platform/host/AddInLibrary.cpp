#include "platform/host/AddInLibrary.h"

#include <dlfcn.h>
#include <link.h>

namespace zun::platform {

TAddInLibrary::TAddInLibrary(const std::string& path) : path_(path) {
  // A name without a folder is a file here, never a library found on the search path.
  const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  // Local binding: the add-in's symbols must not stand in for the host's own.
  handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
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
  // Calling a variable would jump into data.
  Dl_info info;
  void* found = nullptr;
  const int type = dladdr1(entry, &info, &found, RTLD_DL_SYMENT) != 0 && found
                       ? ELF64_ST_TYPE(static_cast<const ElfW(Sym)*>(found)->st_info)
                       : STT_NOTYPE;
  if (type != STT_FUNC && type != STT_GNU_IFUNC) {
    dlclose(handle_);
    throw EAddInError(std::string("the add-in's entry ") + ExpertEntryName + " is not a function");
  }
  entry_ = reinterpret_cast<TExpertInitProc>(entry);
}

TAddInLibrary::~TAddInLibrary() {
  if (handle_) dlclose(handle_);
}

}  // namespace zun::platform
