// SPDX-License-Identifier: MIT
#include "smallboard.h"

#include "grid.h"

#include <bit>

namespace {

// Solves the 3x3 board by one breadth-first search outward from the goal, then answers questions
// by look-up. The constructor fills m_distance, a byte a position, numbered by index(); distance()
// and firstMove() only read it. Both send the caller's board through pack() first: index() ignores
// the last two tiles, so an unsolvable board would share the number of a solvable one and get its
// distance.
constexpr std::uint8_t unknown = 0xff;

// Neighbouring cells of each cell, -1 where the board ends.
constexpr int neighbours[9][4] = {
    {1, 3, -1, -1}, {0, 2, 4, -1}, {1, 5, -1, -1},
    {0, 4, 6, -1}, {1, 3, 5, 7}, {2, 4, 8, -1},
    {3, 7, -1, -1}, {4, 6, 8, -1}, {5, 7, -1, -1},
};

} // namespace

std::optional<SmallBoardTable::Packed> SmallBoardTable::pack(const Cells &cells)
{
    if (!Grid::isSolvable(cells, 3))
        return std::nullopt;
    Packed packed;
    for (int c = 0; c < 9; ++c)
        packed[std::size_t(c)] = std::uint8_t(cells[c]);
    return packed;
}

int SmallBoardTable::index(const Packed &cells)
{
    int index = 0, blank = 0, k = 0;
    unsigned used = 0;
    for (int c = 0; c < 9; ++c) {
        const unsigned v = cells[c];
        if (v == 0) {
            blank = c;
            continue;
        }
        if (k < 6) {
            // The tile's rank among those not yet used, a digit in base 8, 7, 6, 5, 4, then 3.
            // Tiles 3, 1, 5 give ranks 2, 0, 2, so index runs 2, 2 * 7 + 0 = 14, 14 * 6 + 2 = 86.
            const int rank = int(v) - 1 - std::popcount(used & ((1u << v) - 1));
            index = index * (8 - k) + rank;
            used |= 1u << v;
            ++k;
        }
    }
    return blank * 20160 + index;
}

SmallBoardTable::SmallBoardTable()
    : m_distance(positionCount, unknown)
{
    // Positions in the queue are packed four bits a cell; the queue is the whole table's size.
    std::vector<std::uint64_t> queue;
    queue.reserve(positionCount);
    const Packed goal = {1, 2, 3, 4, 5, 6, 7, 8, 0};
    std::uint64_t packed = 0;
    for (int c = 0; c < 9; ++c)
        packed |= std::uint64_t(goal[c]) << (4 * c);
    queue.push_back(packed);
    m_distance[index(goal)] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint64_t p = queue[head];
        Packed cells;
        int blank = 0;
        for (int c = 0; c < 9; ++c) {
            cells[c] = std::uint8_t((p >> (4 * c)) & 15);
            if (cells[c] == 0)
                blank = c;
        }
        const std::uint8_t next = std::uint8_t(m_distance[index(cells)] + 1);
        for (int n : neighbours[blank]) {
            if (n < 0)
                break;
            std::swap(cells[blank], cells[n]);
            const int i = index(cells);
            // Positions leave the queue in order of distance, so the first arrival is the shortest
            // and each position is queued once. No 3x3 distance exceeds 31, so none is mistaken
            // for the mark.
            if (m_distance[i] == unknown) {
                m_distance[i] = next;
                const std::uint64_t tile = cells[blank];
                // The tile goes from cell n to the blank cell; the blank takes cell n.
                queue.push_back((p & ~(std::uint64_t(15) << (4 * n)))
                                | (tile << (4 * blank)));
            }
            // Undone so that the next neighbour is tried from the same position.
            std::swap(cells[blank], cells[n]);
        }
    }
}

int SmallBoardTable::distance(const Cells &cells) const
{
    const std::optional<Packed> packed = pack(cells);
    return packed ? distanceOf(*packed) : -1;
}

int SmallBoardTable::firstMove(const Cells &board) const
{
    const std::optional<Packed> packed = pack(board);
    if (!packed)
        return 0;
    const Packed &cells = *packed;
    const int d = distanceOf(cells);
    if (d == 0)
        return 0;
    int blank = 0;
    while (cells[blank] != 0)
        ++blank;
    Packed next = cells;
    for (int n : neighbours[blank]) {
        if (n < 0)
            break;
        std::swap(next[blank], next[n]);
        // A move changes the distance by exactly one, so some neighbour is closer; among several,
        // the first in neighbours order wins.
        const bool closer = distanceOf(next) == d - 1;
        std::swap(next[blank], next[n]);
        if (closer)
            return cells[n];
    }
    return 0; // not reached for a solvable position
}
