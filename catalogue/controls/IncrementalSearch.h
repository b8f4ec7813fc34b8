#pragma once

#include <QChar>
#include <QKeyEvent>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace catalogue {

class RecordView;

// The search text of a list that is typed into: each character is added to the text and the
// view's rows are searched, without regard to case, for the first whose field starts with it.
// The text holds at most 32 characters and is forgotten after more than 2000 ms without a
// search key; Backspace and Esc clear it (clear()).
class IncrementalSearch {
public:
    // Milliseconds from any fixed start; tests hand in their own.
    using Clock = std::function<qint64()>;

    static constexpr int maxLength = 32;
    static constexpr qint64 resetAfterMs = 2000;

    IncrementalSearch();
    void setClock(Clock clock);

    // A typed character. Returns the row of the first record whose `field` starts with the
    // search text followed by `c`, and keeps that longer text; returns -1 on a miss (or a full
    // text, or a character Windows-1252 cannot hold), leaving the text as it was. Never moves
    // the view.
    int type(QChar c, const RecordView& view, std::string_view field);
    void clear();

    // The character a key press types into a search: one printable character without Ctrl or
    // Alt; nullopt for any other key.
    static std::optional<QChar> typedCharacter(const QKeyEvent& event);

    const std::string& text() const { return m_text; }  // Windows-1252, as typed

private:
    Clock m_clock;
    std::string m_text;
    qint64 m_lastKey = 0;
    bool m_hadKey = false;
};

}  // namespace catalogue
