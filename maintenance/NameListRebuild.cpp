#include "maintenance/NameListRebuild.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueTables.h"
#include "catalogue/ViewMode.h"
#include "catalogue/controls/ControlText.h"
#include "maintenance/NameListFill.h"

namespace maintenance {

namespace {

namespace field = catalogue::tables::field;

// The regional long time pattern as hours, minutes and seconds: Qt's long format adds the
// time zone, which the stamp has never carried.
QString longTimePattern(const QLocale& locale) {
    QString pattern = locale.timeFormat(QLocale::LongFormat);
    pattern.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    return pattern.trimmed();
}

// The name values of a film in the order they are collected: the six actors, the director,
// the studio; and the list each goes to.
enum class Target { Actors, Directors, Studios };
struct NameField {
    std::string_view field;
    Target target;
};
constexpr std::array<NameField, 8> kNameFields{{
    {field::ATOR1, Target::Actors},
    {field::ATOR2, Target::Actors},
    {field::ATOR3, Target::Actors},
    {field::ATOR4, Target::Actors},
    {field::ATOR5, Target::Actors},
    {field::ATOR6, Target::Actors},
    {field::DIRETOR, Target::Directors},
    {field::ESTUDIO, Target::Studios},
}};

}  // namespace

NameListRebuild::NameListRebuild(QObject* parent, catalogue::Catalogue& catalogue, double& viewMode,
                                 QWidget* Panel1, QPushButton* BitBtn1)
    : QObject(parent),
      m_catalogue(catalogue),
      m_viewMode(viewMode),
      m_Panel1(Panel1),
      m_BitBtn1(BitBtn1),
      m_clock([] { return QDateTime::currentDateTime(); }),
      m_locale([] { return QLocale::system(); }) {}

std::string NameListRebuild::stampText() const {
    const QLocale locale = m_locale();
    const QString date = locale.toString(m_clock().date(), QLocale::ShortFormat);
    const QString time = locale.toString(m_clock().time(), longTimePattern(locale));
    const QString stamp = QStringLiteral("Ultima Atualização feita em ") + date +
                          QStringLiteral(" às ") + time + QStringLiteral(" horas");
    // A character the table's code page cannot hold (a locale's own digits) is refused with
    // the conversion message rather than stored as something else.
    return catalogue::fromScreenForStoring(stamp);
}

void NameListRebuild::Atualizao1Click() {
    // A changed film is stored, not dropped by the closes below.
    m_catalogue.Table2.completePendingChange();
    // 1. The rebuild's view mode; the film record panel goes.
    m_viewMode = catalogue::viewmode::kRebuild;
    m_Panel1->hide();
    // 2. Every view of the lists is closed before they are emptied.
    closeViews();
    // 3. The banner, disabled while the rebuild runs.
    m_BitBtn1->show();
    m_BitBtn1->setEnabled(false);
    // 4. The stamp.
    writeStamp();
    // 5.
    m_BitBtn1->setText(QStringLiteral("Atualização em andamento - Aguarde"));
    // 6. The three lists emptied.
    emptyLists();
    // 7. and 8. Every film's names into the lists.
    walkFilms();
    // 9. The stamp on the banner, enabled.
    m_BitBtn1->setText(catalogue::toScreen(m_catalogue.Table5.fieldText(field::data)));
    m_BitBtn1->setEnabled(true);
    // 10. The pick-lists read the lists again.
    for (catalogue::QueryView* query :
         {&m_catalogue.Query1, &m_catalogue.Query2, &m_catalogue.Query3, &m_catalogue.Query4})
        query->open();
}

void NameListRebuild::closeViews() {
    catalogue::Catalogue& c = m_catalogue;
    for (catalogue::RecordView* view : std::initializer_list<catalogue::RecordView*>{
             &c.Table1, &c.Table2, &c.Table3, &c.Table4, &c.Table5, &c.Query1, &c.Query2, &c.Query3,
             &c.Query4})
        view->close();
}

void NameListRebuild::writeStamp() {
    const std::string stamp = stampText();
    catalogue::TableView& stamps = m_catalogue.Table5;
    stamps.open();
    // The first record, or a new one on an empty table; cut to the column's width.
    stamps.edit();
    stamps.setFieldText(field::data, stamp);
    stamps.post();
}

void NameListRebuild::emptyLists() {
    for (catalogue::TableView* list :
         {&m_catalogue.Table1, &m_catalogue.Table3, &m_catalogue.Table4}) {
        list->close();
        list->emptyTable();
    }
}

void NameListRebuild::walkFilms() {
    catalogue::TableView& films = m_catalogue.Table2;
    // Each list open, held against other writers while it is filled.
    std::array<catalogue::TableView*, 3> lists{&m_catalogue.Table1, &m_catalogue.Table3,
                                               &m_catalogue.Table4};
    std::vector<std::unique_ptr<NameListFill>> fills;
    for (catalogue::TableView* list : lists) {
        list->open();
        fills.push_back(std::make_unique<NameListFill>(*list));
    }

    // Every live film, whatever consultation is in force; its filter comes back afterwards.
    const bool consultationFilter = films.filtered();
    films.setFiltered(false);
    try {
        films.open();
        films.first();
        std::array<int, kNameFields.size()> columns;
        for (size_t i = 0; i < kNameFields.size(); ++i) {
            columns[i] = films.fieldIndex(kNameFields[i].field);
            if (columns[i] < 0) films.fieldInfo(kNameFields[i].field);  // the field message
        }
        // The films are read by row, without moving the view film by film: no control is
        // told of every film, as nothing is repainted while the rebuild runs.
        const QString walking = QStringLiteral("Atualização dos Arquivos Iniciado - Aguarde");
        const int count = films.rowCount();
        for (int row = 0; row < count; ++row) {
            m_BitBtn1->setText(walking);
            for (size_t i = 0; i < kNameFields.size(); ++i)
                fills[size_t(kNameFields[i].target)]->add(films.rowText(row, columns[i]));
        }
    } catch (...) {
        films.setFiltered(consultationFilter);
        throw;
    }
    // Back to the consultation's view, at its end.
    films.setFiltered(consultationFilter);
    films.last();
    for (auto& fill : fills) fill->finish();
}

}  // namespace maintenance
