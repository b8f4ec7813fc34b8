#pragma once

#include <QMainWindow>
#include <memory>
#include <string>

#include "mainwindow/MainMenu.h"

namespace widgets {
class Panel;
class PictureBox;
}  // namespace widgets

namespace mainwindow {

class Footer;
class StatusBanner;

// The main window QarFilme: the frame, its fixed regions, the menu bar, the view mode, the
// start-up routine and the exit. It creates the shared state (the ten record views, the
// players, the view mode) and the panels of the other subsystems, wires the menu to their
// handlers, and does nothing more itself.
class TQarFilme : public QMainWindow {
    Q_OBJECT
public:
    // `dataDir` is the working directory in which every table and media file is named.
    explicit TQarFilme(std::string dataDir = ".");
    ~TQarFilme() override;

    double viewMode() const { return m_viewMode; }

    // Handlers of this window.
    void FormActivate();
    void Sair1Click();

    // The frame's regions, under their designed names.
    widgets::PictureBox* Image1 = nullptr;  // the background picture
    widgets::Panel* Panel6 = nullptr;       // statistics panel
    widgets::Panel* Panel7 = nullptr;       // entry panel
    StatusBanner* BitBtn1 = nullptr;        // status banner
    Footer* Panel9 = nullptr;
    MainMenu menu;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildFrame();
    void connectMenu();
    void placeOnceOnScreen();

    std::string m_dataDir;
    double m_viewMode = 0;  // the view last chosen, 1 to 8
    bool m_startedUp = false;
    bool m_placed = false;
};

}  // namespace mainwindow
