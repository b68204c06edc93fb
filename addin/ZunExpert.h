#pragma once
// The expert that the add-in registers with the host, and the add-in's library-wide state.
#include <string>
#include <vector>

#include "platform/host/HostIntf.h"

namespace zun {

// The host's tool services, stored by the entry before anything else; lent by the host, so
// never released here.
extern platform::TIToolServices* ToolServices;

// Passes message to the host's error report. Nothing leaves, not even a failing report: there
// is no one else to tell.
void ReportToHost(const std::string& message) noexcept;

// The text of an error for the report.
std::string MessageOf(const std::exception_ptr& error);

// Several host errors of one construction, in the order they happened: the one that stopped
// it, then those of the releases that followed. The entry reports each.
class EHostErrors : public std::exception {
 public:
  explicit EHostErrors(std::vector<std::string> messages) : messages_(std::move(messages)) {}
  const std::vector<std::string>& Messages() const { return messages_; }
  const char* what() const noexcept override { return messages_.front().c_str(); }

 private:
  std::vector<std::string> messages_;
};

// Appends "Zun Help..." and "Zun About..." (after a separator) to the host menu that holds
// "ComponentPaletteItem", and keeps those two items until it is destroyed. The items stay in the
// host's menu afterwards; a click on them after the expert has gone does nothing.
class TFormBrowserExpert final : public platform::TIExpert {
 public:
  // Made through TInterface::New: the host's last Release frees it. Host errors, those of the
  // releases included, leave as EHostErrors after everything obtained was handed back.
  TFormBrowserExpert();
  // Errors of the host's releases go to the host's error report.
  ~TFormBrowserExpert();

  std::string GetName() override;
  platform::TExpertStyle GetStyle() override;
  std::string GetIdentifier() override;

  void ShowHelp(platform::TIMenuItem* sender);
  void ShowAbout(platform::TIMenuItem* sender);

 private:
  // The menu items' click handlers reach the expert through a slot of the library, which
  // outlives it and is emptied when the expert goes (also a half-built one).
  class TClickSlot {
   public:
    explicit TClickSlot(TFormBrowserExpert* expert);
    TClickSlot(const TClickSlot&) = delete;
    TClickSlot& operator=(const TClickSlot&) = delete;
    ~TClickSlot() { Clear(); }
    void Clear() { *slot_ = nullptr; }
    template <void (TFormBrowserExpert::*Method)(platform::TIMenuItem*)>
    platform::TIMenuClickEvent Handler() const;

   private:
    TFormBrowserExpert** slot_;
  };

  void InstallMenuItems(platform::THostErrors& errors);
  void ReleaseMenuItems(platform::THostErrors& errors) noexcept;

  TClickSlot clickSlot_;
  platform::TIMenuItem* helpItem_ = nullptr;
  platform::TIMenuItem* aboutItem_ = nullptr;
};

}  // namespace zun
