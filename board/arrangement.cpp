// SPDX-License-Identifier: MIT
// Arrangements written as numbers.
#include "arrangement.h"

#include "deal.h"
#include "grid.h"

#include <memory>
#include <vector>

namespace {

bool isPlainNumber(QStringView item)
{
    // An empty item comes from text such as "1,,2", as split keeps empty parts. The length test
    // lets "0" itself pass while "05" fails.
    if (item.isEmpty() || (item.size() > 1 && item.front() == u'0'))
        return false;
    for (QChar c : item) {
        // Comparing with 0 to 9 directly also refuses the decimal digits of other scripts.
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Lays the arrangement on tiles that live only for the question, exactly as the game will.
bool canBeSolved(const QList<int> &cells)
{
    const int side = cells.size() == 16 ? 4 : 3;
    // The board only borrows its tiles, so they are owned here and declared first to outlive it.
    std::vector<std::unique_ptr<MemoryTile>> tiles;
    QList<Tile *> views;
    for (int i = 0; i < side * side; ++i) {
        tiles.push_back(std::make_unique<MemoryTile>());
        views << tiles.back().get();
    }
    Board board(side, views);
    dealArrangement(board, cells);
    return isSolvable(board);
}

} // namespace

ArrangementReading readArrangement(const QString &text)
{
    ArrangementReading reading;
    const QStringList items = text.split(u',');
    reading.count = int(items.size());
    if (reading.count != 9 && reading.count != 16) {
        reading.problem = ArrangementProblem::Count;
        return reading;
    }
    const int highest = int(items.size()) - 1;
    QList<bool> seen(items.size(), false);
    for (const QString &written : items) {
        const QString item = written.trimmed();
        if (!isPlainNumber(item)) {
            reading.problem = ArrangementProblem::NotANumber;
            reading.item = item;
            return reading;
        }
        // A run of digits too long for an int makes toInt fail, which counts as out of range.
        // Signs are already refused, so the number is a valid index into seen.
        bool fits = false;
        const int number = item.toInt(&fits);
        if (!fits || number > highest) {
            reading.problem = ArrangementProblem::OutOfRange;
            reading.item = item;
            return reading;
        }
        if (seen[number]) {
            reading.problem = ArrangementProblem::Twice;
            reading.item = item;
            return reading;
        }
        seen[number] = true;
        reading.cells << number;
    }
    // Here N*N different numbers from 0 to N*N-1 have been read, so each occurs exactly once,
    // including the 0 that dealArrangement looks up.
    if (!canBeSolved(reading.cells))
        reading.problem = ArrangementProblem::Unsolvable;
    else if (Grid::isGoal(reading.cells))
        reading.problem = ArrangementProblem::Solved;
    if (reading.problem != ArrangementProblem::None)
        reading.cells.clear();
    return reading;
}

QList<int> arrangementOf(const Board &board)
{
    // The M tiles claim M different places, so the one left over keeps its initial 0: on a 3x3
    // board, 8 tiles on 9 places.
    QList<int> cells(board.cellCount(), 0);
    QList<bool> taken(board.cellCount(), false);
    for (int i = 1; i <= board.numberedCount(); ++i) {
        const Tile &tile = board.tile(i);
        const int place = board.placeAt(tile.left(), tile.top());
        const int number = board.numberOf(tile.caption());
        // The place is tested first, since placeAt gives -1 off the corners and that must not
        // index taken.
        if (place < 0 || number == 0 || taken[place])
            return {};
        taken[place] = true;
        cells[place] = number;
    }
    return cells;
}
