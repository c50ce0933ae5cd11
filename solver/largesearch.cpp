// SPDX-License-Identifier: MIT
#include "largesearch.h"

#include "conflictheuristic.h"
#include "idasearch.h"
#include "patternheuristic.h"

#include <climits>

using namespace LargeBoard;

LargeBoardSearch::LargeBoardSearch(const PatternSet *tables)
    : m_tables(tables)
{
}

SearchResult LargeBoardSearch::solve(const Cells &cells, double weight,
                                     const std::function<bool()> &poll,
                                     const std::vector<std::uint8_t> *prefer, int minLength,
                                     int threads) const
{
    const std::optional<Packed> packed = pack(cells);
    if (!packed)
        return {};
    const Packed &start = *packed;
    // Takes a maker, not a heuristic: the search changes its heuristic in place, so runParallel
    // has each thread build its own.
    const auto go = [&](auto make) {
        using Heuristic = decltype(make());
        if (threads > 1)
            return runParallel<Heuristic>(make, threads, start, weight, poll, prefer, minLength);
        // Named, because Ida keeps only a reference to it.
        Heuristic h = make();
        return Ida<Heuristic>(h, poll, prefer).run(start, weight, minLength);
    };
    if (!m_tables)
        return go([] { return ConflictHeuristic(); });
    // The number of partitions is a template argument, so the count known only at run time picks
    // the instantiation here.
    switch (m_tables->partitions().size()) {
    case 1:
        return go([this] { return PatternHeuristic<1>(*m_tables); });
    case 2:
        return go([this] { return PatternHeuristic<2>(*m_tables); });
    case 3:
        return go([this] { return PatternHeuristic<3>(*m_tables); });
    default:
        return go([this] { return PatternHeuristic<4>(*m_tables); });
    }
}

std::vector<std::uint8_t> LargeBoardSearch::greedyLine(const Cells &cells) const
{
    if (!pack(cells))
        return {};
    int best = INT_MAX, bestTile = 0;
    const int blank = Grid::blankCell(cells);
    // Neighbours come first and -1 fills the rest: with the empty cell at 15 the list is 11, 14,
    // -1, -1, so two boards are tried.
    for (std::int8_t from : geometry.neighbours[blank]) {
        if (from < 0)
            break;
        Cells next = cells;
        next[blank] = next[from];
        next[from] = 0;
        // A slide keeps a solvable board solvable, so this pack() is never empty.
        const int h = m_tables ? m_tables->value(next) : ConflictHeuristic().reset(*pack(next));
        if (h < best) {
            best = h;
            // Read from cells, as next[from] is already 0.
            bestTile = cells[from];
        }
    }
    return {std::uint8_t(bestTile)};
}
