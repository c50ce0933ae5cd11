// SPDX-License-Identifier: MIT
// The 3x3 board solved once and for all: the distance to the goal of every solvable position.
#pragma once

#include "cells.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class SmallBoardTable
{
public:
    static constexpr int positionCount = 181440; // 9!/2, the solvable half

    // Runs the breadth-first search from the goal over every solvable position.
    SmallBoardTable();

    // Shortest solution length of a solvable 3x3 arrangement; -1 for anything else.
    int distance(const Cells &cells) const;
    // The tile to slide first on a shortest solution; 0 on the goal and for anything that is
    // not a solvable 3x3 arrangement.
    int firstMove(const Cells &cells) const;

    // The table's own copy of a board, `Cells` packed a byte a cell, which it numbers and
    // changes in place. Made by pack() alone, so that it always holds a solvable arrangement.
    using Packed = std::array<std::uint8_t, 9>;
    // Empty unless `cells` is a solvable 3x3 arrangement (9 cells, each of 0..8 once).
    static std::optional<Packed> pack(const Cells &cells);

private:
    // A solvable position is fixed by its empty cell and the first six tiles in reading order
    // (the parity settles the last two): 9 x 20160 numbers, 0 .. 181439.
    static int index(const Packed &cells);
    int distanceOf(const Packed &cells) const { return m_distance[std::size_t(index(cells))]; }

    std::vector<std::uint8_t> m_distance;
};
