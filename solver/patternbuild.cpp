// SPDX-License-Identifier: MIT
// Building a pattern table: a breadth-first search backwards from the goal over the placements
// of the group's tiles, and the records of a seven-tile group from its six-tile base.
#include "patterntable.h"

#include "grid.h"
#include "largeboard.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <span>

namespace {

// The cells next to each cell, as a mask.
constexpr std::array<std::uint16_t, 16> neighbourMasks = [] {
    std::array<std::uint16_t, 16> masks{};
    for (int c = 0; c < 16; ++c)
        masks[c] = std::uint16_t(Grid::neighbourMask(c, 4));
    return masks;
}();

// The cells the empty cell reaches from `start` without moving a tile of the group.
unsigned flood(int start, unsigned free)
{
    unsigned region = 1u << start;
    for (;;) {
        unsigned grown = region | ((region << 1) & 0xeeeeu) | ((region >> 1) & 0x7777u)
                         | (region << 4) | (region >> 4);
        grown &= free;
        if (grown == region)
            return region;
        region = grown;
    }
}

// The cell of the n-th free cell (from 0, in reading order) among those `occupied` leaves.
constexpr std::array<std::array<std::uint8_t, 8>, 256> freeInByte = [] {
    std::array<std::array<std::uint8_t, 8>, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
        int n = 0;
        for (int c = 0; c < 8; ++c) {
            if (!(b >> c & 1))
                table[b][n++] = std::uint8_t(c);
        }
    }
    return table;
}();
constexpr std::array<std::uint8_t, 256> freeCountInByte = [] {
    std::array<std::uint8_t, 256> count{};
    for (unsigned b = 0; b < 256; ++b) {
        for (int c = 0; c < 8; ++c)
            count[b] += !(b >> c & 1);
    }
    return count;
}();
inline int nthFreeCell(unsigned occupied, int n)
{
    const unsigned low = occupied & 0xff, high = occupied >> 8 & 0xff;
    const int lowFree = freeCountInByte[low];
    return n < lowFree ? freeInByte[low][n] : 8 + freeInByte[high][n - lowFree];
}

// The rank's digits' weights (Grid::digitWeight).
template <int K>
constexpr std::array<std::uint32_t, K> digitWeights()
{
    std::array<std::uint32_t, K> w{};
    for (int i = 0; i < K; ++i)
        w[i] = Grid::digitWeight(i, K);
    return w;
}

// Breadth-first search backwards from the goal over the placements of K tiles, by the number
// of moves of those tiles; the empty cell's wandering among other tiles is free and taken whole
// by the flood fill. `settle(index, depth, cells)` is called once a placement, at its distance,
// with the cells of the tiles; it returns false to give up. False when given up or stopped.
//
// Three bits of state per placement and cell of the empty cell (regions expanded; reached in
// this layer; reached in the next, the last two swapping roles each layer), 6 bytes a
// placement. A successor's
// rank is worked out from the move, as the search does; the successors' marks are asked for
// ahead in batches, since they lie anywhere in memory.
template <int K, class Settle>
bool breadthFirst(const std::vector<int> &tiles, const std::atomic<bool> *stop, Settle settle)
{
    static constexpr std::array<std::uint32_t, K> weight = digitWeights<K>();
    const std::uint32_t n = weight[0] * 16;
    struct Marks
    {
        std::uint16_t closed, a, b;
    };
    // The successors' marks are anywhere in up to 346 MB: on 2 MiB pages where the system
    // gives them, the look-ups miss the TLB far less (a third less time for seven tiles).
    const std::size_t bytes = std::size_t(n) * sizeof(Marks);
    const std::unique_ptr<Marks[], decltype(&std::free)> storage(
        static_cast<Marks *>(allocateTableMemory(bytes)), &std::free);
    if (!storage)
        throw std::bad_alloc();
    std::memset(static_cast<void *>(storage.get()), 0, bytes);
    Marks *const marks = storage.get();
    std::uint16_t Marks::*current = &Marks::a;
    std::uint16_t Marks::*next = &Marks::b;
    {
        std::uint8_t goalCells[16] = {};
        for (int t : tiles)
            goalCells[t] = std::uint8_t(LargeBoard::home(t));
        marks[PatternTable::rank(tiles, goalCells)].*current = 1u << 15;
    }

    struct Pending
    {
        std::uint32_t index;
        std::uint16_t bit;
    };
    constexpr int batch = 32;
    Pending pending[batch];
    int pendingCount = 0;
    const auto flush = [&] {
        for (int p = 0; p < pendingCount; ++p) {
            Marks &m = marks[pending[p].index];
            m.*next |= std::uint16_t(pending[p].bit & ~(m.closed | m.*current));
        }
        pendingCount = 0;
    };

    constexpr std::uint32_t lastRadix = 17 - K;
    int cells[K] = {};
    std::uint8_t slotAt[16] = {};
    unsigned prefixOccupied = 0;
    std::uint32_t cachedPrefix = ~0u;
    for (int depth = 0;; ++depth) {
        bool any = false;
        for (std::uint32_t index = 0; index < n; ++index) {
            if ((index & 0xfffff) == 0 && stop && stop->load(std::memory_order_relaxed))
                return false;
            Marks &here = marks[index];
            unsigned todo = here.*current;
            if (!todo)
                continue;
            here.*current = 0;
            any = true;
            // Unrank: the tiles' cells (divisions by constants, K being one). Placements
            // that differ in the last tile's cell only are neighbours in the numbering, and
            // often settled one after another: the other tiles' cells are kept from the last.
            const std::uint32_t prefix = index / lastRadix;
            if (prefix != cachedPrefix) {
                cachedPrefix = prefix;
                std::uint32_t rest = prefix;
                int digits[K];
                for (int i = K - 2; i >= 0; --i) {
                    digits[i] = int(rest % std::uint32_t(16 - i));
                    rest /= std::uint32_t(16 - i);
                }
                prefixOccupied = 0;
                for (int i = 0; i < K - 1; ++i) {
                    cells[i] = nthFreeCell(prefixOccupied, digits[i]);
                    prefixOccupied |= 1u << cells[i];
                    slotAt[cells[i]] = std::uint8_t(i);
                }
            }
            cells[K - 1] = nthFreeCell(prefixOccupied, int(index - prefix * lastRadix));
            slotAt[cells[K - 1]] = std::uint8_t(K - 1);
            const unsigned occupied = prefixOccupied | 1u << cells[K - 1];
            todo &= ~unsigned(here.closed);
            while (todo) {
                const int start = std::countr_zero(todo);
                const unsigned region = flood(start, ~occupied & 0xffffu);
                todo &= ~region;
                if (here.closed == 0 && !settle(index, depth, std::span<const int>(cells, K)))
                    return false;
                here.closed |= std::uint16_t(region);
                for (int i = 0; i < K; ++i) {
                    const int from = cells[i];
                    unsigned targets = neighbourMasks[from] & region;
                    while (targets) {
                        const int to = std::countr_zero(targets);
                        targets &= targets - 1;
                        // A sideways move changes the tile's digit by one; a move up or down
                        // by four, less one for each tile before it passed, and each tile
                        // after it passed changes its own digit by one.
                        const int lo = std::min(from, to), hi = std::max(from, to);
                        std::uint32_t shift = std::uint32_t(hi - lo) * weight[i];
                        unsigned passed = occupied & ((1u << hi) - (2u << lo));
                        while (passed) {
                            const int j = slotAt[std::countr_zero(passed)];
                            passed &= passed - 1;
                            shift = j < i ? shift - weight[i] : shift + weight[j];
                        }
                        const std::uint32_t moved = to > from ? index + shift : index - shift;
                        __builtin_prefetch(&marks[moved], 1);
                        // The empty cell takes the tile's place.
                        pending[pendingCount++] = {moved, std::uint16_t(1u << from)};
                        if (pendingCount == batch)
                            flush();
                    }
                }
            }
        }
        flush();
        if (!any)
            return true;
        std::swap(current, next);
    }
}

template <class Settle>
bool breadthFirst(const std::vector<int> &tiles, const std::atomic<bool> *stop, Settle settle)
{
    switch (tiles.size()) {
    case 1: return breadthFirst<1>(tiles, stop, settle);
    case 2: return breadthFirst<2>(tiles, stop, settle);
    case 3: return breadthFirst<3>(tiles, stop, settle);
    case 4: return breadthFirst<4>(tiles, stop, settle);
    case 5: return breadthFirst<5>(tiles, stop, settle);
    case 6: return breadthFirst<6>(tiles, stop, settle);
    default: return false;
    }
}

int manhattanOf(const std::vector<int> &tiles, std::span<const int> cells)
{
    int md = 0;
    for (std::size_t i = 0; i < cells.size(); ++i)
        md += LargeBoard::manhattan(tiles[i], cells[i]);
    return md;
}

} // namespace

PatternTable PatternTable::build(const std::vector<int> &tiles, const std::atomic<bool> *stop)
{
    if (tiles.empty() || tiles.size() > 6)
        return {};
    PatternTable table;
    table.m_tiles = tiles;
    table.m_entryCount = entryCountFor(int(tiles.size()));
    table.m_bytes.assign(memorySize(Encoding::Excess, table.m_entryCount), 0);
    const bool done = breadthFirst(tiles, stop, [&](std::uint32_t index, int depth,
                                                    std::span<const int> cells) {
        const int md = manhattanOf(tiles, cells);
        const int half = (depth - md) / 2;
        // Four bits hold it for every group we use; a group for which they would not gets no
        // table rather than a wrong one.
        if (depth < md || (depth - md) % 2 != 0 || half > 15)
            return false;
        table.m_bytes[index >> 1] |= std::uint8_t(half << ((index & 1) * 4));
        return true;
    });
    return done ? table : PatternTable();
}

PatternTable PatternTable::buildRefinement(const std::vector<int> &tiles,
                                           const PatternTable &base, Encoding encoding,
                                           const std::atomic<bool> *stop)
{
    if (tiles.size() != 7 || encoding == Encoding::Excess || base.isEmpty()
        || base.encoding() != Encoding::Excess
        || base.tiles() != std::vector<int>(tiles.begin(), tiles.end() - 1))
        return {};
    const std::uint32_t n = entryCountFor(7);
    const int cap = encoding == Encoding::Bit ? 1 : 2;
    const int last = tiles.back();
    std::vector<std::uint8_t> more(n); // over the base's value and the last tile's distance
    const bool done = breadthFirst<7>(tiles, stop, [&](std::uint32_t index, int depth,
                                                       std::span<const int> cells) {
        const int bound = manhattanOf(tiles, cells.first(6)) + 2 * base.halfExcess(index / 10)
                          + LargeBoard::manhattan(last, cells[6]);
        // The bound is a lower bound of the same parity; anything else is a fault here.
        if (depth < bound || (depth - bound) % 2 != 0)
            return false;
        more[index] = std::uint8_t(std::min((depth - bound) / 2, 255));
        return true;
    });
    if (!done)
        return {};

    PatternTable table;
    table.m_tiles = tiles;
    table.m_encoding = encoding;
    table.m_entryCount = n;
    table.m_bytes.assign(memorySize(encoding, n), 0);
    std::uint8_t *bytes = table.m_bytes.data();
    for (std::uint32_t record = 0; record < n / 10; ++record) {
        // The record's own value is the least of its ten, not the base's: the differences
        // from it are smaller, so the cap bites on fewer entries (2.44% instead of 3.04% for
        // {1,2,3,5,6,7} + 8, 0.44% instead of 0.64% for {9,10,11,13,14,15} + 12).
        const std::uint8_t *excess = more.data() + std::size_t(record) * 10;
        const int baseHalf = base.halfExcess(record);
        const int least = std::min(baseHalf + *std::min_element(excess, excess + 10), 15);
        std::uint8_t ten[10];
        for (int i = 0; i < 10; ++i)
            ten[i] = std::uint8_t(std::min(baseHalf + excess[i] - least, cap));
        putRecord(bytes, encoding, record, least, ten);
    }
    return table;
}

