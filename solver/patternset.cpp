// SPDX-License-Identifier: MIT
#include "patternset.h"

#include <QtGlobal>

#include <algorithm>

using namespace LargeBoard;

std::vector<Partition> PatternSet::standardPartitions()
{
    // Two 6-6-3 partitions, each also looked up on the transpose: four lower bounds, the
    // largest taken. The first groups the tiles by columns on the left and a block around the
    // empty cell's home; the second by blocks of two rows. Chosen by measurement over the
    // 100 reference positions (solver/README.md).
    return {{{1, 5, 6, 9, 10, 13}, {7, 8, 11, 12, 14, 15}, {2, 3, 4}},
            {{1, 2, 3, 5, 6, 7}, {9, 10, 11, 13, 14, 15}, {4, 8, 12}}};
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

PatternSet::PatternSet(std::vector<Partition> partitions, std::vector<PatternTable> tables)
    : m_partitions(std::move(partitions)), m_tables(std::move(tables))
{
}

const PatternTable &PatternSet::table(const std::vector<int> &group) const
{
    for (const PatternTable &t : m_tables) {
        if (t.tiles() == group)
            return t;
    }
    Q_ASSERT_X(false, "PatternSet::table", "no table for a group");
    return m_tables.front();
}

std::size_t PatternSet::byteSize() const
{
    std::size_t size = 0;
    for (const PatternTable &t : m_tables)
        size += t.bytes().size();
    return size;
}

int PatternSet::partitionValue(int p, bool reflected, const Cells16 &cells) const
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
        sum += md + 2 * table(group).halfExcess(PatternTable::rank(group, cellOf));
    }
    return sum;
}

int PatternSet::value(const Cells16 &cells) const
{
    int h = 0;
    for (int p = 0; p < int(m_partitions.size()); ++p) {
        h = std::max(h, partitionValue(p, false, cells));
        h = std::max(h, partitionValue(p, true, cells));
    }
    return h;
}
