#pragma once

#include <QMainWindow>
#include <memory>
#include <string>

#include "mainwindow/MainMenu.h"

namespace catalogue {
class Catalogue;
class DBLookupListBox;
}  // namespace catalogue
namespace consultation {
class FilmRecordPanel;
class NameConsultation;
}  // namespace consultation
namespace maintenance {
class FilmEntryPanel;
class NameListRebuild;
class StatisticsPanel;
}  // namespace maintenance
namespace media {
class TitleMedia;
}
namespace playback {
class MediaPlayer;
}
namespace widgets {
class Panel;
class PictureBox;
}  // namespace widgets

namespace mainwindow {

class Footer;
class StatusBanner;

// The main window QarFilme: the frame, its fixed regions, the menu bar, the view mode, the
// start-up routine and the exit. It creates the shared state (the ten record views, the two
// players, the view mode) and the panels of the other subsystems, and wires the menu and the
// controls to their handlers; it does nothing more itself.
class TQarFilme : public QMainWindow {
    Q_OBJECT
public:
    // How the players reach the sound output: the desktop's, or nowhere (tests).
    enum class Sound { Desktop, Silent };

    // `dataDir` is the catalogue folder the program chose, in which every table and media file
    // is named.
    explicit TQarFilme(std::string dataDir = ".", Sound sound = Sound::Desktop);
    ~TQarFilme() override;

    double viewMode() const { return m_viewMode; }
    bool startedUp() const { return m_startedUp; }

    // The start-up routine: once per run, when the window first receives the focus.
    void FormActivate();
    // "&Sair": hides the status banner, stores a changed film and closes the window, which ends
    // the program. When the film cannot be stored, the error is shown and the program goes on.
    void Sair1Click();
    // The maintenance commands: the name-list rebuild, the statistics and the film entry.
    void Atualizao1Click();
    void Estatisticas2Click();
    void Novos1Click();

    // The shared state and the subsystems, under their designed names where they have one.
    std::unique_ptr<catalogue::Catalogue> catalogue;
    std::unique_ptr<playback::MediaPlayer> MediaPlayer1;  // music
    std::unique_ptr<playback::MediaPlayer> MediaPlayer2;  // trailer
    std::unique_ptr<media::TitleMedia> titleMedia;
    consultation::FilmRecordPanel* filmRecord = nullptr;
    consultation::NameConsultation* names = nullptr;
    maintenance::FilmEntryPanel* entry = nullptr;
    maintenance::NameListRebuild* rebuild = nullptr;
    maintenance::StatisticsPanel* statistics = nullptr;

    // The frame's regions.
    widgets::PictureBox* Image1 = nullptr;                   // background picture
    widgets::Panel* Panel6 = nullptr;                        // statistics panel
    widgets::Panel* Panel7 = nullptr;                        // entry panel
    StatusBanner* BitBtn1 = nullptr;                         // status banner
    catalogue::DBLookupListBox* DBLookupListBox1 = nullptr;  // title list
    Footer* Panel9 = nullptr;
    MainMenu menu;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFrame(QWidget* client);
    void connectMenu();
    void connectEntryPanel();
    void reportControlErrors();
    void buildTabOrder();
    void loadBackground();

    std::string m_dataDir;
    double m_viewMode = 0;  // the view last chosen, 1 to 8
    bool m_startedUp = false;
    bool m_placed = false;
};

}  // namespace mainwindow
