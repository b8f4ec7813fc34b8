/*
 * Builds up a search text key by key and looks for the first row that starts with it. Each key
 * first checks the pause since the last one, then tries the longer text, which is kept only on a
 * hit.
 */
#include "catalogue/controls/IncrementalSearch.h"

#include <QElapsedTimer>

#include "catalogue/RecordView.h"
#include "catalogue/controls/ControlText.h"
#include "platform/text/Windows1252.h"

namespace catalogue {

namespace {

qint64 monotonicMs() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

}  // namespace

IncrementalSearch::IncrementalSearch() : m_clock(monotonicMs) {}

void IncrementalSearch::setClock(Clock clock) { m_clock = clock ? std::move(clock) : monotonicMs; }

void IncrementalSearch::clear() { m_text.clear(); }

int IncrementalSearch::type(QChar c, const RecordView& view, std::string_view field) {
    const qint64 now = m_clock();
    // A pause of exactly 2000 ms keeps the text; 2001 ms drops it. Missed keys also restart the
    // pause.
    if (m_hadKey && now - m_lastKey > resetAfterMs) m_text.clear();
    m_lastKey = now;
    m_hadKey = true;

    if (static_cast<int>(m_text.size()) >= maxLength) return -1;
    const auto byte = text::windows1252Byte(c.unicode());
    if (!byte || c.isSurrogate()) return -1;

    const std::string candidate = m_text + static_cast<char>(*byte);
    const std::string folded = foldCase(candidate);
    const int hit = view.findRow(
        field, [&](std::string_view value) { return startsWithFolded(value, folded); });
    // With "ab" found and "abc" missed, the text stays "ab", so a following d searches for "abd".
    if (hit >= 0) m_text = candidate;
    return hit;
}

std::optional<QChar> IncrementalSearch::typedCharacter(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.size() == 1 && text.front().isPrint() &&
        !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return text.front();
    return std::nullopt;
}

}  // namespace catalogue
