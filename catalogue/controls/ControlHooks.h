#pragma once

#include <exception>
#include <functional>

namespace catalogue {

// What a control does when a view refuses what the user asked (a conversion error, a locked
// record): the window layer shows its error box. Below the window no control opens a dialog.
using ErrorReporter = std::function<void(const std::exception&)>;

// The beep of a refused character; QApplication::beep() unless a test counts them.
using Beep = std::function<void()>;

}  // namespace catalogue
