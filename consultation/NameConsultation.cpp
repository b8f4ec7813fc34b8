#include "consultation/NameConsultation.h"

#include <QLabel>

#include "catalogue/Catalogue.h"
#include "catalogue/controls/DBEdit.h"
#include "catalogue/controls/DBLookupComboBox.h"
#include "consultation/NameCondition.h"
#include "consultation/NameSelectorLayout.h"
#include "media/TitleMedia.h"

namespace consultation {
namespace {

// The list query each mode's selector reads: actors, directors, styles, studios.
catalogue::QueryView& listQuery(catalogue::Catalogue& catalogue, int mode) {
    switch (mode) {
        case 2:
            return catalogue.Query1;
        case 3:
            return catalogue.Query2;
        case 4:
            return catalogue.Query3;
        default:
            return catalogue.Query4;
    }
}

bool isNameMode(double mode) { return mode == 2 || mode == 3 || mode == 4 || mode == 5; }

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
    m_heading->setText(QString::fromUtf8(layout::kNameSelectors[mode - 2].heading));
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

void NameConsultation::Atores1Click() { showCommand(2); }
void NameConsultation::Diretores1Click() { showCommand(3); }
void NameConsultation::Estilos1Click() { showCommand(4); }
void NameConsultation::EstudiosDistribuidores1Click() { showCommand(5); }

void NameConsultation::DBLookupComboBox1Click() {
    // 1. The chosen name, from the query of the current mode.
    if (isNameMode(m_viewMode)) {
        const int mode = static_cast<int>(m_viewMode);
        m_name = listQuery(m_catalogue, mode).fieldText(layout::kNameSelectors[mode - 2].field);
    }
    catalogue::TableView& films = m_catalogue.Table2;
    if (m_name != " ") {
        // 2. The films of that name: the reopen decides the current film.
        if (isNameMode(m_viewMode))
            m_condition = nameCondition(static_cast<int>(m_viewMode), m_name);
        // A changed film is stored before the close; a failure stops the consultation.
        films.completePendingChange();
        films.close();
        films.setFiltered(true);
        films.setFilter(m_condition);
        films.open();
        m_titleMedia.consultationMedia(films.fieldText("TITULO"));
    } else {
        // 3. A single blank: every film again.
        films.setFiltered(false);
        films.open();
    }
    // 4. The music gives way to the current film's soundtrack, or stops.
    m_titleMedia.soundtrackSwitch();
}

}  // namespace consultation
