#pragma once
// The native window tree behind TWinControl (internal to the framework): one node per windowed
// control, each with its place in its parent's client area, its pending repaint and, for
// top-level windows, the picture the whole tree draws into.
#include <exception>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/Display.h"
#include "platform/forms/Region.h"
#include "platform/graphics/Bitmap.h"

namespace zun::platform {

struct HWND__ {
  TWinControl* control = nullptr;
  HWND__* parent = nullptr;
  std::vector<HWND__*> children;  // bottom to top
  TRect bounds;                   // client area, in the parent's client coordinates (top: screen)
  bool visible = false;
  TRegion update;  // pending repaint, client coordinates
  bool erase = false;
  bool modalDisabled = false;       // another window is modal
  std::unique_ptr<Bitmap> picture;  // top-level windows only
  TRegion painted;                  // painted but not yet presented (top-level, client coords)
};

struct WindowTree {
  static WindowTree& Get();

  std::vector<HWND> topLevel;  // in creation order
  std::vector<HWND> live;
  std::unordered_set<const TControl*>
      liveControls;  // event handlers may free what they are sent to
  bool IsAlive(const TControl* c) const { return liveControls.count(c) != 0; }
  HWND focus = nullptr;
  TControl* captureControl = nullptr;
  TControl* mouseControl = nullptr;  // the control the pointer was last seen over
  HWND pointerWindow = nullptr;      // top-level window and position of the pointer
  TPoint pointerPos{};
  // The last press, for double clicks.
  HWND lastPressWindow = nullptr;
  TMouseButton lastPressButton = mbLeft;
  uint32_t lastPressTime = 0;
  TPoint lastPressPos{};
  bool lastPressWasDouble = true;
  HWND closeBoxPressed = nullptr;  // a left press went down on this window's close box
  HWND cursorWindow = nullptr;     // where the display was last told the cursor, and which
  TCursor shownCursor = crArrow;
  std::unique_ptr<TDisplay> display;
  std::vector<TControlCanvas*> canvasesWithContext;  // made their own context on a window

  HWND Create(TWinControl* control, HWND parent, const TRect& bounds, bool visible);
  void Destroy(HWND w);
  bool IsLive(HWND w) const;
  void SetBounds(HWND w, const TRect& bounds);
  void Show(HWND w, bool visible);
  void Raise(HWND w, bool toTop);
  void Changed(HWND w);  // caption or state of a top-level window, for the display
  TWindowState StateOf(HWND top) const;
  // Tells the display the state of a top-level window, then that it was made or changed.
  void Announce(HWND top, bool created);
  void Invalidate(HWND w, const TRect* rect, bool erase);
  // Paints what is pending in one window tree (or every one), then presents it.
  void PaintTree(HWND top);
  void PaintAll();
  void PaintWindowNow(HWND w);  // this window and its children, if anything is pending
  bool AnyPending() const;

  HWND TopOf(HWND w) const;
  TPoint OriginInTop(HWND w) const;  // client (0, 0) in the top window's client coordinates
  bool ShowingWindow(HWND w) const;  // visible with all its parents
  // The part of a window's client area (in top coordinates) that is not clipped away by its
  // parents, higher siblings of it and of its parents, and its own visible children.
  TRegion VisibleRegion(HWND w, bool clipChildren) const;

  // The control whose paint raised the error now on its way out: the innermost one, noted
  // where a control is painted, so that whoever handles the error can name it.
  void NotePaintFailure(TControl* c);
  // The control whose paint raised error, if one did and it is still there; forgets it.
  TControl* TakePaintFailure(const std::exception_ptr& error);

  // Input.
  void Dispatch(const TInputEvent& e);
  void UpdateMouseControl();
  // Tells the display when the cursor the pointer shows has changed.
  void AnnounceCursor();
  bool HitCloseBox(HWND top, TPoint p);
  void ForgetControl(TControl* c);

 private:
  TControl* paintFailed_ = nullptr;
  std::exception_ptr paintError_;
  void PaintNode(HWND w);
  bool PaintOne(HWND w);  // false when the window went away while painting
  void Flush(HWND top);
};

// The paint pass (PaintPass.cpp, whose first lines give its order) and its helpers.

// Runs paint with the canvas drawing on dc (a paint of the paint cycle).
void PaintWithCanvas(TControlCanvas& canvas, DeviceContext& dc, const std::function<void()>& paint);

// Keeps the pixels of box (device coordinates of bmp) that lie outside region and puts them
// back when it goes (or at PutBack): drawing clipped to box in between then shows only inside
// region. The device context clips to one rectangle; this stands in for a clip region.
class TOutsideRegionKeeper {
 public:
  TOutsideRegionKeeper(Bitmap* bmp, const TRect& box, TRegion region);
  TOutsideRegionKeeper(const TOutsideRegionKeeper&) = delete;
  TOutsideRegionKeeper& operator=(const TOutsideRegionKeeper&) = delete;
  ~TOutsideRegionKeeper() { PutBack(); }
  void PutBack();

 private:
  Bitmap* bmp_;
  TRect box_;
  TRegion keep_;  // region within box
  std::vector<uint32_t> saved_;
};

// Runs paint with dc clipped to the bounds of region (device coordinates) and puts back every
// pixel inside those bounds that lies outside region, so dc behaves as if clipped to region.
void PaintClippedToRegion(DeviceContext& dc, const TRegion& region,
                          const std::function<void()>& paint);

}  // namespace zun::platform
