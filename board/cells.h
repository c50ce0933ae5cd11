// SPDX-License-Identifier: MIT
// The board as numbers, one type for the game and the hint alike.
#pragma once

#include <QList>

// A board in reading order: cells[i] is the number on cell i, 0 for the empty cell. 9 cells for
// the 3x3 board, 16 for the 4x4 board; the goal is 1..M in order with the empty cell last.
// What a session reports of its board, what a deal is arranged from, what the hint searches
// from, what the solver's classes take and the tests and benchmarks speak. (Inside, the search
// packs it a byte a cell, checked once at the way in: LargeBoard::pack, SmallBoardTable::pack.)
using Cells = QList<int>;
