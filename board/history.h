// SPDX-License-Identifier: MIT
// The moves of a deal, kept so that they can be taken back and made again.
#pragma once

#include "moverule.h"

#include <QList>

// One counted move: which tile went from which place into the empty cell, and the count before
// it. The caption needs nothing of its own: it follows from the count ("Pexilo" at 0).
struct HistoryMove
{
    qint16 countBefore; // moveCount before the move
    quint8 index;       // 1-based tile index
    quint8 fromPlace;   // 0-based, reading order
    quint8 toPlace;     // the empty cell it slid into
};

// A ring of the last `capacity` moves of a deal: 4096 moves of 6 bytes, 24 KiB per game,
// taken at the first move and kept until the game goes. A deal longer than that loses its
// oldest moves, so undo stops 4096 moves short of its start; no player's game comes near (an
// optimal 4x4 solution is at most 80 moves). Knows tiles only by index and place; the game
// session clears it at every new deal.
class MoveHistory
{
public:
    static constexpr int capacity = 4096;

    // The move of tile `index` from `fromPlace` to where it stands now, counted from
    // countBefore. Drops whatever could still be redone.
    void record(const Board &board, int index, int fromPlace, qint16 countBefore);
    void clear();

    // Takes the last move back: the tile to its old place and moveCount as it was before the
    // move. Returns the tile's index, or 0 when there is nothing to undo. A board that no longer
    // stands as recorded (the tile elsewhere, its old place taken) clears the history and
    // changes nothing.
    int undo(const Board &board, MoveState &state);
    // Makes the last undone move again and counts it as it was counted; same return and guard.
    int redo(const Board &board, MoveState &state);

    int undoCount() const { return m_done; }
    int redoCount() const { return m_held - m_done; }

private:
    HistoryMove &at(int position) { return m_ring[(m_first + position) % capacity]; }
    int slide(const Board &board, const HistoryMove &move, int from, int to);

    QList<HistoryMove> m_ring; // grows to capacity, then wraps
    int m_first = 0;           // slot of the oldest move held
    int m_held = 0;            // moves held, done and undone
    int m_done = 0;            // of which done: the next undo takes at(m_done - 1)
};
