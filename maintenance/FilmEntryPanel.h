#pragma once

#include <QObject>

#include <functional>
#include <vector>

class QLabel;
class QWidget;

namespace catalogue {
class Catalogue;
class DBEdit;
class DBLookupComboBox;
class RecordView;
}  // namespace catalogue
namespace media {
class TitleMedia;
}
namespace widgets {
class Panel;
class PushButton;
}  // namespace widgets

namespace maintenance {

namespace layout {
struct PickList;
}

// The entry panel Panel7 ("Novos"): a new film with the next free number, filled by typing or
// from the name lists, confirmed with "Sim"; or a film picked by title and removed with
// "Cancelar" after a confirmation. All edits and drop-downs of the panel pass the focus on
// with Enter.
//
// Its controls are bound when it is built, before the film record panel's and the title
// list's: the title picker is told last of the film table's changes, and so decides where the
// table stands after a reopen.
//
// The handlers throw on failure; the window runs them under its error guard.
class FilmEntryPanel : public QObject {
    Q_OBJECT
public:
    FilmEntryPanel(QWidget* window, catalogue::Catalogue& catalogue, double& viewMode);

    // Set once the frame's other regions and the title media exist.
    struct Neighbours {
        QWidget* Panel1 = nullptr;   // film record panel
        QWidget* Panel6 = nullptr;   // statistics panel
        QWidget* BitBtn1 = nullptr;  // status banner
    };
    void setNeighbours(Neighbours neighbours) { m_neighbours = neighbours; }
    void setTitleMedia(media::TitleMedia* titleMedia) { m_titleMedia = titleMedia; }
    // How the window moves the focus to the next control of its tab order.
    void setFocusNext(std::function<void()> focusNext) { m_focusNext = std::move(focusNext); }

    // "Novos": view mode 8, only this panel over the content area.
    void Novos1Click();
    // "Novo Filme": a new film with the next free number.
    void BitBtn7Click();
    // "Sim": stores the film being entered or changed.
    void BitBtn9Click();
    // "Cancelar": after the confirmation, drops the new film or removes the current one.
    void BitBtn8Click();
    // The drop-downs' picks: the name picked goes into its film field.
    void DBLookupComboBox5Click();
    void DBLookupComboBox6Click();
    void DBLookupComboBox7Click();
    void DBLookupComboBox8Click();
    void DBLookupComboBox9Click();
    void DBLookupComboBox10Click();
    void DBLookupComboBox11Click();
    void DBLookupComboBox12Click();
    void DBLookupComboBox13Click();
    void DBLookupComboBox14Click();
    // The title picker: the picked film is current; its poster goes into the record panel.
    void DBLookupComboBox15Click();
    // The title edit was left, its text already in TITULO: the poster of that title.
    void DBEdit75Exit();
    // Shared by every edit and drop-down of the panel: Enter passes the focus on.
    void DBEdit75KeyDown(int key);

    // The next number, kept between "Novo Filme"s.
    double nextNumber() const { return m_nextNumber; }

    // The confirmation "Cancelar" asks; a test may answer instead of a person.
    using Confirm = std::function<bool()>;
    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }

    widgets::Panel* Panel7;
    QLabel* Label92;
    catalogue::DBEdit* DBEdit75 = nullptr;                      // title edit
    catalogue::DBLookupComboBox* DBLookupComboBox15 = nullptr;  // title picker
    // The data edits and the drop-downs, each in its layout table's order.
    std::vector<catalogue::DBEdit*> edits;
    std::vector<catalogue::DBLookupComboBox*> pickLists;
    widgets::PushButton* BitBtn7;  // "Novo Filme"
    widgets::PushButton* BitBtn8;  // "Cancelar"
    widgets::PushButton* BitBtn9;  // "Sim"
    // The panel's controls in tab order (0 to 27), for the window's tab chain.
    std::vector<QWidget*> tabOrder;

private:
    void buildCaptions();
    void buildPickLists();
    void buildEdits();
    void buildButtons();
    void buildTabOrder();
    catalogue::RecordView& listOf(const layout::PickList& pickList);
    void pickName(int index);
    // The poster of the film table's current title, without music or trailer.
    void showCurrentPoster();

    catalogue::Catalogue& m_catalogue;
    double& m_viewMode;
    Neighbours m_neighbours;
    media::TitleMedia* m_titleMedia = nullptr;
    std::function<void()> m_focusNext;
    Confirm m_confirm;
    double m_nextNumber = 0;
};

}  // namespace maintenance
