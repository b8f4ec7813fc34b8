#pragma once

#include "platform/widgets/Colours.h"
#include "platform/widgets/ControlSpec.h"

// The entry panel's layout table: every control's place, font and colours, and its place in
// the panel's tab order (0 to 27). Each data edit lies on top of the drop-down list at its
// place, which is wider, so that only the drop-down's button strip shows at the edit's right.
namespace maintenance::layout {

using widgets::ControlSpec;
using widgets::FontSpec;
using namespace widgets::colours;

inline const FontSpec kHeadingFont{"Arial", 19, true, true};
inline const FontSpec kCaptionFont{"Arial", 11, true};
inline const FontSpec kEditFont{"Arial", 12, true};
inline const FontSpec kTitleEditFont{"Arial", 13, true};
inline const FontSpec kPickListFont{"Arial", 12, true};
inline const FontSpec kButtonFont{"Arial", 12, true};

// The panel, over the content area; silver, hidden at start.
inline const ControlSpec kPanel7{"Panel7", {312, 0, 841, 689}, {}, {}, kSilver};

inline const ControlSpec kLabel92{"Label92", {24, 9, 292, 23}, kHeadingFont, kGreen};
inline const char* const kHeading = "Entrada / Cancelamento Filmes";

// Captions in the window's default font; right-aligned ones end at their right edge.
struct Caption {
    ControlSpec spec;
    const char* text;
    bool rightAligned;
};
inline const Caption kCaptions[] = {
    {{"Label91", {7, 35, 37, 14}, kCaptionFont, kMaroon}, "Titulo :", true},
    // The running time and year edits sit in this caption's gaps.
    {{"Label94", {340, 51, 177, 14}, kCaptionFont, kMaroon},
     "Duração :               min           Ano :",
     false},
    {{"Label93", {345, 75, 44, 14}, kCaptionFont, kMaroon}, "Diretor :", true},
    {{"Label96", {58, 102, 44, 14}, kCaptionFont, kMaroon}, "Atores :", true},
    {{"Label97", {342, 102, 47, 14}, kCaptionFont, kMaroon}, "Estudio :", true},
    {{"Label98", {360, 127, 29, 14}, kCaptionFont, kMaroon}, "Pais :", true},
    {{"Label99", {353, 152, 36, 14}, kCaptionFont, kMaroon}, "Estilo :", true},
    {{"Label100", {395, 270, 110, 14}, kCaptionFont, kMaroon}, "Confirma Inclusão ?", false},
};

// The data edits over the film table, in tab order.
struct EntryEdit {
    ControlSpec spec;
    const char* field;
    int tabOrder;
};
inline const EntryEdit kEdits[] = {
    {{"DBEdit75", {8, 48, 297, 24}, kTitleEditFont, kNavy, kMoneyGreen}, "TITULO", 0},
    {{"DBEdit76", {8, 73, 313, 23}, kEditFont, kNavy, kMoneyGreen}, "TITULO1", 1},
    {{"DBEdit78", {392, 48, 37, 23}, kEditFont, kNavy, kMoneyGreen}, "DURACAO", 2},
    {{"DBEdit79", {524, 48, 37, 23}, kEditFont, kNavy, kMoneyGreen}, "ANO", 3},
    {{"DBEdit77", {392, 73, 201, 23}, kEditFont, kNavy, kMoneyGreen}, "DIRETOR", 4},
    {{"DBEdit80", {104, 101, 200, 23}, kEditFont, kNavy, kMoneyGreen}, "ATOR1", 5},
    {{"DBEdit81", {104, 126, 200, 23}, kEditFont, kNavy, kMoneyGreen}, "ATOR2", 6},
    {{"DBEdit82", {104, 151, 200, 23}, kEditFont, kNavy, kMoneyGreen}, "ATOR3", 7},
    {{"DBEdit83", {104, 176, 200, 23}, kEditFont, kNavy, kMoneyGreen}, "ATOR4", 8},
    {{"DBEdit84", {104, 201, 200, 23}, kEditFont, kNavy, kMoneyGreen}, "ATOR5", 9},
    {{"DBEdit85", {104, 226, 200, 23}, kEditFont, kNavy, kMoneyGreen}, "ATOR6", 10},
    {{"DBEdit86", {392, 99, 201, 23}, kEditFont, kNavy, kMoneyGreen}, "ESTUDIO", 11},
    {{"DBEdit87", {392, 124, 201, 23}, kEditFont, kNavy, kMoneyGreen}, "ORIGEM", 12},
    {{"DBEdit88", {392, 149, 117, 23}, kEditFont, kNavy, kMoneyGreen}, "ESTILO", 13},
};

// The list a drop-down shows, and so the view it is bound to.
enum class PickSource { Films, Actors, Directors, Styles, Studios, Countries };

// The drop-down lists, in the order they are bound to their views. Of the drop-downs over one
// view the one bound first is told last when the view opens again, and so decides where it
// stands: the title picker decides over the title list for the film table, and the sixth actor
// field over the fifth and so on for the actor list.
struct PickList {
    ControlSpec spec;
    int rows;  // the designed number of rows of the open list
    PickSource source;
    const char* listField;  // the field shown, read from the list's current record on a pick
    const char* filmField;  // the film field a pick sets (none for the title picker)
    int tabOrder;
};
inline const PickList kPickLists[] = {
    {{"DBLookupComboBox15", {8, 48, 313, 23}, kPickListFont, kGreen, kMoneyGreen},
     30,
     PickSource::Films,
     "TITULO",
     nullptr,
     27},
    {{"DBLookupComboBox5", {392, 73, 217, 23}, kPickListFont, kGreen, kMoneyGreen},
     25,
     PickSource::Directors,
     "nome",
     "DIRETOR",
     18},
    {{"DBLookupComboBox12", {104, 226, 217, 23}, kPickListFont, kGreen, kMoneyGreen},
     15,
     PickSource::Actors,
     "nome",
     "ATOR6",
     24},
    {{"DBLookupComboBox11", {104, 201, 217, 23}, kPickListFont, kGreen, kMoneyGreen},
     16,
     PickSource::Actors,
     "nome",
     "ATOR5",
     23},
    {{"DBLookupComboBox10", {104, 176, 217, 23}, kPickListFont, kGreen, kMoneyGreen},
     18,
     PickSource::Actors,
     "nome",
     "ATOR4",
     22},
    {{"DBLookupComboBox9", {104, 151, 217, 23}, kPickListFont, kGreen, kMoneyGreen},
     20,
     PickSource::Actors,
     "nome",
     "ATOR3",
     21},
    {{"DBLookupComboBox8", {104, 126, 217, 23}, kPickListFont, kGreen, kMoneyGreen},
     21,
     PickSource::Actors,
     "nome",
     "ATOR2",
     20},
    {{"DBLookupComboBox7", {104, 101, 217, 23}, kPickListFont, kGreen, kMoneyGreen},
     23,
     PickSource::Actors,
     "nome",
     "ATOR1",
     19},
    {{"DBLookupComboBox13", {392, 99, 217, 23}, kPickListFont, kGreen, kMoneyGreen},
     13,
     PickSource::Studios,
     "nome",
     "ESTUDIO",
     25},
    {{"DBLookupComboBox14", {392, 124, 217, 23}, kPickListFont, kGreen, kMoneyGreen},
     13,
     PickSource::Countries,
     "pais",
     "ORIGEM",
     26},
    {{"DBLookupComboBox6", {392, 149, 137, 23}, kPickListFont, kGreen, kMoneyGreen},
     10,
     PickSource::Styles,
     "estilo",
     "ESTILO",
     14},
};

struct Button {
    ControlSpec spec;
    const char* caption;
    int tabOrder;
};
inline const Button kNovoFilme{
    {"BitBtn7", {8, 264, 89, 25}, kButtonFont, kGreen}, "Novo Filme", 15};
inline const Button kCancelar{{"BitBtn8", {232, 264, 89, 25}, kButtonFont, kGreen}, "Cancelar", 16};
inline const Button kSim{{"BitBtn9", {512, 264, 89, 25}, kButtonFont, kGreen}, "Sim", 17};

}  // namespace maintenance::layout
