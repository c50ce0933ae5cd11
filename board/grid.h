// SPDX-License-Identifier: MIT
// The square board as an array of cells: the one place where its geometry, its goal, its
// solvability, its slide and the numbering of tile placements are written. Header only and
// constexpr, so that the solver's table generator, built without the model library, and the
// search's tables worked out at compile time use the same code as the model's checks.
#pragma once

#include <cstddef>
#include <cstdint>

// Cells in reading order on a board of side x side cells: cells[i] is the number on cell i, 0
// for the empty cell. The goal is 1..side*side-1 in order with the empty cell last. `Cells` is
// any random-access container of integers (std::vector<int>, std::array<std::uint8_t, 16>…).
namespace Grid {

constexpr int row(int cell, int side) { return cell / side; }
constexpr int column(int cell, int side) { return cell % side; }

// The cells next to `cell`, as a mask (bit c for cell c).
constexpr unsigned neighbourMask(int cell, int side)
{
    unsigned mask = 0;
    if (row(cell, side) > 0)
        mask |= 1u << (cell - side);
    if (row(cell, side) < side - 1)
        mask |= 1u << (cell + side);
    if (column(cell, side) > 0)
        mask |= 1u << (cell - 1);
    if (column(cell, side) < side - 1)
        mask |= 1u << (cell + 1);
    return mask;
}

constexpr bool areNeighbours(int a, int b, int side)
{
    return a >= 0 && b >= 0 && a < side * side && b < side * side
           && (neighbourMask(a, side) >> b & 1u);
}

// The side of a board of `count` cells: 3 or 4, 0 for any other count.
constexpr int sideOf(std::size_t count) { return count == 9 ? 3 : count == 16 ? 4 : 0; }

template <class Cells>
constexpr int blankCell(const Cells &cells)
{
    for (std::size_t c = 0; c < std::size_t(cells.size()); ++c) {
        if (cells[c] == 0)
            return int(c);
    }
    return -1;
}

template <class Cells>
constexpr int cellOf(const Cells &cells, int tile)
{
    for (std::size_t c = 0; c < std::size_t(cells.size()); ++c) {
        if (int(cells[c]) == tile)
            return int(c);
    }
    return -1;
}

// Every number 0..n-1 exactly once, n being the number of cells (at most 32).
template <class Cells>
constexpr bool isPermutation(const Cells &cells)
{
    const std::size_t n = std::size_t(cells.size());
    if (n > 32)
        return false;
    std::uint32_t seen = 0;
    for (std::size_t c = 0; c < n; ++c) {
        const int v = int(cells[c]);
        if (v < 0 || std::size_t(v) >= n || (seen >> unsigned(v) & 1u))
            return false;
        seen |= 1u << unsigned(v);
    }
    return true;
}

// A permutation that the slides can bring to the goal. Each slide is a transposition that
// moves the empty cell one step: on an odd side it keeps the parity of the tiles' inversions,
// on an even side it changes it exactly when the empty cell changes row. So a position can be
// solved when the inversions, plus (on an even side) the empty cell's rows above the last, are
// even.
template <class Cells>
constexpr bool isSolvable(const Cells &cells, int side)
{
    if (side < 2 || std::size_t(cells.size()) != std::size_t(side * side) || !isPermutation(cells))
        return false;
    int inversions = 0;
    for (std::size_t i = 0; i < std::size_t(cells.size()); ++i) {
        for (std::size_t j = i + 1; j < std::size_t(cells.size()); ++j)
            inversions += cells[i] && cells[j] && cells[i] > cells[j];
    }
    const int rowsAbove = side - 1 - row(blankCell(cells), side);
    return (inversions + (side % 2 == 0 ? rowsAbove : 0)) % 2 == 0;
}

// 1..n-1 in reading order (the empty cell then stands last).
template <class Cells>
constexpr bool isGoal(const Cells &cells)
{
    for (std::size_t c = 0; c + 1 < std::size_t(cells.size()); ++c) {
        if (int(cells[c]) != int(c) + 1)
            return false;
    }
    return true;
}

// Slides `tile` into the empty cell; false (and `cells` unchanged) when it is not next to it.
template <class Cells>
constexpr bool slide(Cells &cells, int tile, int side)
{
    const int blank = blankCell(cells);
    const int at = tile > 0 ? cellOf(cells, tile) : -1;
    if (blank < 0 || at < 0 || !areNeighbours(at, blank, side))
        return false;
    cells[std::size_t(blank)] = cells[std::size_t(at)];
    cells[std::size_t(at)] = 0;
    return true;
}

// Placements of k tiles on a board of `cellCount` cells are numbered by their partial
// permutation rank: the cell of the first tile out of cellCount, of the second out of the
// cellCount - 1 the first left free, and so on, as the digits of a mixed radix number. Digit i
// has the weight of the cells left for the tiles after it, multiplied.
constexpr std::uint32_t digitWeight(int i, int k, int cellCount = 16)
{
    std::uint32_t w = 1;
    for (int j = i + 1; j < k; ++j)
        w *= std::uint32_t(cellCount - j);
    return w;
}
constexpr std::uint32_t placementCount(int k, int cellCount = 16)
{
    std::uint32_t n = 1;
    for (int i = 0; i < k; ++i)
        n *= std::uint32_t(cellCount - i);
    return n;
}

// The rank of the placement where tile tiles[i] stands on cell cellOf[tiles[i]]. Each cell is
// counted among the free ones by comparisons rather than popcount, which x86-64's baseline
// lacks (GCC would call a library routine for it).
template <class Tile>
constexpr std::uint32_t placementRank(const Tile *tiles, std::size_t k, const std::uint8_t *cellOf,
                                      int cellCount = 16)
{
    std::uint32_t index = 0;
    for (std::size_t i = 0; i < k; ++i) {
        const unsigned c = cellOf[tiles[i]];
        unsigned free = c;
        for (std::size_t j = 0; j < i; ++j)
            free -= cellOf[tiles[j]] < c;
        index = index * std::uint32_t(cellCount - int(i)) + free;
    }
    return index;
}

} // namespace Grid
