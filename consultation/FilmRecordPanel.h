#pragma once

#include <QObject>

#include <vector>
#include "consultation/OtherViews.h"

class QLabel;
class QScrollArea;
class QWidget;

namespace catalogue {
class Catalogue;
class DBEdit;
class DBMemo;
}  // namespace catalogue
namespace media {
class TitleMedia;
class VideoPanel;
}  // namespace media
namespace widgets {
class BevelFrame;
class Panel;
class PictureBox;
}  // namespace widgets

namespace consultation {

class NameConsultation;

// The film record panel Panel1: the whole record of the film table's current film, its
// synopsis, its poster and the trailer panel, and the two handlers that choose what it shows:
// the title selection (DBLookupListBox1Click) and "Completas" (Completas1Click).
//
// The edits and the memo are bound to the film table's data source in the panel's designed
// order; the caller binds the title list after them, so the title list is told of a change
// first.
class FilmRecordPanel : public QObject {
    Q_OBJECT
public:
    FilmRecordPanel(QWidget* window, catalogue::Catalogue& catalogue, double& viewMode);

    // Set once the frame's other regions exist.
    void setOtherViews(OtherViews otherViews) { m_otherViews = otherViews; }

    // Set once the title media and the name selectors exist (they live on this panel).
    void setTitleMedia(media::TitleMedia* titleMedia) { m_titleMedia = titleMedia; }
    void setNameConsultation(NameConsultation* names) { m_names = names; }

    // The title list's click event: the chosen film is already the film table's current record.
    void DBLookupListBox1Click();
    // The "Completas" command: all films again, no name selector.
    void Completas1Click();

    widgets::Panel* Panel1;
    QLabel* Label9;
    widgets::BevelFrame* Bevel1;
    catalogue::DBEdit* DBEdit4 = nullptr;  // TITULO
    // The data edits in the panel's tab order: title, second title, country, director,
    // running time, year, style, studio, the six actors.
    std::vector<catalogue::DBEdit*> edits;
    media::VideoPanel* Panel8 = nullptr;  // trailer panel
    widgets::PictureBox* Image3;
    QLabel* Label95;
    QScrollArea* ScrollBox1;
    catalogue::DBMemo* DBMemo1;
    widgets::PictureBox* Image2;  // poster

    static const char* const kDesignedHeading;

private:
    void buildCaptions();
    void buildEdits();
    void buildTrailerPanel();
    void buildSynopsis();

    catalogue::Catalogue& m_catalogue;
    double& m_viewMode;
    OtherViews m_otherViews;
    media::TitleMedia* m_titleMedia = nullptr;
    NameConsultation* m_names = nullptr;
};

}  // namespace consultation
