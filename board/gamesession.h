// SPDX-License-Identifier: MIT
// One game on one board: the moves a player makes, counted, taken back and made again, and the
// deals. Runs without a window; a window turns its events into these calls and shows the steps.
#pragma once

#include "board.h"
#include "cells.h"
#include "history.h"
#include "keyboardmove.h"
#include "moverule.h"

#include <QList>

class RandomSource;

// What one operation did to the board.
struct SessionStep
{
    int index = 0;        // the tile that moved, 1-based; 0 when none did
    int fromPlace = -1;   // the place it left, 0-based in reading order
    int toPlace = -1;     // the place it stands on now
    bool counted = false; // moveCount changed: a move or a redo counts, an undo counts back
    bool solved = false;  // the board is solved and that is a win (never after an undo)

    bool moved() const { return index != 0; }
    bool operator==(const SessionStep &) const = default;
};

// Owns the board (over tiles it does not own), the move state and the deal's history, and uses
// the program's random source for its deals. Every move goes through here, so the count and the
// history always agree with the board.
class GameSession
{
public:
    // tiles[0] is tile 1; side*side of them, side 3 or 4. Nothing is dealt yet.
    GameSession(int side, QList<Tile *> tiles, RandomSource &random);

    const Board &board() const { return m_board; }
    Board &board() { return m_board; }
    const MoveState &state() const { return m_state; }
    int undoCount() const { return m_history.undoCount(); }
    int redoCount() const { return m_history.redoCount(); }

    // A new random deal, always solvable and never solved: the count back to 0, no history.
    void deal();
    // The given arrangement as the deal (side*side numbers in reading order, 0 on the empty
    // cell, each number once, solvable); count and history as for deal().
    void arrange(const Cells &cells);

    // A press on a tile: the snapshot the drop is judged against, then, once whatever the
    // press opens has closed, the tile held.
    void press(int index);
    void hold(int index);
    // The held tile dropped at (x, y), twips in the board surface. A drop outside the pressed
    // tile's row and column does nothing and checks no win; every other drop checks it.
    SessionStep drop(int index, double x, double y);

    // A move by key: the tile beside the empty cell in that direction slides into it.
    SessionStep slide(SlideDirection direction);
    // The tile carrying `number` slides into the empty cell; nothing when it stands elsewhere.
    SessionStep slideNumber(int number);
    // The last move taken back (no win is ever found on the way back), and made again.
    SessionStep undo();
    SessionStep redo();

    // The board in reading order, 0 on the empty cell; empty while the tiles do not stand one to
    // a cell. What the hint engine searches from.
    Cells cells() const;
    bool isSolved() const;

private:
    SessionStep moveOf(int index, qint16 countBefore, bool solvedIsAWin) const;
    int placeOf(int index) const;
    void startDeal();

    Board m_board;
    RandomSource &m_random;
    MoveState m_state;
    MoveHistory m_history;
};
