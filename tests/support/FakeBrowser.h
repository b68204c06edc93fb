#pragma once
// A stand-in browser for help tests: a script in a fresh temporary folder that appends the
// arguments of each start, one per line and a blank line after them, to a file next to it.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zun::test {

class FakeBrowser {
 public:
  FakeBrowser() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zun-browser-XXXXXX").string();
    dir_ = ::mkdtemp(tmpl.data());
    program_ = dir_ + "/browser";
    std::ofstream(program_) << "#!/bin/sh\n"
                               "out=\"$(dirname \"$0\")/starts\"\n"
                               "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n"
                               "echo >> \"$out\"\n";
    std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
  }
  ~FakeBrowser() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& Program() const { return program_; }
  const std::string& Dir() const { return dir_; }

  // The argument vectors of every start so far (the viewer is waited for).
  std::vector<std::vector<std::string>> Starts() const {
    std::vector<std::vector<std::string>> starts;
    std::ifstream in(dir_ + "/starts");
    std::vector<std::string> args;
    for (std::string line; std::getline(in, line);) {
      if (line.empty()) {
        starts.push_back(std::exchange(args, {}));
      } else {
        args.push_back(line);
      }
    }
    return starts;
  }

 private:
  std::string dir_, program_;
};

}  // namespace zun::test
