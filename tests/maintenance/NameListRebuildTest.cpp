// The name-list rebuild through the real window on a copy of the sample catalogue, with the
// lists and the stamp read back by python3-dbfread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <set>

#include "../consultation/ConsultationWindow.h"
#include "PeerReader.h"
#include "catalogue/Catalogue.h"
#include "catalogue/controls/DBEdit.h"
#include "consultation/FilmRecordPanel.h"
#include "consultation/NameConsultation.h"
#include "maintenance/NameListRebuild.h"
#include "mainwindow/FilmotecaApplication.h"
#include "mainwindow/StatusBanner.h"
#include "platform/dbase/Table.h"
#include "platform/widgets/Panel.h"

namespace {

using mainwindow::FilmotecaApplication;
using Names = std::vector<QString>;

class NameListRebuild : public fixture::ConsultationWindow {
protected:
    void rebuild() { w().menu.Atualizao1->trigger(); }

    Names peerNames(const char* file) {
        Names names;
        for (const QJsonObject& record : fixture::peerRecords(dir() + "/" + file))
            names.push_back(record.value("NOME").toString());
        return names;
    }
    std::vector<QJsonObject> peerStamps() { return fixture::peerRecords(dir() + "/Atua.dbf"); }
    void emptyFilmTableForTest() { dbase::Table::emptyFile(dir() + "/Filme.DBF"); }
    void appendStamp(const std::string& text) {
        auto table = dbase::Table::open(dir() + "/Atua.dbf");
        dbase::Record record = table->blankRecord();
        record.values[0] = fixture::cp1252(text);
        table->append(record);
        table->flush();
    }

    // What each list must hold: the distinct values (greater than a blank, cut to the list's
    // 35 characters) of every film, in the order first met.
    struct Expected {
        Names actors, directors, studios;
    };
    Expected expectedFromFilms() {
        Expected expected;
        auto add = [](Names& list, QString value) {
            // Greater than a single blank, byte by byte: not empty, not a blank alone, not
            // starting with a control character.
            if (value.isEmpty() || value == QStringLiteral(" ") || value.at(0) < QLatin1Char(' '))
                return;
            value = value.left(35);
            if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
        };
        for (const QJsonObject& film : fixture::peerRecords(dir() + "/Filme.DBF")) {
            for (const char* actor : {"ATOR1", "ATOR2", "ATOR3", "ATOR4", "ATOR5", "ATOR6"})
                add(expected.actors, film.value(actor).toString());
            add(expected.directors, film.value("DIRETOR").toString());
            add(expected.studios, film.value("ESTUDIO").toString());
        }
        return expected;
    }
    void expectListsFromEveryFilm() {
        const Expected expected = expectedFromFilms();
        EXPECT_EQ(peerNames("Atores.DBF"), expected.actors);
        EXPECT_EQ(peerNames("Diretor.DBF"), expected.directors);
        EXPECT_EQ(peerNames("Estudio.DBF"), expected.studios);
    }
    // The stamp stored and shown on the enabled banner.
    void expectStampShown(size_t stampRecords = 1) {
        const auto stamps = peerStamps();
        ASSERT_EQ(stamps.size(), stampRecords);
        const QString stamp = stamps[0].value("data").toString();
        EXPECT_TRUE(stamp.startsWith(QStringLiteral("Ultima Atualização feita em ")))
            << stamp.toStdString();
        EXPECT_TRUE(stamp.endsWith(QStringLiteral(" horas"))) << stamp.toStdString();
        EXPECT_EQ(w().BitBtn1->text(), stamp);
        EXPECT_TRUE(w().BitBtn1->isVisible());
        EXPECT_TRUE(w().BitBtn1->isEnabled());
    }
    void expectViewsOpen() {
        for (catalogue::RecordView* view : w().catalogue->views())
            EXPECT_TRUE(view->isOpen()) << view->name();
    }
};

// A stale name leaves; each list ends equal to the distinct names of all films in the order
// first met; the stamp is written and shown; the film table stands on its last film.
TEST_F(NameListRebuild, TheListsHoldExactlyTheNamesOfTheFilmsAndTheStampIsShown) {
    appendName("Atores.DBF", "Ator Esquecido");
    appendName("Diretor.DBF", "Diretor Esquecido");
    start();
    pressTitle("Casablanca");
    rebuild();

    expectListsFromEveryFilm();
    const Names actors = peerNames("Atores.DBF");
    EXPECT_EQ(std::count(actors.begin(), actors.end(), QStringLiteral("Ator Esquecido")), 0);
    expectStampShown();
    expectViewsOpen();
    EXPECT_EQ(w().viewMode(), 6);
    EXPECT_FALSE(w().filmRecord->Panel1->isVisible());
    EXPECT_TRUE(w().catalogue->Table2.eof());
    EXPECT_EQ(w().catalogue->Table2.currentRow(), w().catalogue->Table2.rowCount() - 1);
    EXPECT_EQ(w().catalogue->Query1.rowCount(), int(expectedFromFilms().actors.size()));
}

// The rule for each value: once per list, case and accents counting, apostrophes like any
// other character, cut to the column once (not again for every film holding the full name),
// and nothing that is not a name.
TEST_F(NameListRebuild, EachNameIsStoredOnceAsItWillBeStored) {
    const std::string longName = "Maria da Conceição de Albuquerque Brandão";  // 41 characters
    emptyFilmTableForTest();
    appendFilm({{"TITULO", "Um"},
                {"ATOR1", "Ana"},
                {"ATOR2", "Ana"},
                {"ATOR3", "ANA"},
                {"ATOR4", "D'Ávila"},
                {"ATOR5", " "},
                {"ATOR6", "\x01Controle"},
                {"DIRETOR", longName},
                {"ESTUDIO", " Estúdio"}});
    appendFilm({{"TITULO", "Dois"},
                {"ATOR1", "D'Ávila"},
                {"ATOR2", longName},
                {"DIRETOR", "Outro Diretor"}});
    appendFilm({{"TITULO", "Três"}, {"DIRETOR", longName}});
    start();
    rebuild();

    const QString cut = QString::fromStdString(longName).left(35);
    EXPECT_EQ(peerNames("Atores.DBF"), (Names{"Ana", "ANA", QStringLiteral("D'Ávila"), cut}));
    EXPECT_EQ(peerNames("Diretor.DBF"), (Names{cut, QStringLiteral("Outro Diretor")}));
    EXPECT_EQ(peerNames("Estudio.DBF"), (Names{QStringLiteral(" Estúdio")}));
    expectStampShown();
    // Each list stays open on the condition of its last lookup: the director list's is that
    // of the third film's director, a name the first film had already stored.
    catalogue::TableView& directors = w().catalogue->Table3;
    ASSERT_TRUE(directors.isOpen());
    EXPECT_EQ(fixture::utf8(directors.filter()), "NOME = '" + cut.toStdString() + "'");
    EXPECT_FALSE(directors.eof());
    EXPECT_EQ(fixture::utf8(w().catalogue->Table4.filter()), "NOME = ' Estúdio'");
}

// An empty film table empties the lists; the stamp table gets its one record whether it had
// none or several (only the first is overwritten).
TEST_F(NameListRebuild, StampTableShapesAndAnEmptyFilmTable) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        size_t stamps;
        QString second;  // the second stamp record, untouched
    };
    const Case cases[] = {
        {"an empty film table", [this] { emptyFilmTableForTest(); }, 1, {}},
        {"a stamp table with no record",
         [this] { dbase::Table::emptyFile(dir() + "/Atua.dbf"); },
         1,
         {}},
        {"a stamp table with several records",
         [this] {
             appendStamp("Segundo registro");
             appendStamp("Terceiro registro");
         },
         3, QStringLiteral("Segundo registro")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        start();
        rebuild();
        expectListsFromEveryFilm();
        expectStampShown(c.stamps);
        if (!c.second.isEmpty()) {
            EXPECT_EQ(peerStamps()[1].value("data").toString(), c.second);
        }
        restoreSample();
    }
}

// From a consultation by actor the names of every film are collected, and the consultation's
// view comes back; a film changed in the record panel is stored first.
TEST_F(NameListRebuild, FromAConsultationEveryFilmIsWalkedAndTheConsultationStays) {
    start();
    w().menu.Atores1->trigger();
    chooseName(w().catalogue->Query1, "NOME", "Fernanda Montenegro");
    const auto titles = listedTitles();
    const std::string condition = w().catalogue->Table2.filter();
    ASSERT_EQ(titles.size(), 2u);
    pressTitle("Central do Brasil");
    catalogue::DBEdit* edit = w().filmRecord->edits[1];  // TITULO1
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, " (1998)");

    rebuild();

    expectListsFromEveryFilm();
    EXPECT_EQ(listedTitles(), titles);
    EXPECT_TRUE(w().catalogue->Table2.filtered());
    EXPECT_EQ(w().catalogue->Table2.filter(), condition);
    EXPECT_EQ(stored(0, "TITULO1"), "Central Station (1998)") << "the typing was stored first";
    expectStampShown();
}

// A list held by another program ends the rebuild where it stands; once it is free a second
// rebuild reopens the views and restores the lists.
TEST_F(NameListRebuild, AListHeldElsewhereEndsTheRebuildAndASecondOneRestores) {
    start();
    {
        fixture::OtherLockHolder other(dir() + "/Diretor.DBF",
                                       fixture::OtherLockHolder::headerLock());
        ASSERT_TRUE(other.holding());
        rebuild();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(QStringLiteral("Diretor"))) << errors[0].toStdString();
        errors.clear();
        EXPECT_TRUE(peerNames("Atores.DBF").empty()) << "emptied before the failure";
        EXPECT_FALSE(w().BitBtn1->isEnabled());
        EXPECT_EQ(w().BitBtn1->text(), QStringLiteral("Atualização em andamento - Aguarde"));
        EXPECT_FALSE(w().catalogue->Table2.isOpen());
        EXPECT_FALSE(w().catalogue->Query1.isOpen());
    }
    rebuild();
    EXPECT_TRUE(errors.isEmpty());
    expectListsFromEveryFilm();
    expectStampShown();
    expectViewsOpen();
}

// The banner shows over the statistics panel, which covers its place.
TEST_F(NameListRebuild, TheBannerShowsOverTheStatisticsPanel) {
    start();
    w().Panel6->show();
    rebuild();
    ASSERT_TRUE(w().Panel6->isVisible());
    QWidget* client = w().centralWidget();
    const QPoint centre = w().BitBtn1->geometry().center();
    EXPECT_EQ(client->childAt(centre), w().BitBtn1);
}

// The stamp's text: the regional short date and the long time (hours, minutes, seconds), the
// clock read once for each.
TEST(NameListRebuildStamp, DateAndTimeFromTheRegionalFormatsReadingTheClockTwice) {
    double mode = 0;
    catalogue::Catalogue catalogue(".");
    maintenance::NameListRebuild rebuild(nullptr, catalogue, mode, nullptr, nullptr);
    int reads = 0;
    rebuild.setClock([&] {
        ++reads;
        // The date is read just before midnight, the time just after it.
        return reads == 1 ? QDateTime(QDate(2026, 12, 21), QTime(23, 59, 59))
                          : QDateTime(QDate(2026, 12, 22), QTime(0, 0, 1));
    });
    rebuild.setLocale([] { return QLocale(QLocale::Portuguese, QLocale::Brazil); });
    EXPECT_EQ(fixture::utf8(rebuild.stampText()),
              "Ultima Atualização feita em 21/12/2026 às 00:00:01 horas");
    EXPECT_EQ(reads, 2);
}

}  // namespace
