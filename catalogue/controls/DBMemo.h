#pragma once

#include <QPlainTextEdit>

#include <string>

#include "catalogue/controls/ControlHooks.h"
#include "catalogue/controls/FieldLink.h"

namespace catalogue {

class DataSource;

// A data memo (TDBMemo) bound to one long text field (SINOPSE). It follows the rules of the
// data edit (DBEdit.h): editing starts on the first change, the text is written on focus loss
// and before a post or move, Esc shows the stored text again; the whole text is loaded again
// at every record change. Tab and Enter are typed into the text. Lines are stored with
// CR LF, as the Windows program stored them.
//
// REQUIRES: the data source outlives the memo, or unbind() is called before it goes.
class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);
    DBMemo(DataSource& source, std::string field, QWidget* parent = nullptr);

    void bind(DataSource& source, std::string field);
    void unbind() { m_link.unbind(); }

    void setErrorReporter(ErrorReporter reporter) { m_link.setErrorReporter(std::move(reporter)); }
    void setBeep(Beep beep) { m_link.setBeep(std::move(beep)); }

    const FieldLink& link() const { return m_link; }

signals:
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void showStored(const std::string& text);
    std::string pendingText() const;

    FieldLink m_link;
    bool m_loading = false;
};

}  // namespace catalogue
