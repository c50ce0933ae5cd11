// SPDX-License-Identifier: MIT
// Shortest (or nearly shortest) solutions of the 4x4 board: IDA* over pattern databases.
#pragma once

#include "largeboard.h"
#include "patterntable.h"

#include <cstdint>
#include <functional>
#include <vector>

// Disjoint groups of tiles covering 1..15; their table values add up to a lower bound.
using Partition = std::vector<std::vector<int>>;

// The tables of one or more partitions. The heuristic is the largest of each partition's sum,
// taken on the position and on its transpose.
class PatternSet
{
public:
    static constexpr int maxPartitions = 4;

    // The partitions the game uses, strongest first.
    static std::vector<Partition> standardPartitions();
    // Every distinct group of the partitions, in the order the tables are passed.
    static std::vector<std::vector<int>> groupsOf(const std::vector<Partition> &partitions);

    PatternSet(std::vector<Partition> partitions, std::vector<PatternTable> tables);

    const std::vector<Partition> &partitions() const { return m_partitions; }
    const PatternTable &table(const std::vector<int> &group) const;
    std::size_t byteSize() const;

    // Partition p's sum, on the position or on its transpose.
    int partitionValue(int p, bool reflected, const Cells16 &cells) const;
    int value(const Cells16 &cells) const; // the heuristic

private:
    std::vector<Partition> m_partitions;
    std::vector<PatternTable> m_tables;
};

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
    SearchResult solve(const Cells16 &start, double weight, const std::function<bool()> &poll,
                       const std::vector<std::uint8_t> *prefer = nullptr,
                       int minLength = 0, int threads = 1) const;
    // The last resort that always answers at once: the one move that lowers the heuristic
    // most (ties to the first), as a line of one move.
    std::vector<std::uint8_t> greedyLine(const Cells16 &start) const;

private:
    const PatternSet *m_tables;
};
