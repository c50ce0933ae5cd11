// SPDX-License-Identifier: MIT
// A square board of side N seen through its tiles: geometry, cells and home cells.
#pragma once

#include "tile.h"

#include <QList>
#include <QStringList>
#include <QPoint>

// The board holds no arrangement of its own: where the numbers stand is nothing but the tiles'
// captions, positions and visibility. It does not own the tiles either.
//
// Indexes are 1-based like the tile controls (1 .. N*N, N*N being the blank); places are
// 0-based in reading order (0 top left .. N*N-1 bottom right).
class Board
{
public:
    static constexpr int pitch = 840;     // twips from one cell corner to the next
    static constexpr int tileSize = 855;  // a tile is one border line wider than the pitch

    // tiles[0] is tile 1; there must be exactly side*side of them, side 3 or 4.
    Board(int side, QList<Tile *> tiles);

    int side() const { return m_side; }
    int cellCount() const { return m_side * m_side; }
    int numberedCount() const { return cellCount() - 1; } // M
    int blankIndex() const { return cellCount(); }
    // The board surface's outer side: the grid plus the last tile's far border line.
    static constexpr int surfaceSideFor(int side) { return side * pitch + tileSize - pitch; }
    int surfaceSide() const { return surfaceSideFor(m_side); }

    Tile &tile(int index) const;

    QPoint cellCorner(int column, int row) const;
    QPoint placeCorner(int place) const;
    QPoint homeCorner(int number) const;
    // The place whose corner equals (left, top) exactly, or -1 off the cell corners.
    int placeAt(float left, float top) const;
    // The number 1 .. M whose decimal text is exactly the caption, or 0 for none.
    int numberOf(const QString &caption) const;

private:
    int m_side;
    QList<Tile *> m_tiles;
    QStringList m_numberTexts; // "1" .. M, written once: the win check compares them at every drop
};
