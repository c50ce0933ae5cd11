// Keyboard moves.
#include "keyboardmove.h"

#include "exact.h"

#include <QList>

namespace {

// The place beside `place` that the direction's tile comes from, or -1 beyond the edge.
int sourcePlace(int side, int place, SlideDirection direction)
{
    const int column = place % side;
    const int row = place / side;
    switch (direction) {
    case SlideDirection::Up:
        return row + 1 < side ? place + side : -1;
    case SlideDirection::Down:
        return row > 0 ? place - side : -1;
    case SlideDirection::Left:
        return column + 1 < side ? place + 1 : -1;
    case SlideDirection::Right:
        return column > 0 ? place - 1 : -1;
    }
    Q_UNREACHABLE();
}

} // namespace

int emptyPlace(const Board &board)
{
    QList<bool> covered(board.cellCount(), false);
    for (int i = 1; i <= board.numberedCount(); ++i) {
        const Tile &tile = board.tile(i);
        const int place = board.placeAt(tile.left(), tile.top());
        if (place >= 0)
            covered[place] = true;
    }
    int free = -1;
    for (int place = 0; place < board.cellCount(); ++place) {
        if (covered[place])
            continue;
        if (free >= 0)
            return -1;
        free = place;
    }
    return free;
}

int tileToSlide(const Board &board, SlideDirection direction)
{
    const int empty = emptyPlace(board);
    if (empty < 0)
        return 0;
    const int from = sourcePlace(board.side(), empty, direction);
    if (from < 0)
        return 0;
    const QPoint corner = board.placeCorner(from);
    for (int i = 1; i <= board.numberedCount(); ++i) {
        const Tile &tile = board.tile(i);
        if (tile.left() == float(corner.x()) && tile.top() == float(corner.y()))
            return i;
    }
    return 0;
}

bool applyKeyboardMove(const Board &board, MoveState &state, SlideDirection direction)
{
    const int index = tileToSlide(board, direction);
    if (index == 0)
        return false;
    const QPoint target = board.placeCorner(emptyPlace(board));
    Tile &tile = board.tile(index);
    if (direction == SlideDirection::Up || direction == SlideDirection::Down)
        tile.setTop(float(target.y()));
    else
        tile.setLeft(float(target.x()));
    state.moveCount = saturatingIncrement(state.moveCount);
    return true;
}
