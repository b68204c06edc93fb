// The registry entry component against a private registry store per test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Streaming.h"
#include "platform/forms/Application.h"
#include "platform/settings/RegText.h"
#include "platform/settings/Registry.h"
#include "platform/settings/RegistryFixture.h"
#include "registry/ZunTRegEntry.h"

namespace regentry_test {

using namespace zun;
using platform::TComponentPtr;

// A root whose handler a layout can name for OnError.
class TRegEntryTestForm : public platform::TDataModule {
  ZUN_CLASS(TRegEntryTestForm, platform::TDataModule)
 public:
  explicit TRegEntryTestForm(TComponent* owner) : TDataModule(owner) {}
  void EntryError(TObject* sender) { errors.push_back(sender); }
  std::vector<TObject*> errors;
};

ZUN_PUBLISHED(TRegEntryTestForm, PublishedMethod("EntryError", &TRegEntryTestForm::EntryError))
ZUN_REGISTER_CLASS(TRegEntryTestForm)

// Counts OnError calls and who sent them; may run a nested read once.
struct ErrorLog {
  std::vector<TObject*> senders;
  void Handler(TObject* sender) { senders.push_back(sender); }
};

class RegEntryTest : public zun::test::RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    auto presenter = std::make_unique<platform::THeadlessMessagePresenter>();
    presenter->Echo = false;
    boxes_ = presenter.get();
    savedPresenter_ = platform::Application().SetMessagePresenter(std::move(presenter));
    entry_.reset(new TRegEntry(nullptr));
    entry_->SetOnError(platform::TNotifyEvent(&log_, &ErrorLog::Handler));
  }
  void TearDown() override {
    entry_.reset();
    platform::Application().SetMessagePresenter(std::move(savedPresenter_));
    RegistryTest::TearDown();
  }

  // Writes a string value, creating the key; the key path starts at the root.
  static void Put(const std::string& key, const std::string& name, const std::string& value) {
    platform::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteString(name, value);
  }
  // Stores raw bytes of any type; the key path is taken from the root.
  static void PutRaw(std::string key, const std::string& name, std::uint32_t type,
                     const std::string& data) {
    if (key.starts_with('\\')) key.erase(0, 1);
    auto store = platform::RegistryStore::ForCurrentUser();
    platform::RegKeyId id = 0;
    ASSERT_EQ(store->CreateKey(platform::RegistryStore::kCurrentUser, key, id),
              platform::RegStatus::Ok);
    ASSERT_EQ(store->SetValue(id, name, type, data), platform::RegStatus::Ok);
  }
  static bool KeyExists(const std::string& key) {
    platform::TRegistry reg;
    return reg.KeyExists(key);
  }

  TComponentPtr<TRegEntry> entry_;
  ErrorLog log_;
  platform::THeadlessMessagePresenter* boxes_ = nullptr;
  std::unique_ptr<platform::TMessagePresenter> savedPresenter_;
};

const char* const kDefaultSection = "\\Software\\Company\\Product\\ENTRY1";

TEST_F(RegEntryTest, PublishesAreaSectionAndOnErrorWithoutDefaults) {
  const auto& info = TRegEntry::StaticClassInfo();
  EXPECT_EQ(platform::GetClass("TRegEntry"), &info);
  std::vector<std::string> names;
  for (const auto* p : info.Properties)
    if (!p->IsDefined) names.push_back(p->Name);  // design positions are not published
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "Aboutcomponent", "Area", "Section",
                                             "OnError"}));
  for (const char* name : {"Area", "Section"}) {
    const auto* p = info.FindProperty(name);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Kind, platform::TTypeKind::String);
    EXPECT_FALSE(p->DefaultOrd.has_value());
  }
  EXPECT_EQ(info.FindProperty("OnError")->Kind, platform::TTypeKind::Method);

  TComponentPtr<TRegEntry> fresh(new TRegEntry(nullptr));
  EXPECT_EQ(fresh->Area(), "\\Software\\Company\\Product");
  EXPECT_EQ(fresh->Section(), "ENTRY1");
  EXPECT_FALSE(fresh->OnError().Assigned());
  EXPECT_EQ(fresh->Aboutcomponent()->OwningComponent(), fresh.get());
}

// Area and Section are written even when untouched; OnError names the form's handler.
TEST_F(RegEntryTest, StreamsThroughAFormLayout) {
  TComponentPtr<TRegEntryTestForm> form(new TRegEntryTestForm(nullptr));
  form->SetName("RegForm");
  auto* plain = new TRegEntry(form.get());
  plain->SetName("RegEntry1");
  auto* help = new TRegEntry(form.get());
  help->SetName("HelpEntry");
  help->SetArea("\\Software\\Zun\\ComponentCollections");
  help->SetSection("VPlinketh07");
  help->SetOnError(platform::TNotifyEvent(form.get(), &TRegEntryTestForm::EntryError));
  const std::string text = platform::WriteComponentLayoutText(form.get());
  EXPECT_EQ(text,
            "object RegForm: TRegEntryTestForm\r\n"
            "  object RegEntry1: TRegEntry\r\n"
            "    Area = '\\Software\\Company\\Product'\r\n"
            "    Section = 'ENTRY1'\r\n"
            "  end\r\n"
            "  object HelpEntry: TRegEntry\r\n"
            "    Area = '\\Software\\Zun\\ComponentCollections'\r\n"
            "    Section = 'VPlinketh07'\r\n"
            "    OnError = EntryError\r\n"
            "  end\r\n"
            "end\r\n");

  for (const std::string& layout : {text, platform::WriteComponentLayoutBinary(form.get())}) {
    TComponentPtr<TComponent> read(platform::CreateFromLayout(layout));
    auto* back = dynamic_cast<TRegEntry*>(read->FindComponent("HelpEntry"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Area(), "\\Software\\Zun\\ComponentCollections");
    EXPECT_EQ(back->Section(), "VPlinketh07");
    EXPECT_EQ(platform::WriteComponentLayoutText(read.get()), text);
    // The bound handler is the read form's own.
    EXPECT_EQ(back->ReadValue("Help"), "ERROR");
    EXPECT_EQ(static_cast<TRegEntryTestForm*>(read.get())->errors, std::vector<TObject*>{back});
  }
}

TEST_F(RegEntryTest, MissingValueReadsErrorCreatesAreaButNotSection) {
  ASSERT_FALSE(KeyExists("\\Software\\Company\\Product"));
  EXPECT_EQ(entry_->ReadValue("Help"), "ERROR");
  EXPECT_EQ(log_.senders, std::vector<TObject*>{entry_.get()});
  EXPECT_TRUE(KeyExists("\\Software\\Company\\Product"));
  EXPECT_FALSE(KeyExists(kDefaultSection));
  EXPECT_TRUE(boxes_->Calls.empty());

  // The section exists but lacks the value: ERROR again.
  Put(kDefaultSection, "Other", "x");
  EXPECT_EQ(entry_->ReadValue("Help"), "ERROR");
  EXPECT_EQ(log_.senders.size(), 2u);
}

TEST_F(RegEntryTest, ReadsStoredTextsLiterally) {
  Put(kDefaultSection, "Help", "/usr/share/doc/zun/Zun Help.html");
  Put(kDefaultSection, "Lower", "error");
  Put(kDefaultSection, "Mixed", "Error");
  Put(kDefaultSection, "Upper", "ERROR");
  Put(kDefaultSection, "Empty", "");
  Put(kDefaultSection, "Odd", "it's 100% \"quoted\"; \\ ü");
  {
    platform::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kDefaultSection, false));
    reg.WriteExpandString("Expand", "%HOME%/zun/$USER");
  }
  PutRaw(kDefaultSection, "Cut", platform::REG_SZ,
         platform::regtext::Utf8ToUtf16("abc") + std::string(2, '\0') +
             platform::regtext::Utf8ToUtf16("def"));
  PutRaw(kDefaultSection, "NoData", platform::REG_SZ, "");

  struct Case {
    const char* name;
    const char* text;
    bool error;
  };
  const Case cases[] = {
      {"Help", "/usr/share/doc/zun/Zun Help.html", false},
      {"help", "/usr/share/doc/zun/Zun Help.html", false},  // names ignore letter case
      {"Lower", "error", false},
      {"Mixed", "Error", false},
      {"Upper", "ERROR", true},  // a stored "ERROR" is an error too
      {"Empty", "", false},
      {"NoData", "", false},
      {"Odd", "it's 100% \"quoted\"; \\ ü", false},
      {"Expand", "%HOME%/zun/$USER", false},  // never expanded
      {"Cut", "abc", false},                  // ends at the first zero character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.senders.clear();
    EXPECT_EQ(entry_->ReadValue(c.name), c.text);
    EXPECT_EQ(log_.senders.size(), c.error ? 1u : 0u);
  }
}

TEST_F(RegEntryTest, EmptyNameReadsNothingButOpensTheArea) {
  Put(kDefaultSection, "", "default value");
  EXPECT_EQ(entry_->ReadValue(""), "");
  EXPECT_TRUE(log_.senders.empty());

  entry_->SetArea("\\Software\\Fresh");
  entry_->SetSection("Missing");
  EXPECT_EQ(entry_->ReadValue(""), "");
  EXPECT_TRUE(log_.senders.empty());
  EXPECT_TRUE(KeyExists("\\Software\\Fresh"));
  EXPECT_FALSE(KeyExists("\\Software\\Fresh\\Missing"));
}

// Backslashes and letter case reach the registry unchanged; keys match without regard to case.
TEST_F(RegEntryTest, AreaAndSectionPaths) {
  Put(kDefaultSection, "Help", "product");
  Put("\\Software\\Other\\Place", "Help", "other");
  struct Case {
    const char* area;
    const char* section;
    const char* text;
  };
  const Case cases[] = {
      {"\\Software\\Company\\Product", "ENTRY1", "product"},
      {"Software\\Company\\Product", "ENTRY1", "product"},
      {"\\SOFTWARE\\company\\PRODUCT", "entry1", "product"},
      {"\\Software\\Company\\Product\\", "ENTRY1", "product"},
      {"\\Software\\Company", "Product\\ENTRY1", "product"},
      {"\\Software\\Company\\Product", "\\Software\\Other\\Place", "other"},  // from the root
      {"\\Software\\Company\\Product", "Other\\Place", "ERROR"},
      {"\\Software\\Company\\Product", "ENTRY2", "ERROR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.area) + " | " + c.section);
    entry_->SetArea(c.area);
    entry_->SetSection(c.section);
    EXPECT_EQ(entry_->ReadValue("Help"), c.text);
  }
  EXPECT_FALSE(KeyExists("\\Software\\Company\\Product\\ENTRY2"));
  EXPECT_FALSE(KeyExists("\\Software\\Company\\Product\\Other"));
}

// An area that can be neither opened nor made is no error: the section is looked up from the
// root instead.
TEST_F(RegEntryTest, AreaThatCannotBeMadeFallsBackToTheRoot) {
  Put(kDefaultSection, "Help", "product");
  for (const std::string& area : {"\\Software\\" + std::string(256, 'a'), std::string("a\\\\b")}) {
    SCOPED_TRACE(area);
    entry_->SetArea(area);
    entry_->SetSection("Software\\Company\\Product\\ENTRY1");
    EXPECT_EQ(entry_->ReadValue("Help"), "product");
  }
  EXPECT_FALSE(KeyExists("\\a"));
}

// While another process writes, the missing area cannot be made: nothing is reported, the
// section is looked up from the root, and the read does not wait for the writer.
TEST_F(RegEntryTest, AreaThatCannotBeMadeWhileAnotherProcessWritesFallsBackAtOnce) {
  Put("\\ENTRY1", "Help", "from the root");
  Put("\\Software\\Existing\\ENTRY1", "Help", "in the area");
  {
    auto other = platform::RegistryStore::Open(dbPath_);
    platform::RegistryStore::Transaction writing(*other, true);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(entry_->ReadValue("Help"), "from the root");
    EXPECT_EQ(entry_->ReadValue("Nope"), "ERROR");
    entry_->SetArea("\\Software\\Existing");  // an area that is there only needs reading
    EXPECT_EQ(entry_->ReadValue("Help"), "in the area");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(log_.senders.size(), 1u);
    EXPECT_FALSE(KeyExists("\\Software\\Company\\Product"));
  }
  entry_->SetArea("\\Software\\Company\\Product");
  EXPECT_EQ(entry_->ReadValue("Help"), "ERROR");  // made now, and the section is below it
  EXPECT_TRUE(KeyExists("\\Software\\Company\\Product"));
}

// A store this user may read but not write: the same, in a process of another user (or with the
// file made read-only when the tests do not run as root).
TEST_F(RegEntryTest, AreaThatCannotBeMadeInAReadOnlyStoreFallsBackToTheRoot) {
  Put("\\ENTRY1", "Help", "from the root");
  platform::RegistryStore::ForCurrentUser()->Close();  // no WAL left that the reader cannot open
  ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
  ASSERT_EQ(chmod(dbPath_.c_str(), 0444), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    try {
      TComponentPtr<TRegEntry> entry(new TRegEntry(nullptr));
      if (entry->ReadValue("Help") != "from the root") _exit(11);
      if (entry->ReadValue("Nope") != "ERROR") _exit(12);
    } catch (const std::exception& e) {
      fprintf(stderr, "%s\n", e.what());
      _exit(13);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << WEXITSTATUS(status);
  ASSERT_EQ(chmod(dbPath_.c_str(), 0600), 0);
  EXPECT_FALSE(KeyExists("\\Software\\Company\\Product"));
}

// With Area or Section empty nothing touches the registry: not even the store file is made.
TEST_F(RegEntryTest, EmptyAreaOrSectionShowsTheMessage) {
  struct Case {
    const char* area;
    const char* section;
  };
  const Case cases[] = {{"", "ENTRY1"}, {"\\Software\\Company\\Product", ""}, {"", ""}};
  for (const Case& c : cases) {
    for (const char* name : {"Help", ""}) {
      SCOPED_TRACE(std::string(c.area) + " | " + c.section + " | " + name);
      boxes_->Calls.clear();
      entry_->SetArea(c.area);
      entry_->SetSection(c.section);
      EXPECT_EQ(entry_->ReadValue(name), "");
      ASSERT_EQ(boxes_->Calls.size(), 1u);
      const auto& box = boxes_->Calls[0];
      EXPECT_EQ(box.Text, "Please specify both Filename and Section for TRegEntry");
      EXPECT_EQ(box.Caption, platform::Application().Title());
      EXPECT_EQ(box.Flags, platform::MB_OK);  // one OK button, no icon
    }
  }
  EXPECT_TRUE(log_.senders.empty());
  EXPECT_FALSE(std::filesystem::exists(dbPath_));
}

TEST_F(RegEntryTest, MessageCaptionFollowsTheApplicationTitle) {
  platform::TApplication& app = platform::Application();
  const std::string saved = app.Title();
  app.SetTitle("Zun Collection");
  entry_->SetSection("");
  entry_->ReadValue("Help");
  app.SetTitle(saved);
  ASSERT_EQ(boxes_->Calls.size(), 1u);
  EXPECT_EQ(boxes_->Calls[0].Caption, "Zun Collection");
}

TEST_F(RegEntryTest, OtherValueTypesRaiseWithoutOnError) {
  const std::uint32_t types[] = {platform::REG_DWORD, platform::REG_BINARY, platform::REG_MULTI_SZ,
                                 platform::REG_QWORD, platform::REG_NONE};
  for (std::uint32_t type : types) {
    SCOPED_TRACE(type);
    PutRaw(kDefaultSection, "Typed", type, std::string("\x2a\0\0\0\0\0\0\0", 8));
    try {
      entry_->ReadValue("Typed");
      ADD_FAILURE() << "no error";
    } catch (const platform::ERegistryException& e) {
      EXPECT_STREQ(e.what(), "Invalid data type for 'Typed'");
    }
  }
  EXPECT_TRUE(log_.senders.empty());
  // The failed reads left nothing open: the next read works.
  Put(kDefaultSection, "Help", "fine");
  EXPECT_EQ(entry_->ReadValue("Help"), "fine");
}

// A handler may read again, from this entry or another, while the outer read is still going.
struct Rereader {
  TRegEntry* entry = nullptr;
  TRegEntry* other = nullptr;
  std::vector<std::string> seen;
  int depth = 0;
  void Handler(TObject*) {
    if (++depth <= 2) seen.push_back(entry->ReadValue("Missing"));  // recurses once more
    seen.push_back(entry->ReadValue("Fallback"));
    seen.push_back(other->ReadValue("Help"));
  }
};

TEST_F(RegEntryTest, HandlerMayReadAgain) {
  Put(kDefaultSection, "Fallback", "fallback");
  Put("\\Software\\Zun\\ComponentCollections\\VPlinketh07", "Help", "help");
  TComponentPtr<TRegEntry> other(new TRegEntry(nullptr));
  other->SetArea("\\Software\\Zun\\ComponentCollections");
  other->SetSection("VPlinketh07");
  Rereader r;
  r.entry = entry_.get();
  r.other = other.get();
  entry_->SetOnError(platform::TNotifyEvent(&r, &Rereader::Handler));

  EXPECT_EQ(entry_->ReadValue("Missing"), "ERROR");
  EXPECT_EQ(r.depth, 3);
  // Innermost first: each level's nested read returns before that level reads on.
  EXPECT_EQ(r.seen, (std::vector<std::string>{"fallback", "help", "ERROR", "fallback", "help",
                                              "ERROR", "fallback", "help"}));
}

struct Freer {
  TComponentPtr<TRegEntry>* entry = nullptr;
  void Handler(TObject*) { entry->reset(); }
};

TEST_F(RegEntryTest, HandlerMayFreeTheEntry) {
  Freer f;
  f.entry = &entry_;
  entry_->SetOnError(platform::TNotifyEvent(&f, &Freer::Handler));
  EXPECT_EQ(entry_->ReadValue("Missing"), "ERROR");
  EXPECT_EQ(entry_.get(), nullptr);
}

// Nothing is kept between calls: what another process writes in between is read, and the
// other process is not held up by the component.
TEST_F(RegEntryTest, ReadsWhatZunRegWroteUnderTheHelpKey) {
  TComponentPtr<TRegEntry> help(new TRegEntry(nullptr));
  help->SetArea("\\Software\\Zun\\ComponentCollections");
  help->SetSection("VPlinketh07");
  EXPECT_EQ(help->ReadValue("Help"), "ERROR");

  const std::string path = "/usr/share/doc/zun/Zun Component Collection.html";
  const auto r = zun::test::RunReg({"add", "HKCU\\Software\\Zun\\ComponentCollections\\VPlinketh07",
                                    "/v", "Help", "/d", path, "/f"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(help->ReadValue("Help"), path);
}

}  // namespace regentry_test
