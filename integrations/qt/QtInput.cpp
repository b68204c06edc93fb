/*
 * Translates between Qt's input values and the framework's, with no state kept between calls. Keys
 * go both ways: VirtualKey turns a pressed Qt key into a virtual key, while ShortCutSequence uses
 * QtKey to turn a stored shortcut into a Qt sequence. The two key tables must agree, or a shortcut
 * shown in a menu would name a different key from the one that arrives as input. Values without a
 * counterpart give 0, false, an empty sequence or the arrow cursor.
 */
#include "integrations/qt/QtInput.h"

namespace zun::qt {

using namespace zun::platform;

namespace {

// The Qt key of a shortcut's key part; 0 for a key Qt has no name for here.
int QtKey(unsigned key) {
  // Capitals only: the codes of small letters mean other keys here, as 0x70 is both 'p' and F1.
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return int(key);
  // F1 to F24 run in sequence on both sides, so 0x74 gives Key_F1 + 4, which is F5.
  if (key >= 0x70 && key <= 0x87) return Qt::Key_F1 + int(key - 0x70);
  switch (key) {
    case 0x08:
      return Qt::Key_Backspace;
    case 0x09:
      return Qt::Key_Tab;
    case 0x0D:
      return Qt::Key_Return;
    case 0x1B:
      return Qt::Key_Escape;
    case 0x20:
      return Qt::Key_Space;
    case 0x21:
      return Qt::Key_PageUp;
    case 0x22:
      return Qt::Key_PageDown;
    case 0x23:
      return Qt::Key_End;
    case 0x24:
      return Qt::Key_Home;
    case 0x25:
      return Qt::Key_Left;
    case 0x26:
      return Qt::Key_Up;
    case 0x27:
      return Qt::Key_Right;
    case 0x28:
      return Qt::Key_Down;
    case 0x2D:
      return Qt::Key_Insert;
    case 0x2E:
      return Qt::Key_Delete;
    default:
      return 0;
  }
}

}  // namespace

// Other modifiers, such as Meta and the keypad flag, are dropped.
TShiftState ModShift(Qt::KeyboardModifiers m) {
  TShiftState s;
  if (m & Qt::ShiftModifier) s.Include(ssShift);
  if (m & Qt::ControlModifier) s.Include(ssCtrl);
  if (m & Qt::AltModifier) s.Include(ssAlt);
  return s;
}

TShiftState HeldButtons(Qt::MouseButtons b) {
  TShiftState s;
  if (b & Qt::LeftButton) s.Include(ssLeft);
  if (b & Qt::RightButton) s.Include(ssRight);
  if (b & Qt::MiddleButton) s.Include(ssMiddle);
  return s;
}

// On false, out is left unset, so callers must test the result before they use it.
bool ButtonOf(Qt::MouseButton b, TMouseButton& out) {
  switch (b) {
    case Qt::LeftButton:
      out = mbLeft;
      return true;
    case Qt::RightButton:
      out = mbRight;
      return true;
    case Qt::MiddleButton:
      out = mbMiddle;
      return true;
    default:
      return false;
  }
}

// Letters, digits and the space bar share their codes with the virtual keys.
uint16_t VirtualKey(int k) {
  if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9) ||
      k == Qt::Key_Space)
    return uint16_t(k);
  // Qt's function keys go on past F24; those fall through to the switch and give 0.
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return uint16_t(0x70 + (k - Qt::Key_F1));
  switch (k) {
    case Qt::Key_Backspace:
      return 0x08;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; the Shift itself travels in the event's shift state.
    case Qt::Key_Backtab:
      return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 0x0D;
    case Qt::Key_Shift:
      return 0x10;
    case Qt::Key_Control:
      return 0x11;
    case Qt::Key_Alt:
      return 0x12;
    case Qt::Key_Pause:
      return 0x13;
    case Qt::Key_CapsLock:
      return 0x14;
    case Qt::Key_Escape:
      return 0x1B;
    case Qt::Key_PageUp:
      return 0x21;
    case Qt::Key_PageDown:
      return 0x22;
    case Qt::Key_End:
      return 0x23;
    case Qt::Key_Home:
      return 0x24;
    case Qt::Key_Left:
      return 0x25;
    case Qt::Key_Up:
      return 0x26;
    case Qt::Key_Right:
      return 0x27;
    case Qt::Key_Down:
      return 0x28;
    case Qt::Key_Insert:
      return 0x2D;
    case Qt::Key_Delete:
      return 0x2E;
    default:
      // Punctuation ends here too: the host widget then sends no KeyDown, but still sends the
      // key's text as Char events.
      return 0;
  }
}

QKeySequence ShortCutSequence(uint16_t shortCut) {
  // The low byte is the key and the top three bits are modifiers: 0x4053 splits into 0x53, 'S',
  // and 0x4000, giving Ctrl+S.
  const int key = QtKey(shortCut & 0xFF);
  // Modifiers without a known key, such as 0x2000 alone, also give an empty sequence.
  if (!shortCut || !key) return {};
  Qt::KeyboardModifiers m;
  if (shortCut & 0x2000) m |= Qt::ShiftModifier;
  if (shortCut & 0x4000) m |= Qt::ControlModifier;
  if (shortCut & 0x8000) m |= Qt::AltModifier;
  return QKeySequence(QKeyCombination(m, Qt::Key(key)));
}

Qt::CursorShape CursorShape(TCursor cursor) {
  switch (cursor) {
    case crNone:
      return Qt::BlankCursor;
    case crCross:
      return Qt::CrossCursor;
    case crIBeam:
      return Qt::IBeamCursor;
    // Qt names diagonals by slash: BDiag leans like / and so joins NE and SW, FDiag the other two
    // corners.
    case crSizeNESW:
      return Qt::SizeBDiagCursor;
    case crSizeNS:
      return Qt::SizeVerCursor;
    case crVSplit:
      return Qt::SplitVCursor;
    case crSizeNWSE:
      return Qt::SizeFDiagCursor;
    case crSizeWE:
      return Qt::SizeHorCursor;
    case crHSplit:
      return Qt::SplitHCursor;
    case crUpArrow:
      return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait:
      return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag:
      return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo:
      return Qt::ForbiddenCursor;
    case crAppStart:
      return Qt::BusyCursor;
    case crHelp:
      return Qt::WhatsThisCursor;
    case crHandPoint:
      return Qt::PointingHandCursor;
    case crSizeAll:
      return Qt::SizeAllCursor;
    default:
      return Qt::ArrowCursor;
  }
}

}  // namespace zun::qt
