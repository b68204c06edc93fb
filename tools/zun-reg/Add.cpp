// zun-reg add: adds a key or sets a value.
#include <iostream>
#include <string>

#include "platform/settings/RegText.h"
#include "platform/settings/RegValueText.h"
#include "tools/zun-reg/RegTool.h"

using namespace zun::platform;

namespace zun::tools::reg {
namespace {

// The data of /d (and the separator of /s) as the type stores it.
std::string EncodeData(const Args& a, std::uint32_t type) {
  const std::string d = a.Arg("D").value_or("");
  const auto sep = a.Arg("S");
  // A separator is accepted only for REG_MULTI_SZ and must be exactly one byte. Without /s the
  // separator is the two characters backslash and 0, so the text a\0b holds two strings.
  if (sep && (type != REG_MULTI_SZ || sep->size() != 1)) SyntaxError(a.op);
  std::string data;
  switch (regvalue::DataFromText(type, d, sep ? *sep : std::string("\\0"), data)) {
    case regvalue::TextError::None:
      return data;
    case regvalue::TextError::NotUtf8:
      // Gives the encoding problem its own message; the general syntax error below follows only if
      // this check returns.
      RequireUtf8(d, "data");
      break;
    case regvalue::TextError::Invalid:
      break;
  }
  SyntaxError(a.op);
}

}  // namespace

// Arguments, value name and data are checked before the store is opened, so a command refused by
// these checks leaves the registry untouched.
int Add(const Args& a) {
  a.Only({"V", "VE", "T", "S", "D", "F"});
  if (a.positional.size() != 1 || (a.Has("V") && a.Has("VE"))) SyntaxError(a.op);
  const KeyArg key = ParseKey(a.op, a.positional[0], true);
  const std::uint32_t type = a.Has("T") ? ParseTypeName(a.op, *a.Arg("T")) : REG_SZ;
  const std::string name = a.Arg("V").value_or("");
  RequireUtf8(name, "value name");
  const std::string data = EncodeData(a, type);
  if (!RegistryStore::ValidValueName(name)) SyntaxError(a.op);
  auto store = OpenStore();
  RegKeyId id;
  if (const auto found = store->FindKey(RegistryStore::kCurrentUser, key.path)) {
    id = *found;
    // The question is asked only when the key was there, already holds this value and /f is
    // absent; a refusal returns 1 before anything is written. A key created just now holds no
    // value yet, so that branch asks nothing.
    if (!a.Has("F") && store->GetValue(id, name) &&
        !Confirm("Value " + (name.empty() ? std::string("(Default)") : name) +
                 " exists, overwrite")) {
      std::cout << kCanceled << kEol;
      return 1;
    }
  } else if (store->CreateKey(RegistryStore::kCurrentUser, key.path, id) != RegStatus::Ok) {
    InvalidKeyName(a.op);
  }
  if (store->SetValue(id, name, type, data) != RegStatus::Ok) throw Failure{kNotFound};
  std::cout << kSuccess << kEol;
  return 0;
}

}  // namespace zun::tools::reg
