// SPDX-License-Identifier: MIT
// Additive pattern databases for the 4x4 board: building, storing and checking them.
#pragma once

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

// Memory for tables: the search's look-ups land anywhere in them, so those of 2 MiB or more
// are put on 2 MiB pages where the system gives them (fewer TLB misses).
void *allocateTableMemory(std::size_t bytes);
template <class T>
struct TableAllocator
{
    using value_type = T;
    TableAllocator() = default;
    template <class U>
    TableAllocator(const TableAllocator<U> &) {}
    T *allocate(std::size_t n)
    {
        if (void *p = allocateTableMemory(n * sizeof(T)))
            return static_cast<T *>(p);
        throw std::bad_alloc();
    }
    void deallocate(T *p, std::size_t) { std::free(p); }
    template <class U>
    bool operator==(const TableAllocator<U> &) const { return true; }
};
using TableBytes = std::vector<std::uint8_t, TableAllocator<std::uint8_t>>;

// Trit entries, five a byte in base 3: tritDigits[byte][i] is the i-th.
inline constexpr std::array<std::array<std::uint8_t, 8>, 256> tritDigits = [] {
    std::array<std::array<std::uint8_t, 8>, 256> d{};
    for (int b = 0; b < 243; ++b) {
        int rest = b;
        for (int i = 0; i < 5; ++i) {
            d[b][i] = std::uint8_t(rest % 3);
            rest /= 3;
        }
    }
    return d;
}();

// One group of tiles. Its table holds, for every placement of the group's tiles on the 16 cells
// (the other tiles unseen), the fewest moves of the group's own tiles that bring them home; the
// moves of other tiles are free, so the tables of disjoint groups add up to a lower bound.
// Placements are numbered by their partial permutation rank: the cell of the first tile out of
// 16, of the second out of the 15 left, and so on.
//
// A table is stored in one of two ways:
// - Excess (groups of up to six tiles): the value's excess over the group's Manhattan
//   distance. The two have the same parity (every move changes the distance by one), so half
//   the excess is kept, four bits an entry.
// - Refinement (seven tiles): the group is a six-tile group (its base, with a table of its
//   own) and one tile more, last. The base's value plus the last tile's Manhattan distance is a
//   lower bound of the group's value, of the same parity; half the difference, capped at 1 or
//   2, is kept in one bit (Bit) or in five entries a byte (Trit). Capped, a value stays a lower
//   bound; the cap bites on few entries. The base's rank is the group's rank divided by 10.
class PatternTable
{
public:
    static constexpr int maxTiles = 7;
    enum class Encoding : std::uint8_t { Excess = 1, Bit = 2, Trit = 3 };

    PatternTable() = default;
    const std::vector<int> &tiles() const { return m_tiles; }
    Encoding encoding() const { return m_encoding; }
    std::uint32_t entryCount() const { return m_entryCount; }
    // Excess: half the excess over the Manhattan distance at placement `index`.
    int halfExcess(std::uint32_t index) const
    {
        return (m_bytes[index >> 1] >> ((index & 1) * 4)) & 15;
    }
    // Bit, Trit: half the (capped) excess over the base's value and the last tile's distance.
    int refinement(std::uint32_t index) const
    {
        if (m_encoding == Encoding::Bit)
            return (m_bytes[index >> 3] >> (index & 7)) & 1;
        return tritDigits[m_bytes[index / 5]][index % 5];
    }
    const TableBytes &bytes() const { return m_bytes; }

    static std::uint32_t entryCountFor(int tileCount);
    static std::size_t payloadSize(Encoding encoding, std::uint32_t entries);
    // The rank of the placement where tile tiles[i] stands on cell cellOf[tiles[i]].
    static std::uint32_t rank(const std::vector<int> &tiles, const std::uint8_t *cellOf);

    // Breadth-first search backwards from the goal: an Excess table of up to six tiles.
    // Returns an empty table when `stop` turns true on the way, or if an excess does not fit in
    // four bits. Needs 6 bytes a placement of work memory (35 MB for six tiles).
    static PatternTable build(const std::vector<int> &tiles,
                              const std::atomic<bool> *stop = nullptr);
    // The same for a seven-tile group refining `base` (its first six tiles): 346 MB of work
    // memory and some 20 s.
    static PatternTable buildRefinement(const std::vector<int> &tiles, const PatternTable &base,
                                        Encoding encoding,
                                        const std::atomic<bool> *stop = nullptr);

    // The file: a 64-byte header (magic, format version, the group's tiles, the entry count,
    // the encoding, a checksum of the payload and one of the header) and the entries.
    bool save(const QString &path, QString *error) const;
    // Refuses a file of the wrong size, group, encoding or checksum; `error` says which in one
    // line.
    static PatternTable load(const QString &path, const std::vector<int> &tiles,
                             Encoding encoding, QString *error);
    static PatternTable load(const QString &path, const std::vector<int> &tiles, QString *error)
    {
        return load(path, tiles, Encoding::Excess, error);
    }
    static QString fileName(const std::vector<int> &tiles); // "pattern-1-2-3-5-6-7.pdb"
    bool isEmpty() const { return m_bytes.empty(); }

    static std::uint64_t checksum(const std::uint8_t *data, std::size_t size);

private:
    std::vector<int> m_tiles;
    Encoding m_encoding = Encoding::Excess;
    std::uint32_t m_entryCount = 0;
    TableBytes m_bytes;
};
