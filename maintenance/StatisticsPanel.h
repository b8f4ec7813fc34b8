#pragma once

#include <QObject>

#include <string>
#include <vector>

class QLabel;
class QWidget;

namespace catalogue {
class Catalogue;
}
namespace widgets {
class BevelFrame;
class HorizontalBars;
class Panel;
}  // namespace widgets

namespace maintenance {

// The statistics panel Panel6 and the "Estatisticas" command (Estatisticas2Click): the number
// of films of each of fifteen styles in the film table's current view, their sum as the total
// of films, the number of names in the actor, studio and director lists, and bars of the style
// counts with the number of films of any other style under them.
class StatisticsPanel : public QObject {
    Q_OBJECT
public:
    // The frame's regions the command hides: the film record panel, the entry panel and the
    // status banner.
    struct OtherViews {
        QWidget* Panel1 = nullptr;
        QWidget* Panel7 = nullptr;
        QWidget* BitBtn1 = nullptr;
    };

    // Builds Panel6, hidden, on `window`, above the window's children created before it.
    StatisticsPanel(QWidget* window, catalogue::Catalogue& catalogue, double& viewMode,
                    OtherViews otherViews);

    // View mode 7, this panel alone over the content area, then the counts. The film table and
    // the three list queries are left on their last records. A failure (a closed view, a film
    // table without ESTILO) ends the command: what was written before keeps its new text, the
    // rest its old.
    void Estatisticas2Click();

    widgets::Panel* Panel6;
    QLabel* Label50;  // heading
    widgets::BevelFrame* Bevel7;
    std::vector<QLabel*> styleLabels;  // Label64, Label59, ... Label79, in row order
    QLabel* Label82;                   // total of films
    QLabel* Label84;                   // actors
    QLabel* Label86;                   // studios
    QLabel* Label88;                   // directors
    widgets::HorizontalBars* bars;     // one bar per style row
    QLabel* otherStyles;               // "Outros estilos: N"

private:
    void buildStyleRows();
    void buildTotals();
    QLabel* addRow(const char* captionName, const char* caption, const char* valueName, int top,
                   int captionLeft, int captionRight, int valueLeft);
    static void setCount(QLabel* label, int count);

    catalogue::Catalogue& m_catalogue;
    double& m_viewMode;
    OtherViews m_otherViews;
    std::vector<std::string> m_styles;  // the fifteen style names in Windows-1252, in row order
};

}  // namespace maintenance
