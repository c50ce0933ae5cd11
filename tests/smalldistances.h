// SPDX-License-Identifier: MIT
// Every arrangement of the 3x3 board and how many slides it lies from the goal (1 to 8 in reading
// order, the empty cell last), found by a breadth-first search over whole permutations written
// here: the tests' own numbering and moves, nothing of board/ or solver/, so that it can judge
// them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class SmallDistances
{
public:
    // The cells in reading order, 0 for the empty cell.
    using Cells = std::array<int, 9>;

    // The one search of the test program, made at the first call (a fraction of a second).
    static const SmallDistances &everyPosition()
    {
        static const SmallDistances distances;
        return distances;
    }

    // Slides from the goal; -1 for an arrangement that no slide reaches. Takes any sequence of
    // nine numbers 0 to 8 (std::array, std::vector, QList; any integer type).
    template<typename Sequence>
    int of(const Sequence &cells) const
    {
        return m_distance[std::size_t(rank(cells))];
    }

    // Every arrangement a slide reaches (half of the 9!), nearest the goal first.
    const std::vector<Cells> &reachable() const { return m_reachable; }

    // The permutation's Lehmer rank, 0 to 9! - 1.
    template<typename Sequence>
    static int rank(const Sequence &cells)
    {
        int rank = 0;
        for (int i = 0; i < 9; ++i) {
            int smaller = 0;
            for (int j = i + 1; j < 9; ++j)
                smaller += cells[j] < cells[i];
            rank = rank * (9 - i) + smaller;
        }
        return rank;
    }

private:
    // The places a slide can take the empty cell from `empty` to.
    static std::vector<int> neighbours(int empty)
    {
        std::vector<int> places;
        if (empty % 3 > 0)
            places.push_back(empty - 1);
        if (empty % 3 < 2)
            places.push_back(empty + 1);
        if (empty >= 3)
            places.push_back(empty - 3);
        if (empty < 6)
            places.push_back(empty + 3);
        return places;
    }

    SmallDistances() : m_distance(362880, -1)
    {
        const Cells goal = {1, 2, 3, 4, 5, 6, 7, 8, 0};
        m_distance[std::size_t(rank(goal))] = 0;
        m_reachable.reserve(181440);
        m_reachable.push_back(goal);
        for (std::size_t head = 0; head < m_reachable.size(); ++head) {
            const Cells at = m_reachable[head];
            const int empty = int(std::find(at.begin(), at.end(), 0) - at.begin());
            const int next = m_distance[std::size_t(rank(at))] + 1;
            for (int place : neighbours(empty)) {
                Cells moved = at;
                std::swap(moved[std::size_t(empty)], moved[std::size_t(place)]);
                std::int8_t &known = m_distance[std::size_t(rank(moved))];
                if (known < 0) {
                    known = std::int8_t(next);
                    m_reachable.push_back(moved);
                }
            }
        }
    }

    std::vector<std::int8_t> m_distance; // by rank
    std::vector<Cells> m_reachable;
};
