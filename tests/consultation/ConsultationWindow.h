#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mainwindow/TQarFilme.h"

namespace catalogue {
class QueryView;
}

namespace fixture {

// The real window on a copy of the sample catalogue, started up as the program starts it
// (shown, activated, silent players), and the error boxes it would have shown meanwhile.
// Every test ends expecting no error box unless it cleared `errors` itself after reading them.
//
// Texts in and out of the helpers are UTF-8; the window and the tables hold Windows-1252.
class ConsultationWindow : public ::testing::Test {
protected:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    void SetUp() override;
    void TearDown() override;

    std::string dir() const { return m_dir.path().toStdString(); }
    // Closes the window and copies the sample catalogue over the changed one.
    void restoreSample();

    // Before start(): a film at the end of the film table, with the fields given (the rest
    // blank), and a name at the end of a name list ("Atores.DBF", "Diretor.DBF", ...).
    void appendFilm(const Fields& fields);
    void appendName(const std::string& file, const std::string& name);

    // Builds the window, shows it and waits until the start-up routine has run.
    void start();
    mainwindow::TQarFilme& w() { return *window; }

    // The film table's view as the title list shows it.
    std::vector<std::string> listedTitles();
    // The row of the `occurrence`-th film (from 0) titled `title` in the title list; -1 if none.
    int rowOf(const std::string& title, int occurrence = 0);
    // A mouse click (press and release) on a row of the title list, scrolled into sight first.
    void pressRow(int row);
    void pressTitle(const std::string& title, int occurrence = 0);

    // What the current film's field reads through the film table's view.
    std::string current(const char* field);
    // What a film's field holds in the file now (records in stored order, from 0).
    std::string stored(int film, const char* field) const;

    // The drop-down's pick, as its click handler sees it: `name` becomes the current record of
    // `query`, then the shared click handler runs. Fails the test if the name is not listed or
    // the handler throws.
    void chooseName(catalogue::QueryView& query, const char* field, const std::string& name);

    QStringList errors;
    std::unique_ptr<mainwindow::TQarFilme> window;

private:
    QTemporaryDir m_dir;
};

// UTF-8 test text as the window holds it.
std::string cp1252(const std::string& utf8);
std::string utf8(const std::string& windows1252);

}  // namespace fixture
