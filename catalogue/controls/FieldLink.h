#pragma once

#include <QString>

#include <functional>
#include <string>

#include "catalogue/DataLink.h"
#include "catalogue/controls/ControlHooks.h"
#include "platform/dbase/FieldInfo.h"

namespace catalogue {

class DataSource;
class RecordView;

// The bond between one editing control (a data edit or memo) and one field of a view: it
// tells the control what to show, starts editing on the control's first change, and writes
// the control's pending text into the field when the view is about to post or move.
//
// The control supplies two hooks: `show` receives the field's text whenever it must be shown
// again (record moved or re-read, the field assigned, the view opened or closed — blank then);
// `pending` gives the text typed so far, in Windows-1252.
class FieldLink : public DataLink {
public:
    std::function<void(const std::string& text)> show;
    std::function<std::string()> pending;

    FieldLink() = default;
    ~FieldLink() override;
    FieldLink(const FieldLink&) = delete;
    FieldLink& operator=(const FieldLink&) = delete;

    // Binds to `source` (unbinding any earlier one) and shows the field at once.
    void bind(DataSource& source, std::string field);
    void unbind();

    RecordView* view() const;
    const std::string& field() const { return m_field; }
    // Open view holding the field.
    bool active() const;
    // Active and the view can be changed (the queries cannot).
    bool canModify() const;
    bool editing() const;
    // The field's descriptor; a default (text) descriptor while not active.
    dbase::FieldInfo fieldInfo() const;

    // Called before the control's first change: puts the view into editing when it can be
    // changed. Returns false (and changes nothing) when it cannot; throws what the view's
    // edit() throws (a locked record, for instance).
    bool beginChange();
    // The control's text changed after beginChange().
    void markModified() { m_modified = true; }
    bool modified() const { return m_modified; }
    // Writes the pending text into the field when there is any (focus loss). Throws the
    // view's conversion error, leaving the text pending.
    void writePending();
    // Esc: the stored value is shown again and nothing is pending.
    void reset();

    // What the control does with a refusal of its view (the window shows it), and the beep of
    // a refused character (QApplication::beep() unless a test counts them).
    void setErrorReporter(ErrorReporter reporter) { m_reportError = std::move(reporter); }
    void setBeep(Beep beep) { m_beep = std::move(beep); }
    void report(const std::exception& error) const;
    void beep() const;
    // beginChange() for a keystroke: false when the view cannot be changed, or when it
    // refuses (a locked record), which is reported instead of thrown.
    bool prepareChange();
    // Text about to be typed (a key's character, an input method's commit): true when it may
    // go in, editing started; false when it must be dropped — the view cannot be changed, a
    // character is refused by `accepts` (with a beep), or the view refuses to edit.
    bool admitTyping(const QString& typed, const std::function<bool(QChar)>& accepts);
    // The control loses the focus: the pending text is written. When the view refuses it,
    // `takeBackFocus` runs first, then the refusal is reported, and false comes back.
    bool writeOnLeaving(const std::function<void()>& takeBackFocus);

    // DataLink
    void recordChanged() override;
    void fieldChanged(int field) override;
    void viewOpened() override;
    void viewClosed() override;
    void updateRecord() override;

private:
    std::string storedText() const;
    void reload();

    DataSource* m_source = nullptr;
    std::string m_field;
    bool m_modified = false;
    ErrorReporter m_reportError;
    Beep m_beep;
};

}  // namespace catalogue
