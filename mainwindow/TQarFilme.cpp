#include "mainwindow/TQarFilme.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <type_traits>

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueTables.h"
#include "catalogue/ViewMode.h"
#include "catalogue/controls/DBEdit.h"
#include "catalogue/controls/DBLookupComboBox.h"
#include "catalogue/controls/DBLookupListBox.h"
#include "catalogue/controls/DBMemo.h"
#include "consultation/FilmRecordPanel.h"
#include "consultation/NameConsultation.h"
#include "maintenance/FilmEntryPanel.h"
#include "maintenance/NameListRebuild.h"
#include "maintenance/StatisticsPanel.h"
#include "mainwindow/FilmotecaApplication.h"
#include "mainwindow/Footer.h"
#include "mainwindow/MenuStyle.h"
#include "mainwindow/StatusBanner.h"
#include "mainwindow/WindowPlacement.h"
#include "media/TitleMedia.h"
#include "media/VideoPanel.h"
#include "platform/picture/PictureLoader.h"
#include "platform/playback/MediaPlayer.h"
#include "platform/widgets/Colours.h"
#include "platform/widgets/ControlSpec.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/PushButton.h"

namespace mainwindow {
namespace {

using widgets::ControlSpec;
using namespace widgets::colours;

// The frame's regions (client coordinates), listed bottom to top as they are stacked.
const ControlSpec kImage1{"Image1", {312, 0, 841, 689}};
const ControlSpec kBitBtn1{"BitBtn1", {496, 296, 497, 57}, {"Arial", 16, true}, kMaroon};
const ControlSpec kDBLookupListBox1{
    "DBLookupListBox1", {0, 0, 313, 634}, {"Arial", 11, true}, kYellow, kMaroon};

// A slot that runs `handler` under the window's error guard. Arguments of the signal that
// the handler does not take (QAction::triggered's checked flag) are dropped.
template <class Handler>
auto guarded(Handler handler) {
    return [handler](auto... args) {
        FilmotecaApplication::runGuarded([&] {
            if constexpr (std::is_invocable_v<Handler, decltype(args)...>)
                handler(args...);
            else
                handler();
        });
    };
}

const QString kCaption =
    QString(114, QLatin1Char(' ')) + QStringLiteral("Filmoteca de  Qar  Filmes");

}  // namespace

TQarFilme::TQarFilme(std::string dataDir, Sound sound) : m_dataDir(std::move(dataDir)) {
    setObjectName(QStringLiteral("QarFilme"));
    setWindowTitle(kCaption);
    setWindowIcon(QIcon(QStringLiteral(":/artwork/filmoteca.ico")));

    // The window's default font and text colour; the menus keep the desktop's.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    font.setBold(true);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, kMaroon);
    palette.setColor(QPalette::Window, kGray);
    setPalette(palette);

    menu = MainMenu::build(menuBar());
    menuBar()->setFont(QApplication::font());
    menuBar()->setPalette(QApplication::palette());
    auto* menuStyle = new MenuStyle(QApplication::style()->name());
    menuStyle->setParent(this);  // outlives the menus: they are created before it
    menuBar()->setStyle(menuStyle);
    for (QMenu* sub : {menu.Arquivos1, menu.Estatisticas1}) {
        sub->setFont(QApplication::font());
        sub->setPalette(QApplication::palette());
        sub->setStyle(menuBar()->style());
    }

    // The shared state: the ten views (closed) and the two players (closed).
    catalogue = std::make_unique<catalogue::Catalogue>(m_dataDir);
    const auto sinks = sound == Sound::Desktop ? playback::MediaPlayer::Sinks::Automatic
                                               : playback::MediaPlayer::Sinks::Fake;
    // The music (WMA as a rule) is decoded in a helper process, started here so its own
    // start-up runs while the window builds itself: the decoders and the many libraries they
    // bring never load into this process for it. The trailer draws on the window, so it plays
    // here (and loads them only when one is clicked).
    MediaPlayer1 = std::make_unique<playback::MediaPlayer>(
        sinks, playback::MediaPlayer::Placement::ChildProcess);
    MediaPlayer2 = std::make_unique<playback::MediaPlayer>(sinks);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setAutoFillBackground(true);
    setCentralWidget(client);
    buildFrame(client);
    connectMenu();
    buildTabOrder();

    resize(kDesignedClientSize.width(),
           kDesignedClientSize.height() + menuBar()->sizeHint().height());
    qApp->installEventFilter(this);
}

TQarFilme::~TQarFilme() {
    qApp->removeEventFilter(this);
    // The controls go with the window before the views they are bound to.
    delete centralWidget();
}

void TQarFilme::buildFrame(QWidget* client) {
    // Bottom to top: background picture, entry panel, status banner, film record panel, title
    // list, footer, statistics panel. Later siblings lie on top.
    Image1 = new widgets::PictureBox(client);
    widgets::applySpec(*Image1, kImage1);

    // Bound before the record panel and the title list: its title picker is told last.
    entry = new maintenance::FilmEntryPanel(client, *catalogue, m_viewMode);
    Panel7 = entry->Panel7;

    BitBtn1 = new StatusBanner(client);
    widgets::applySpec(*BitBtn1, kBitBtn1);
    BitBtn1->setEnabled(false);
    BitBtn1->hide();

    filmRecord = new consultation::FilmRecordPanel(client, *catalogue, m_viewMode);

    // Bound after the record panel's controls, so it hears of the film table's changes first.
    DBLookupListBox1 = new catalogue::DBLookupListBox(
        catalogue->DataSource2, std::string(catalogue::tables::field::TITULO), client);
    widgets::applySpec(*DBLookupListBox1, kDBLookupListBox1);

    Panel9 = new Footer(client);

    statistics = new maintenance::StatisticsPanel(client, *catalogue, m_viewMode,
                                                  {filmRecord->Panel1, Panel7, BitBtn1});
    Panel6 = statistics->Panel6;
    // The statistics panel covers the banner's place at the top of the content area, where the
    // rebuild shows its progress and stamp: the banner lies on top of it, so it is seen.
    BitBtn1->raise();

    filmRecord->setOtherViews({Panel6, Panel7, BitBtn1});
    titleMedia = std::make_unique<media::TitleMedia>(m_dataDir, *MediaPlayer1, *MediaPlayer2,
                                                     *filmRecord->Image2, *filmRecord->Label95,
                                                     *filmRecord->Panel8);
    filmRecord->setTitleMedia(titleMedia.get());
    names = new consultation::NameConsultation(filmRecord->Panel1, filmRecord->Label9, *catalogue,
                                               m_viewMode, *titleMedia, {Panel6, Panel7, BitBtn1});
    filmRecord->setNameConsultation(names);
    entry->setNeighbours({filmRecord->Panel1, Panel6, BitBtn1});
    entry->setTitleMedia(titleMedia.get());
    entry->setFocusNext([this] { focusNextChild(); });
    rebuild =
        new maintenance::NameListRebuild(this, *catalogue, m_viewMode, filmRecord->Panel1, BitBtn1);

    connect(DBLookupListBox1, &catalogue::DBLookupListBox::clicked, filmRecord,
            guarded([this] { filmRecord->DBLookupListBox1Click(); }));
    for (const auto& selector : names->selectors)
        connect(selector.comboBox, &catalogue::DBLookupComboBox::clicked, names,
                guarded([this] { names->DBLookupComboBox1Click(); }));
    connect(filmRecord->Image3, &widgets::PictureBox::clicked, this,
            guarded([this] { titleMedia->Image3Click(); }));
    connect(
        MediaPlayer2.get(), &playback::MediaPlayer::notify, this,
        guarded([this](playback::NotifyValue value) { titleMedia->MediaPlayer2Notify(value); }));
    connectEntryPanel();
    reportControlErrors();
}

void TQarFilme::connectEntryPanel() {
    using maintenance::FilmEntryPanel;
    connect(entry->BitBtn7, &QPushButton::clicked, entry,
            guarded([this] { entry->BitBtn7Click(); }));
    connect(entry->BitBtn8, &QPushButton::clicked, entry,
            guarded([this] { entry->BitBtn8Click(); }));
    connect(entry->BitBtn9, &QPushButton::clicked, entry,
            guarded([this] { entry->BitBtn9Click(); }));
    const std::pair<const char*, void (FilmEntryPanel::*)()> picks[] = {
        {"DBLookupComboBox5", &FilmEntryPanel::DBLookupComboBox5Click},
        {"DBLookupComboBox6", &FilmEntryPanel::DBLookupComboBox6Click},
        {"DBLookupComboBox7", &FilmEntryPanel::DBLookupComboBox7Click},
        {"DBLookupComboBox8", &FilmEntryPanel::DBLookupComboBox8Click},
        {"DBLookupComboBox9", &FilmEntryPanel::DBLookupComboBox9Click},
        {"DBLookupComboBox10", &FilmEntryPanel::DBLookupComboBox10Click},
        {"DBLookupComboBox11", &FilmEntryPanel::DBLookupComboBox11Click},
        {"DBLookupComboBox12", &FilmEntryPanel::DBLookupComboBox12Click},
        {"DBLookupComboBox13", &FilmEntryPanel::DBLookupComboBox13Click},
        {"DBLookupComboBox14", &FilmEntryPanel::DBLookupComboBox14Click},
        {"DBLookupComboBox15", &FilmEntryPanel::DBLookupComboBox15Click},
    };
    for (const auto& [name, handler] : picks) {
        auto* box = entry->Panel7->findChild<catalogue::DBLookupComboBox*>(QLatin1String(name));
        connect(box, &catalogue::DBLookupComboBox::clicked, entry,
                guarded([this, handler = handler] { (entry->*handler)(); }));
    }
    connect(entry->DBEdit75, &catalogue::DBEdit::exited, entry,
            guarded([this] { entry->DBEdit75Exit(); }));
    // One key-down handler for every edit and drop-down of the panel.
    const auto keyDown =
        guarded([this](int key, Qt::KeyboardModifiers) { entry->DBEdit75KeyDown(key); });
    for (auto* edit : entry->edits) connect(edit, &catalogue::DBEdit::keyDown, entry, keyDown);
    for (auto* box : entry->pickLists)
        connect(box, &catalogue::DBLookupComboBox::keyDown, entry, keyDown);
}

void TQarFilme::reportControlErrors() {
    // What a bound control's view refuses (a conversion error, a locked record) is shown in
    // the window's error box.
    const catalogue::ErrorReporter report = [](const std::exception& error) {
        FilmotecaApplication::reportException(error);
    };
    for (auto* edit : findChildren<catalogue::DBEdit*>()) edit->setErrorReporter(report);
    for (auto* memo : findChildren<catalogue::DBMemo*>()) memo->setErrorReporter(report);
    for (auto* list : findChildren<catalogue::DBLookupListBox*>()) list->setErrorReporter(report);
    for (auto* box : findChildren<catalogue::DBLookupComboBox*>()) box->setErrorReporter(report);
}

void TQarFilme::connectMenu() {
    connect(menu.Completas1, &QAction::triggered, this,
            guarded([this] { filmRecord->Completas1Click(); }));
    connect(menu.Atores1, &QAction::triggered, this, guarded([this] { names->Atores1Click(); }));
    connect(menu.Diretores1, &QAction::triggered, this,
            guarded([this] { names->Diretores1Click(); }));
    connect(menu.Estilos1, &QAction::triggered, this, guarded([this] { names->Estilos1Click(); }));
    connect(menu.EstudiosDistribuidores1, &QAction::triggered, this,
            guarded([this] { names->EstudiosDistribuidores1Click(); }));
    connect(menu.Sair1, &QAction::triggered, this, guarded([this] { Sair1Click(); }));
    connect(menu.Atualizao1, &QAction::triggered, this, guarded([this] { Atualizao1Click(); }));
    connect(menu.Estatisticas2, &QAction::triggered, this,
            guarded([this] { Estatisticas2Click(); }));
    connect(menu.Novos1, &QAction::triggered, this, guarded([this] { Novos1Click(); }));
}

void TQarFilme::buildTabOrder() {
    // Depth first over the window: the entry panel's controls, the title list (the banner and
    // the players never take the focus), then the film record panel's controls in their order,
    // the synopsis, and the name selectors. Moving on skips what is hidden or disabled, wrapping at
    // the end. The entry panel comes first (it lies bottom-most of the panels): its last control,
    // the title picker, leads to the title list.
    QList<QWidget*> chain;
    for (auto* control : entry->tabOrder) chain << control;
    chain << DBLookupListBox1;
    for (auto* edit : filmRecord->edits) chain << edit;
    chain << filmRecord->DBMemo1;
    for (const auto& selector : names->selectors) chain << selector.comboBox << selector.edit;
    for (qsizetype i = 0; i + 1 < chain.size(); ++i) setTabOrder(chain[i], chain[i + 1]);
}

void TQarFilme::loadBackground() {
    // A missing or unreadable background is shown once; the catalogue still opens.
    FilmotecaApplication::runGuarded([this] {
        Image1->setPicture(picture::loadPicture(m_dataDir + "/Tela1.jpg", Image1->pixelSize()));
    });
}

void TQarFilme::FormActivate() {
    if (m_startedUp) return;
    m_startedUp = true;
    // 1. The complete consultation.
    m_viewMode = catalogue::viewmode::kComplete;
    // 2. The background picture.
    loadBackground();
    // 3. Every table, then every query; a failure ends the routine here.
    for (catalogue::RecordView* view : catalogue->views()) view->open();
    // 4. The start-up music.
    titleMedia->startMusic();
}

void TQarFilme::Estatisticas2Click() { statistics->Estatisticas2Click(); }

void TQarFilme::Sair1Click() {
    BitBtn1->hide();
    // A changed film is stored before the end; when that fails the program goes on.
    catalogue->Table2.completePendingChange();
    close();
}

void TQarFilme::Novos1Click() { entry->Novos1Click(); }
void TQarFilme::Atualizao1Click() { rebuild->Atualizao1Click(); }

bool TQarFilme::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !m_startedUp) {
        FilmotecaApplication::runGuarded([this] { FormActivate(); });
        // The title list takes the focus when the window first becomes active.
        DBLookupListBox1->setFocus(Qt::ActiveWindowFocusReason);
    }
    return QMainWindow::event(event);
}

void TQarFilme::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_placed) return;
    m_placed = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(centredPosition(screen->geometry()));
    // Without a window manager nothing would give the window the focus, and the start-up
    // routine waits for it.
    activateWindow();
}

void TQarFilme::closeEvent(QCloseEvent* event) {
    // A changed film is stored, as a move would store it; when that fails (a number that does
    // not convert, a lock) the error is shown and the window stays, so the user can correct or
    // cancel the film. Nothing else pending is stored; the players stop.
    bool stored = false;
    FilmotecaApplication::runGuarded([&] {
        catalogue->Table2.completePendingChange();
        stored = true;
    });
    if (!stored) {
        event->ignore();
        return;
    }
    catalogue->closeAll();
    MediaPlayer2->close();
    MediaPlayer1->close();
    event->accept();
}

bool TQarFilme::eventFilter(QObject* watched, QEvent* event) {
    // Enter on a focused push button presses it, as on the original desktop.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button && button->hasFocus() &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            button->animateClick();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace mainwindow
