#include "consultation/FilmRecordPanel.h"

#include <QFile>
#include <QLabel>
#include <QScrollArea>

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueTables.h"
#include "catalogue/ViewMode.h"
#include "catalogue/controls/DBEdit.h"
#include "catalogue/controls/DBMemo.h"
#include "consultation/FilmRecordLayout.h"
#include "consultation/NameConsultation.h"
#include "media/TitleMedia.h"
#include "media/VideoPanel.h"
#include "platform/picture/JpegDecoder.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/PictureBox.h"

namespace consultation {

namespace {

// The trailer panel's picture, kept with the program's artwork; decoded by libjpeg like every
// other JPEG the window shows, at the size it is shown.
QImage trailerPanelPicture(QSize shownSize) {
    QFile file(QStringLiteral(":/artwork/trailer.jpg"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return picture::decodeJpeg(reinterpret_cast<const unsigned char*>(bytes.constData()),
                               static_cast<std::size_t>(bytes.size()), shownSize);
}

// The complete consultation and the four consultations by name.
bool showsRecordPanel(double viewMode) {
    return viewMode == catalogue::viewmode::kComplete || catalogue::viewmode::isByName(viewMode);
}

}  // namespace

const char* const FilmRecordPanel::kDesignedHeading = "Consulta Individual dos Filmes";

FilmRecordPanel::FilmRecordPanel(QWidget* window, catalogue::Catalogue& catalogue, double& viewMode)
    : QObject(window), m_catalogue(catalogue), m_viewMode(viewMode) {
    Panel1 = new widgets::Panel(window);
    widgets::applySpec(*Panel1, layout::kPanel1);
    Panel1->hide();

    Label9 = new QLabel(QString::fromUtf8(kDesignedHeading), Panel1);
    widgets::applySpec(*Label9, layout::kLabel9);
    Bevel1 = new widgets::BevelFrame(Panel1);
    widgets::applySpec(*Bevel1, layout::kBevel1);

    buildCaptions();
    buildEdits();
    DBEdit4 = edits.front();
    buildTrailerPanel();
    buildSynopsis();

    Image2 = new widgets::PictureBox(Panel1);
    widgets::applySpec(*Image2, layout::kImage2);
}

void FilmRecordPanel::buildCaptions() {
    for (const auto& caption : layout::kCaptions) {
        auto* label = new QLabel(QString::fromUtf8(caption.text), Panel1);
        widgets::applySpec(*label, caption.spec);
        label->setAlignment((caption.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    }
}

void FilmRecordPanel::buildEdits() {
    for (const auto& edit : layout::kEdits) {
        auto* control = new catalogue::DBEdit(m_catalogue.DataSource2, edit.field, Panel1);
        widgets::applySpec(*control, edit.spec);
        edits.push_back(control);
    }
}

void FilmRecordPanel::buildTrailerPanel() {
    Panel8 =
        new media::VideoPanel(Panel1, widgets::Panel::Bevel::None, widgets::Panel::Bevel::Lowered);
    widgets::applySpec(*Panel8, layout::kPanel8);
    Image3 = new widgets::PictureBox(Panel8);
    widgets::applySpec(*Image3, layout::kImage3);
    Image3->setPicture(trailerPanelPicture(Image3->pixelSize()));

    Label95 = new QLabel(QStringLiteral("Clique para Ver o Trailler"), Panel8);
    widgets::applySpec(*Label95, layout::kLabel95);
    // Transparent and disabled: it takes no clicks, so a click reaches the picture beneath,
    // yet its caption keeps the designed yellow.
    QPalette palette = Label95->palette();
    palette.setColor(QPalette::Disabled, QPalette::WindowText, layout::kYellow);
    Label95->setPalette(palette);
    Label95->setAutoFillBackground(false);
    Label95->setEnabled(false);
    Label95->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FilmRecordPanel::buildSynopsis() {
    ScrollBox1 = new QScrollArea(Panel1);
    widgets::applySpec(*ScrollBox1, layout::kScrollBox1);
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setFocusPolicy(Qt::NoFocus);  // the memo inside takes the focus, not the box
    DBMemo1 = new catalogue::DBMemo(m_catalogue.DataSource2,
                                    std::string(catalogue::tables::field::SINOPSE));
    widgets::applySpec(*DBMemo1, layout::kDBMemo1);
    ScrollBox1->setWidget(DBMemo1);
}

void FilmRecordPanel::DBLookupListBox1Click() {
    // 1. The current music starts again; the trailer player closes.
    if (m_titleMedia) m_titleMedia->titleSelectionFirstHalf();
    // 2. Only one view over the content area.
    m_otherViews.hide();
    // 3. The complete consultation and the consultations by name show the record; the
    // maintenance views keep the panel as it is. (A consultation command shows its selector
    // inside this panel; were it left hidden until "Completas", the selector could not be
    // reached.)
    if (showsRecordPanel(m_viewMode)) Panel1->show();
    // 4. Poster, soundtrack and trailer of the chosen film.
    const std::string title = m_catalogue.Table2.fieldText(catalogue::tables::field::TITULO);
    if (m_titleMedia) m_titleMedia->titleSelectionSecondHalf(title);
}

void FilmRecordPanel::Completas1Click() {
    m_viewMode = catalogue::viewmode::kComplete;
    m_catalogue.Table2.setFiltered(false);
    if (m_names) m_names->hideSelectors();
    Label9->setText(QString::fromUtf8(kDesignedHeading));
    m_otherViews.hide();
}

}  // namespace consultation
