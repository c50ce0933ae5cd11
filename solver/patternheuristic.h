// SPDX-License-Identifier: MIT
// The 4x4 search's lower bound from the pattern tables, kept up to date move by move.
#pragma once

#include "patternset.h"

#include <QtGlobal>

#include <algorithm>
#include <iterator>

// The rank of a placement (Grid::placementRank), for a group's tiles as bytes.
inline std::uint32_t rankOf(const std::uint8_t *tiles, int size, const std::uint8_t *cellOf)
{
    return Grid::placementRank(tiles, std::size_t(size), cellOf);
}

// The pattern database heuristic, kept up to date move by move. A move changes one group's
// placement on the board and one on its transpose, and their ranks change by an amount worked
// out from the move alone: a sideways move shifts the tile's digit by one; a move up or down by
// four, corrected for each tile of the group on a cell in between (in reading order), which
// the tile passes. No ranking from scratch in the search. The number of partitions is a
// template argument, so that the loops over them unroll.
template <int Partitions>
class PatternHeuristic
{
    using Lanes = std::int32_t __attribute__((vector_size(16)));

    // A move as seen on the board and on its transpose: the cells, where the cells it passes
    // start (the one after the lower end), which of the four from there it passes (the first
    // three for a move up or down, none sideways), how far the tile's digit moves, which way.
    struct Passage
    {
        Lanes passed;
        std::uint8_t from, to, start;
        std::int8_t span, sign;
    };
    static constexpr auto passages = [] {
        std::array<std::array<std::array<Passage, 2>, 16>, 16> table{};
        for (int from = 0; from < 16; ++from) {
            for (int to = 0; to < 16; ++to) {
                for (int s = 0; s < 2; ++s) {
                    const int a = s ? LargeBoard::geometry.transposed[std::size_t(from)] : from;
                    const int b = s ? LargeBoard::geometry.transposed[std::size_t(to)] : to;
                    const int lo = std::min(a, b), hi = std::max(a, b);
                    Passage &m = table[std::size_t(from)][std::size_t(to)][std::size_t(s)];
                    m.from = std::uint8_t(a);
                    m.to = std::uint8_t(b);
                    m.start = std::uint8_t(lo + 1);
                    m.span = std::int8_t(hi - lo);
                    m.sign = std::int8_t(b > a ? 1 : -1);
                    const int on = hi - lo == 4 ? -1 : 0;
                    m.passed = Lanes{on, on, on, 0};
                }
            }
        }
        return table;
    }();

public:
    // A group's placement on one board: its rank, its Manhattan distance and its value. In
    // eight bytes, so that making and unmaking a move swaps one word a group.
    struct alignas(8) Placement
    {
        std::uint32_t index;
        std::uint8_t md, value;
    };
    struct Change
    {
        std::uint8_t tile, from, to, h;
        std::uint8_t group[Partitions][2];
        std::uint8_t sum[Partitions][2];
        Placement placement[Partitions][2];
    };

    explicit PatternHeuristic(const PatternSet &set)
    {
        Q_ASSERT(int(set.partitions().size()) == Partitions);
        for (int p = 0; p < Partitions; ++p) {
            const Partition &partition = set.partitions()[std::size_t(p)];
            m_groupCount[p] = int(partition.size());
            for (int g = 0; g < m_groupCount[p]; ++g) {
                Group &group = m_groups[p][g];
                const std::vector<int> &tiles = partition[std::size_t(g)];
                group.size = std::uint8_t(tiles.size());
                for (std::size_t i = 0; i < tiles.size(); ++i) {
                    group.tiles[i] = std::uint8_t(tiles[i]);
                    // The weight of the tile's digit in the mixed radix number.
                    const std::uint32_t weight = Grid::digitWeight(int(i), int(tiles.size()));
                    const int mirrored = LargeBoard::geometry.reflected[std::size_t(tiles[i])];
                    m_member[p][0][tiles[i]] = {weight, std::uint8_t(g)};
                    m_member[p][1][mirrored] = {weight, std::uint8_t(g)};
                }
                const PatternTable &table = *set.table(tiles); // PatternSet::make saw to it
                group.bytes = table.bytes().data();
                group.encoding = table.encoding();
            }
        }
    }

    int reset(const LargeBoard::Packed &cells)
    {
        std::uint8_t cellOf[2][16];
        for (int c = 0; c < 16; ++c) {
            cellOf[0][cells[c]] = std::uint8_t(c);
            cellOf[1][LargeBoard::geometry.reflected[cells[c]]] = LargeBoard::geometry.transposed[c];
        }
        int h = 0;
        for (int p = 0; p < Partitions; ++p) {
            for (int s = 0; s < 2; ++s) {
                int sum = 0;
                for (int g = 0; g < m_groupCount[p]; ++g) {
                    const Group &group = m_groups[p][g];
                    int md = 0;
                    for (int i = 0; i < group.size; ++i)
                        md += LargeBoard::geometry.manhattan[group.tiles[i]][cellOf[s][group.tiles[i]]];
                    Placement &placement = m_placement[p][s][g];
                    placement.index = rankOf(group.tiles, group.size, cellOf[s]);
                    std::fill(std::begin(m_weightAt[p][s][g]), std::end(m_weightAt[p][s][g]), 0u);
                    for (int i = 0; i < group.size; ++i) {
                        const int tile = group.tiles[i];
                        m_weightAt[p][s][g][cellOf[s][tile]] = m_member[p][0][tile].weight;
                    }
                    placement.md = std::uint8_t(md);
                    placement.value = std::uint8_t(md + 2 * entry(group, placement.index));
                    sum += placement.value;
                }
                m_sum[p][s] = std::uint8_t(sum);
                h = std::max(h, sum);
            }
        }
        return h;
    }

    // Starts on the move of `tile` from `from` into the empty cell `to`: finds the placements
    // to look up and asks for their table entries ahead, so that the look-ups of a position's
    // children overlap instead of waiting for memory one after another.
    [[gnu::always_inline]] void prepare(int tile, int from, int to, Change &c)
    {
        const int step = LargeBoard::geometry.manhattan[tile][to] - LargeBoard::geometry.manhattan[tile][from];
        for (int s = 0; s < 2; ++s) {
            const Passage &move = passages[from][to][s];
            for (int p = 0; p < Partitions; ++p) {
                const Member member = m_member[p][s][tile];
                const int g = member.group;
                // Passing a tile before it in the group (a larger weight): its own digit moves
                // one less; passing a tile after it: that tile's digit moves one the other way.
                // Only a move up or down passes cells, the three after the lower one; the four
                // after it are read as one vector and the others masked, since a loop over the
                // passed ones mispredicts.
                Lanes other;
                std::memcpy(&other, m_weightAt[p][s][g] + move.start, sizeof other);
                const Lanes w = Lanes{} + std::int32_t(member.weight);
                Lanes change = other > w ? -w : other;
                change &= move.passed;
                change += __builtin_shufflevector(change, change, 2, 3, 0, 1);
                change += __builtin_shufflevector(change, change, 1, 0, 3, 2);
                const std::int32_t shift = move.span * std::int32_t(member.weight) + change[0];
                const Placement &now = m_placement[p][s][g];
                const std::uint32_t index = now.index + std::uint32_t(move.sign * shift);
                c.group[p][s] = std::uint8_t(g);
                c.placement[p][s].md = std::uint8_t(now.md + step);
                c.placement[p][s].index = index;
                prefetch(m_groups[p][g], index);
            }
        }
        c.tile = std::uint8_t(tile);
        c.from = std::uint8_t(from);
        c.to = std::uint8_t(to);
    }

    // The heuristic after the prepared move: every look-up, even when the first already puts
    // the child beyond the bound. Stopping there mispredicts as often as it saves a look-up,
    // and the whole value lets the parent's pathmax cut more.
    [[gnu::always_inline]] int evaluate(Change &c)
    {
        int h = 0;
        for (int p = 0; p < Partitions; ++p) {
            for (int s = 0; s < 2; ++s) {
                const int g = c.group[p][s];
                Placement &next = c.placement[p][s];
                const int value = next.md + 2 * entry(m_groups[p][g], next.index);
                const int sum = m_sum[p][s] - m_placement[p][s][g].value + value;
                next.value = std::uint8_t(value);
                c.sum[p][s] = std::uint8_t(sum);
                h = std::max(h, sum);
            }
        }
        c.h = std::uint8_t(h);
        return h;
    }

    // Makes a fully evaluated change, keeping in `c` what it replaced.
    [[gnu::always_inline]] void apply(Change &c) { swapIn(c, true); }
    [[gnu::always_inline]] void undo(Change &c) { swapIn(c, false); }

private:
    struct Group
    {
        std::uint8_t tiles[PatternTable::maxTiles] = {};
        std::uint8_t size = 0;
        PatternTable::Encoding encoding = PatternTable::Encoding::Excess;
        const std::uint8_t *bytes = nullptr;
    };

    // Half the group's excess over its Manhattan distance.
    static int entry(const Group &group, std::uint32_t index)
    {
        return PatternTable::entry(group.bytes, group.encoding, index);
    }

    static void prefetch(const Group &group, std::uint32_t index)
    {
        __builtin_prefetch(group.bytes + (PatternTable::recordAt(group.encoding, index) >> 3));
    }

    [[gnu::always_inline]] void swapIn(Change &c, bool forward)
    {
        for (int s = 0; s < 2; ++s) {
            const Passage &move = passages[c.from][c.to][s];
            const int tileCell = forward ? move.to : move.from;
            const int emptyCell = forward ? move.from : move.to;
            for (int p = 0; p < Partitions; ++p) {
                const int g = c.group[p][s];
                m_weightAt[p][s][g][tileCell] = m_member[p][s][c.tile].weight;
                m_weightAt[p][s][g][emptyCell] = 0;
                std::swap(m_placement[p][s][g], c.placement[p][s]);
                std::swap(m_sum[p][s], c.sum[p][s]);
            }
        }
    }

    int m_groupCount[Partitions] = {};
    Group m_groups[Partitions][16];
    // [partition][board, transpose][tile]: on the transpose a tile is named after its mirror
    struct Member
    {
        std::uint32_t weight; // of its digit in the group's rank
        std::uint8_t group;
    };
    Member m_member[Partitions][2][16] = {};
    Placement m_placement[Partitions][2][16] = {}; // [partition][board, transpose][group]
    // [partition][board, transpose][group][cell]: the digit's weight of the group's tile on
    // the cell, 0 where none is
    // (four more, so that the four after any cell are read as one vector)
    std::uint32_t m_weightAt[Partitions][2][16][20] = {};
    std::uint8_t m_sum[Partitions][2] = {};
};
