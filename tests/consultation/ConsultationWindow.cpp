/*
 * Runs the real main window on a temporary copy of the sample catalogue and gives tests helpers to
 * add records, press titles and read fields. Records are appended straight to the table files
 * before start() opens the window on them. After that, some helpers act through the window's own
 * controls and views, while stored() reads the file, so a test can tell a pending edit from a
 * saved one. Error messages collect in `errors` until TearDown() checks them.
 */
#include "ConsultationWindow.h"

#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "catalogue/Catalogue.h"
#include "catalogue/controls/DBLookupListBox.h"
#include "consultation/NameConsultation.h"
#include "mainwindow/FilmotecaApplication.h"
#include "platform/dbase/Table.h"
#include "platform/text/Windows1252.h"

namespace fixture {

using mainwindow::FilmotecaApplication;

std::string cp1252(const std::string& utf8Text) {
    // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a value;
    // text that can't be converted fails the test and yields an empty string.
    const auto bytes = text::utf8ToWindows1252(utf8Text);
    EXPECT_TRUE(bytes.has_value()) << utf8Text;
    return bytes.value_or(std::string());
}

std::string utf8(const std::string& windows1252) { return text::windows1252ToUtf8(windows1252); }

void ConsultationWindow::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    restoreSample();
    FilmotecaApplication::setErrorSink([this](const QString& message) { errors << message; });
}

void ConsultationWindow::restoreSample() {
    // The window goes first, because closing it can store a pending edit, which would otherwise
    // land on the restored files.
    window.reset();
    for (const auto& entry : std::filesystem::directory_iterator(FILMOTECA_SAMPLE_DIR))
        std::filesystem::copy(entry.path(), dir() + "/" + entry.path().filename().string(),
                              std::filesystem::copy_options::overwrite_existing);
}

void ConsultationWindow::TearDown() {
    // Destroyed while the error sink is still set, so errors raised during closing are counted
    // too.
    window.reset();
    FilmotecaApplication::setErrorSink(nullptr);
    EXPECT_TRUE(errors.isEmpty()) << "error boxes: " << errors.join(QLatin1Char('|')).toStdString();
}

void ConsultationWindow::appendFilm(const Fields& fields) {
    auto table = dbase::Table::open(dir() + "/Filme.DBF");
    dbase::Record record = table->blankRecord();
    for (const auto& [name, value] : fields) {
        const int index = table->fieldIndex(name);
        // An unknown field name leaves the helper here, before anything is appended.
        ASSERT_GE(index, 0) << name;
        record.values[static_cast<size_t>(index)] = cp1252(value);
    }
    table->append(record);
    table->flush();
}

void ConsultationWindow::appendName(const std::string& file, const std::string& name) {
    auto table = dbase::Table::open(dir() + "/" + file);
    dbase::Record record = table->blankRecord();
    record.values[0] = cp1252(name);
    table->append(record);
    table->flush();
}

void ConsultationWindow::start() {
    // The new window is built before the assignment destroys the old one, so a test that restarts
    // resets `window` first.
    window = std::make_unique<mainwindow::TQarFilme>(dir(), mainwindow::TQarFilme::Sound::Silent);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(window->startedUp());
}

std::vector<std::string> ConsultationWindow::listedTitles() {
    const auto& films = window->catalogue->Table2;
    std::vector<std::string> titles;
    for (int row = 0; row < films.rowCount(); ++row)
        titles.push_back(utf8(films.rowText(row, "TITULO")));
    return titles;
}

int ConsultationWindow::rowOf(const std::string& title, int occurrence) {
    const auto titles = listedTitles();
    // `occurrence` drops only on a matching title: for A, B, A and occurrence 1, row 0 brings it
    // to 0 and row 2 is returned.
    for (size_t row = 0; row < titles.size(); ++row)
        if (titles[row] == title && occurrence-- == 0) return static_cast<int>(row);
    return -1;
}

void ConsultationWindow::pressRow(int row) {
    catalogue::DBLookupListBox& list = *window->DBLookupListBox1;
    // The scroll bar limits its value to its range, so a row near the end may not land at the top.
    // The position is therefore worked out from topRow() read again: row 12 with top row 10 and
    // height 16 gives y = 40.
    if (row < list.topRow() || row >= list.topRow() + list.visibleRows())
        list.verticalScrollBar()->setValue(row);
    ASSERT_GE(row, list.topRow());
    ASSERT_LT(row, list.topRow() + list.visibleRows());
    const int y = (row - list.topRow()) * list.rowHeight() + list.rowHeight() / 2;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(list.viewport()->width() / 2, y));
}

void ConsultationWindow::pressTitle(const std::string& title, int occurrence) {
    const int row = rowOf(title, occurrence);
    ASSERT_GE(row, 0) << title << " is not listed";
    pressRow(row);
}

std::string ConsultationWindow::current(const char* field) {
    return utf8(window->catalogue->Table2.fieldText(field));
}

std::string ConsultationWindow::stored(int film, const char* field) const {
    auto table = dbase::Table::open(dir() + "/Filme.DBF");
    const auto records = table->select(nullptr);
    EXPECT_LT(static_cast<size_t>(film), records.size());
    // The check above does not stop the function, so this return keeps a bad index from reading
    // past the records; a negative one becomes huge in the cast and is caught too.
    if (static_cast<size_t>(film) >= records.size()) return {};
    return utf8(table->readField(records[static_cast<size_t>(film)], table->fieldIndex(field)));
}

void ConsultationWindow::chooseName(catalogue::QueryView& query, const char* field,
                                    const std::string& name) {
    ASSERT_TRUE(query.locate(field, cp1252(name))) << name << " is not in " << query.name();
    ASSERT_NO_THROW(window->names->DBLookupComboBox1Click()) << name;
}

}  // namespace fixture
