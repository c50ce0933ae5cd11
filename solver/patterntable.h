// SPDX-License-Identifier: MIT
// Additive pattern databases for the 4x4 board: their layout and look-up (patterntable.cpp),
// building them (patternbuild.cpp), and their file (patternfile.cpp).
#pragma once

#include <QFileDevice>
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
    // Every kind is read alike, as records: an Excess entry is a record of its own, four bits
    // and no differences. Without a branch on the kind: the search looks up both kinds in turn,
    // unpredictably.
    static int entry(const std::uint8_t *bytes, Encoding encoding, std::uint32_t index)
    {
        const RecordLayout &layout = recordLayouts[int(encoding)];
        const std::uint32_t record = recordOf(layout, index);
        const std::uint32_t last = index - record * layout.entries;
        const std::uint64_t at = std::uint64_t(record) * layout.bits;
        std::uint64_t word;
        std::memcpy(&word, bytes + (at >> 3), 8);
        if constexpr (std::endian::native == std::endian::big)
            word = __builtin_bswap64(word);
        word >>= at & 7;
        const unsigned field = unsigned(word >> layout.shift[last]) & layout.mask;
        return int(word & 15) + tritDigits[field][layout.slot[last]];
    }
    // How each kind lays out its records: `entries` entries a record of `bits` bits; the
    // first four hold the least value, and the i-th entry's difference to it is digit slot[i]
    // of the field of `mask` bits' width at bit shift[i] (a bit is a one-digit field, read
    // through the same table as the base-3 bytes; Excess has no field: mask 0 reads digit 0
    // of byte 0, which is 0).
    struct RecordLayout
    {
        std::uint64_t divide; // index * divide >> 35 is index / entries, for every rank we use
        std::uint8_t entries, bits, mask;
        std::uint8_t shift[10], slot[10];
    };
    static constexpr RecordLayout recordLayouts[4] = {
        {},
        {std::uint64_t(1) << 35, 1, 4, 0, {}, {}},
        {0xcccccccdu, 10, 14, 1, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {}},
        {0xcccccccdu, 10, 20, 0xff, {4, 4, 4, 4, 4, 12, 12, 12, 12, 12}, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4}},
    };
    static std::uint32_t recordOf(const RecordLayout &layout, std::uint32_t index)
    {
        return std::uint32_t((std::uint64_t(index) * layout.divide) >> 35);
    }
    static int recordBits(Encoding encoding) { return recordLayouts[int(encoding)].bits; }
    // Where the record of entry `index` starts, in bits.
    static std::uint64_t recordAt(Encoding encoding, std::uint32_t index)
    {
        const RecordLayout &layout = recordLayouts[int(encoding)];
        return std::uint64_t(recordOf(layout, index)) * layout.bits;
    }
    // Writes record `record` into zeroed bytes: its least value (0-15) and ten differences
    // (0-1 for Bit, 0-2 for Trit).
    static void putRecord(std::uint8_t *bytes, Encoding encoding, std::uint32_t record, int least,
                          const std::uint8_t *ten);
    const TableBytes &bytes() const { return m_bytes; }

    static std::uint32_t entryCountFor(int tileCount);
    // The entries' bytes in the file, and in memory (where a word can be read at any entry).
    static std::size_t payloadSize(Encoding encoding, std::uint32_t entries);
    static std::size_t memorySize(Encoding encoding, std::uint32_t entries);
    std::size_t payloadBytes() const { return isEmpty() ? 0 : payloadSize(m_encoding, m_entryCount); }
    // The rank of the placement where tile tiles[i] stands on cell cellOf[tiles[i]].
    static std::uint32_t rank(const std::vector<int> &tiles, const std::uint8_t *cellOf);

    // Building (patternbuild.cpp). Without the memory they need, both throw std::bad_alloc,
    // as the look-up's allocator does; the engine and the table program report it in one line.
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

    // The file (patternfile.cpp): a 64-byte header (magic, format version, the group's tiles,
    // the entry count, the encoding, a checksum of the payload and one of the header) and the
    // entries. Both take a file already open (for writing, or for reading at its start): where
    // it is and how it was opened is the caller's. `error` gets a few words, without a path.
    bool save(QIODevice &file, QString *error) const;
    // Refuses a file of the wrong size, group, encoding or checksum.
    static PatternTable load(QFileDevice &file, const std::vector<int> &tiles, Encoding encoding,
                             QString *error);
    static QString fileName(const std::vector<int> &tiles); // "pattern-1-2-3-5-6-7.pdb"
    bool isEmpty() const { return m_bytes.empty(); }

    static std::uint64_t checksum(const std::uint8_t *data, std::size_t size);

private:
    std::vector<int> m_tiles;
    Encoding m_encoding = Encoding::Excess;
    std::uint32_t m_entryCount = 0;
    TableBytes m_bytes;
};
