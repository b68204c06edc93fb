#pragma once
// The frame a top-level form has on the screen, in the classic look: raised border edges, a
// caption bar in the caption colours with the form's caption, its icon and the buttons its
// border icons ask for. A windowing display leaves the frame to the window manager; the
// headless display draws it around the client picture wherever a whole window is shown.
#include <cstdint>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Types.h"

namespace zun::platform {

class TCustomForm;

// Where the parts of a form's frame lie, in window coordinates ((0, 0) is the window's
// top-left corner). A part the frame does not have is an empty rectangle.
struct TFrameLayout {
  int32_t border = 0;  // on each side
  bool smallCaption = false;
  TRect captionBar;  // the coloured bar; the line below it belongs to the frame
  TRect icon;
  TRect help;
  TRect minimize;
  TRect maximize;
  TRect close;
  bool minimizeEnabled = false;
  bool maximizeEnabled = false;
  TRect menuBar;  // the form's menu, below the caption bar's line
  TRect client;
  TSize window;
};

// The frame of form around a client area of the given size.
TFrameLayout FrameLayoutOf(const TCustomForm& form, TSize client);

// The whole window: the frame of form drawn around a copy of its client picture.
Bitmap DrawWindowFrame(const TCustomForm& form, const Bitmap& client);

}  // namespace zun::platform
