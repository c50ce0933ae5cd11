// SPDX-License-Identifier: MIT
#include "largeboard.h"

namespace LargeBoard {

std::optional<Packed> pack(const Cells &cells)
{
    // The test comes first: past it there are 16 cells to read, each value fitting a byte.
    if (!Grid::isSolvable(cells, 4))
        return std::nullopt;
    Packed packed;
    for (int c = 0; c < 16; ++c)
        packed[std::size_t(c)] = std::uint8_t(cells[c]);
    return packed;
}

} // namespace LargeBoard
