#include "consultation/NameConsultation.h"

#include <QLabel>

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueTables.h"
#include "catalogue/ViewMode.h"
#include "catalogue/controls/DBEdit.h"
#include "catalogue/controls/DBLookupComboBox.h"
#include "consultation/NameCondition.h"
#include "consultation/NameSelectorLayout.h"
#include "media/TitleMedia.h"

namespace consultation {
namespace {

namespace viewmode = catalogue::viewmode;

// The list query each mode's selector reads: actors, directors, styles, studios.
catalogue::QueryView& listQuery(catalogue::Catalogue& catalogue, int mode) {
    switch (mode) {
        case viewmode::kByActor:
            return catalogue.Query1;
        case viewmode::kByDirector:
            return catalogue.Query2;
        case viewmode::kByStyle:
            return catalogue.Query3;
        default:
            return catalogue.Query4;
    }
}

// The selector of a consultation by name, in the layout table.
const layout::NameSelectorSpec& selectorSpec(int mode) {
    return layout::kNameSelectors[mode - viewmode::kByActor];
}

}  // namespace

NameConsultation::NameConsultation(QWidget* Panel1, QLabel* heading,
                                   catalogue::Catalogue& catalogue, double& viewMode,
                                   media::TitleMedia& titleMedia, OtherViews otherViews)
    : QObject(Panel1),
      m_catalogue(catalogue),
      m_heading(heading),
      m_viewMode(viewMode),
      m_titleMedia(titleMedia),
      m_otherViews(otherViews) {
    for (size_t i = 0; i < selectors.size(); ++i) {
        const auto& spec = layout::kNameSelectors[i];
        auto& source = listQuery(catalogue, spec.viewMode).dataSource();
        Selector& selector = selectors[i];

        selector.label = new QLabel(QString::fromUtf8(spec.caption), Panel1);
        widgets::applySpec(*selector.label, spec.label);
        selector.comboBox =
            new catalogue::DBLookupComboBox(source, spec.field, layout::kSelectorRows, Panel1);
        widgets::applySpec(*selector.comboBox, spec.comboBox);
        selector.edit = new catalogue::DBEdit(source, spec.field, Panel1);
        widgets::applySpec(*selector.edit, spec.edit);
        // Later in the designed order lies on top: the edit over the drop-down, but for styles.
        (spec.comboBoxOnTop ? static_cast<QWidget*>(selector.comboBox) : selector.edit)->raise();
    }
    hideSelectors();
}

void NameConsultation::hideSelectors() {
    for (Selector& selector : selectors) {
        selector.label->hide();
        selector.comboBox->hide();
        selector.edit->hide();
    }
}

void NameConsultation::showCommand(int mode) {
    // 1. The view mode; 2. the heading.
    m_viewMode = mode;
    m_heading->setText(QString::fromUtf8(selectorSpec(mode).heading));
    // The designed heading sizes itself to its text; the longer ones would be cut at 290.
    m_heading->adjustSize();
    // 3. Only this command's selector.
    for (size_t i = 0; i < selectors.size(); ++i) {
        const bool shown = layout::kNameSelectors[i].viewMode == mode;
        selectors[i].label->setVisible(shown);
        selectors[i].comboBox->setVisible(shown);
        selectors[i].edit->setVisible(shown);
    }
    // 4. Only one view over the content area.
    m_otherViews.hide();
}

void NameConsultation::Atores1Click() { showCommand(viewmode::kByActor); }
void NameConsultation::Diretores1Click() { showCommand(viewmode::kByDirector); }
void NameConsultation::Estilos1Click() { showCommand(viewmode::kByStyle); }
void NameConsultation::EstudiosDistribuidores1Click() { showCommand(viewmode::kByStudio); }

void NameConsultation::DBLookupComboBox1Click() {
    // 1. The chosen name, from the query of the current mode.
    if (viewmode::isByName(m_viewMode)) {
        const int mode = static_cast<int>(m_viewMode);
        m_name = listQuery(m_catalogue, mode).fieldText(selectorSpec(mode).field);
    }
    catalogue::TableView& films = m_catalogue.Table2;
    if (m_name != " ") {
        // 2. The films of that name: the reopen decides the current film.
        if (viewmode::isByName(m_viewMode))
            m_condition = nameCondition(static_cast<int>(m_viewMode), m_name);
        // A changed film is stored before the close; a failure stops the consultation.
        films.completePendingChange();
        films.close();
        films.setFiltered(true);
        films.setFilter(m_condition);
        films.open();
        m_titleMedia.consultationMedia(films.fieldText(catalogue::tables::field::TITULO));
    } else {
        // 3. A single blank: every film again.
        films.setFiltered(false);
        films.open();
    }
    // 4. The music gives way to the current film's soundtrack, or stops.
    m_titleMedia.soundtrackSwitch();
}

}  // namespace consultation
