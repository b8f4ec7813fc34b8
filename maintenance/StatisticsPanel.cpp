/*
 * Builds a hidden panel of captioned numbers and bars once, then fills it each time the statistics
 * command runs. The constructor lays out the style rows and totals from the layout tables and
 * keeps the value labels for later. The command switches the view, tallies the film table by
 * style, counts the records of three list queries and writes the results into those labels. Row
 * order ties it together: style names, labels, counts and bars share one index.
 */
#include "maintenance/StatisticsPanel.h"

#include <QLabel>

#include "catalogue/Catalogue.h"
#include "catalogue/ViewMode.h"
#include "maintenance/StatisticsCount.h"
#include "maintenance/StatisticsLayout.h"
#include "platform/text/Windows1252.h"
#include "platform/widgets/HorizontalBars.h"
#include "platform/widgets/Panel.h"

namespace maintenance {

// The catalogue and the view mode are held by reference, so both must outlive this object, which
// the window owns as its QObject parent.
StatisticsPanel::StatisticsPanel(QWidget* window, catalogue::Catalogue& catalogue, double& viewMode,
                                 OtherViews otherViews)
    : QObject(window), m_catalogue(catalogue), m_viewMode(viewMode), m_otherViews(otherViews) {
    // The labels, frame and bars built below are children of Panel6, so hiding or showing it
    // carries them all along.
    Panel6 = new widgets::Panel(window);
    widgets::applySpec(*Panel6, layout::kPanel6);
    Panel6->hide();

    Label50 = new QLabel(QString::fromUtf8(layout::kHeading), Panel6);
    widgets::applySpec(*Label50, layout::kLabel50);
    Bevel7 = new widgets::BevelFrame(Panel6);
    widgets::applySpec(*Bevel7, layout::kBevel7);

    buildStyleRows();
    buildTotals();
    for (const auto& unit : layout::kUnitPlaces) {
        auto* label = new QLabel(QString::fromUtf8(layout::kUnit), Panel6);
        widgets::applySpec(*label, unit);
        label->adjustSize();
    }

    bars = new widgets::HorizontalBars(Panel6);
    widgets::applySpec(*bars, layout::kBars);
    bars->setRowGeometry(layout::kBarRows);
    otherStyles = new QLabel(Panel6);
    widgets::applySpec(*otherStyles, layout::kOtherStyles);
}

// The caption is right-aligned in a box from captionLeft to captionRight, so captions of different
// length end at the same column, just before their value.
QLabel* StatisticsPanel::addRow(const char* captionName, const char* caption, const char* valueName,
                                int top, int captionLeft, int captionRight, int valueLeft) {
    auto* captionLabel = new QLabel(QString::fromUtf8(caption), Panel6);
    widgets::applySpec(*captionLabel,
                       {captionName,
                        {captionLeft, top, captionRight - captionLeft, layout::kCaptionHeight},
                        layout::kCaptionFont,
                        layout::kNavy});
    captionLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);

    // Empty until the first count, so a command that fails shows no number it did not count.
    auto* value = new QLabel(Panel6);
    // The zero width and height are only a start: adjustSize() fits the label to its text here and
    // after each count.
    widgets::applySpec(*value, {valueName, {valueLeft, top, 0, 0}, layout::kValueFont});
    value->adjustSize();
    return value;
}

void StatisticsPanel::buildStyleRows() {
    for (int r = 0; r < layout::kStyleCount; ++r) {
        const layout::StyleRow& style = layout::kStyleRows[r];
        styleLabels.push_back(addRow(style.row.captionName, style.row.caption, style.row.valueName,
                                     layout::rowTop(r), layout::kStyleCaptionLeft,
                                     layout::kStyleCaptionRight, layout::kStyleValueLeft));
        // Converted once here and pushed in the same pass as the label, so m_styles[r] and
        // styleLabels[r] describe the same row.
        m_styles.push_back(text::utf8ToWindows1252(style.style).value());
    }
}

void StatisticsPanel::buildTotals() {
    QLabel* totals[4];
    for (int r = 0; r < 4; ++r) {
        const layout::Row& row = layout::kTotalRows[r];
        totals[r] =
            addRow(row.captionName, row.caption, row.valueName, layout::totalTop(r),
                   layout::kTotalCaptionLeft, layout::kTotalCaptionRight, layout::kTotalValueLeft);
    }
    // These assignments depend on the row order of kTotalRows: films, actors, studios, directors.
    Label82 = totals[0];
    Label84 = totals[1];
    Label86 = totals[2];
    Label88 = totals[3];
}

// Without the new adjustSize() a longer number, such as 100 after 99, would be cut at the old
// width.
void StatisticsPanel::setCount(QLabel* label, int count) {
    label->setText(QString::number(count));
    label->adjustSize();
}

void StatisticsPanel::Estatisticas2Click() {
    // 1. The statistics view, alone over the content area.
    m_viewMode = catalogue::viewmode::kStatistics;
    m_otherViews.Panel1->hide();
    Panel6->show();
    m_otherViews.Panel7->hide();
    m_otherViews.BitBtn1->hide();

    // 2. to 4. The films of the film table's current view by style, and their total.
    const StyleTally tally = countStyles(m_catalogue.Table2, m_styles);
    for (size_t i = 0; i < styleLabels.size(); ++i) setCount(styleLabels[i], tally.counts[i]);
    setCount(Label82, tally.total());
    bars->setValues(std::vector<double>(tally.counts.begin(), tally.counts.end()));
    otherStyles->setText(QString::fromUtf8(layout::kOtherStylesText) +
                         QString::number(tally.others()));
    otherStyles->adjustSize();

    // 5. and 6. The names in the lists.
    const int actors = countRecords(m_catalogue.Query1);
    // All three queries are counted before a label changes, so a failure in one leaves the three
    // old numbers together.
    const int directors = countRecords(m_catalogue.Query2);
    const int studios = countRecords(m_catalogue.Query4);
    setCount(Label84, actors);
    setCount(Label86, studios);
    setCount(Label88, directors);
}

}  // namespace maintenance
