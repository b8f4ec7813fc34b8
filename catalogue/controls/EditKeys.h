#pragma once

class QKeyEvent;

class QFocusEvent;

namespace catalogue {

// How the data edit and memo treat a key press.
enum class EditKey {
    Character,  // types text
    Change,     // changes the text without typing: Backspace, Delete, cut, undo, redo
    Paste,
    Escape,
    Enter,  // Return or Enter (a memo types them: Character)
    Other,  // moves the caret, selects, copies
};

// `multiLine`: Enter and Tab are typed into the text (the memo).
EditKey classifyEditKey(const QKeyEvent& event, bool multiLine = false);

// Whether a focus loss leaves the control: another window or a menu taking the keyboard for a
// moment does not.
bool leavesControl(const QFocusEvent& event);

}  // namespace catalogue
