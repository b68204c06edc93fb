/*
 * Keeps a Qt menu bar in step with a host's menu tree by comparing text signatures, and sends
 * chosen items back to the host. SyncMenu signs the tree and, when the text differs from the last
 * one, throws the old menus away and builds new ones through Add and Fill, which call each other
 * down the tree. Actions hold plain pointers to host nodes, so Choose checks that a node is still
 * in the tree before using it. A count of running click handlers holds rebuilds back, and both the
 * timer and a finished click call SyncMenu again.
 */
#include "integrations/qt/HostWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <exception>

#include "integrations/qt/QtInput.h"

namespace zun::qt {

using namespace zun::platform;

namespace {

// Everything the menu bar shows of a tree, so that a change anywhere rebuilds it.
void Sign(const THostMenuNode& node, std::string& out) {
  out += node.Caption;
  out += '\x1f';
  out += node.Name;
  out += '\x1f';
  out += node.Hint;
  // Only the presence of a handler counts, since Choose reaches it through the node at click time.
  // The brackets keep nesting apart: B inside A signs differently from B after A.
  out += '\x1f' + std::to_string(node.ShortCut) + ',' + std::to_string(node.Flags) +
         (node.OnClick ? "h" : "") + '[';
  for (const auto& child : node.Items) Sign(*child, out);
  out += ']';
}

// Compares addresses only and never reads through wanted, which may point to a node already freed.
bool Contains(const THostMenuNode& node, const THostMenuNode* wanted) {
  if (&node == wanted) return true;
  for (const auto& child : node.Items)
    if (Contains(*child, wanted)) return true;
  return false;
}

const std::string kReported = "The add-in reported an error: ";

}  // namespace

THostWindow::THostWindow(TSubstituteHost& host, QWidget* parent)
    : QMainWindow(parent), host_(host) {
  setWindowTitle("Zun substitute host");
  info_ = new QLabel(this);
  info_->setAlignment(Qt::AlignCenter);
  info_->setMargin(24);
  setCentralWidget(info_);
  report_ = new QLabel("Ready", this);
  statusBar()->addWidget(report_, 1);
  if (!host.Errors().empty()) Report(kReported + host.Errors().back());
  hostOnError_ = host.OnError;
  host.OnError = [this](const std::string& message) {
    if (hostOnError_) hostOnError_(message);
    Report(kReported + message);
  };
  resize(640, 360);
  // shown_ starts empty and a signature never is, so this first call always builds the bar.
  SyncMenu();
  // An add-in may change its items at any time; the bar follows while no menu is open, so an
  // open one never changes under the pointer.
  timer_.setInterval(250);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] {
    if (!QApplication::activePopupWidget()) SyncMenu();
  });
  timer_.start();
}

// The handler set in the constructor captures this window, so the earlier one must be back before
// the window is gone.
THostWindow::~THostWindow() { host_.OnError = hostOnError_; }

bool THostWindow::SyncMenu() {
  std::string now;
  Sign(host_.Menu(), now);
  // A click handler is still running (a modal dialog's loop turns inside it): its action must
  // stay until it returns.
  if (now == shown_ || clicking_) return false;
  // Stored only when the rebuild goes ahead: a change met during a click leaves the old signature,
  // and a later call still finds the difference.
  shown_ = now;
  actions_.clear();
  // Submenus too have this window as their parent, not the menu above them, so each one is deleted
  // by itself.
  for (QMenu* menu : ownMenus_) menu->deleteLater();
  ownMenus_.clear();
  menus_.clear();
  menuBar()->clear();
  for (auto& item : host_.Menu().Items) Add(menuBar(), *item);
  return true;
}

QAction* THostWindow::Add(QWidget* into, THostMenuNode& node) {
  QAction* action = nullptr;
  if (node.Caption == "-") {
    action = new QAction(into);
    action->setSeparator(true);
  } else if (!node.Items.empty()) {
    auto* menu = new QMenu(QString::fromStdString(node.Caption), this);
    Fill(menu, node);
    action = menu->menuAction();
    ownMenus_.push_back(menu);
    if (into == menuBar() && !node.Name.empty()) menus_[node.Name] = menu;
  } else {
    action = new QAction(QString::fromStdString(node.Caption), into);
    action->setShortcut(ShortCutSequence(node.ShortCut));
    THostMenuNode* target = &node;
    QObject::connect(action, &QAction::triggered, this, [this, target] { Choose(target); });
  }
  action->setEnabled((node.Flags & mfEnabled) != 0);
  action->setVisible((node.Flags & mfVisible) != 0);
  if (node.Flags & mfChecked) {
    action->setCheckable(true);
    action->setChecked(true);
  }
  if (!node.Hint.empty()) action->setStatusTip(QString::fromStdString(node.Hint));
  // With duplicate names the last one entered wins; a submenu is entered after its children,
  // because Fill has already run.
  if (!node.Name.empty()) actions_[node.Name] = action;
  into->addAction(action);
  return action;
}

void THostWindow::Fill(QMenu* menu, THostMenuNode& node) {
  for (auto& child : node.Items) Add(menu, *child);
}

bool THostWindow::Live(const THostMenuNode* node) const { return Contains(host_.Menu(), node); }

void THostWindow::Choose(THostMenuNode* node) {
  // The tree may have changed since the bar was built; a node that went is no item any more.
  if (!Live(node)) return;
  // Copied because the handler may change or remove the node, and the name is still needed to
  // report a failure.
  const std::string name = node->Name;
  if (!node->OnClick && !name.empty() && name == quitItem_) {
    close();
    return;
  }
  // A count, not a flag: a modal loop inside one handler can start another click, and rebuilds
  // must wait for the outermost to return.
  ++clicking_;
  try {
    host_.Click(*node);
  } catch (const std::exception& e) {
    Report(name + ": " + e.what());
    if (OnClickFailed) OnClickFailed(name, e.what());
  }
  --clicking_;
  // After the signal that ran this has returned: the rebuild deletes its action.
  QTimer::singleShot(0, this, [this] { SyncMenu(); });
}

QAction* THostWindow::Action(const std::string& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

QMenu* THostWindow::Menu(const std::string& name) const {
  auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : it->second;
}

bool THostWindow::OpenMenuOn(const std::string& name) {
  QAction* item = Action(name);
  if (!item || !item->isVisible()) return false;
  // The chain of menus from the bar down to the item.
  std::vector<QMenu*> chain;
  for (QObject* o = item->parent(); o; o = o->parent())
    if (auto* m = qobject_cast<QMenu*>(o)) chain.insert(chain.begin(), m);
  // A plain item placed straight on the bar has no menu above it, so there is nothing to open.
  if (chain.empty()) return false;
  // A menu opens from a bar on the screen.
  if (!isVisible()) show();
  activateWindow();
  menuBar()->setActiveAction(chain.front()->menuAction());
  for (size_t i = 1; i < chain.size(); ++i) chain[i - 1]->setActiveAction(chain[i]->menuAction());
  QApplication::processEvents();
  chain.back()->setActiveAction(item);
  QApplication::processEvents();
  return true;
}

// Works in window coordinates and grows the image to take in each visible menu. A 640x360 window
// with a 100x400 menu at (-10, 20) gives a 650x420 image; the translation by (10, 0) then puts the
// window at x = 10 and the menu at x = 0. Grey stays where neither reaches.
QImage THostWindow::Picture() {
  QApplication::processEvents();
  const QPoint origin = mapToGlobal(QPoint(0, 0));
  QRect all(QPoint(0, 0), size());
  struct Part {
    QImage image;
    QPoint at;
  };
  std::vector<Part> parts;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* menu = qobject_cast<QMenu*>(w);
    if (!menu || !menu->isVisible()) continue;
    Part p{menu->grab().toImage(), menu->mapToGlobal(QPoint(0, 0)) - origin};
    all = all.united(QRect(p.at, menu->size()));
    parts.push_back(std::move(p));
  }
  QImage out(all.size(), QImage::Format_RGB32);
  out.fill(QColor(0x80, 0x80, 0x80));
  QPainter painter(&out);
  painter.translate(-all.topLeft());
  painter.drawImage(QPoint(0, 0), grab().toImage());
  for (const Part& p : parts) painter.drawImage(p.at, p.image);
  return out;
}

void THostWindow::Report(const std::string& message) {
  report_->setText(QString::fromStdString(message));
}

// Reads the label itself, so it answers "Ready" until something has been reported.
std::string THostWindow::Reported() const { return report_->text().toStdString(); }

void THostWindow::SetInfo(const std::string& text) { info_->setText(QString::fromStdString(text)); }

}  // namespace zun::qt
