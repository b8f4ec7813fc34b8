#pragma once

#include "catalogue/ViewMode.h"
#include "platform/widgets/Colours.h"
#include "platform/widgets/ControlSpec.h"

// The four name selectors on the film record panel, one row per view mode 2 to 5: the heading
// the command sets, the caption label, the drop-down over its list query and the data edit over
// the same query's name field. The edit lies on top of the drop-down, leaving only the button
// strip visible; the style selector's drop-down lies on top of its edit instead.
namespace consultation::layout {

struct NameSelectorSpec {
    int viewMode;
    const char* heading;
    widgets::ControlSpec label;
    const char* caption;
    widgets::ControlSpec comboBox;
    widgets::ControlSpec edit;
    const char* field;  // the name field of the list query
    bool comboBoxOnTop;
};

inline const widgets::FontSpec kSelectorFont{"Arial", 12, true};
inline const int kSelectorRows = 43;

using namespace widgets::colours;

inline const NameSelectorSpec kNameSelectors[] = {
    {catalogue::viewmode::kByActor,
     "Consulta Indivudual por Atores",
     {"Label18", {536, 11, 80, 14}, {}, kMaroon},
     "Escolha o Ator ",
     {"DBLookupComboBox1", {618, 6, 213, 23}, kSelectorFont, kNavy, kMoneyGreen},
     {"DBEdit43", {618, 6, 197, 23}, kSelectorFont, kNavy, kMoneyGreen},
     "NOME",
     false},
    {catalogue::viewmode::kByDirector,
     "Consulta Indivudual por Diretores",
     {"Label19", {522, 11, 94, 14}, {}, kMaroon},
     "Escolha o Diretor",
     {"DBLookupComboBox2", {618, 6, 213, 23}, kSelectorFont, kNavy, kMoneyGreen},
     {"DBEdit42", {618, 6, 197, 23}, kSelectorFont, kNavy, kMoneyGreen},
     "NOME",
     false},
    {catalogue::viewmode::kByStyle,
     "Consulta Indivudual por Estilos",
     {"Label31", {528, 11, 88, 14}, {}, kMaroon},
     "Escolha o Estilo",
     {"DBLookupComboBox3", {618, 6, 213, 23}, kSelectorFont, kNavy, kMoneyGreen},
     {"DBEdit44", {618, 6, 197, 23}, kSelectorFont, kNavy, kMoneyGreen},
     "ESTILO",
     true},
    {catalogue::viewmode::kByStudio,
     "Consulta Indivudual por Estudios",
     {"Label41", {388, 11, 96, 14}, {}, kMaroon},
     "Escolha o Estudio",
     {"DBLookupComboBox4", {486, 6, 345, 23}, kSelectorFont, kNavy, kMoneyGreen},
     {"DBEdit74", {486, 6, 329, 23}, kSelectorFont, kNavy, kMoneyGreen},
     "NOME",
     false},
};

}  // namespace consultation::layout
