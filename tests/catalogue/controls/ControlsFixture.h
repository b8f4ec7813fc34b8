#pragma once

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "tests/catalogue/DbfFixture.h"

namespace fixture {

// A catalogue directory (every table of FixtureCatalogue) whose film table holds films with
// the given titles (numero 1, 2, ... in order), its ten views, and a shown, active window to
// put controls in.
class ControlsFixture {
public:
    explicit ControlsFixture(const std::vector<std::string>& titles = {"Casablanca", "Metropolis",
                                                                       "Casablanca"});
    ~ControlsFixture();

    catalogue::Catalogue& views() { return *m_catalogue; }
    catalogue::TableView& films() { return m_catalogue->Table2; }
    QWidget& window() { return *m_window; }
    // Shows the window and gives it the keyboard; call after adding the controls.
    void show();

    // The current film's title and number.
    std::string title() { return films().fieldText("TITULO"); }
    int numero() { return static_cast<int>(films().fieldNumber("NUMERO")); }

private:
    FixtureCatalogue m_dir;
    std::unique_ptr<catalogue::Catalogue> m_catalogue;
    std::unique_ptr<QWidget> m_window;
};

// `count` titles "Film 000", "Film 001", ...
std::vector<std::string> numberedTitles(int count);

}  // namespace fixture
