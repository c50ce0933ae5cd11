// SPDX-License-Identifier: MIT
#include "largeboard.h"

namespace LargeBoard {

bool isPermutation(const Cells16 &cells)
{
    unsigned seen = 0;
    for (std::uint8_t v : cells) {
        if (v > 15 || (seen >> v) & 1)
            return false;
        seen |= 1u << v;
    }
    return true;
}

bool isSolvable(const Cells16 &cells)
{
    if (!isPermutation(cells))
        return false;
    // With the empty cell's home in the last row, a position can be solved exactly when the
    // tiles' inversions and the empty cell's rows above the last have the same parity.
    int inversions = 0;
    for (int i = 0; i < 16; ++i) {
        for (int j = i + 1; j < 16; ++j) {
            if (cells[i] && cells[j] && cells[i] > cells[j])
                ++inversions;
        }
    }
    return (inversions + (3 - row(blankCell(cells)))) % 2 == 0;
}

bool isGoal(const Cells16 &cells)
{
    for (int c = 0; c < 15; ++c) {
        if (cells[c] != c + 1)
            return false;
    }
    return true;
}

int blankCell(const Cells16 &cells)
{
    for (int c = 0; c < 16; ++c) {
        if (cells[c] == 0)
            return c;
    }
    return -1;
}

bool slide(Cells16 &cells, int tile)
{
    const int blank = blankCell(cells);
    for (int c = 0; c < 16; ++c) {
        if (cells[c] != tile || tile == 0)
            continue;
        const int dr = row(c) - row(blank), dc = column(c) - column(blank);
        if (dr * dr + dc * dc != 1)
            return false;
        cells[blank] = cells[c];
        cells[c] = 0;
        return true;
    }
    return false;
}

} // namespace LargeBoard
