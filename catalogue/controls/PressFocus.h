#pragma once

class QMouseEvent;
class QWidget;

namespace catalogue {

// A press on a lookup control moves the focus there before it chooses anything (the system
// has already done so for a press of its own; a synthesized press asks here). Returns false
// when the focus stayed elsewhere: an edit that could not write its text took it back and has
// already reported why, so the press must choose nothing, or the same refusal would be raised
// a second time by the move.
//
// The window's focus widget is asked, not the application's: when the error box has just
// closed, the window manager may not have made the window active again yet, and then no
// widget of it has the application's focus.
bool pressTakesFocus(QWidget& control, const QMouseEvent& press);

}  // namespace catalogue
