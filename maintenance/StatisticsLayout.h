#pragma once

#include <iterator>

#include "platform/widgets/Colours.h"
#include "platform/widgets/ControlSpec.h"
#include "platform/widgets/HorizontalBars.h"

// The statistics panel's layout table: the heading, the frame, the fifteen style rows, the
// four totals and, to the right of the frame, the bars of the style counts. Panel coordinates;
// value labels size themselves to their text, so only their top left corner is given.
namespace maintenance::layout {

using widgets::ControlSpec;
using widgets::FontSpec;
using namespace widgets::colours;

inline const FontSpec kCaptionFont{"Arial", 12, true};
inline const FontSpec kValueFont{"Arial", 11, true};  // the window's default font
inline const FontSpec kHeadingFont{"Arial", 19, true, true};

// The panel itself, at the top of the content area (the film record panel's place), so that
// its content is seen in a window of the designed size.
inline const ControlSpec kPanel6{"Panel6", {312, 0, 841, 689}, {}, {}, kSilver};

inline const ControlSpec kLabel50{"Label50", {111, 53, 114, 23}, kHeadingFont, kGreen};
inline const char* const kHeading = "Estatisticas ";
inline const ControlSpec kBevel7{"Bevel7", {72, 88, 185, 345}};

// Row r (from 0) stands at top 96 + 16 r. Captions are right-aligned in their box, so they end
// at its right edge: x 178 for the style rows, x 201 for the totals.
inline constexpr int kFirstRowTop = 96;
inline constexpr int kRowPitch = 16;
inline constexpr int kStyleCaptionLeft = 74;
inline constexpr int kStyleCaptionRight = 178;
inline constexpr int kStyleValueLeft = 180;
inline constexpr int kTotalCaptionLeft = 40;
inline constexpr int kTotalCaptionRight = 201;
inline constexpr int kTotalValueLeft = 203;
inline constexpr int kCaptionHeight = 15;

constexpr int rowTop(int row) { return kFirstRowTop + kRowPitch * row; }

// A row: its caption and its value label, which lies at the row's top at `valueLeft`.
struct Row {
    const char* captionName;
    const char* caption;
    const char* valueName;
};

// The fifteen styles in the panel's order: the name compared byte for byte with a film's
// ESTILO (accents and case count) and its row.
struct StyleRow {
    const char* style;
    Row row;
};
inline const StyleRow kStyleRows[] = {
    {"Ação", {"Label64Caption", "Ação : ", "Label64"}},
    {"Comédia", {"Label59Caption", "Comédia : ", "Label59"}},
    {"Documentário", {"Label60Caption", "Documentário :", "Label60"}},
    {"Drama", {"Label61Caption", "Drama :", "Label61"}},
    {"Esportes", {"Label62Caption", "Esportes :", "Label62"}},
    {"Ficção", {"Label63Caption", "Ficção :", "Label63"}},
    {"Guerra", {"Label66Caption", "Guerra :", "Label66"}},
    {"Infantil", {"Label67Caption", "Infantil :", "Label67"}},
    {"Musical", {"Label68Caption", "Musical :", "Label68"}},
    {"Policial", {"Label69Caption", "Policial :", "Label69"}},
    {"Romance", {"Label72Caption", "Romance :", "Label72"}},
    {"Séries", {"Label76Caption", "Séries :", "Label76"}},
    {"Suspense", {"Label77Caption", "Suspense :", "Label77"}},
    {"Terror", {"Label78Caption", "Terror :", "Label78"}},
    {"Western", {"Label79Caption", "Western :", "Label79"}},
};
inline constexpr int kStyleCount = int(std::size(kStyleRows));

// The totals, at tops 365, 381, 397 and 413: films (the sum of the style counts), then the
// records of the actor, studio and director list queries.
inline constexpr int kFirstTotalTop = 365;
inline const Row kTotalRows[] = {
    {"Label82Caption", "Nº Total de Filmes :", "Label82"},
    {"Label84Caption", "Nº Total de Atores :", "Label84"},
    {"Label86Caption", "Nº Total de Estudios :", "Label86"},
    {"Label88Caption", "Nº Total de Diretores :", "Label88"},
};

constexpr int totalTop(int row) { return kFirstTotalTop + kRowPitch * row; }

// The unit beside the first style's value and beside the total of films.
inline const char* const kUnit = "Pçs";
inline const ControlSpec kUnitPlaces[] = {
    {"Label64Unit", {196, 96, 24, kCaptionHeight}, kCaptionFont, kNavy},
    {"Label82Unit", {226, 365, 24, kCaptionHeight}, kCaptionFont, kNavy},
};

// The bars, right of the frame: one per style row, level with its caption, in the captions'
// navy; the largest count fills the width. Under them, the films whose style is none of the
// fifteen.
inline constexpr int kStyleRowsHeight = kRowPitch * kStyleCount;
inline const ControlSpec kBars{
    "StatisticsBars", {272, kFirstRowTop, 320, kStyleRowsHeight}, {}, kNavy};
inline const widgets::HorizontalBars::RowGeometry kBarRows{2, kRowPitch, 11};
inline const ControlSpec kOtherStyles{
    "StatisticsOtherStyles", {272, kFirstRowTop + kStyleRowsHeight + 4, 0, 0}, kCaptionFont, kNavy};
inline const char* const kOtherStylesText = "Outros estilos: ";

}  // namespace maintenance::layout
