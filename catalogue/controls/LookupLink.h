#pragma once

#include <QChar>
#include <QKeyEvent>

#include <functional>
#include <optional>
#include <string>

#include "catalogue/DataLink.h"
#include "catalogue/controls/ControlHooks.h"
#include "catalogue/controls/IncrementalSearch.h"

namespace catalogue {

class DataSource;
class RecordView;

// The bond between a lookup control (the title list, a drop-down) and one field of a view: the
// view it follows, the value last chosen in it, its incremental search, and the guard that
// hands a refusal of the view (a pending text that cannot be converted, a locked record) to
// the error reporter. The control keeps its painting, scrolling and keys, and its reopen rule.
//
// The control supplies three hooks, run when the view tells of a move (recordChanged, also a
// field assignment), an open (viewOpened, where the reopen rule runs) and a close.
//
// REQUIRES: the data source outlives the link, or unbind() is called before it goes.
class LookupLink : public DataLink {
public:
    std::function<void()> onRecordChanged;
    std::function<void()> onViewOpened;
    std::function<void()> onViewClosed;

    LookupLink() = default;
    ~LookupLink() override;
    LookupLink(const LookupLink&) = delete;
    LookupLink& operator=(const LookupLink&) = delete;

    // Binds to `source`, unbinding any earlier one.
    void bind(DataSource& source, std::string field);
    void unbind();

    const std::string& field() const { return m_field; }
    // The bound view while it is open; nullptr when unbound or closed.
    RecordView* activeView() const;

    // The value last chosen; empty (and hasChosen() false) before the first choice.
    std::string lastChosen() const { return m_chosen.value_or(std::string()); }
    bool hasChosen() const { return m_chosen.has_value(); }
    // Whether `value` is the value last chosen (never before the first choice).
    bool isChosen(const std::string& value) const { return m_chosen && *m_chosen == value; }
    // The value of the view's current record becomes the last chosen one. False, changing
    // nothing, when the view is closed or has no current record.
    bool chooseCurrent();

    // REQUIRES: the view is open. Puts the view on the first record holding the last chosen
    // value; false, without moving, when it holds none (or nothing was chosen yet).
    bool locateChosen();
    // As locateChosen(), but going to the first record when the value is not found.
    bool goToChosenOrFirst();
    // A typed character searched for (IncrementalSearch): on a hit the view goes to the first
    // record holding the found value and true comes back; a miss changes nothing.
    bool search(QChar c);
    // A key of the incremental search: Backspace and Esc clear the search text; a typed
    // character is searched for and, on a hit, `chosen` runs, both under the guard. False,
    // doing nothing, for any other key.
    bool searchKey(const QKeyEvent& key, const std::function<void()>& chosen);
    IncrementalSearch& incrementalSearch() { return m_search; }

    // Runs `step` on the open view; nothing when it is closed. An error the view throws goes to
    // the error reporter. True when the step ran to its end.
    bool guarded(const std::function<void(RecordView& view)>& step) const;

    void setErrorReporter(ErrorReporter reporter) { m_reportError = std::move(reporter); }
    void setClock(IncrementalSearch::Clock clock) { m_search.setClock(std::move(clock)); }

    // DataLink
    void recordChanged() override;
    void viewOpened() override;
    void viewClosed() override;

private:
    DataSource* m_source = nullptr;
    std::string m_field;
    std::optional<std::string> m_chosen;
    IncrementalSearch m_search;
    ErrorReporter m_reportError;
};

}  // namespace catalogue
