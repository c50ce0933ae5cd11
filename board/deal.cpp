// SPDX-License-Identifier: MIT
// Dealing a board.
#include "deal.h"

#include "exact.h"
#include "grid.h"

#include <cmath>
#include <utility>

QList<qint16> ShuffleNumbers(Board &board, RandomSource &random)
{
    const int count = board.numberedCount();
    random.seedFromTimer();

    QList<qint16> order(count);
    for (int i = 1; i <= count; ++i)
        order[i - 1] = qint16(i);

    // From the back: the last pass has j = 1, still draws, and exchanges a(1) with itself.
    for (int j = count; j >= 1; --j) {
        const float u = random.next();
        const int k = int(std::floor(double(j) * double(u) + 1.0));
        Q_ASSERT(k >= 1 && k <= j);
        std::swap(order[k - 1], order[j - 1]);
    }

    for (int i = 1; i <= count; ++i)
        board.tile(i).setCaption(QString::number(order[i - 1]));
    return order;
}

namespace {

// Every tile on the place of its index, 1 on place 0 and so on, the blank bottom right.
void layInOrder(Board &board)
{
    const int side = board.side();
    const int blank = board.blankIndex();
    for (int i = 2; i <= blank - 1; ++i) {
        Tile &tile = board.tile(i);
        tile.setTop(float((i - 1) / side * Board::pitch));
        tile.setLeft(float((i - 1) % side * Board::pitch));
    }
    board.tile(1).move(0, 0);
    const QPoint bottomRight = board.placeCorner(board.cellCount() - 1);
    board.tile(blank).move(float(bottomRight.x()), float(bottomRight.y()));
}

// Tile r and the blank change cells, and the blank is hidden where tile r stood.
void tradeWithBlank(Board &board, int r)
{
    Tile &blankTile = board.tile(board.blankIndex());
    const qint16 blankLeft = roundToInt16(blankTile.left());
    const qint16 blankTop = roundToInt16(blankTile.top());
    blankTile.move(board.tile(r).left(), board.tile(r).top());
    board.tile(r).move(blankLeft, blankTop);
    blankTile.setVisible(false);
}

} // namespace

quint8 ArrangeTiles(Board &board, RandomSource &random)
{
    layInOrder(board);

    random.seedFromTimer();
    const float u = random.next();
    const auto r = quint8(std::floor(double(u) * board.numberedCount()) + 1);
    Q_ASSERT(r >= 1 && r <= board.numberedCount());

    tradeWithBlank(board, r);
    return r;
}

bool isSolvable(const Board &board)
{
    const int cells = board.cellCount();
    // What stands on each place: a number, or cells (one past M) for the empty place.
    QList<int> atPlace(cells, cells);
    for (int i = 1; i <= board.numberedCount(); ++i) {
        const Tile &tile = board.tile(i);
        const int place = board.placeAt(tile.left(), tile.top());
        const int number = board.numberOf(tile.caption());
        Q_ASSERT(place >= 0 && number > 0 && atPlace[place] == cells);
        atPlace[place] = number;
    }

    // The cells as the board's primitives take them: the number on each place, 0 for the empty one.
    QList<int> numbers(cells);
    for (int place = 0; place < cells; ++place)
        numbers[place] = atPlace[place] == cells ? 0 : atPlace[place];
    return Grid::isSolvable(numbers, board.side());
}

void dealSolvable(Board &board, RandomSource &random)
{
    ShuffleNumbers(board, random);
    ArrangeTiles(board, random);
    if (!isSolvable(board)) {
        Tile &first = board.tile(1);
        Tile &second = board.tile(2);
        const QString caption = first.caption();
        first.setCaption(second.caption());
        second.setCaption(caption);
    }
}

void dealArrangement(Board &board, const QList<int> &cells)
{
    Q_ASSERT(cells.size() == board.cellCount());
    const int last = board.cellCount() - 1;
    const int empty = int(cells.indexOf(0));
    Q_ASSERT(empty >= 0);
    // With the empty cell bottom right every tile stays on its own place; otherwise the tile
    // of the empty place trades with the blank, as the deal's tile r does.
    const int r = empty == last ? 0 : empty + 1;
    for (int i = 1; i <= board.numberedCount(); ++i)
        board.tile(i).setCaption(QString::number(cells[i == r ? last : i - 1]));
    layInOrder(board);
    if (r != 0)
        tradeWithBlank(board, r);
    else
        board.tile(board.blankIndex()).setVisible(false);
}
