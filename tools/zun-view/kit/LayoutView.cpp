#include "tools/zun-view/kit/LayoutView.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/classes/SysUtils.h"
#include "platform/forms/ComCtrls.h"
#include "platform/graphics/Graphics.h"

namespace zun::view {

namespace fs = std::filesystem;

// Frames' layouts are small; a larger file beside the view is not read to see if it is one.
constexpr std::uintmax_t kMaxFrameFile = 16 << 20;

ZUN_PUBLISHED(TPlaceholder, controlprops::Align(),
              IntProp("StandIn", &TPlaceholder::StandIn, &TPlaceholder::SetStandIn).Stored(false))
ZUN_REGISTER_CLASS(TPlaceholder)

TPlaceholder::TPlaceholder(TComponent* owner) : TCustomControl(owner) {
  // csAcceptsControls lets the box hold the children of the component it replaces; csOpaque fits
  // because Paint fills the whole client area.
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
  // Folds ASCII letters only; other bytes pass unchanged. The results serve as keys, so they must
  // be made the same way for storing and for lookup.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// These properties stay on a placeholder. Align is among them but is not required by HasPlace,
// since a layout may well omit it.
bool IsPlaceProperty(const std::string& name) {
  for (const char* p : {"Left", "Top", "Width", "Height", "Align"})
    if (SameText(name, p)) return true;
  return false;
}

// True only when all four are present. The break counts a repeated property once: Left twice with
// Top and Width gives 3, not 4. A component with just Left and Top gives 2 and has no place.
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

bool HasSize(const TLayoutObject& node) {
  for (const TLayoutProperty& prop : node.Props)
    if (SameText(prop.Name, "Width") || SameText(prop.Name, "Height")) return true;
  return false;
}

// The names an `inherited` component may take: those the earlier layouts made, and for each
// inline frame among them the names inside it.
struct Scope {
  std::set<std::string> names;
  std::map<std::string, Scope> inner;
};

void AddNames(const TLayoutObject& node, Scope& scope) {
  for (const TLayoutObject& c : node.Children) {
    scope.names.insert(UpperCase(c.Name));
    AddNames(c, (c.Flags & ffInline) ? scope.inner[UpperCase(c.Name)] : scope);
  }
}

class Reader;

}  // namespace

// Finds an inline frame's own layout by its class among the layouts of some folders. The first
// bytes of each file tell whether it is a layout and of which root class; one is parsed (and
// made ready to read as the view's layout was) when a frame of its class is asked for.
class TFrameFinder {
 public:
  TFrameFinder(std::vector<std::string> dirs, std::string skip)
      : dirs_(std::move(dirs)), skip_(std::move(skip)) {}
  void SetReader(Reader* reader) { reader_ = reader; }
  const TLayoutObject* Find(std::string_view className);

 private:
  void Index();
  std::vector<std::string> dirs_;
  std::string skip_;
  Reader* reader_ = nullptr;
  bool indexed_ = false;
  std::map<std::string, std::string> paths_;  // upper-cased root class -> file
  std::map<std::string, std::unique_ptr<TLayoutObject>> layouts_;
};

namespace {

struct StandIn {
  std::string className;
  std::vector<TLayoutProperty> kept;
};

class Reader {
 public:
  Reader(const TViewOptions& options, std::function<void(const TViewNote&)> note, bool binary)
      : options_(options), note_(std::move(note)), binary_(binary) {}

  // The layout that notes from now on are about; "" for the viewed one.
  void SetSource(std::string file, bool binary) {
    file_ = std::move(file);
    binary_ = binary;
  }

  // Unknown classes below the root become placeholders, or are left out when they have no
  // place on the form (the non-visual components of other libraries). An `inherited` one that
  // no earlier layout made is read as new, and an inline frame whose own layout is not at hand
  // as a placeholder holding the block's children.
  void MakePlaceholders(TLayoutObject& node, const Scope& scope, TFrameFinder* frames) {
    for (auto it = node.Children.begin(); it != node.Children.end();) {
      TLayoutObject& c = *it;
      const std::string key = UpperCase(c.Name);
      const bool known = scope.names.count(key) != 0;
      bool missingAncestor = false;
      Scope inner;
      if ((c.Flags & ffInherited) && !known) {
        c.Flags &= uint8_t(~ffInherited);
        missingAncestor = true;
        if (notedAncestors_.insert(key).second)
          Note(c.Pos, Format(SAncestorNotFound, {c.Name}) + "; read as a new " + c.ClassName);
      }
      if (c.Flags & ffInline) {
        if (auto found = scope.inner.find(key); found != scope.inner.end()) inner = found->second;
        const TLayoutObject* frame = frames ? frames->Find(c.ClassName) : nullptr;
        if (frame) AddNames(*frame, inner);
        if (!known && !frame && !GetClass(c.ClassName)) {
          if (classes_.insert(UpperCase(c.ClassName)).second)
            Note(c.Pos, "Frame " + c.ClassName + " not found; shown as a placeholder");
          SetAside(c);
        }
      } else if (!(c.Flags & ffInherited) && !GetClass(c.ClassName)) {
        const bool place = HasPlace(c) || (missingAncestor && (HasSize(c) || !c.Children.empty()));
        NoteClass(c, place);
        if (!place) {
          it = node.Children.erase(it);
          continue;
        }
        SetAside(c);
      }
      MakePlaceholders(c, (c.Flags & ffInline) ? inner : scope, frames);
      ++it;
    }
  }

  // A frame's own layout, made ready as the view's: its `inherited` components have no
  // ancestor here.
  void PrepareFrame(TLayoutObject& frame, const std::string& file, TFrameFinder* frames) {
    const std::string oldFile = file_;
    const bool oldBinary = binary_;
    SetSource(file, frame.FromBinary);
    MakePlaceholders(frame, Scope{}, frames);
    SetSource(oldFile, oldBinary);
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
    if (options_.placeholders)
      o.InvalidValue = [this](const TComponent& c, const TLayoutProperty& p) {
        // Only a name the property does not know: a value of the wrong kind is a broken layout.
        if (p.Value.Type != vaIdent && p.Value.Type != vaSet) return false;
        std::string value = p.Value.Str;
        if (p.Value.Type == vaSet) {
          value = "[";
          for (const std::string& e : p.Value.Set) value += (value.size() > 1 ? ", " : "") + e;
          value += "]";
        }
        if (values_.insert(UpperCase(c.ClassName() + "." + p.Name + "=" + value)).second)
          Note(p.Pos, "Value " + value + " of " + c.ClassName() + "." + p.Name +
                          " unknown; left at its default");
        return true;
      };
    return o;
  }

  void ApplyStandIns(TComponent* root) {
    for (int i = 0; i < root->ComponentCount(); ++i) {
      TComponent* c = root->Components(i);
      if (auto* p = dynamic_cast<TPlaceholder*>(c);
          p && p->StandIn() >= 0 && size_t(p->StandIn()) < standIns_.size()) {
        p->SetStandsFor(standIns_[size_t(p->StandIn())].className);
        p->SetKept(standIns_[size_t(p->StandIn())].kept);
      }
      // Inline frames, and placeholders standing for them, own what is read inside them.
      ApplyStandIns(c);
    }
  }

 private:
  // What a placeholder does not use is kept aside; it takes the place properties only.
  void SetAside(TLayoutObject& c) {
    StandIn s{c.ClassName, {}};
    std::vector<TLayoutProperty> used;
    for (TLayoutProperty& p : c.Props)
      (IsPlaceProperty(p.Name) ? used : s.kept).push_back(std::move(p));
    // The placeholder finds what it stands for by this number.
    used.push_back({"StandIn", TLayoutValue::Integer(int64_t(standIns_.size())), c.Pos});
    c.Props = std::move(used);
    c.ClassName = "TPlaceholder";
    standIns_.push_back(std::move(s));
  }

  void Note(int64_t pos, std::string text) {
    if (note_) note_({pos, binary_, std::move(text), file_});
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
  std::string file_;
  std::vector<StandIn> standIns_;
  std::set<std::string> classes_, handlers_, properties_, values_, notedAncestors_;
};

std::string ReadWholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  if (!in && !in.eof()) throw TLayoutFileError{file.string(), EReadError("cannot read")};
  return s.str();
}

// The class of a layout's root from the file's first bytes, or "" for what is no layout.
std::string RootClassOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char buf[512];
  in.read(buf, sizeof buf);
  const std::string_view head(buf, size_t(in.gcount()));
  if (head.size() >= 3 && uint8_t(head[0]) == 0xFF && head[1] == 0x0A && head[2] == 0) {
    const size_t end = head.find('\0', 3);  // the upper-cased class the resource is named by
    return end == std::string_view::npos ? "" : std::string(head.substr(3, end - 3));
  }
  if (head.starts_with("TPF0")) {
    try {
      return ParseBinaryLayout(ReadWholeFile(file)).ClassName;
    } catch (const std::exception&) {
      return "";
    }
  }
  std::string_view line = head.substr(0, head.find_first_of("\r\n"));
  if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  const size_t space = line.find_first_of(" \t");
  if (space == std::string_view::npos) return "";
  const std::string word(line.substr(0, space));
  if (!SameText(word, "object") && !SameText(word, "inherited") && !SameText(word, "inline"))
    return "";
  line.remove_prefix(space);
  if (const size_t colon = line.find(':'); colon != std::string_view::npos)
    line.remove_prefix(colon + 1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return std::string(line.substr(0, line.find_first_of(" \t[")));
}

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

void TFrameFinder::Index() {
  indexed_ = true;
  std::error_code ec;
  const fs::path skip = skip_.empty() ? fs::path() : fs::weakly_canonical(skip_, ec);
  for (const std::string& dir : dirs_) {
    std::vector<fs::path> files;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
      std::error_code entry;  // an entry that cannot be looked at is passed over
      if (it->is_regular_file(entry) && it->file_size(entry) <= kMaxFrameFile && !entry)
        files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());  // the same frame whatever order the folder lists
    for (const fs::path& f : files) {
      if (!skip.empty() && fs::weakly_canonical(f, ec) == skip) continue;
      const std::string cls = RootClassOf(f);
      if (!cls.empty()) paths_.emplace(UpperCase(cls), f.string());
    }
  }
}

const TLayoutObject* TFrameFinder::Find(std::string_view className) {
  if (!indexed_) Index();
  const std::string key = UpperCase(std::string(className));
  if (auto it = layouts_.find(key); it != layouts_.end()) return it->second.get();
  auto path = paths_.find(key);
  if (path == paths_.end()) return nullptr;
  auto layout = std::make_unique<TLayoutObject>();
  try {
    *layout = ParseLayout(ReadWholeFile(path->second));
  } catch (const EReadError& e) {
    throw TLayoutFileError{path->second, e};
  }
  TLayoutObject* found = layout.get();
  layouts_[key] = std::move(layout);  // before its own frames are looked for: it may hold itself
  if (reader_) reader_->PrepareFrame(*found, path->second, this);
  return found;
}

TLayoutView::TLayoutView(std::string_view data, const TViewOptions& options,
                         std::function<void(const TViewNote&)> note) {
  TLayoutObject layout = ParseLayout(data);
  binary_ = layout.FromBinary;
  positions_[""] = layout.Pos;
  NotePositions(layout, positions_);
  std::vector<TLayoutObject> ancestors;
  for (const auto& a : options.ancestors) ancestors.push_back(a.layout);
  Reader reader(options, note, layout.FromBinary);
  frames_ = std::make_unique<TFrameFinder>(options.frameDirs, options.layoutFile);
  if (options.placeholders) {
    frames_->SetReader(&reader);
    // Each layout may take up what the ones before it made.
    Scope scope;
    for (size_t i = 0; i < ancestors.size(); ++i) {
      reader.SetSource(options.ancestors[i].file, ancestors[i].FromBinary);
      reader.MakePlaceholders(ancestors[i], scope, frames_.get());
      AddNames(ancestors[i], scope);
    }
    reader.SetSource("", layout.FromBinary);
    reader.MakePlaceholders(layout, scope, frames_.get());
  }
  TLayoutReadOptions readOptions = reader.Options();
  readOptions.FindFrameLayout = [this](std::string_view cls) { return frames_->Find(cls); };
  readOptions.FrameClass = &TCustomFrame::StaticClassInfo();

  // The nearest layout whose class is here gives the root's class; the application's own form
  // class is not here, and its layout reads as the form it is.
  const TClassInfo* cls = GetClass(layout.ClassName);
  const TLayoutObject* named = &layout;
  for (auto a = ancestors.rbegin(); !cls && a != ancestors.rend(); ++a)
    if ((cls = GetClass(a->ClassName))) named = &*a;
  if (!cls) cls = &TForm::StaticClassInfo();
  if (!cls->IsComponentClass() || !cls->Factory) {
    const std::string detail = Format(SInvalidComponentClass, {named->ClassName});
    throw named->FromBinary ? EReadError::AtOffset(detail, named->Pos)
                            : EReadError::AtLine(detail, int(named->Pos));
  }
  root_.reset(static_cast<TComponent*>(cls->Factory(nullptr)));
  std::vector<const TLayoutObject*> layouts;
  for (const TLayoutObject& a : ancestors) layouts.push_back(&a);
  layouts.push_back(&layout);
  try {
    ReadComponentLayouts(root_.get(), layouts, readOptions);
  } catch (const EReadError&) {
    // Which layout it is in: the first ancestor that cannot be read with those before it.
    for (size_t i = 0; i < ancestors.size(); ++i) {
      TComponentPtr<TComponent> trial(static_cast<TComponent*>(cls->Factory(nullptr)));
      try {
        ReadComponentLayouts(trial.get(), {layouts.begin(), layouts.begin() + long(i) + 1},
                             readOptions);
      } catch (const EReadError& e) {
        throw TLayoutFileError{options.ancestors[i].file, e};
      }
    }
    throw;
  }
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
