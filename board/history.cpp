// SPDX-License-Identifier: MIT
// Undo and redo.
#include "history.h"

#include "exact.h"

static_assert(sizeof(HistoryMove) == 6, "the history's memory bound counts 6 bytes a move");

void MoveHistory::record(const Board &board, int index, int fromPlace, qint16 countBefore)
{
    const Tile &tile = board.tile(index);
    const int toPlace = board.placeAt(tile.left(), tile.top());
    Q_ASSERT(fromPlace >= 0 && toPlace >= 0);
    const HistoryMove move{countBefore, quint8(index), quint8(fromPlace), quint8(toPlace)};

    m_held = m_done; // a new move: what was undone can no longer be redone
    if (m_held == capacity) {
        m_ring[m_first] = move; // the oldest goes
        m_first = (m_first + 1) % capacity;
    } else {
        const int slot = (m_first + m_held) % capacity;
        if (m_ring.capacity() < capacity)
            m_ring.reserve(capacity); // once, at the first move: exactly the bound, never more
        if (slot < m_ring.size())
            m_ring[slot] = move;
        else
            m_ring.append(move);
        ++m_held;
    }
    m_done = m_held;
}

void MoveHistory::clear()
{
    m_ring.clear();
    m_first = 0;
    m_held = 0;
    m_done = 0;
}

int MoveHistory::slide(const Board &board, const HistoryMove &move, int from, int to)
{
    // The move is replayed only onto the board it was recorded on: the tile where the move
    // left it and nothing on the place it goes to.
    Tile &tile = board.tile(move.index);
    if (board.placeAt(tile.left(), tile.top()) != from)
        return 0;
    const QPoint target = board.placeCorner(to);
    for (int i = 1; i <= board.numberedCount(); ++i) {
        const Tile &other = board.tile(i);
        const bool there = other.left() == float(target.x()) && other.top() == float(target.y());
        if (there && i != move.index)
            return 0;
    }
    tile.move(float(target.x()), float(target.y()));
    return move.index;
}

int MoveHistory::undo(const Board &board, MoveState &state)
{
    if (m_done == 0)
        return 0;
    const HistoryMove move = at(m_done - 1);
    const int index = slide(board, move, move.toPlace, move.fromPlace);
    if (index == 0) {
        clear();
        return 0;
    }
    state.moveCount = move.countBefore;
    --m_done;
    return index;
}

int MoveHistory::redo(const Board &board, MoveState &state)
{
    if (m_done == m_held)
        return 0;
    const HistoryMove move = at(m_done);
    const int index = slide(board, move, move.fromPlace, move.toPlace);
    if (index == 0) {
        clear();
        return 0;
    }
    state.moveCount = saturatingIncrement(move.countBefore);
    ++m_done;
    return index;
}
