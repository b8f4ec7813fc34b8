#pragma once

// The view mode: a real number, held by the main window, recording the view last chosen and
// compared for equality with whole values only. The commands set it; the title selection and
// the consultation by name read it.
namespace catalogue::viewmode {

inline constexpr int kComplete = 1;    // the start-up routine, "Completas"
inline constexpr int kByActor = 2;     // "Atores"
inline constexpr int kByDirector = 3;  // "Diretores"
inline constexpr int kByStyle = 4;     // "Estilos"
inline constexpr int kByStudio = 5;    // "Estudios/Distribuidores"
inline constexpr int kRebuild = 6;     // "Atualização"
inline constexpr int kStatistics = 7;  // "Estatisticas"
inline constexpr int kEntry = 8;       // "Novos"

// The four consultations by name.
inline constexpr bool isByName(double mode) {
    return mode == kByActor || mode == kByDirector || mode == kByStyle || mode == kByStudio;
}

}  // namespace catalogue::viewmode
