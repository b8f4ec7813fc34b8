// "Estatisticas" through the real window on a copy of the sample catalogue: the counts it shows
// against a count of python3-dbfread's reading of the same files, which films it counts (the film
// table's view, whatever film is current, a pending change stored first), the bars beside the
// counts, the views it leaves on their last records, and what a failure leaves on the panel.
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "catalogue/Catalogue.h"
#include "catalogue/controls/DBEdit.h"
#include "consultation/FilmRecordPanel.h"
#include "maintenance/StatisticsPanel.h"
#include "mainwindow/StatusBanner.h"
#include "platform/dbase/Table.h"
#include "platform/widgets/HorizontalBars.h"
#include "platform/widgets/Panel.h"
#include "tests/consultation/ConsultationWindow.h"
#include "tests/maintenance/PeerReader.h"

namespace {

// The fifteen styles in the panel's order, as python3-dbfread reads them.
const QStringList kStyles{"Ação",    "Comédia", "Documentário", "Drama",   "Esportes",
                          "Ficção",  "Guerra",  "Infantil",     "Musical", "Policial",
                          "Romance", "Séries",  "Suspense",     "Terror",  "Western"};

constexpr int kDrama = 3;  // rows from 0, in the panel's order
constexpr int kWestern = 14;

class Statistics : public fixture::ConsultationWindow {
protected:
    maintenance::StatisticsPanel& panel() { return *w().statistics; }
    void showStatistics() { w().menu.Estatisticas2->trigger(); }

    // What the panel shows, in the peer's order.
    std::vector<std::string> shown() {
        std::vector<std::string> texts;
        for (QLabel* label : valueLabels()) texts.push_back(label->text().toStdString());
        texts.push_back(panel().otherStyles->text().toStdString());
        return texts;
    }
    std::vector<QLabel*> valueLabels() {
        std::vector<QLabel*> labels = panel().styleLabels;
        labels.insert(labels.end(),
                      {panel().Label82, panel().Label84, panel().Label86, panel().Label88});
        return labels;
    }

    // python3-dbfread's reading of the same files, counted as the panel should show it: the
    // fifteen style counts in row order, the total of films, the actors, studios and directors,
    // and the line under the bars. With `actor`, only the films that actor plays in.
    std::vector<std::string> peer(const std::string& actor = {}) {
        std::vector<int> counts(size_t(kStyles.size()), 0);
        int films = 0;
        for (const QJsonObject& film : fixture::peerRecords(dir() + "/Filme.DBF")) {
            bool plays = actor.empty();
            for (int slot = 1; slot <= 6; ++slot)
                plays = plays || film[QStringLiteral("ATOR%1").arg(slot)].toString() ==
                                     QString::fromStdString(actor);
            if (!plays) continue;
            ++films;
            const auto style = kStyles.indexOf(film[QStringLiteral("ESTILO")].toString());
            if (style >= 0) ++counts[size_t(style)];
        }
        std::vector<std::string> texts;
        for (int count : counts) texts.push_back(std::to_string(count));
        const int total = std::accumulate(counts.begin(), counts.end(), 0);
        texts.push_back(std::to_string(total));
        for (const char* list : {"/Atores.DBF", "/Estudio.DBF", "/Diretor.DBF"})
            texts.push_back(std::to_string(fixture::peerRecords(dir() + list).size()));
        texts.push_back("Outros estilos: " + std::to_string(films - total));
        return texts;
    }

    QString text(QLabel* label) { return label->text(); }

    catalogue::DBEdit* styleEdit() {
        for (auto* edit : w().filmRecord->edits)
            if (edit->link().field() == "ESTILO") return edit;
        ADD_FAILURE() << "no style edit";
        return nullptr;
    }

    // The walks leave every counted view on its last record with its end flag set.
    void expectLeftOnLastRecords() {
        auto& c = *w().catalogue;
        for (catalogue::RecordView* view : {static_cast<catalogue::RecordView*>(&c.Table2),
                                            static_cast<catalogue::RecordView*>(&c.Query1),
                                            static_cast<catalogue::RecordView*>(&c.Query2),
                                            static_cast<catalogue::RecordView*>(&c.Query4)}) {
            EXPECT_TRUE(view->eof()) << view->name();
            EXPECT_EQ(view->currentRow(), view->rowCount() - 1) << view->name();
        }
    }

    // Pixels of `colour` in row `row` of the bars as painted.
    int paintedBarLength(int row) {
        widgets::HorizontalBars& bars = *panel().bars;
        const QImage image = bars.grab().toImage();
        const QColor colour = bars.palette().color(QPalette::WindowText);
        const int y = bars.rowGeometry().firstTop + row * bars.rowGeometry().pitch +
                      bars.rowGeometry().barHeight / 2;
        int length = 0;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) ++length;
        return length;
    }
};

// The panel's fixed texts, as the window's design gives them (trailing blanks included).
TEST_F(Statistics, PanelShowsTheDesignedCaptionsHeadingAndUnits) {
    start();
    QStringList texts;
    const auto values = valueLabels();
    for (QLabel* label : panel().Panel6->findChildren<QLabel*>())
        if (std::find(values.begin(), values.end(), label) == values.end() &&
            label != panel().otherStyles)
            texts << label->text();
    QStringList expected{"Estatisticas ",
                         "Ação : ",
                         "Comédia : ",
                         "Documentário :",
                         "Drama :",
                         "Esportes :",
                         "Ficção :",
                         "Guerra :",
                         "Infantil :",
                         "Musical :",
                         "Policial :",
                         "Romance :",
                         "Séries :",
                         "Suspense :",
                         "Terror :",
                         "Western :",
                         "Nº Total de Filmes :",
                         "Nº Total de Atores :",
                         "Nº Total de Estudios :",
                         "Nº Total de Diretores :",
                         "Pçs",
                         "Pçs"};
    texts.sort();
    expected.sort();
    EXPECT_EQ(texts, expected);
}

// Shown twice in a row: the same numbers, those of the peer, with the panel alone over the
// content area in view mode 7 and the views left on their last records.
TEST_F(Statistics, ShownTwiceShowsTheSameCountsAsThePeer) {
    start();
    pressTitle("Central do Brasil");
    ASSERT_TRUE(w().filmRecord->Panel1->isVisible());
    w().Panel7->show();
    w().BitBtn1->show();

    showStatistics();
    EXPECT_EQ(w().viewMode(), 7);
    EXPECT_TRUE(w().Panel6->isVisible());
    EXPECT_FALSE(w().filmRecord->Panel1->isVisible());
    EXPECT_FALSE(w().Panel7->isVisible());
    EXPECT_FALSE(w().BitBtn1->isVisible());
    const std::vector<std::string> first = shown();
    EXPECT_EQ(first, peer());
    EXPECT_EQ(text(panel().styleLabels[kDrama]), "9");
    EXPECT_EQ(text(panel().otherStyles), "Outros estilos: 1") << "the sample's one Animação";
    expectLeftOnLastRecords();
    for (QLabel* label : valueLabels())
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
            << label->objectName().toStdString() << " sizes itself to its text";

    showStatistics();
    EXPECT_EQ(shown(), first);
    expectLeftOnLastRecords();
}

// Whichever film is current, every film of the view is counted.
TEST_F(Statistics, AfterAClickInTheMiddleOfTheListEveryFilmIsCounted) {
    start();
    const int middle = static_cast<int>(listedTitles().size()) / 2;
    pressRow(middle);
    ASSERT_EQ(w().catalogue->Table2.currentRow(), middle);
    showStatistics();
    EXPECT_EQ(shown(), peer());
    EXPECT_EQ(text(panel().Label82).toInt() + 1, w().catalogue->Table2.rowCount());
}

// Style names are compared byte for byte: a lower-case or unaccented "Ação" counts nowhere, so
// the total of films is smaller than the number of films, and the line under the bars says by
// how many.
TEST_F(Statistics, StylesSpelledOtherwiseAreNotCountedAndTheOtherStylesLineCountsThem) {
    appendFilm({{"TITULO", "Filme em Minúsculas"}, {"ESTILO", "ação"}});
    appendFilm({{"TITULO", "Filme sem Acentos"}, {"ESTILO", "Acao"}});
    start();
    showStatistics();
    EXPECT_EQ(shown(), peer());
    EXPECT_EQ(text(panel().styleLabels[0]), "3") << "only the sample's three";
    EXPECT_EQ(text(panel().Label82).toInt(), w().catalogue->Table2.rowCount() - 3);
    EXPECT_EQ(text(panel().otherStyles), "Outros estilos: 3");
}

// An empty film table: "0" in every count and the total, and no bar at all.
TEST_F(Statistics, EmptyFilmTableShowsZeroEverywhereAndNoBars) {
    dbase::Table::emptyFile(dir() + "/Filme.DBF");
    start();
    showStatistics();
    EXPECT_EQ(shown(), peer());
    for (QLabel* label : panel().styleLabels) EXPECT_EQ(text(label), "0");
    EXPECT_EQ(text(panel().Label82), "0");
    EXPECT_EQ(text(panel().otherStyles), "Outros estilos: 0");
    for (int row = 0; row < 15; ++row) {
        EXPECT_TRUE(panel().bars->barRect(row).isEmpty()) << row;
        EXPECT_EQ(paintedBarLength(row), 0) << row;
    }
    EXPECT_NE(text(panel().Label84), "0") << "the name lists are still counted";
}

// Under a consultation by actor only that actor's films are counted, and the consultation
// stays in force; the name lists are counted whole.
TEST_F(Statistics, UnderAConsultationByActorOnlyThatActorsFilmsAreCounted) {
    start();
    w().menu.Atores1->trigger();
    chooseName(w().catalogue->Query1, "NOME", "Fernanda Montenegro");
    showStatistics();
    EXPECT_EQ(shown(), peer("Fernanda Montenegro"));
    EXPECT_EQ(text(panel().Label82), "2");
    EXPECT_EQ(listedTitles(),
              (std::vector<std::string>{"Central do Brasil", "O Auto da Compadecida"}));
    EXPECT_EQ(text(panel().Label84).toInt(), w().catalogue->Query1.rowCount());
}

// A film being changed is stored by the move to the first film, and counted as changed.
TEST_F(Statistics, APendingChangeIsStoredBeforeTheCount) {
    start();
    pressTitle("Central do Brasil");
    catalogue::DBEdit* edit = styleEdit();
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, "Western");
    ASSERT_EQ(w().catalogue->Table2.state(), catalogue::RecordView::State::Editing);

    showStatistics();
    EXPECT_EQ(stored(rowOf("Central do Brasil"), "ESTILO"), "Western");
    EXPECT_EQ(shown(), peer());
    EXPECT_EQ(text(panel().styleLabels[kDrama]), "8");
    EXPECT_EQ(text(panel().styleLabels[kWestern]), "3");
}

// The bars: one per style row, level with its value, in proportion to the counts (the largest,
// Drama's 9, fills the width), as painted.
TEST_F(Statistics, BarsAreLevelWithTheirRowsAndInProportionToTheCounts) {
    start();
    showStatistics();
    widgets::HorizontalBars& bars = *panel().bars;
    ASSERT_EQ(bars.values().size(), 15u);
    for (int row = 0; row < 15; ++row) {
        SCOPED_TRACE(row);
        const int count = text(panel().styleLabels[size_t(row)]).toInt();
        EXPECT_EQ(bars.values()[size_t(row)], count);
        const int expected = static_cast<int>(std::lround(bars.width() * count / 9.0));
        EXPECT_EQ(bars.barRect(row).width(), expected);
        EXPECT_EQ(paintedBarLength(row), expected);
        const QRect value = panel().styleLabels[size_t(row)]->geometry();
        const int barMiddle = bars.mapTo(panel().Panel6, bars.barRect(row).center()).y();
        EXPECT_GE(barMiddle, value.top());
        EXPECT_LE(barMiddle, value.bottom());
    }
    EXPECT_GT(panel().bars->x(), panel().Bevel7->geometry().right()) << "right of the frame";
}

// A failure ends the command where it stands: what was written keeps its new text, the rest
// its old.
TEST_F(Statistics, AFailureKeepsWhatWasWrittenAndLeavesTheRest) {
    start();
    showStatistics();
    const std::vector<std::string> whole = shown();

    // The studio and director lists fail after the films are counted anew.
    w().menu.Atores1->trigger();
    chooseName(w().catalogue->Query1, "NOME", "Fernanda Montenegro");
    w().catalogue->Query2.close();
    showStatistics();
    EXPECT_EQ(errors,
              QStringList{"Query2: Não é possível realizar esta operação em um arquivo fechado"});
    errors.clear();
    EXPECT_EQ(text(panel().Label82), "2") << "the films of the consultation";
    EXPECT_EQ(text(panel().otherStyles), "Outros estilos: 0");
    for (int i = 16; i < 19; ++i) EXPECT_EQ(shown()[size_t(i)], whole[size_t(i)]) << i;

    // A closed film table: nothing is counted, every label keeps its text.
    const std::vector<std::string> before = shown();
    w().catalogue->Table2.close();
    showStatistics();
    EXPECT_EQ(errors,
              QStringList{"Table2: Não é possível realizar esta operação em um arquivo fechado"});
    errors.clear();
    EXPECT_EQ(shown(), before);
    EXPECT_TRUE(w().Panel6->isVisible());
    EXPECT_EQ(w().viewMode(), 7);
}

}  // namespace
