#pragma once
// The substitute host as a window: a Qt main window whose menu bar shows the host's menu tree
// as it is at each moment (captions with their accelerators, separators, shortcuts, enabled,
// visible and checked states, hints in the status line). Choosing an item runs its click
// handler as TSubstituteHost::Click does; the status line shows the errors the host is told
// of. The window owns nothing of the host; the host must outlive it.
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/host/SubstituteHost.h"

class QAction;
class QLabel;
class QMenu;

namespace zun::qt {

class THostWindow : public QMainWindow {
 public:
  // Takes the host's error reports over while it lives (the host's own handler still hears of
  // each); the last report made before shows at once.
  explicit THostWindow(platform::TSubstituteHost& host, QWidget* parent = nullptr);
  ~THostWindow() override;

  // Rebuilds the menu bar when the host's menu tree differs from what it shows; answers
  // whether it did. Runs by itself after each click and while no menu is open.
  bool SyncMenu();
  // The action that shows the item of that name; null for none.
  QAction* Action(const std::string& name) const;
  // The top-level menu of the menu bar, by the host node's name; null for none.
  QMenu* Menu(const std::string& name) const;
  // Shows the window and opens the menu that holds the item of that name, with the item
  // highlighted; false when no shown item has that name.
  bool OpenMenuOn(const std::string& name);
  // The window as it shows now, with its open menus drawn where they are.
  QImage Picture();
  // Shows a message in the status line (the host's error reports go there); it stays until the
  // next one, while the items' hints come and go over it.
  void Report(const std::string& message);
  std::string Reported() const;
  // The item of that name closes the window when it has no click handler of its own (the
  // host's File > Exit).
  void SetQuitItem(const std::string& name) { quitItem_ = name; }
  // The text in the middle of the window.
  void SetInfo(const std::string& text);

  // Told of a click handler that failed, with the item's name (the status line shows it too).
  std::function<void(const std::string& name, const std::string& message)> OnClickFailed;

 private:
  void Fill(QMenu* menu, platform::THostMenuNode& node);
  QAction* Add(QWidget* into, platform::THostMenuNode& node);
  void Choose(platform::THostMenuNode* node);
  bool Live(const platform::THostMenuNode* node) const;

  platform::TSubstituteHost& host_;
  std::function<void(const std::string&)> hostOnError_;
  std::string quitItem_;
  std::string shown_;  // the signature of the tree the menu bar shows
  std::map<std::string, QAction*> actions_;
  std::map<std::string, QMenu*> menus_;  // the bar's menus by name
  std::vector<QMenu*> ownMenus_;         // every menu made, to go at the next rebuild
  QLabel* info_;
  QLabel* report_;
  QTimer timer_;
  int clicking_ = 0;  // click handlers running (a modal dialog's loop runs inside one)
};

}  // namespace zun::qt
