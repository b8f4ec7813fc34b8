/*
 * Builds a lowered panel from constant specs, each giving left, top, width and height relative to
 * the parent. The child widgets are parented to the footer, which deletes them with itself.
 */
#include "mainwindow/Footer.h"

#include <QLabel>

#include "platform/widgets/Colours.h"
#include "platform/widgets/ControlSpec.h"

namespace mainwindow {
namespace {

using widgets::ControlSpec;
using widgets::colours::kNavy;
using widgets::colours::kSilver;

const ControlSpec kPanel9{"Panel9", {0, 634, 313, 55}, {}, {}, kSilver};
const ControlSpec kImage4{"Image4", {9, 2, 32, 28}};
const ControlSpec kLabel102{"Label102", {48, 10, 250, 22}, {"Arial", 19, true}, kNavy};
// The rule covers rows 32 to 35: the icon box ends at row 30 above it and Label103 starts at 36,
// so a change of height here moves into its neighbours.
const ControlSpec kPanel10{"Panel10", {8, 32, 305, 4}, {}, {}, kNavy};
const ControlSpec kLabel103{"Label103", {6, 36, 305, 16}, {"Arial", 11, true}, kNavy};

}  // namespace

Footer::Footer(QWidget* parent)
    : widgets::Panel(parent, Bevel::Lowered),
      Image4(new QLabel(this)),
      Label102(new QLabel(QStringLiteral("Qar Projetos Ltda"), this)),
      Panel10(new QWidget(this)),
      Label103(
          new QLabel(QStringLiteral("Rua dos Projetistas, 114 - Centro - Campinas - SP"), this)) {
    widgets::applySpec(*this, kPanel9);
    widgets::applySpec(*Image4, kImage4);
    // The 32 x 32 icon in a 32 x 28 box: not scaled, so its bottom 4 rows are cut.
    Image4->setPixmap(QPixmap(QStringLiteral(":/artwork/footer.ico")));
    // QLabel centres vertically by default, which would cut the icon at both top and bottom.
    Image4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    widgets::applySpec(*Label102, kLabel102);
    widgets::applySpec(*Panel10, kPanel10);
    widgets::applySpec(*Label103, kLabel103);
}

}  // namespace mainwindow
