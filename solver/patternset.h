// SPDX-License-Identifier: MIT
// The pattern tables the 4x4 search uses, grouped into partitions of the fifteen tiles.
#pragma once

#include "largeboard.h"
#include "patterntable.h"

#include <cstdint>
#include <memory>
#include <vector>

// Disjoint groups of tiles covering 1..15; their table values add up to a lower bound.
using Partition = std::vector<std::vector<int>>;

// The tables of one or more partitions. The heuristic is the largest of each partition's sum,
// taken on the position and on its transpose.
class PatternSet
{
public:
    // The partitions the game uses, strongest first.
    static std::vector<Partition> standardPartitions();
    // Every distinct group of the partitions, in the order the tables are passed.
    static std::vector<std::vector<int>> groupsOf(const std::vector<Partition> &partitions);
    // How a group's table is stored: six tiles or fewer, Excess; seven, records over its first
    // six (its base), in the encoding chosen for it.
    static PatternTable::Encoding encodingOf(const std::vector<int> &group);
    static std::vector<int> baseOf(const std::vector<int> &group); // its first six tiles
    // The table of one group, in its encoding (a seven-tile one from its base's, built first
    // and dropped). Empty when `stop` turns true on the way.
    static PatternTable buildTable(const std::vector<int> &group,
                                   const std::atomic<bool> *stop = nullptr);

    // Every group of `partitions` needs its table among `tables`: null when one has none.
    static std::unique_ptr<PatternSet> make(std::vector<Partition> partitions,
                                            std::vector<PatternTable> tables);

    const std::vector<Partition> &partitions() const { return m_partitions; }
    // The table of a group of the partitions (for any other group, null).
    const PatternTable *table(const std::vector<int> &group) const;
    std::size_t byteSize() const;

    // Partition p's sum, on the position or on its transpose; -1 for a board that is not a
    // solvable 4x4 arrangement. (The search keeps its own up to date: patternheuristic.h.)
    int partitionValue(int p, bool reflected, const Cells &cells) const;
    int value(const Cells &cells) const; // the heuristic; -1 likewise

private:
    PatternSet(std::vector<Partition> partitions, std::vector<PatternTable> tables);
    int partitionValue(int p, bool reflected, const LargeBoard::Packed &cells) const;

    std::vector<Partition> m_partitions;
    std::vector<PatternTable> m_tables;
};
