// SPDX-License-Identifier: MIT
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
    // On a 4x4 board with the empty cell at place 15 (row 3, column 3), Down gives 11 and Right
    // gives 14, while Up and Left give -1. The column tests keep a move from wrapping into the
    // neighbouring row.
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
        // A tile off the corners covers nothing, so its absence shows up below as an extra free
        // place.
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

namespace {

// The tile that slides in that direction, and the place it slides into; index 0 for none.
struct Slide
{
    int index = 0;
    int emptyPlace = -1;
};

// The one search behind the query, the hint lookup and the move itself, so on an unchanged board
// all three settle on the same tile.
Slide findSlide(const Board &board, SlideDirection direction)
{
    const int empty = emptyPlace(board);
    if (empty < 0)
        return {};
    const int from = sourcePlace(board.side(), empty, direction);
    if (from < 0)
        return {};
    const QPoint corner = board.placeCorner(from);
    for (int i = 1; i <= board.numberedCount(); ++i) {
        const Tile &tile = board.tile(i);
        if (tile.left() == float(corner.x()) && tile.top() == float(corner.y()))
            return {i, empty};
    }
    return {};
}

} // namespace

int tileToSlide(const Board &board, SlideDirection direction)
{
    return findSlide(board, direction).index;
}

std::optional<SlideDirection> slideOfNumber(const Board &board, int number)
{
    for (SlideDirection direction : {SlideDirection::Up, SlideDirection::Down,
                                     SlideDirection::Left, SlideDirection::Right}) {
        const int index = findSlide(board, direction).index;
        // Index 0 means no tile, so it has to be ruled out before the caption is looked up.
        if (index != 0 && board.numberOf(board.tile(index).caption()) == number)
            return direction;
    }
    return std::nullopt;
}

bool applyKeyboardMove(const Board &board, MoveState &state, SlideDirection direction)
{
    const Slide slide = findSlide(board, direction);
    if (slide.index == 0)
        return false;
    const QPoint target = board.placeCorner(slide.emptyPlace);
    Tile &tile = board.tile(slide.index);
    // The tile already shares the empty cell's column for Up and Down, and its row for Left and
    // Right, so setting one coordinate lands it exactly on the corner.
    if (direction == SlideDirection::Up || direction == SlideDirection::Down)
        tile.setTop(float(target.y()));
    else
        tile.setLeft(float(target.x()));
    // Counted only after the tile has moved; at 32767 the count stays put.
    state.moveCount = saturatingIncrement(state.moveCount);
    return true;
}
