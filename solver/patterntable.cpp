// SPDX-License-Identifier: MIT
// A pattern table's layout and look-up: its sizes, its memory, the rank of a placement and the
// records. Building is in patternbuild.cpp, the file in patternfile.cpp.
#include "patterntable.h"

#include "grid.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::size_t hugePage = std::size_t(2) << 20;

} // namespace

void *allocateTableMemory(std::size_t bytes)
{
    if (bytes < hugePage)
        return std::malloc(std::max<std::size_t>(bytes, 1));
    const std::size_t rounded = (bytes + hugePage - 1) / hugePage * hugePage;
    void *p = std::aligned_alloc(hugePage, rounded);
    if (p)
        madvise(p, rounded, MADV_HUGEPAGE);
    return p;
}

std::uint32_t PatternTable::entryCountFor(int tileCount)
{
    return Grid::placementCount(tileCount);
}

std::size_t PatternTable::memorySize(Encoding encoding, std::uint32_t entries)
{
    // Four-bit entries are read a word at a time too.
    return payloadSize(encoding, entries) + (encoding == Encoding::Excess ? 8 : 0);
}

std::size_t PatternTable::payloadSize(Encoding encoding, std::uint32_t entries)
{
    if (encoding == Encoding::Excess)
        return (std::size_t(entries) + 1) / 2;
    // Eight bytes more, so that a record is read as one word wherever it starts.
    const std::size_t bits = std::size_t(entries / 10) * std::size_t(recordBits(encoding));
    return (bits + 7) / 8 + 8;
}

std::uint32_t PatternTable::rank(const std::vector<int> &tiles, const std::uint8_t *cellOf)
{
    return Grid::placementRank(tiles.data(), tiles.size(), cellOf);
}


void PatternTable::putRecord(std::uint8_t *bytes, Encoding encoding, std::uint32_t record,
                             int least, const std::uint8_t *ten)
{
    std::uint64_t value = std::uint64_t(least);
    if (encoding == Encoding::Bit) {
        for (int i = 0; i < 10; ++i)
            value |= std::uint64_t(ten[i]) << (4 + i);
    } else {
        unsigned low = 0, high = 0;
        for (int i = 4; i >= 0; --i) {
            low = low * 3 + ten[i];
            high = high * 3 + ten[5 + i];
        }
        value |= std::uint64_t(low) << 4 | std::uint64_t(high) << 12;
    }
    // Little-endian bit order: bit k of the records is bit k % 8 of byte k / 8.
    const std::uint64_t at = std::uint64_t(record) * std::uint64_t(recordBits(encoding));
    for (std::uint64_t v = value << (at & 7), i = at >> 3; v; v >>= 8, ++i)
        bytes[i] |= std::uint8_t(v);
}

