#include "maintenance/FilmEntryPanel.h"

#include <QLabel>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueTables.h"
#include "catalogue/ViewMode.h"
#include "catalogue/controls/DBEdit.h"
#include "catalogue/controls/DBLookupComboBox.h"
#include "maintenance/EntryPanelLayout.h"
#include "media/TitleMedia.h"
#include "platform/widgets/ConfirmationDialog.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/PushButton.h"

namespace maintenance {

namespace {

namespace field = catalogue::tables::field;

// The index of a drop-down in the layout table, by its designed name.
int pickListIndex(const char* name) {
    const auto found = std::find_if(
        std::begin(layout::kPickLists), std::end(layout::kPickLists),
        [&](const layout::PickList& p) { return std::strcmp(p.spec.name, name) == 0; });
    return int(found - std::begin(layout::kPickLists));
}

bool askDeletion() {
    return widgets::askConfirmation(QStringLiteral("Tem Certeza que deseja Apagar este Filme ?"),
                                    QStringLiteral("Confirmação")) == widgets::Answer::Yes;
}

}  // namespace

FilmEntryPanel::FilmEntryPanel(QWidget* window, catalogue::Catalogue& catalogue, double& viewMode)
    : QObject(window), m_catalogue(catalogue), m_viewMode(viewMode), m_confirm(askDeletion) {
    Panel7 = new widgets::Panel(window);
    widgets::applySpec(*Panel7, layout::kPanel7);
    Panel7->hide();

    Label92 = new QLabel(QString::fromUtf8(layout::kHeading), Panel7);
    widgets::applySpec(*Label92, layout::kLabel92);
    // In this order: the drop-downs are bound before the edits (told last), and the edits,
    // created later, lie on top of them.
    buildCaptions();
    buildPickLists();
    buildEdits();
    buildButtons();
    buildTabOrder();
}

void FilmEntryPanel::buildCaptions() {
    for (const auto& caption : layout::kCaptions) {
        auto* label = new QLabel(QString::fromUtf8(caption.text), Panel7);
        widgets::applySpec(*label, caption.spec);
        label->setAlignment((caption.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    }
}

catalogue::RecordView& FilmEntryPanel::listOf(const layout::PickList& pickList) {
    switch (pickList.source) {
        case layout::PickSource::Films:
            return m_catalogue.Table2;
        case layout::PickSource::Actors:
            return m_catalogue.Query1;
        case layout::PickSource::Directors:
            return m_catalogue.Query2;
        case layout::PickSource::Styles:
            return m_catalogue.Query3;
        case layout::PickSource::Studios:
            return m_catalogue.Query4;
        case layout::PickSource::Countries:
            break;
    }
    return m_catalogue.Table6;
}

void FilmEntryPanel::buildPickLists() {
    for (const auto& pickList : layout::kPickLists) {
        auto* box = new catalogue::DBLookupComboBox(listOf(pickList).dataSource(),
                                                    pickList.listField, pickList.rows, Panel7);
        widgets::applySpec(*box, pickList.spec);
        box->setColors(pickList.spec.background, pickList.spec.text);
        pickLists.push_back(box);
    }
    DBLookupComboBox15 = pickLists[size_t(pickListIndex("DBLookupComboBox15"))];
}

void FilmEntryPanel::buildEdits() {
    for (const auto& edit : layout::kEdits) {
        auto* control = new catalogue::DBEdit(m_catalogue.DataSource2, edit.field, Panel7);
        widgets::applySpec(*control, edit.spec);
        edits.push_back(control);
    }
    DBEdit75 = edits.front();
}

void FilmEntryPanel::buildButtons() {
    auto make = [this](const layout::Button& button) {
        auto* control = new widgets::PushButton(QString::fromUtf8(button.caption), Panel7);
        widgets::applySpec(*control, button.spec);
        return control;
    };
    BitBtn7 = make(layout::kNovoFilme);
    BitBtn8 = make(layout::kCancelar);
    BitBtn9 = make(layout::kSim);
    BitBtn9->setEnabled(false);
}

void FilmEntryPanel::buildTabOrder() {
    std::vector<std::pair<int, QWidget*>> ordered;
    for (size_t i = 0; i < edits.size(); ++i)
        ordered.emplace_back(layout::kEdits[i].tabOrder, edits[i]);
    for (size_t i = 0; i < pickLists.size(); ++i)
        ordered.emplace_back(layout::kPickLists[i].tabOrder, pickLists[i]);
    for (const auto& [button, control] :
         {std::pair{&layout::kNovoFilme, BitBtn7}, std::pair{&layout::kCancelar, BitBtn8},
          std::pair{&layout::kSim, BitBtn9}})
        ordered.emplace_back(button->tabOrder, control);
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : ordered) tabOrder.push_back(entry.second);
}

// ---- the handlers ----

void FilmEntryPanel::Novos1Click() {
    // The film table's filter stays: the title picker and "Novo Filme" work on its view.
    m_viewMode = catalogue::viewmode::kEntry;
    m_neighbours.Panel1->hide();
    m_neighbours.Panel6->hide();
    Panel7->show();
    m_neighbours.BitBtn1->hide();
}

void FilmEntryPanel::BitBtn7Click() {
    catalogue::TableView& films = m_catalogue.Table2;
    // 1. "Sim" can confirm the film about to start.
    BitBtn9->setEnabled(true);
    // 2. The last film of the view; a changed film pending is stored first.
    films.last();
    // 3. The next number is free in the whole table, whatever the view shows: one more than
    // the highest number stored.
    m_nextNumber = films.highestNumber(field::numero) + 1;
    // 4. A new blank film ...
    films.append();
    films.edit();
    // 5. ... holding the number twice; no control shows these fields.
    films.setFieldNumber(field::numero, m_nextNumber);
    films.setFieldNumber(field::fita, m_nextNumber);
}

void FilmEntryPanel::BitBtn9Click() {
    catalogue::TableView& films = m_catalogue.Table2;
    BitBtn9->setEnabled(false);
    try {
        films.edit();
        films.post();
    } catch (...) {
        // Nothing was stored (a number that does not convert, a lock): the film is still
        // pending, and "Sim" must stay at hand to confirm it once it is corrected.
        BitBtn9->setEnabled(true);
        throw;
    }
}

void FilmEntryPanel::BitBtn8Click() {
    BitBtn9->setEnabled(false);
    if (!m_confirm()) return;
    // A new film is dropped; a stored one is removed; an empty view starts a new record that
    // the removal drops again, so nothing happens.
    catalogue::TableView& films = m_catalogue.Table2;
    films.edit();
    films.remove();
}

void FilmEntryPanel::pickName(int index) {
    const layout::PickList& pickList = layout::kPickLists[index];
    catalogue::RecordView& list = listOf(pickList);
    const std::string name = list.fieldText(pickList.listField);
    catalogue::TableView& films = m_catalogue.Table2;
    films.edit();
    films.setFieldText(pickList.filmField, name);
    // The actor list is read again; the reopen puts it on the actor picked last in the
    // highest-numbered actor field.
    if (pickList.source == layout::PickSource::Actors) {
        list.close();
        list.open();
    }
}

void FilmEntryPanel::DBLookupComboBox5Click() { pickName(pickListIndex("DBLookupComboBox5")); }
void FilmEntryPanel::DBLookupComboBox6Click() { pickName(pickListIndex("DBLookupComboBox6")); }
void FilmEntryPanel::DBLookupComboBox7Click() { pickName(pickListIndex("DBLookupComboBox7")); }
void FilmEntryPanel::DBLookupComboBox8Click() { pickName(pickListIndex("DBLookupComboBox8")); }
void FilmEntryPanel::DBLookupComboBox9Click() { pickName(pickListIndex("DBLookupComboBox9")); }
void FilmEntryPanel::DBLookupComboBox10Click() { pickName(pickListIndex("DBLookupComboBox10")); }
void FilmEntryPanel::DBLookupComboBox11Click() { pickName(pickListIndex("DBLookupComboBox11")); }
void FilmEntryPanel::DBLookupComboBox12Click() { pickName(pickListIndex("DBLookupComboBox12")); }
void FilmEntryPanel::DBLookupComboBox13Click() { pickName(pickListIndex("DBLookupComboBox13")); }
void FilmEntryPanel::DBLookupComboBox14Click() { pickName(pickListIndex("DBLookupComboBox14")); }

void FilmEntryPanel::showCurrentPoster() {
    // The picture goes into the record panel's poster box, hidden in this view.
    if (m_titleMedia) m_titleMedia->posterOnly(m_catalogue.Table2.fieldText(field::TITULO));
}

void FilmEntryPanel::DBLookupComboBox15Click() { showCurrentPoster(); }
void FilmEntryPanel::DBEdit75Exit() { showCurrentPoster(); }

void FilmEntryPanel::DBEdit75KeyDown(int key) {
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_focusNext) m_focusNext();
}

}  // namespace maintenance
