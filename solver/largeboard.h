// SPDX-License-Identifier: MIT
// The 4x4 board for the solver: geometry, the symmetry about the main diagonal, and the board
// as the search holds it.
#pragma once

#include "cells.h"
#include "grid.h"

#include <array>
#include <cstdint>
#include <optional>

namespace LargeBoard {

// The search's own copy of a board: `Cells` packed a byte a cell, which its inner loops copy,
// index tables with and change in place. Made by pack() alone, so that it always holds a
// solvable arrangement of 0..15: every number is a valid index, and the search ends.
using Packed = std::array<std::uint8_t, 16>;
// Empty unless `cells` is a solvable 4x4 arrangement (16 cells, each of 0..15 once).
std::optional<Packed> pack(const Cells &cells);

constexpr int row(int cell) { return Grid::row(cell, 4); }
constexpr int column(int cell) { return Grid::column(cell, 4); }
constexpr int home(int tile) { return tile - 1; } // the goal cell of tiles 1..15
constexpr int manhattan(int tile, int cell)
{
    const int dr = row(cell) - row(home(tile));
    const int dc = column(cell) - column(home(tile));
    return (dr < 0 ? -dr : dr) + (dc < 0 ? -dc : dc);
}

// Transposing the board maps the goal onto itself (the empty cell's home is on the diagonal),
// so a position and its transpose, with tiles renamed by the home they move to, are equally far
// from the goal: a second, different look-up in the same tables.
constexpr int transposed(int cell) { return column(cell) * 4 + row(cell); }
constexpr int reflectedTile(int tile) { return tile == 0 ? 0 : transposed(home(tile)) + 1; }

// The same worked out once, for the search's inner loops: each cell's neighbours (-1 past the
// last, in the order up, left, right, down), each tile's Manhattan distance from each cell, and the mirror image's cells and tiles.
struct Geometry
{
    std::array<std::array<std::int8_t, 4>, 16> neighbours{};
    std::array<std::array<std::uint8_t, 16>, 16> manhattan{}; // [tile][cell]
    std::array<std::uint8_t, 16> transposed{}, reflected{};
    constexpr Geometry()
    {
        for (int c = 0; c < 16; ++c) {
            int n = 0;
            for (int d : {-4, -1, 1, 4}) {
                const int to = c + d;
                const bool ok = Grid::areNeighbours(c, to, 4);
                neighbours[c][n] = std::int8_t(ok ? to : -1);
                n += ok;
            }
            for (; n < 4; ++n)
                neighbours[c][n] = -1;
            transposed[c] = std::uint8_t(LargeBoard::transposed(c));
            reflected[c] = std::uint8_t(reflectedTile(c));
            for (int t = 1; t < 16; ++t)
                manhattan[t][c] = std::uint8_t(LargeBoard::manhattan(t, c));
        }
    }
};
inline constexpr Geometry geometry;

} // namespace LargeBoard
