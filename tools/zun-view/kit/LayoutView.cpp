#include "tools/zun-view/kit/LayoutView.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/classes/SysUtils.h"
#include "platform/forms/ComCtrls.h"
#include "platform/graphics/Graphics.h"

namespace zun::view {

ZUN_PUBLISHED(TPlaceholder, controlprops::Align())
ZUN_REGISTER_CLASS(TPlaceholder)

TPlaceholder::TPlaceholder(TComponent* owner) : TCustomControl(owner) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque});
  SetColor(clBtnFace);
}

void TPlaceholder::SetStandsFor(const std::string& className) {
  standsFor_ = className;
  Invalidate();
}

std::string FitWithEllipsis(std::string text, int width,
                            const std::function<int(const std::string&)>& measure, bool& cut) {
  cut = measure(text) > width;
  if (!cut) return text;
  while (!text.empty() && measure(text + "...") > width) {
    unsigned char last;
    do {  // the bytes that continue a character, then the one that starts it
      last = static_cast<unsigned char>(text.back());
      text.pop_back();
    } while (!text.empty() && (last & 0xC0) == 0x80);
  }
  return text + "...";
}

void TPlaceholder::Paint() {
  TCanvas* canvas = Canvas();
  const TRect r = GetClientRect();
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(r);
  // A dark outline with a light one inside, so the box shows on any background.
  canvas->Brush()->SetStyle(bsClear);
  canvas->Pen()->SetColor(clBtnShadow);
  canvas->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  canvas->Pen()->SetColor(clBtnHighlight);
  canvas->Rectangle(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  canvas->SetFont(Font());
  TRect text = r;
  InflateRect(text, -3, -2);
  std::string label = (Name().empty() ? std::string("(unnamed)") : Name()) + ": " +
                      (standsFor_.empty() ? std::string("?") : standsFor_);
  // Too wide to centre, which would cut both ends, it starts at the left and its end gives way
  // to an ellipsis.
  bool cut = false;
  label = FitWithEllipsis(
      label, text.Right - text.Left, [&](const std::string& t) { return canvas->TextWidth(t); },
      cut);
  const uint32_t align = cut ? DT_LEFT : DT_CENTER;
  canvas->Handle()->DrawText(label, text, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

namespace {

// Names are compared as the class library does, without regard to letter case.
std::string UpperCase(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

bool IsPlaceProperty(const std::string& name) {
  for (const char* p : {"Left", "Top", "Width", "Height", "Align"})
    if (SameText(name, p)) return true;
  return false;
}

bool HasPlace(const TLayoutObject& node) {
  int found = 0;
  for (const char* p : {"Left", "Top", "Width", "Height"})
    for (const TLayoutProperty& prop : node.Props)
      if (SameText(prop.Name, p)) {
        ++found;
        break;
      }
  return found == 4;
}

struct StandIn {
  std::string className;
  std::vector<TLayoutProperty> kept;
};

class Reader {
 public:
  Reader(const TViewOptions& options, std::function<void(const TViewNote&)> note, bool binary)
      : options_(options), note_(std::move(note)), binary_(binary) {}

  // Unknown classes below the root become placeholders, or are left out when they have no
  // place on the form (the non-visual components of other libraries).
  void MakePlaceholders(TLayoutObject& node) {
    for (auto it = node.Children.begin(); it != node.Children.end();) {
      TLayoutObject& c = *it;
      if (!(c.Flags & (ffInherited | ffInline)) && !GetClass(c.ClassName)) {
        const bool place = HasPlace(c);
        NoteClass(c, place);
        if (!place) {
          it = node.Children.erase(it);
          continue;
        }
        StandIn s{c.ClassName, {}};
        std::vector<TLayoutProperty> used;
        for (TLayoutProperty& p : c.Props)
          (IsPlaceProperty(p.Name) ? used : s.kept).push_back(std::move(p));
        c.Props = std::move(used);
        c.ClassName = "TPlaceholder";
        standIns_[UpperCase(c.Name)] = std::move(s);
      }
      MakePlaceholders(c);
      ++it;
    }
  }

  TLayoutReadOptions Options() {
    TLayoutReadOptions o;
    o.FindMethod = [this](std::string_view name, TMethod&) {
      if (!IsValidIdent(name)) return false;
      if (handlers_.insert(UpperCase(std::string(name))).second)
        Note(0, "Handler " + std::string(name) + " is not provided; left unbound");
      return true;
    };
    if (options_.placeholders)
      o.UnknownProperty = [this](const TComponent& c, const TLayoutProperty& p) {
        // What a placeholder does not use was set aside before reading.
        if (properties_.insert(UpperCase(c.ClassName() + "." + p.Name)).second)
          Note(p.Pos, "Property " + p.Name + " of " + c.ClassName() + " ignored");
        return true;
      };
    return o;
  }

  void ApplyStandIns(TComponent* root) {
    for (int i = 0; i < root->ComponentCount(); ++i)
      if (auto* p = dynamic_cast<TPlaceholder*>(root->Components(i))) {
        auto it = standIns_.find(UpperCase(p->Name()));
        if (it == standIns_.end()) continue;
        p->SetStandsFor(it->second.className);
        p->SetKept(std::move(it->second.kept));
      }
  }

 private:
  void Note(int64_t pos, std::string text) {
    if (note_) note_({pos, binary_, std::move(text)});
  }
  void NoteClass(const TLayoutObject& c, bool place) {
    if (!classes_.insert(UpperCase(c.ClassName)).second) return;
    Note(c.Pos,
         Format(SClassNotFound, {c.ClassName}) +
             (place ? "; shown as a placeholder" : "; left out, it has no place on the form"));
  }

  const TViewOptions& options_;
  std::function<void(const TViewNote&)> note_;
  bool binary_;
  std::map<std::string, StandIn> standIns_;
  std::set<std::string> classes_, handlers_, properties_;
};

// The form's client size that holds every control on it with the margin they leave at the
// top and left again at the bottom and right.
TSize Fit(TWinControl* host) {
  int64_t left = INT32_MAX, top = INT32_MAX, right = 0, bottom = 0;
  for (int i = 0; i < host->ControlCount(); ++i) {
    TControl* c = host->Controls(i);
    left = std::min<int64_t>(left, c->Left());
    top = std::min<int64_t>(top, c->Top());
    right = std::max(right, int64_t(c->Left()) + c->Width());
    bottom = std::max(bottom, int64_t(c->Top()) + c->Height());
  }
  if (host->ControlCount() == 0) return {160, 80};
  return {ClampCoord(right + std::max<int64_t>(0, left)),
          ClampCoord(bottom + std::max<int64_t>(0, top))};
}

// The place of every named object below node, by name in capitals.
void NotePositions(const TLayoutObject& node, std::map<std::string, int64_t>& out) {
  for (const TLayoutObject& c : node.Children) {
    if (!c.Name.empty()) out.emplace(UpperCase(c.Name), c.Pos);
    NotePositions(c, out);
  }
}

}  // namespace

TLayoutView::TLayoutView(std::string_view data, const TViewOptions& options,
                         std::function<void(const TViewNote&)> note) {
  TLayoutObject layout = ParseLayout(data);
  binary_ = layout.FromBinary;
  positions_[""] = layout.Pos;
  NotePositions(layout, positions_);
  Reader reader(options, note, layout.FromBinary);
  if (options.placeholders) reader.MakePlaceholders(layout);
  const TLayoutReadOptions readOptions = reader.Options();

  const TClassInfo* cls = GetClass(layout.ClassName);
  // The application's own form class is not here: its layout reads as the form it is.
  if (!cls) cls = &TForm::StaticClassInfo();
  if (!cls->IsComponentClass() || !cls->Factory) {
    const std::string detail = Format(SInvalidComponentClass, {layout.ClassName});
    throw layout.FromBinary ? EReadError::AtOffset(detail, layout.Pos)
                            : EReadError::AtLine(detail, int(layout.Pos));
  }
  root_.reset(static_cast<TComponent*>(cls->Factory(nullptr)));
  ReadComponentLayout(root_.get(), layout, readOptions);
  reader.ApplyStandIns(root_.get());

  form_ = dynamic_cast<TCustomForm*>(root_.get());
  if (!form_) {
    // Any other root is shown on a plain form that fits its visual components.
    host_.reset(new TForm(nullptr));
    host_->SetBorderStyle(bsSingle);
    host_->SetCaption(root_->Name().empty() ? root_->ClassName() : root_->Name());
    std::vector<TControl*> visual;
    if (auto* c = dynamic_cast<TControl*>(root_.get())) visual.push_back(c);
    for (int i = 0; i < root_->ComponentCount(); ++i)
      if (auto* c = dynamic_cast<TControl*>(root_->Components(i)); c && !c->Parent())
        visual.push_back(c);
    for (TControl* c : visual) c->SetParent(host_.get());
    const TSize fit = Fit(host_.get());
    host_->SetClientWidth(fit.cx);
    host_->SetClientHeight(fit.cy);
    form_ = host_.get();
  }

  if (!options.page.empty()) {
    auto* sheet = dynamic_cast<TTabSheet*>(root_->FindComponent(options.page));
    if (!sheet || !sheet->PageControl())
      throw EInvalidOperation("No tab sheet named '" + options.page + "'");
    sheet->PageControl()->SetActivePage(sheet);
  }
  if (options.size) {
    form_->SetClientWidth(options.size->cx);
    form_->SetClientHeight(options.size->cy);
  }
}

TLayoutView::~TLayoutView() = default;

int64_t TLayoutView::PositionOf(const TComponent* component) const {
  if (!component || !root_) return 0;
  std::string key;
  if (component != root_.get()) {
    if (component->Owner() != root_.get() || component->Name().empty()) return 0;
    key = UpperCase(component->Name());
  }
  const auto it = positions_.find(key);
  return it == positions_.end() ? 0 : it->second;
}

}  // namespace zun::view
