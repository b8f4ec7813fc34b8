#pragma once

#include <QString>

namespace widgets {

// The platform's yes/no confirmation: a modal question box with the question-mark icon and the
// buttons "&Sim" then "&Não", centred on the screen, every other window disabled while it is
// open. "&Sim" is the default and has the focus (Enter answers yes); Esc answers no; the close
// box answers neither.
enum class Answer { Yes, No, None };

Answer askConfirmation(const QString& question, const QString& caption);

}  // namespace widgets
