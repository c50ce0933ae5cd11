// SPDX-License-Identifier: MIT
// Additive pattern databases for the 4x4 board: building, storing and checking them.
#pragma once

#include <QString>

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
// A value is stored as half its excess over the group's Manhattan distance: the two have the
// same parity (every move changes the distance by one). Two layouts:
// - Excess (groups of up to six tiles): four bits an entry.
// - Records (seven tiles): the group is a six-tile group (its base) and one tile more, last,
//   so a placement's rank is its base's times 10 plus the last tile's cell among the 10 left.
//   One record a placement of the base holds four bits, the least half excess over the
//   group's Manhattan distance of its ten placements (at least the base's), and for each of
//   the ten cells of the last tile how much more that placement has, capped: at 1 in one bit
//   (Bit: 14 bits a record), or at 2 in two bytes of five base-3 digits (Trit: 20 bits a
//   record). Capped, a value stays a lower bound; the cap bites on few entries
//   (solver/README.md). Records are packed end to end, so a look-up reads one place of
//   memory, as for a small group.
class PatternTable
{
public:
    static constexpr int maxTiles = 7;
    enum class Encoding : std::uint8_t { Excess = 1, Bit = 2, Trit = 3 };

    PatternTable() = default;
    const std::vector<int> &tiles() const { return m_tiles; }
    Encoding encoding() const { return m_encoding; }
    std::uint32_t entryCount() const { return m_entryCount; }
    // Half the excess over the Manhattan distance at placement `index`.
    int halfExcess(std::uint32_t index) const { return entry(m_bytes.data(), m_encoding, index); }
    static int entry(const std::uint8_t *bytes, Encoding encoding, std::uint32_t index)
    {
        if (encoding == Encoding::Excess)
            return (bytes[index >> 1] >> ((index & 1) * 4)) & 15;
        return recordEntry(bytes, encoding, index);
    }
    // Where each record kind keeps the difference of the last tile's i-th cell: a field of
    // `mask` bits' width at bit shift[i] of the record, digit slot[i] of that field (a bit is
    // a one-digit field, read through the same table as the base-3 bytes).
    struct RecordLayout
    {
        std::uint8_t bits, mask;
        std::uint8_t shift[10], slot[10];
    };
    static constexpr RecordLayout recordLayouts[4] = {
        {},
        {},
        {14, 1, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {}},
        {20, 0xff, {4, 4, 4, 4, 4, 12, 12, 12, 12, 12}, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4}},
    };
    static int recordBits(Encoding encoding) { return recordLayouts[int(encoding)].bits; }
    // Where a record starts, in bits.
    static std::uint64_t recordAt(Encoding encoding, std::uint32_t index)
    {
        return std::uint64_t(index / 10) * std::uint64_t(recordBits(encoding));
    }
    // Without a branch on the kind: the search looks up both kinds in turn, unpredictably.
    static int recordEntry(const std::uint8_t *bytes, Encoding encoding, std::uint32_t index)
    {
        const RecordLayout &layout = recordLayouts[int(encoding)];
        const std::uint32_t record = index / 10, last = index - record * 10;
        const std::uint64_t at = std::uint64_t(record) * layout.bits;
        std::uint64_t word;
        std::memcpy(&word, bytes + (at >> 3), 8);
        if constexpr (std::endian::native == std::endian::big)
            word = __builtin_bswap64(word);
        word >>= at & 7;
        const unsigned field = unsigned(word >> layout.shift[last]) & layout.mask;
        return int(word & 15) + tritDigits[field][layout.slot[last]];
    }
    // Writes record `record` into zeroed bytes: its least value (0-15) and ten differences
    // (0-1 for Bit, 0-2 for Trit).
    static void putRecord(std::uint8_t *bytes, Encoding encoding, std::uint32_t record, int least,
                          const std::uint8_t *ten);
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
    // The records of a seven-tile group from its base's table (its first six tiles): 404 MB
    // of work memory and some 25 s.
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
    static QString fileName(const std::vector<int> &tiles); // "pattern-1-2-3-5-6-7.pdb"
    bool isEmpty() const { return m_bytes.empty(); }

    static std::uint64_t checksum(const std::uint8_t *data, std::size_t size);

private:
    std::vector<int> m_tiles;
    Encoding m_encoding = Encoding::Excess;
    std::uint32_t m_entryCount = 0;
    TableBytes m_bytes;
};
