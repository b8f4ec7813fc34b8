#pragma once

#include "platform/widgets/Colours.h"
#include "platform/widgets/ControlSpec.h"

// The film record panel's layout table: every control's place, font and colours, in the
// panel's designed control order (which is also its tab order and, for overlapping controls,
// its stacking order: later lies on top).
namespace consultation::layout {

using widgets::ControlSpec;
using widgets::FontSpec;
using namespace widgets::colours;

inline const FontSpec kCaptionFont{"Arial", 11, true};
inline const FontSpec kEditFont{"Arial", 12, true};
inline const FontSpec kHeadingFont{"Arial", 19, true, true};

// The panel itself, over the content area.
inline const ControlSpec kPanel1{"Panel1", {312, 0, 841, 689}, {}, {}, kSilver};

inline const ControlSpec kLabel9{"Label9", {16, 8, 290, 23}, kHeadingFont, kGreen};
inline const ControlSpec kBevel1{"Bevel1", {8, 32, 777, 178}};

// Captions: right-aligned ones end at their right edge.
struct Caption {
    ControlSpec spec;
    const char* text;
    bool rightAligned;
};
inline const Caption kCaptions[] = {
    {{"Label1", {16, 41, 37, 14}, kCaptionFont, kMaroon}, "Titulo :", true},
    {{"Label2", {96, 109, 29, 14}, kCaptionFont, kMaroon}, "Pais :", true},
    {{"Label3", {19, 117, 44, 14}, kCaptionFont, kMaroon}, "Diretor :", true},
    {{"Label4", {21, 159, 113, 14}, kCaptionFont, kMaroon}, "Duração :              min", false},
    {{"Label5", {145, 159, 28, 14}, kCaptionFont, kMaroon}, "Ano :", true},
    {{"Label6", {225, 159, 36, 14}, kCaptionFont, kMaroon}, "Estilo :", true},
    {{"Label25", {17, 185, 54, 14}, kCaptionFont, kMaroon}, "Estudios :", false},
    {{"Label7", {353, 59, 44, 14}, kCaptionFont, kMaroon}, "Atores :", true},
    {{"Label101", {10, 450, 95, 14}, kCaptionFont, kMaroon}, "Sinopse do Filme", false},
};

// Data edits over the film table, in tab order: title, second title, country, director,
// running time, year, style, studio, the six actors.
struct BoundEdit {
    ControlSpec spec;
    const char* field;
};
inline const BoundEdit kEdits[] = {
    {{"DBEdit4", {16, 56, 297, 23}, kEditFont, kNavy, kMoneyGreen}, "TITULO"},
    {{"DBEdit5", {16, 81, 297, 23}, kEditFont, kNavy, kMoneyGreen}, "TITULO1"},
    {{"DBEdit6", {129, 106, 184, 23}, kEditFont, kNavy, kMoneyGreen}, "ORIGEM"},
    {{"DBEdit7", {16, 131, 297, 23}, kEditFont, kNavy, kMoneyGreen}, "DIRETOR"},
    {{"DBEdit8", {74, 156, 37, 23}, kEditFont, kNavy, kMoneyGreen}, "DURACAO"},
    {{"DBEdit9", {176, 157, 37, 23}, kEditFont, kNavy, kMoneyGreen}, "ANO"},
    {{"DBEdit10", {264, 157, 107, 23}, kEditFont, kNavy, kMoneyGreen}, "ESTILO"},
    {{"DBEdit3", {74, 181, 297, 23}, kEditFont, kNavy, kMoneyGreen}, "ESTUDIO"},
    {{"DBEdit11", {400, 56, 297, 23}, kEditFont, kNavy, kMoneyGreen}, "ATOR1"},
    {{"DBEdit12", {400, 81, 297, 23}, kEditFont, kNavy, kMoneyGreen}, "ATOR2"},
    {{"DBEdit13", {400, 106, 297, 23}, kEditFont, kNavy, kMoneyGreen}, "ATOR3"},
    {{"DBEdit14", {400, 131, 297, 23}, kEditFont, kNavy, kMoneyGreen}, "ATOR4"},
    {{"DBEdit15", {400, 156, 297, 23}, kEditFont, kNavy, kMoneyGreen}, "ATOR5"},
    {{"DBEdit55", {400, 181, 297, 23}, kEditFont, kNavy, kMoneyGreen}, "ATOR6"},
};

// The trailer panel and what it holds (the title media drive them).
inline const ControlSpec kPanel8{"Panel8", {72, 216, 361, 233}};
inline const ControlSpec kImage3{"Image3", {0, 0, 361, 233}};
inline const ControlSpec kLabel95{"Label95", {24, 192, 231, 22}, {"Arial", 19, true}, kYellow};

inline const ControlSpec kScrollBox1{"ScrollBox1", {8, 464, 497, 217}};
inline const ControlSpec kDBMemo1{"DBMemo1", {0, 0, 476, 289}, kCaptionFont, kNavy, kMoneyGreen};

inline const ControlSpec kImage2{"Image2", {508, 224, 325, 457}};

}  // namespace consultation::layout
