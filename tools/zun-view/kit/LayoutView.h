#pragma once
// What zun-view shows of a form layout: the form it describes, built from the registered
// classes, or a plain form holding the visual components of any other root. Kept apart from
// the tool so tests can build the same form the tool shows.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classes/Streaming.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

namespace zun::view {

using namespace zun::platform;

// text as it fits in width pixels by measure: whole, or cut at the end, whole characters at a
// time, to make room for "...". Whether it was cut goes to cut.
std::string FitWithEllipsis(std::string text, int width,
                            const std::function<int(const std::string&)>& measure, bool& cut);

// Stands for a component of a class this program does not have: a framed box showing its
// name and class. It takes its place and size (and alignment) and holds its children; the
// rest of its properties are kept as read, and ignored.
class TPlaceholder : public TCustomControl {
  ZUN_CLASS(TPlaceholder, TCustomControl)
 public:
  explicit TPlaceholder(TComponent* owner);
  const std::string& StandsFor() const { return standsFor_; }
  void SetStandsFor(const std::string& className);
  const std::vector<TLayoutProperty>& Kept() const { return kept_; }
  void SetKept(std::vector<TLayoutProperty> kept) { kept_ = std::move(kept); }
  // Which of the viewer's set-aside components this one is; -1 for none.
  int32_t StandIn() const { return standIn_; }
  void SetStandIn(int32_t v) { standIn_ = v; }

 protected:
  void Paint() override;

 private:
  std::string standsFor_;
  std::vector<TLayoutProperty> kept_;
  int32_t standIn_ = -1;
};

struct TViewOptions {
  // Unknown classes become placeholders, and `inherited` components whose ancestor is not at
  // hand new ones, instead of an error; an unknown enumeration value leaves its property at
  // its default.
  bool placeholders = false;
  std::string page;           // the tab sheet to make active, by name
  std::optional<TSize> size;  // the form's client size instead of the layout's
  // The ancestors' layouts of an inherited form, furthest first: read before the layout.
  struct Ancestor {
    std::string file;  // what notes on it name
    TLayoutObject layout;
  };
  std::vector<Ancestor> ancestors;
  // Folders whose layouts may be the own layouts of the inline frames the layout holds (one
  // whose root is `object Frame1: TFrame1` for `inline FrameCategory: TFrame1`), looked in
  // in this order; `layoutFile`, the viewed layout itself, is passed over.
  std::vector<std::string> frameDirs;
  std::string layoutFile;
};

// A remark on the layout for the user (an unknown class or handler, an ignored property), at
// a position of the layout: a line of text, or an offset of binary data.
struct TViewNote {
  int64_t pos = 0;
  bool binary = false;
  std::string text;
  std::string file;  // the layout the position is in, when it is not the viewed one
};

class TFrameFinder;

// A layout other than the viewed one that could not be read: an inline frame's own layout.
struct TLayoutFileError {
  std::string file;
  EReadError error;
};

class TLayoutView {
 public:
  // Reads the layout; EReadError (naming the place) when it cannot be read, EInvalidOperation
  // for a page that is not there. Each unknown class and handler is noted once.
  TLayoutView(std::string_view data, const TViewOptions& options,
              std::function<void(const TViewNote&)> note = {});
  ~TLayoutView();
  TLayoutView(const TLayoutView&) = delete;
  TLayoutView& operator=(const TLayoutView&) = delete;

  TCustomForm* Form() const { return form_; }
  TComponent* Root() const { return root_.get(); }
  // Where the layout describes a component of it (a line of text, or an offset of binary
  // data, as in TViewNote); 0 for one it does not describe.
  int64_t PositionOf(const TComponent* component) const;
  bool Binary() const { return binary_; }

 private:
  // Members go in reverse order, also when the constructor throws: the controls of a root
  // that is no form sit on the host, so they must go with their owner before the host does;
  // the frames' layouts outlive both.
  std::unique_ptr<TFrameFinder> frames_;
  TComponentPtr<TForm> host_;       // the plain form around a root that is no form
  TComponentPtr<TComponent> root_;  // what the layout describes
  TCustomForm* form_ = nullptr;
  bool binary_ = false;
  std::map<std::string, int64_t> positions_;  // by component name in capitals; "" the root
};

}  // namespace zun::view
