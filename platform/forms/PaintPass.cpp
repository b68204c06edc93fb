// The paint pass, in the order it runs. A control's Invalidate only marks: the window tree
// keeps each window's pending region, and the message loop, once input is done, paints:
//
// 1. WindowTree::PaintAll / PaintTree: every top-level window, then its descendants in tree
//    order (PaintNode), each window painted by PaintOne;
// 2. WindowTree::PaintOne: takes the window's pending region (what a paint invalidates waits
//    for the next pass), limits it to what of the window shows, and hands a context on the
//    top-level window's picture to the window's control;
// 3. TWinControl::PaintHandler: within that region, the erase and the window's own surface
//    (PaintWindow: TCustomControl's Paint on its canvas, or a standard control's look) outside
//    the opaque windowless children, then every windowless child (PaintControls);
// 4. TControl::PaintOn: a windowless child on its parent's surface, through a viewport offset
//    and a clip; TGraphicControl's runs its Paint on its canvas (PaintWithCanvas);
// 5. WindowTree::Flush: the painted part of the top-level picture goes to the display
//    (TDisplay::Present).
//
// Out of the pass: TControl::Repaint paints an opaque windowless control at once; PaintTo
// paints a windowed control and its children onto any context. A clip to a region, which
// the device context cannot hold, is PaintClippedToRegion.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/internal/Window.h"

namespace zun::platform {

// --- 1. the pass over the window tree ---

void WindowTree::PaintAll() {
  const std::vector<HWND> tops = topLevel;
  for (HWND t : tops)
    if (IsLive(t)) PaintTree(t);
}

void WindowTree::PaintTree(HWND top) {
  PaintNode(top);
  Flush(top);
}

void WindowTree::PaintNode(HWND w) {
  if (!w->visible) return;
  if (!PaintOne(w)) return;
  const std::vector<HWND> kids = w->children;
  for (HWND c : kids)
    if (IsLive(c) && c->parent == w) PaintNode(c);
}

void WindowTree::PaintWindowNow(HWND w) {
  if (!IsLive(w) || !ShowingWindow(w)) return;
  HWND top = TopOf(w);
  // Only this window: its children keep their own pending parts.
  PaintOne(w);
  Flush(top);
}

bool WindowTree::AnyPending() const {
  for (HWND w : live)
    if (!w->update.Empty() && ShowingWindow(w)) return true;
  for (HWND t : topLevel)
    if (!t->painted.Empty()) return true;
  return false;
}

// --- 2. one window ---

bool WindowTree::PaintOne(HWND w) {
  if (w->update.Empty()) return true;
  // A context drawing at once must put back what it keeps before anything else paints.
  FreeDeviceContexts();
  HWND top = TopOf(w);
  const TPoint o = OriginInTop(w);
  // Validate first: what a paint invalidates waits for the next pass.
  TRegion update = std::move(w->update);
  w->update.Clear();
  const bool erase = w->erase;
  w->erase = false;
  const TRegion visible = VisibleRegion(w, true);
  TRegion region;
  update.Offset(o.X, o.Y);
  for (const TRect& r : update.Rects()) {
    TRegion part = visible;
    part.Intersect(r);
    region.Union(part);
  }
  if (region.Empty()) return true;
  DeviceContext dc(top->picture.get());
  dc.SetViewportOrg(o.X, o.Y);
  TRegion client = region;
  client.Offset(-o.X, -o.Y);
  top->painted.Union(region);
  try {
    w->control->PaintHandler(dc, client, erase);
  } catch (...) {
    NotePaintFailure(w->control);
    throw;
  }
  return IsLive(w);
}

void WindowTree::NotePaintFailure(TControl* c) {
  std::exception_ptr error = std::current_exception();
  if (error == paintError_) return;  // a control inside this one raised it
  paintError_ = std::move(error);
  paintFailed_ = c;
}

TControl* WindowTree::TakePaintFailure(const std::exception_ptr& error) {
  TControl* c = error && error == paintError_ && IsAlive(paintFailed_) ? paintFailed_ : nullptr;
  paintError_ = nullptr;
  paintFailed_ = nullptr;
  return c;
}

// --- 3. a windowed control's paint ---

void TWinControl::PaintHandler(DeviceContext& dc, const TRegion& region, bool erase) {
  const TPoint vp = dc.GetViewportOrg();
  // Opaque windowless children paint all of their area; the window leaves it to them.
  TRegion own = region;
  bool excluded = false;
  for (TControl* c : controls_)
    if (c->Visible() && c->ControlStyle().Contains(csOpaque) &&
        region.Intersects(c->BoundsRect())) {
      own.Subtract(c->BoundsRect());
      excluded = true;
    }
  auto paintOwn = [&] {
    if (erase) EraseBackground(dc);
    PaintWindow(dc);
  };
  TRegion all = region;
  all.Offset(vp.X, vp.Y);
  PaintClippedToRegion(dc, all, [&] {
    if (!excluded) {
      paintOwn();
    } else if (!own.Empty()) {
      own.Offset(vp.X, vp.Y);
      PaintClippedToRegion(dc, own, paintOwn);
    }
    if (!controls_.empty()) PaintControls(dc, nullptr, &region);
  });
}

void TWinControl::EraseBackground(DeviceContext& dc) {
  dc.FillRect(GetClientRect(), LogBrush{BrushKind::Solid, ColorToRGB(Color()), 0});
}

void TWinControl::PaintWindow(DeviceContext&) {}

void TCustomControl::PaintWindow(DeviceContext& dc) {
  PaintWithCanvas(*canvas_, dc, [this] { Paint(); });
}

void TWinControl::PaintControls(DeviceContext& dc, TControl* first, const TRegion* region) {
  auto it = first ? std::find(controls_.begin(), controls_.end(), first) : controls_.begin();
  if (it == controls_.end()) it = controls_.begin();
  const TPoint vp = dc.GetViewportOrg();
  const TRect limits = dc.DeviceLimits();
  // A copy: painting may rearrange the children.
  const std::vector<TControl*> list(it, controls_.end());
  WindowTree& tree = WindowTree::Get();
  for (TControl* c : list) {
    if (!tree.IsAlive(c) || c->parent_ != this) continue;
    if (!(c->Visible() || (c->Designing() && !c->ControlStyle().Contains(csNoDesignVisible))))
      continue;
    const TRect r = c->BoundsRect();
    if (region && !region->Intersects(r)) continue;
    TRect dev = r;
    OffsetRect(dev, vp.X, vp.Y);
    dev = IntersectRect(dev, limits);
    if (dev.IsEmpty()) continue;
    DeviceContext child(dc.GetBitmap());
    child.SetViewportOrg(vp.X + r.Left, vp.Y + r.Top);
    child.SetClipRect(dev);
    try {
      c->PaintOn(child);
    } catch (...) {
      tree.NotePaintFailure(c);
      throw;
    }
  }
}

// --- 4. windowless controls ---

void TControl::PaintOn(DeviceContext&) {}

void TGraphicControl::PaintOn(DeviceContext& dc) {
  PaintWithCanvas(*canvas_, dc, [this] { Paint(); });
}

void PaintWithCanvas(TControlCanvas& canvas, DeviceContext& dc,
                     const std::function<void()>& paint) {
  canvas.FreeHandle();
  const ScopeExit detach([&canvas] { canvas.SetHandle(nullptr); });
  canvas.SetHandle(&dc);
  paint();
}

// --- 5. to the display ---

void WindowTree::Flush(HWND top) {
  if (!IsLive(top) || top->painted.Empty()) return;
  const TRect area = top->painted.Bounds();
  top->painted.Clear();
  Display().Present(top, area);
}

// --- paints out of the pass ---

void TControl::Repaint() {
  if (!visible_ || !parent_ || !parent_->HandleAllocated()) return;
  if (!controlStyle_.Contains(csOpaque)) {
    Invalidate();
    Update();
    return;
  }
  // Opaque: paint it (and what lies above it) at once, in what of it the window shows.
  WindowTree& tree = WindowTree::Get();
  HWND w = parent_->handle_;
  HWND top = tree.TopOf(w);
  const TPoint o = tree.OriginInTop(w);
  TRegion region = tree.VisibleRegion(w, true);
  region.Intersect(Bounds(o.X + left_, o.Y + top_, width_, height_));
  if (region.Empty()) return;
  // A context drawing at once must put back what it keeps before anything else paints.
  FreeDeviceContexts();
  DeviceContext dc(top->picture.get());
  dc.SetViewportOrg(o.X, o.Y);
  PaintClippedToRegion(dc, region, [&] { parent_->PaintControls(dc, this); });
  top->painted.Union(region);
}

void TWinControl::PaintTo(DeviceContext& dc, int32_t x, int32_t y) {
  const TPoint vp = dc.GetViewportOrg();
  DeviceContext own(dc.GetBitmap());
  own.SetViewportOrg(vp.X + x, vp.Y + y);
  TRect dev = GetClientRect();
  OffsetRect(dev, vp.X + x, vp.Y + y);
  dev = IntersectRect(dev, dc.DeviceLimits());
  if (dev.IsEmpty()) return;
  own.SetClipRect(dev);
  PaintHandler(own, TRegion(GetClientRect()), true);
  for (TWinControl* w : std::vector<TWinControl*>(winControls_))
    if (w->Visible()) w->PaintTo(own, w->Left(), w->Top());
}

void TWinControl::PaintOn(DeviceContext& dc) { PaintTo(dc, 0, 0); }

// --- clipping to a region ---

void PaintClippedToRegion(DeviceContext& dc, const TRegion& region,
                          const std::function<void()>& paint) {
  Bitmap* bmp = dc.GetBitmap();
  if (!bmp || region.Empty()) return;
  const TRect box = IntersectRect(region.Bounds(), dc.DeviceLimits());
  if (box.IsEmpty()) return;
  const ScopedDCState keepClip(dc, dcsClip);
  dc.SetClipRect(box);
  TRegion inBox = region;
  inBox.Intersect(box);
  if (inBox.IsRect() && inBox.Rects().front() == box) {
    paint();
    return;
  }
  TOutsideRegionKeeper keeper(bmp, box, std::move(inBox));
  paint();
}

TOutsideRegionKeeper::TOutsideRegionKeeper(Bitmap* bmp, const TRect& box, TRegion region)
    : bmp_(bmp), box_(box), keep_(std::move(region)) {
  keep_.Intersect(box_);
  const int32_t w = int32_t(box_.Width()), h = int32_t(box_.Height());
  saved_.resize(size_t(w) * size_t(h));
  for (int32_t y = 0; y < h; ++y)
    std::memcpy(&saved_[size_t(y) * size_t(w)], bmp_->Row(box_.Top + y) + box_.Left,
                size_t(w) * sizeof(uint32_t));
}

void TOutsideRegionKeeper::PutBack() {
  if (saved_.empty()) return;
  const int32_t w = int32_t(box_.Width());
  std::vector<std::pair<int32_t, int32_t>> spans;
  for (int32_t y = box_.Top; y < box_.Bottom; ++y) {
    // The parts of this row the region covers; everything between them goes back.
    spans.clear();
    for (const TRect& r : keep_.Rects())
      if (y >= r.Top && y < r.Bottom) spans.emplace_back(r.Left, r.Right);
    std::sort(spans.begin(), spans.end());
    uint32_t* row = bmp_->Row(y);
    const uint32_t* old = &saved_[size_t(y - box_.Top) * size_t(w)];
    int32_t x = box_.Left;
    auto putBack = [&](int32_t from, int32_t to) {
      if (to > from)
        std::memcpy(row + from, old + (from - box_.Left), size_t(to - from) * sizeof(uint32_t));
    };
    for (const auto& [l, r] : spans) {
      putBack(x, l);
      x = std::max(x, r);
    }
    putBack(x, box_.Right);
  }
  saved_.clear();
}

}  // namespace zun::platform
