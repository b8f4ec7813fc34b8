#pragma once

#include <cstddef>

// Counts the heap bytes the process holds, by standing in for malloc and its kin (linked into
// a benchmark binary only): every library of the process allocates through it, libjpeg and Qt
// included. Usable sizes are counted, so the figures include malloc's rounding.
namespace bench {

// Starts a measurement: the peak is reset to the bytes held now.
void resetPeakAllocation();

// The most bytes held at once since resetPeakAllocation(), above what was held then.
std::size_t peakAllocationSinceReset();

}  // namespace bench
