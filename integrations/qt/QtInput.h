#pragma once
// What Qt's input is in the framework's terms, shared by the Qt display and the host widget:
// modifier and button states, virtual keys, cursors and menu shortcuts.
#include <QKeySequence>
#include <Qt>
#include <cstdint>

#include "platform/forms/Controls.h"

namespace zun::qt {

// Shift, Ctrl and Alt.
platform::TShiftState ModShift(Qt::KeyboardModifiers modifiers);
// The mouse buttons held.
platform::TShiftState HeldButtons(Qt::MouseButtons buttons);
// The framework's button for Qt's; false for one it has none for.
bool ButtonOf(Qt::MouseButton button, platform::TMouseButton& out);
// The virtual key of a Qt key; 0 for one the framework has none for.
uint16_t VirtualKey(int key);
// The Qt cursor shape for a framework cursor.
Qt::CursorShape CursorShape(platform::TCursor cursor);
// A shortcut as the class library codes it (a virtual key, 0x2000 Shift, 0x4000 Ctrl,
// 0x8000 Alt) as Qt's key sequence; empty for none or a key Qt has no name for here.
QKeySequence ShortCutSequence(uint16_t shortCut);

}  // namespace zun::qt
