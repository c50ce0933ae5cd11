// SPDX-License-Identifier: MIT
// The move rule and the win check.
#include "moverule.h"

#include "exact.h"

void recordPress(MoveState &state, const Tile &pressed)
{
    state.pressedLeft = roundToInt16(pressed.left());
    state.pressedTop = roundToInt16(pressed.top());
    state.bandTop = state.pressedTop;
    state.bandBottom = roundToInt16(state.pressedTop + double(pressed.height()));
    state.bandLeft = state.pressedLeft;
    state.bandRight = roundToInt16(state.pressedLeft + double(pressed.width()));
}

bool PointInTile(const Tile &tile, qint16 x, qint16 y)
{
    return tile.left() <= x && x <= tile.left() + tile.width()
        && tile.top() <= y && y <= tile.top() + tile.height();
}

DropOutcome applyDrop(const Board &board, MoveState &state, Tile &source, double x, double y)
{
    const bool inColumn = x >= state.bandLeft && x <= state.bandRight;
    const bool inRow = y >= state.bandTop && y <= state.bandBottom;
    if (!inColumn && !inRow)
        return DropOutcome::OutsideCross;

    // One cell toward the drop point. The tests are strict: a point on an edge line is inside
    // the band and shifts nothing, and such a drop is not a move.
    float left = source.left();
    float top = source.top();
    if (y < state.bandTop)
        top -= Board::pitch;
    else if (y > state.bandBottom)
        top += Board::pitch;
    else if (x < state.bandLeft)
        left -= Board::pitch;
    else if (x > state.bandRight)
        left += Board::pitch;
    else
        return DropOutcome::NotMoved;

    // A drop on the board surface's border line lies beyond the outer cells; following it would
    // put the tile where no cell is and the board could never be solved again.
    const float lastCorner = float((board.side() - 1) * Board::pitch);
    if (left < 0 || top < 0 || left > lastCorner || top > lastCorner)
        return DropOutcome::NotMoved;

    if (top != source.top())
        source.setTop(top);
    else
        source.setLeft(left);

    const qint16 cx = roundToInt16(source.left() + source.width() / 2.0);
    const qint16 cy = roundToInt16(source.top() + source.height() / 2.0);
    for (int i = 1; i <= board.numberedCount(); ++i) {
        if (i == state.pressedIndex)
            continue;
        if (PointInTile(board.tile(i), cx, cy)) {
            source.move(state.pressedLeft, state.pressedTop);
            return DropOutcome::Refused;
        }
    }

    state.moveCount = saturatingIncrement(state.moveCount);
    return DropOutcome::Accepted;
}

bool isSolved(const Board &board)
{
    quint8 atHome = 0;
    for (int i = 1; i <= board.numberedCount(); ++i) {
        const Tile &tile = board.tile(i);
        const int number = board.numberOf(tile.caption());
        if (number == 0)
            continue;
        const QPoint home = board.homeCorner(number);
        if (tile.left() == float(home.x()) && tile.top() == float(home.y()))
            ++atHome;
    }
    return atHome == board.numberedCount();
}
