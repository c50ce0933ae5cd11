// SPDX-License-Identifier: MIT
// Additive pattern databases for the 4x4 board: building, storing and checking them.
#pragma once

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

// One group of tiles. Its table holds, for every placement of the group's tiles on the 16 cells
// (the other tiles unseen), the fewest moves of the group's own tiles that bring them home; the
// moves of other tiles are free, so the tables of disjoint groups add up to a lower bound.
//
// A value is stored as the excess over the group's Manhattan distance: the two have the same
// parity (every move changes the distance by one), so half the excess is kept, four bits an
// entry. Placements are numbered by their partial permutation rank: the cell of the first tile
// out of 16, of the second out of the 15 left, and so on.
class PatternTable
{
public:
    static constexpr int maxTiles = 6;

    PatternTable() = default;
    const std::vector<int> &tiles() const { return m_tiles; }
    std::uint32_t entryCount() const { return m_entryCount; }
    // Half the excess over the Manhattan distance at placement `index`.
    int halfExcess(std::uint32_t index) const
    {
        return (m_nibbles[index >> 1] >> ((index & 1) * 4)) & 15;
    }
    const std::vector<std::uint8_t> &bytes() const { return m_nibbles; }

    static std::uint32_t entryCountFor(int tileCount);
    // The rank of the placement where tile tiles[i] stands on cell cellOf[tiles[i]].
    static std::uint32_t rank(const std::vector<int> &tiles, const std::uint8_t *cellOf);

    // Breadth-first search backwards from the goal. Returns an empty table when `stop` turns
    // true on the way, or if an excess does not fit in four bits. Needs 6 bytes a placement
    // on top of the table (35 MB for six tiles).
    static PatternTable build(const std::vector<int> &tiles,
                              const std::atomic<bool> *stop = nullptr);

    // The file: a 64-byte header (magic, format version, the group's tiles, the entry count,
    // bits per entry, a checksum of the payload and one of the header) and the nibbles.
    bool save(const QString &path, QString *error) const;
    // Refuses a file of the wrong size, group or checksum; `error` says which in one line.
    static PatternTable load(const QString &path, const std::vector<int> &tiles, QString *error);
    static QString fileName(const std::vector<int> &tiles); // "pattern-1-5-6-9-10-13.pdb"
    bool isEmpty() const { return m_nibbles.empty(); }

    static std::uint64_t checksum(const std::uint8_t *data, std::size_t size);

private:
    std::vector<int> m_tiles;
    std::uint32_t m_entryCount = 0;
    std::vector<std::uint8_t> m_nibbles;
};
