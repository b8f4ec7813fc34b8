// The start-up routine and the exit on a copy of the sample catalogue: what opens, what shows,
// what a missing file does, and that the routine runs once.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "catalogue/Catalogue.h"
#include "catalogue/controls/DBLookupListBox.h"
#include "mainwindow/FilmotecaApplication.h"
#include "mainwindow/StatusBanner.h"
#include "mainwindow/TQarFilme.h"
#include "platform/dbase/Table.h"
#include "platform/playback/MediaPlayer.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/PictureBox.h"

namespace {

using mainwindow::FilmotecaApplication;
using mainwindow::TQarFilme;

// A copy of the sample catalogue in a temporary folder, and the error boxes shown meanwhile.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        for (const auto& entry : std::filesystem::directory_iterator(FILMOTECA_SAMPLE_DIR))
            std::filesystem::copy(entry.path(), dir() + "/" + entry.path().filename().string());
        FilmotecaApplication::setErrorSink([this](const QString& message) { errors << message; });
    }
    void TearDown() override { FilmotecaApplication::setErrorSink(nullptr); }

    std::string dir() const { return m_dir.path().toStdString(); }
    void remove(const char* name) {
        ASSERT_TRUE(QFile::remove(m_dir.filePath(QString::fromUtf8(name))));
    }
    void overwrite(const char* name, const QByteArray& bytes) {
        QFile file(m_dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // The start-up as the window's activation runs it: under the guard that shows errors.
    static void startUp(TQarFilme& window) {
        FilmotecaApplication::runGuarded([&] { window.FormActivate(); });
    }

    // Which of the ten views are open, in start-up order (Table1..Table6, Query1..Query4).
    static std::vector<bool> openViews(TQarFilme& window) {
        std::vector<bool> open;
        for (auto* view : window.catalogue->views()) open.push_back(view->isOpen());
        return open;
    }

    QStringList errors;

private:
    QTemporaryDir m_dir;
};

TEST_F(StartUp, OpensEveryViewListsTitlesInStoredOrderAndGivesTheListTheFocus) {
    TQarFilme window(dir(), TQarFilme::Sound::Silent);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(window.startedUp());
    EXPECT_EQ(window.viewMode(), 1);
    EXPECT_EQ(openViews(window), std::vector<bool>(10, true));

    // Every live film of the file, in stored order, is a row of the title list.
    auto films = dbase::Table::open(dir() + "/Filme.DBF");
    const int title = films->fieldIndex("TITULO");
    const auto records = films->select(nullptr);
    auto& view = window.catalogue->Table2;
    ASSERT_EQ(view.rowCount(), static_cast<int>(records.size()));
    for (size_t row = 0; row < records.size(); ++row)
        EXPECT_EQ(view.rowText(static_cast<int>(row), "TITULO"),
                  films->readField(records[row], title));

    EXPECT_FALSE(window.DBLookupListBox1->hasChosen());
    EXPECT_EQ(QApplication::focusWidget(), window.DBLookupListBox1);
    EXPECT_FALSE(window.Image1->picture().isNull());
    EXPECT_FALSE(window.Panel6->isVisible());
    EXPECT_FALSE(window.Panel7->isVisible());
    EXPECT_FALSE(window.BitBtn1->isVisible());
    EXPECT_FALSE(window.BitBtn1->isEnabled());
    EXPECT_TRUE(window.MediaPlayer1->isOpen());
    EXPECT_TRUE(window.MediaPlayer1->isPlaying());
}

TEST_F(StartUp, RunsOnceOnly) {
    TQarFilme window(dir(), TQarFilme::Sound::Silent);
    startUp(window);
    window.catalogue->Table1.close();
    startUp(window);
    EXPECT_FALSE(window.catalogue->Table1.isOpen());
    EXPECT_TRUE(errors.isEmpty());
}

// A background picture that cannot be shown is reported, and the catalogue still opens.
TEST_F(StartUp, UnreadableBackgroundIsShownAndEveryViewStillOpens) {
    struct Case {
        const char* name;
        QByteArray bytes;  // empty: the file is removed
        QString message;   // the start of the box's text
    };
    const Case cases[] = {
        {"missing",
         {},
         QStringLiteral("Cannot open file \"%1/Tela1.jpg\". No such file or directory")},
        {"not a JPEG", QByteArray("this is not a picture"), QStringLiteral("JPEG error #")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        if (c.bytes.isEmpty())
            remove("Tela1.jpg");
        else
            overwrite("Tela1.jpg", c.bytes);
        TQarFilme window(dir(), TQarFilme::Sound::Silent);
        startUp(window);
        ASSERT_EQ(errors.size(), 1);
        const QString expected =
            c.message.contains(QLatin1String("%1"))
                ? c.message.arg(QDir(QString::fromStdString(dir())).absolutePath())
                : c.message;
        EXPECT_TRUE(errors[0].startsWith(expected)) << errors[0].toStdString();
        EXPECT_TRUE(window.Image1->picture().isNull());
        EXPECT_EQ(openViews(window), std::vector<bool>(10, true));
        EXPECT_TRUE(window.MediaPlayer1->isOpen());
        overwrite("Tela1.jpg", QByteArray());  // the next case starts from a file again
    }
}

// A missing table ends the routine where it stands: the views before it open, the rest and
// the music not.
TEST_F(StartUp, MissingTableLeavesTheLaterViewsClosedAndNoMusic) {
    struct Case {
        const char* file;
        int opened;  // views opened before the failing one
    };
    for (const Case& c : {Case{"Atores.DBF", 0}, Case{"Diretor.DBF", 2}, Case{"Pais.DBF", 5},
                          Case{"Estilo.DBF", 8}}) {
        SCOPED_TRACE(c.file);
        QTemporaryDir copy;
        for (const auto& entry : std::filesystem::directory_iterator(dir()))
            if (entry.path().filename() != c.file)
                std::filesystem::copy(entry.path(), copy.path().toStdString() + "/" +
                                                        entry.path().filename().string());
        errors.clear();
        TQarFilme window(copy.path().toStdString(), TQarFilme::Sound::Silent);
        startUp(window);

        std::vector<bool> expected(10, false);
        std::fill(expected.begin(), expected.begin() + c.opened, true);
        EXPECT_EQ(openViews(window), expected);
        ASSERT_EQ(errors.size(), 1);
        const std::string table = std::string(c.file).substr(0, std::string(c.file).find('.'));
        EXPECT_NE(errors[0].toStdString().find(table), std::string::npos)
            << errors[0].toStdString();
        EXPECT_FALSE(window.MediaPlayer1->isOpen());
    }
}

TEST_F(StartUp, MissingStartMusicIsReportedOnceAndTheCatalogueOpens) {
    remove("Cantando na Chuva.wma");
    TQarFilme window(dir(), TQarFilme::Sound::Silent);
    startUp(window);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(openViews(window), std::vector<bool>(10, true));
    EXPECT_FALSE(window.MediaPlayer1->isOpen());
}

TEST_F(StartUp, SairHidesTheBannerStoresAChangedFilmClosesTheViewsAndEndsWithoutAQuestion) {
    TQarFilme window(dir(), TQarFilme::Sound::Silent);
    window.show();
    startUp(window);
    window.catalogue->Table2.edit();
    window.catalogue->Table2.setFieldText("TITULO", "Nunca Guardado");
    window.BitBtn1->show();

    window.Sair1Click();

    EXPECT_FALSE(window.BitBtn1->isVisible());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(openViews(window), std::vector<bool>(10, false));
    EXPECT_FALSE(window.MediaPlayer1->isOpen());
    EXPECT_TRUE(errors.isEmpty());
    // The changed film was stored before the end.
    auto films = dbase::Table::open(dir() + "/Filme.DBF");
    const auto records = films->select(nullptr);
    EXPECT_EQ(films->readField(records.front(), films->fieldIndex("TITULO")), "Nunca Guardado");
}

}  // namespace
