/*
 * Sets up what a control test needs: a film table made from the given titles, a catalogue over it
 * and a window to hold the controls. The table is written first, so the catalogue never sees the
 * default one.
 */
#include "tests/catalogue/controls/ControlsFixture.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

namespace fixture {

ControlsFixture::ControlsFixture(const std::vector<std::string>& titles) {
    std::vector<std::vector<std::string>> rows;
    // Numbers start at 1 while rows start at 0: the title at index 2 gets number 3.
    for (size_t i = 0; i < titles.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        rows.push_back({number, number, titles[i], "", "", "90", "1950"});
    }
    writeTable(m_dir.file("Filme.DBF"), filmColumns(), rows);
    m_catalogue = std::make_unique<catalogue::Catalogue>(m_dir.path());
    m_window = std::make_unique<QWidget>();
    m_window->resize(600, 500);
}

ControlsFixture::~ControlsFixture() {
    // The controls go before the views they are bound to.
    m_window.reset();
    m_catalogue->closeAll();
}

void ControlsFixture::show() {
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    m_window->activateWindow();
    (void)QTest::qWaitForWindowActive(m_window.get());
}

std::vector<std::string> numberedTitles(int count) {
    std::vector<std::string> titles;
    // Room for "Film 007" and far larger counts.
    char name[16];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "Film %03d", i);
        titles.emplace_back(name);
    }
    return titles;
}

}  // namespace fixture
