// SPDX-License-Identifier: MIT
// The move rule: what a drop on the empty cell does to the tile dragged there.
#pragma once

#include "board.h"

// A game's state around a move (GameSession's). Every member is 16-bit and 0 when the game is
// created. The press snapshot is renewed by every press on a tile and never cleared.
struct MoveState
{
    qint16 pressedLeft = 0;  // where the pressed tile stood: the restore position
    qint16 pressedTop = 0;
    qint16 bandTop = 0;      // its row band, edges included
    qint16 bandBottom = 0;
    qint16 bandLeft = 0;     // its column band, edges included
    qint16 bandRight = 0;
    qint16 pressedIndex = 0; // 1-based tile index
    qint16 moveCount = 0;    // accepted moves of this deal, at most 32767
};

// The snapshot of a press, all but pressedIndex, which the window sets only once the context
// menu of a right press has closed.
void recordPress(MoveState &state, const Tile &pressed);

// True when (x, y) lies in the tile's live rectangle, all four edge lines included.
bool PointInTile(const Tile &tile, qint16 x, qint16 y);

enum class DropOutcome {
    OutsideCross, // neither in the row nor in the column of the pressed tile: nothing happens
    NotMoved,     // on the tile's own rectangle, or a shift that would leave the grid
    Refused,      // shifted onto another numbered tile and put back where it was pressed
    Accepted,     // moved one cell into the empty cell and counted
};

// Applies a drop at (x, y), twips in the board surface, to the tile that was pressed last.
// Only an accepted move changes moveCount. The win check is the caller's, after every outcome
// but OutsideCross.
DropOutcome applyDrop(const Board &board, MoveState &state, Tile &source, double x, double y);

// Every number 1 .. M on its home cell, compared as text and by exact position. The blank is
// never looked at: after the first move it no longer marks the empty cell.
bool isSolved(const Board &board);
