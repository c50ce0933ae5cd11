// SPDX-License-Identifier: MIT
#include "patternset.h"

#include <QtGlobal>

#include <algorithm>

using namespace LargeBoard;

namespace {

// The seven-tile groups, each with the tile that refines its six-tile base last. Never
// destroyed, as nothing else a search thread reads (see SearchThreads).
const std::vector<int> &topGroup()
{
    static const std::vector<int> *const tiles = new std::vector<int>{1, 2, 3, 5, 6, 7, 8};
    return *tiles;
}
const std::vector<int> &bottomGroup()
{
    static const std::vector<int> *const tiles = new std::vector<int>{9, 10, 11, 13, 14, 15, 12};
    return *tiles;
}

} // namespace

std::vector<Partition> PatternSet::standardPartitions()
{
    // One 7-7-1 partition, looked up on the position and on its transpose: the top two rows
    // but tile 4, the bottom two rows, and tile 4 alone. Each seven-tile table is built from the
    // six-tile table of its first six tiles, whose values it holds. Chosen by measurement over
    // the 100 reference positions (solver/README.md). The build makes one file per group
    // (solver/CMakeLists.txt lists them).
    return {{topGroup(), bottomGroup(), {4}}};
}

PatternTable::Encoding PatternSet::encodingOf(const std::vector<int> &group)
{
    if (group.size() < 7)
        return PatternTable::Encoding::Excess;
    // Counted from the least value of its record, a placement's half excess is 2 or more on
    // 2.44% of the top group's placements and 3 or more on 0.44% of the bottom one's: capped at
    // 1 for the first, at 2 for the second; 24.5 MB together (solver/README.md).
    if (group == topGroup())
        return PatternTable::Encoding::Bit;
    return PatternTable::Encoding::Trit;
}

std::vector<int> PatternSet::baseOf(const std::vector<int> &group)
{
    return {group.begin(), group.begin() + std::min<std::ptrdiff_t>(6, std::ptrdiff_t(group.size()))};
}

PatternTable PatternSet::buildTable(const std::vector<int> &group, const std::atomic<bool> *stop)
{
    const PatternTable::Encoding encoding = encodingOf(group);
    if (encoding == PatternTable::Encoding::Excess)
        return PatternTable::build(group, stop);
    const PatternTable base = PatternTable::build(baseOf(group), stop);
    return base.isEmpty() ? PatternTable()
                          : PatternTable::buildRefinement(group, base, encoding, stop);
}

std::vector<std::vector<int>> PatternSet::groupsOf(const std::vector<Partition> &partitions)
{
    std::vector<std::vector<int>> groups;
    for (const Partition &p : partitions) {
        for (const std::vector<int> &g : p) {
            if (std::find(groups.begin(), groups.end(), g) == groups.end())
                groups.push_back(g);
        }
    }
    return groups;
}

std::unique_ptr<PatternSet> PatternSet::make(std::vector<Partition> partitions,
                                             std::vector<PatternTable> tables)
{
    std::unique_ptr<PatternSet> set(new PatternSet(std::move(partitions), std::move(tables)));
    for (const std::vector<int> &group : groupsOf(set->m_partitions)) {
        if (!set->table(group))
            return nullptr;
    }
    return set;
}

PatternSet::PatternSet(std::vector<Partition> partitions, std::vector<PatternTable> tables)
    : m_partitions(std::move(partitions)), m_tables(std::move(tables))
{
}

const PatternTable *PatternSet::table(const std::vector<int> &group) const
{
    for (const PatternTable &t : m_tables) {
        if (t.tiles() == group && !t.isEmpty())
            return &t;
    }
    return nullptr;
}

std::size_t PatternSet::byteSize() const
{
    std::size_t size = 0;
    for (const PatternTable &t : m_tables)
        size += t.payloadBytes();
    return size;
}

int PatternSet::partitionValue(int p, bool reflected, const Cells &cells) const
{
    const std::optional<Packed> packed = pack(cells);
    return packed ? partitionValue(p, reflected, *packed) : -1;
}

int PatternSet::partitionValue(int p, bool reflected, const Packed &cells) const
{
    std::uint8_t cellOf[16] = {};
    for (int c = 0; c < 16; ++c) {
        if (reflected)
            cellOf[geometry.reflected[cells[c]]] = geometry.transposed[c];
        else
            cellOf[cells[c]] = std::uint8_t(c);
    }
    int sum = 0;
    for (const std::vector<int> &group : m_partitions[std::size_t(p)]) {
        int md = 0;
        for (int t : group)
            md += geometry.manhattan[t][cellOf[t]];
        sum += md + 2 * table(group)->halfExcess(PatternTable::rank(group, cellOf));
    }
    return sum;
}

int PatternSet::value(const Cells &cells) const
{
    const std::optional<Packed> packed = pack(cells);
    if (!packed)
        return -1;
    int h = 0;
    for (int p = 0; p < int(m_partitions.size()); ++p) {
        h = std::max(h, partitionValue(p, false, *packed));
        h = std::max(h, partitionValue(p, true, *packed));
    }
    return h;
}
