#pragma once

#include <cstdint>

namespace picture {

// The most pixels a picture may claim: 64 megapixels, 8000 x 8000, a little more than the
// largest camera photographs in common use. Every loader compares the size a file's header
// claims with it before it allocates anything for the picture, so a file of a few hundred
// bytes cannot make the program reserve gigabytes.
inline constexpr std::uint64_t kPixelBudget = 64'000'000;

// Throws PictureError "Tamanho de imagem (<w> x <h> pixels) acima do limite de 64 megapixels"
// when width x height exceeds kPixelBudget.
void checkPixelBudget(std::uint32_t width, std::uint32_t height);

}  // namespace picture
