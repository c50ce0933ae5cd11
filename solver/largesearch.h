// SPDX-License-Identifier: MIT
// Shortest (or nearly shortest) solutions of the 4x4 board: IDA* over pattern databases.
#pragma once

#include "cells.h"
#include "patternset.h"

#include <cstdint>
#include <functional>
#include <vector>

struct SearchResult
{
    bool solved = false;                // false: stopped by the poll
    std::vector<std::uint8_t> tiles;    // the tiles to slide, in order
    std::uint64_t nodes = 0;            // positions generated
};

class LargeBoardSearch
{
public:
    // Without tables the search is guided by the Manhattan distance plus linear conflicts.
    explicit LargeBoardSearch(const PatternSet *tables);

    // IDA* with f = g + weight * h. With weight 1 the solution is a shortest one; with a
    // weight w > 1 it is at most w times as long as a shortest one. `poll` is called every
    // few thousand positions; when it returns false the search stops at once. Where `prefer`
    // is given, the search tries its moves first, so that among the solutions of a length it
    // returns one that follows that line as far as it can.
    // `minLength` skips the iterations below that length when it is known to be needed.
    // With `threads` above one, each iteration is shared out among that many threads; `poll`
    // is still called on the calling thread only.
    // A board that is not a solvable 4x4 arrangement is not searched (not solved, no nodes).
    SearchResult solve(const Cells &start, double weight, const std::function<bool()> &poll,
                       const std::vector<std::uint8_t> *prefer = nullptr,
                       int minLength = 0, int threads = 1) const;
    // The last resort that always answers at once: the one move that lowers the heuristic
    // most (ties to the first), as a line of one move; empty for a board that is not a
    // solvable 4x4 arrangement.
    std::vector<std::uint8_t> greedyLine(const Cells &start) const;

private:
    const PatternSet *m_tables;
};
