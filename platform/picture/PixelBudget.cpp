/*
 * Rejects oversized pictures by exception, before or after decoding.
 */
#include "platform/picture/PixelBudget.h"

#include "platform/picture/PictureError.h"

#include <string>

namespace picture {

void checkPixelBudget(std::uint32_t width, std::uint32_t height) {
    // Widened to 64 bits because 65536 x 65536 would wrap to 0; exactly 64,000,000 passes.
    if (std::uint64_t{width} * height <= kPixelBudget) return;
    throw PictureError("Tamanho de imagem (" + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels) acima do limite de " +
                       std::to_string(kPixelBudget / 1'000'000) + " megapixels");
}

}  // namespace picture
