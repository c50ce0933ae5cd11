// SPDX-License-Identifier: MIT
// Board geometry.
#include "board.h"

Board::Board(int side, QList<Tile *> tiles) : m_side(side), m_tiles(std::move(tiles))
{
    Q_ASSERT(side == 3 || side == 4);
    Q_ASSERT(m_tiles.size() == cellCount());
    for (int number = 1; number <= numberedCount(); ++number)
        m_numberTexts << QString::number(number);
}

Tile &Board::tile(int index) const
{
    Q_ASSERT(index >= 1 && index <= cellCount());
    return *m_tiles.at(index - 1);
}

QPoint Board::cellCorner(int column, int row) const
{
    Q_ASSERT(column >= 0 && column < m_side && row >= 0 && row < m_side);
    return {column * pitch, row * pitch};
}

QPoint Board::placeCorner(int place) const
{
    return cellCorner(place % m_side, place / m_side);
}

QPoint Board::homeCorner(int number) const
{
    Q_ASSERT(number >= 1 && number <= numberedCount());
    return placeCorner(number - 1);
}

int Board::placeAt(float left, float top) const
{
    // Recognised by equality with a corner, never by dividing by the pitch: a tile that is
    // off the corners stands in no cell at all.
    for (int place = 0; place < cellCount(); ++place) {
        const QPoint corner = placeCorner(place);
        if (left == float(corner.x()) && top == float(corner.y()))
            return place;
    }
    return -1;
}

int Board::numberOf(const QString &caption) const
{
    // Compared as text on purpose: a caption " 7" or "07" is the number of nothing.
    return int(m_numberTexts.indexOf(caption)) + 1;
}
