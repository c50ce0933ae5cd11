// SPDX-License-Identifier: MIT
// Dealing a board: a random order of the numbers, then the blank traded with a random tile.
#pragma once

#include "board.h"
#include "randomsource.h"

#include <QList>

// Writes a random order of the numbers 1 .. M onto the captions of tiles 1 .. M, shuffling from
// the back with M draws after one seeding. Returns the order written, a(1) .. a(M) as
// element 0 .. M-1. The blank's caption is left alone.
QList<qint16> ShuffleNumbers(Board &board, RandomSource &random);

// Lays tile i on place i-1 for every index, then, after a second seeding and one draw, trades the
// blank's cell with tile r's and hides the blank. Returns r, 1 .. M.
quint8 ArrangeTiles(Board &board, RandomSource &random);

// Whether sliding moves can bring the board as it stands into order. Every numbered tile must
// stand on a cell corner with a number for caption.
bool isSolvable(const Board &board);

// A whole deal: ShuffleNumbers, ArrangeTiles and, where that arrangement could never be solved,
// the captions of tiles 1 and 2 traded. Trading two numbers flips the arrangement's parity and
// pairs every unsolvable deal with exactly one solvable one, so deals stay uniform over the
// solvable arrangements; tile r still stands in the bottom-right cell and the empty cell is
// still place r-1, so a deal is never a solved board.
void dealSolvable(Board &board, RandomSource &random);

// A chosen arrangement laid out the way ArrangeTiles leaves a deal: tile i on place i-1, except
// that the tile whose place is the empty cell stands in the bottom-right cell and the hidden
// blank marks the empty cell. cells: N*N numbers in reading order, 0 on the empty cell, each
// number once. The blank's caption is left alone, as by a deal.
void dealArrangement(Board &board, const QList<int> &cells);
