// SPDX-License-Identifier: MIT
// Boards written as text for tests: rows split by '/', numbers by place, '.' the empty cell.
#pragma once

#include "board.h"
#include "cells.h"
#include "randomsource.h"

#include <QStringList>
#include <memory>
#include <vector>

// Renders the numbered tiles by place; a place with no tile, or with more than one, shows it.
inline QString boardText(const Board &board)
{
    QStringList cells(board.cellCount(), QStringLiteral("."));
    for (int i = 1; i <= board.numberedCount(); ++i) {
        const Tile &tile = board.tile(i);
        const int place = board.placeAt(tile.left(), tile.top());
        if (place < 0)
            return QStringLiteral("tile %1 off the grid at %2,%3")
                .arg(i).arg(tile.left()).arg(tile.top());
        if (cells[place] != QLatin1String("."))
            return QStringLiteral("two tiles on place %1").arg(place);
        cells[place] = tile.caption();
    }
    QStringList rows;
    for (int row = 0; row < board.side(); ++row)
        rows << cells.mid(row * board.side(), board.side()).join(QLatin1Char(' '));
    return rows.join(QLatin1Char('/'));
}

// The numbers of a board's text by place, 0 for the empty cell; -1 for a word that is neither
// (boardText's account of a broken board holds no 0).
inline Cells textCells(const QString &text)
{
    Cells cells;
    const QStringList words = QString(text).replace(QLatin1Char('/'), QLatin1Char(' '))
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        bool number = false;
        const int value = word.toInt(&number);
        cells << (word == QLatin1String(".") ? 0 : number && value > 0 ? value : -1);
    }
    return cells;
}

// The place no number stands on, found from the board's text, not from the code under test;
// -1 when the text shows no such place.
inline int textEmptyPlace(const Board &board)
{
    return int(textCells(boardText(board)).indexOf(0));
}

// Lays the text out on the tiles: tile k carries the number k, so a test can name a tile by
// its number; the hidden blank goes to the empty cell unless blankPlace says otherwise.
inline void layBoard(Board &board, const QString &text, int blankPlace = -1)
{
    const QStringList tokens = QString(text).replace(QLatin1Char('/'), QLatin1Char(' '))
                                   .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Q_ASSERT(tokens.size() == board.cellCount());
    for (int place = 0; place < tokens.size(); ++place) {
        const QPoint corner = board.placeCorner(place);
        if (tokens[place] == QLatin1String(".")) {
            if (blankPlace < 0)
                blankPlace = place;
            continue;
        }
        Tile &tile = board.tile(tokens[place].toInt());
        tile.setCaption(tokens[place]);
        tile.move(corner.x(), corner.y());
        tile.setVisible(true);
    }
    const QPoint blankCorner = board.placeCorner(blankPlace);
    board.tile(board.blankIndex()).move(blankCorner.x(), blankCorner.y());
    board.tile(board.blankIndex()).setVisible(false);
}

// A board of in-memory tiles that owns them.
struct MemoryBoard
{
    explicit MemoryBoard(int side)
    {
        QList<Tile *> views;
        for (int i = 0; i < side * side; ++i) {
            tiles.push_back(std::make_unique<MemoryTile>());
            views << tiles.back().get();
        }
        board = std::make_unique<Board>(side, views);
    }
    std::vector<std::unique_ptr<MemoryTile>> tiles;
    std::unique_ptr<Board> board;
};

// Scripted draws for a deal; counts the seedings so a test sees when the deal seeds.
class ScriptedRandom : public RandomSource
{
public:
    explicit ScriptedRandom(QList<float> draws) : m_draws(std::move(draws)) {}
    void seedFromTimer() override { ++seedings; }
    float next() override
    {
        Q_ASSERT(drawn < m_draws.size());
        return m_draws.at(drawn++);
    }
    int seedings = 0;
    int drawn = 0;

private:
    QList<float> m_draws;
};
