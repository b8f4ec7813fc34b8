#pragma once

namespace catalogue {

// What a data-bound control hears from its view, through the view's data source.
// The data source calls its links in the reverse of the order in which they were bound.
class DataLink {
public:
    virtual ~DataLink() = default;

    // The current record moved, or was re-read, posted or cancelled: show it again.
    virtual void recordChanged() {}
    // A field of the current record was assigned (index in the view's field order).
    virtual void fieldChanged(int /*field*/) { recordChanged(); }
    // Browsing, editing or inserting changed.
    virtual void stateChanged() {}
    // The view was opened (also after a close). Lists apply the reopen rule here.
    virtual void viewOpened() { recordChanged(); }
    // The view was closed: show blank, drop pending text.
    virtual void viewClosed() { recordChanged(); }
    // The view is about to post or move: write pending text into the field now. Throws the
    // conversion error to stop the post or move.
    virtual void updateRecord() {}
};

}  // namespace catalogue
