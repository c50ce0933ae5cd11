// SPDX-License-Identifier: MIT
// The 3x3 board solved once and for all: the distance to the goal of every solvable position.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Cells in reading order, 0 for the empty cell; the goal is 1..8 with the empty cell last.
using Cells9 = std::array<std::uint8_t, 9>;

class SmallBoardTable
{
public:
    static constexpr int positionCount = 181440; // 9!/2, the solvable half

    // Runs the breadth-first search from the goal over every solvable position.
    SmallBoardTable();

    // Shortest solution length of a solvable position.
    int distance(const Cells9 &cells) const { return m_distance[index(cells)]; }
    // The tile to slide first on a shortest solution, or 0 on the goal.
    int firstMove(const Cells9 &cells) const;

    // A solvable position is fixed by its empty cell and the first six tiles in reading order
    // (the parity settles the last two): 9 x 20160 numbers, 0 .. 181439.
    static int index(const Cells9 &cells);

private:
    std::vector<std::uint8_t> m_distance;
};
