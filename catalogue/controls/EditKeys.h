#pragma once

class QKeyEvent;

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

}  // namespace catalogue
