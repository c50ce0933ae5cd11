// SPDX-License-Identifier: MIT
// A game on one board.
#include "gamesession.h"

#include "arrangement.h"
#include "deal.h"

GameSession::GameSession(int side, QList<Tile *> tiles, RandomSource &random)
    : m_board(side, std::move(tiles)), m_random(random)
{
}

void GameSession::startDeal()
{
    m_history.clear();
    m_state.moveCount = 0;
}

void GameSession::deal()
{
    startDeal();
    dealSolvable(m_board, m_random);
}

void GameSession::arrange(const Cells &cells)
{
    startDeal();
    dealArrangement(m_board, cells);
}

void GameSession::press(int index)
{
    recordPress(m_state, m_board.tile(index));
}

void GameSession::hold(int index)
{
    m_state.pressedIndex = qint16(index);
}

int GameSession::placeOf(int index) const
{
    const Tile &tile = m_board.tile(index);
    return m_board.placeAt(tile.left(), tile.top());
}

SessionStep GameSession::moveOf(int index, qint16 countBefore, bool solvedIsAWin) const
{
    SessionStep step;
    step.index = index;
    // One tile moved one cell: the place it left is the empty cell now.
    step.fromPlace = emptyPlace(m_board);
    step.toPlace = placeOf(index);
    step.counted = m_state.moveCount != countBefore;
    step.solved = solvedIsAWin && ::isSolved(m_board);
    return step;
}

SessionStep GameSession::drop(int index, double x, double y)
{
    // The tile stays where it was pressed until the drop moves it.
    const int fromPlace = placeOf(index);
    const qint16 countBefore = m_state.moveCount;
    const DropOutcome outcome = applyDrop(m_board, m_state, m_board.tile(index), x, y);
    if (outcome == DropOutcome::OutsideCross)
        return {};
    if (outcome != DropOutcome::Accepted)
        return {.solved = ::isSolved(m_board)};
    // A tile dropped from off the cell corners (a board laid out by hand) has no place to be
    // taken back to: the move counts, but stays out of the history.
    if (fromPlace >= 0)
        m_history.record(m_board, index, fromPlace, countBefore);
    return moveOf(index, countBefore, true);
}

SessionStep GameSession::slide(SlideDirection direction)
{
    const int index = tileToSlide(m_board, direction);
    if (index == 0)
        return {};
    const int fromPlace = placeOf(index);
    const qint16 countBefore = m_state.moveCount;
    applyKeyboardMove(m_board, m_state, direction);
    m_history.record(m_board, index, fromPlace, countBefore);
    return moveOf(index, countBefore, true);
}

SessionStep GameSession::slideNumber(int number)
{
    const std::optional<SlideDirection> direction = slideOfNumber(m_board, number);
    return direction ? slide(*direction) : SessionStep{};
}

SessionStep GameSession::undo()
{
    const qint16 countBefore = m_state.moveCount;
    const int index = m_history.undo(m_board, m_state);
    // Back to the board of before the move, never a win: a deal or a won board is not in the
    // history.
    return index == 0 ? SessionStep{} : moveOf(index, countBefore, false);
}

SessionStep GameSession::redo()
{
    const qint16 countBefore = m_state.moveCount;
    const int index = m_history.redo(m_board, m_state);
    return index == 0 ? SessionStep{} : moveOf(index, countBefore, true);
}

Cells GameSession::cells() const
{
    return arrangementOf(m_board);
}

bool GameSession::isSolved() const
{
    return ::isSolved(m_board);
}
