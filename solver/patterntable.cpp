// SPDX-License-Identifier: MIT
#include "patterntable.h"

#include "largeboard.h"
#include "regularfile.h"

#include <QFile>
#include <QSaveFile>

#include <bit>
#include <cstring>

namespace {

constexpr char magic[8] = {'P', 'X', 'L', 'P', 'D', 'B', '\r', '\n'};
constexpr std::uint32_t formatVersion = 1;
constexpr std::size_t headerSize = 64;
constexpr std::uint8_t unreached = 0xff;

// The cells next to each cell, as a mask.
constexpr std::array<std::uint16_t, 16> neighbourMasks = [] {
    std::array<std::uint16_t, 16> masks{};
    for (int c = 0; c < 16; ++c) {
        unsigned m = 0;
        if (LargeBoard::row(c) > 0) m |= 1u << (c - 4);
        if (LargeBoard::row(c) < 3) m |= 1u << (c + 4);
        if (LargeBoard::column(c) > 0) m |= 1u << (c - 1);
        if (LargeBoard::column(c) < 3) m |= 1u << (c + 1);
        masks[c] = std::uint16_t(m);
    }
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

void put32(std::uint8_t *p, std::uint32_t v) { std::memcpy(p, &v, 4); }
void put64(std::uint8_t *p, std::uint64_t v) { std::memcpy(p, &v, 8); }
std::uint32_t get32(const std::uint8_t *p) { std::uint32_t v; std::memcpy(&v, p, 4); return v; }
std::uint64_t get64(const std::uint8_t *p) { std::uint64_t v; std::memcpy(&v, p, 8); return v; }

void writeHeader(std::uint8_t *h, const std::vector<int> &tiles, std::uint32_t entries,
                 std::uint64_t payloadSum)
{
    std::memset(h, 0, headerSize);
    std::memcpy(h, magic, 8);
    put32(h + 8, formatVersion);
    put32(h + 12, std::uint32_t(tiles.size()));
    for (std::size_t i = 0; i < tiles.size(); ++i)
        h[16 + i] = std::uint8_t(tiles[i]);
    put64(h + 32, entries);
    put32(h + 40, 4); // bits per entry
    put64(h + 48, payloadSum);
    put64(h + 56, PatternTable::checksum(h, 56));
}

} // namespace

std::uint32_t PatternTable::entryCountFor(int tileCount)
{
    std::uint32_t n = 1;
    for (int i = 0; i < tileCount; ++i)
        n *= std::uint32_t(16 - i);
    return n;
}

std::uint32_t PatternTable::rank(const std::vector<int> &tiles, const std::uint8_t *cellOf)
{
    // Counted by comparisons: popcount is a library call on x86-64's baseline.
    std::uint32_t index = 0;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const unsigned c = cellOf[tiles[i]];
        unsigned free = c;
        for (std::size_t j = 0; j < i; ++j)
            free -= cellOf[tiles[j]] < c;
        index = index * std::uint32_t(16 - i) + free;
    }
    return index;
}

PatternTable PatternTable::build(const std::vector<int> &tiles, const std::atomic<bool> *stop)
{
    const int k = int(tiles.size());
    PatternTable table;
    table.m_tiles = tiles;
    table.m_entryCount = entryCountFor(k);
    const std::uint32_t n = table.m_entryCount;
    table.m_nibbles.assign((n + 1) / 2, 0);

    // One bit per placement and cell of the empty cell: regions already expanded, the current
    // layer and the next one. Each layer's moves are of group tiles only; the empty cell's
    // wandering among other tiles is free and taken whole by the flood fill.
    std::vector<std::uint16_t> closed(n, 0), current(n, 0), next(n, 0);
    std::uint8_t goalCells[16] = {};
    for (int t : tiles)
        goalCells[t] = std::uint8_t(LargeBoard::home(t));
    current[rank(tiles, goalCells)] = 1u << 15;

    std::uint8_t cellOf[16] = {};
    for (int depth = 0;; ++depth) {
        if (stop && stop->load(std::memory_order_relaxed))
            return {};
        bool any = false;
        for (std::uint32_t index = 0; index < n; ++index) {
            unsigned todo = current[index];
            if (!todo)
                continue;
            current[index] = 0;
            any = true;
            // Unrank: the placement's cells, and which cells are occupied.
            int cells[maxTiles];
            {
                std::uint32_t rest = index;
                int digits[maxTiles];
                for (int i = k - 1; i >= 0; --i) {
                    digits[i] = int(rest % std::uint32_t(16 - i));
                    rest /= std::uint32_t(16 - i);
                }
                unsigned used = 0;
                for (int i = 0; i < k; ++i) {
                    unsigned freeCells = ~used & 0xffffu;
                    for (int r = digits[i]; r > 0; --r)
                        freeCells &= freeCells - 1;
                    cells[i] = std::countr_zero(freeCells);
                    used |= 1u << cells[i];
                }
                for (int i = 0; i < k; ++i)
                    cellOf[tiles[i]] = std::uint8_t(cells[i]);
            }
            unsigned occupied = 0;
            for (int i = 0; i < k; ++i)
                occupied |= 1u << cells[i];
            todo &= ~unsigned(closed[index]);
            while (todo) {
                const int start = std::countr_zero(todo);
                const unsigned region = flood(start, ~occupied & 0xffffu);
                todo &= ~region;
                if (closed[index] == 0) {
                    int md = 0;
                    for (int i = 0; i < k; ++i)
                        md += LargeBoard::manhattan(tiles[i], cells[i]);
                    const int half = (depth - md) / 2;
                    // Four bits hold it for every group we use; a group for which they would
                    // not gets no table rather than a wrong one.
                    if (depth < md || (depth - md) % 2 != 0 || half > 15)
                        return {};
                    table.m_nibbles[index >> 1] |= std::uint8_t(half << ((index & 1) * 4));
                }
                closed[index] |= std::uint16_t(region);
                for (int i = 0; i < k; ++i) {
                    const int from = cells[i];
                    unsigned targets = neighbourMasks[from] & region;
                    while (targets) {
                        const int to = std::countr_zero(targets);
                        targets &= targets - 1;
                        cellOf[tiles[i]] = std::uint8_t(to);
                        const std::uint32_t moved = rank(tiles, cellOf);
                        cellOf[tiles[i]] = std::uint8_t(from);
                        const unsigned bit = 1u << from; // the empty cell takes the tile's place
                        if (!((closed[moved] | current[moved] | next[moved]) & bit))
                            next[moved] |= std::uint16_t(bit);
                    }
                }
            }
        }
        if (!any)
            break;
        current.swap(next);
    }
    return table;
}

std::uint64_t PatternTable::checksum(const std::uint8_t *data, std::size_t size)
{
    // Word by word through invertible steps, so any one changed word changes the result.
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, data + i, 8);
        h ^= w * 0xff51afd7ed558ccdull;
        h = std::rotl(h, 29) * 0xc4ceb9fe1a85ec53ull;
    }
    std::uint64_t w = 0;
    std::memcpy(&w, data + i, size - i);
    h ^= w * 0xff51afd7ed558ccdull;
    h = std::rotl(h, 29) * 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

QString PatternTable::fileName(const std::vector<int> &tiles)
{
    QString name = QStringLiteral("pattern");
    for (int t : tiles)
        name += QLatin1Char('-') + QString::number(t);
    return name + QStringLiteral(".pdb");
}

bool PatternTable::save(const QString &path, QString *error) const
{
    std::uint8_t header[headerSize];
    writeHeader(header, m_tiles, m_entryCount, checksum(m_nibbles.data(), m_nibbles.size()));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(reinterpret_cast<const char *>(header), headerSize) != qint64(headerSize)
        || file.write(reinterpret_cast<const char *>(m_nibbles.data()), qint64(m_nibbles.size()))
               != qint64(m_nibbles.size())
        || !file.commit()) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

PatternTable PatternTable::load(const QString &path, const std::vector<int> &tiles,
                                QString *error)
{
    auto refuse = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, why);
        return PatternTable();
    };
    QFile file;
    QString why;
    if (!openRegularFile(file, path, &why))
        return refuse(why);
    const std::uint32_t entries = entryCountFor(int(tiles.size()));
    const std::size_t payload = (entries + 1) / 2;
    if (file.size() != qint64(headerSize + payload))
        return refuse(QStringLiteral("wrong size (%1 bytes, expected %2)")
                          .arg(file.size()).arg(headerSize + payload));
    std::uint8_t header[headerSize];
    if (file.read(reinterpret_cast<char *>(header), headerSize) != qint64(headerSize))
        return refuse(QStringLiteral("cannot read the header"));
    std::uint8_t expected[headerSize];
    writeHeader(expected, tiles, entries, get64(header + 48));
    if (std::memcmp(header, magic, 8) != 0)
        return refuse(QStringLiteral("not a pattern table"));
    if (get32(header + 8) != formatVersion)
        return refuse(QStringLiteral("format version %1, expected %2")
                          .arg(get32(header + 8)).arg(formatVersion));
    if (get64(header + 56) != checksum(header, 56))
        return refuse(QStringLiteral("damaged header"));
    if (std::memcmp(header, expected, headerSize) != 0)
        return refuse(QStringLiteral("a table of other tiles"));
    PatternTable table;
    table.m_tiles = tiles;
    table.m_entryCount = entries;
    table.m_nibbles.resize(payload);
    if (file.read(reinterpret_cast<char *>(table.m_nibbles.data()), qint64(payload))
        != qint64(payload))
        return refuse(QStringLiteral("cannot read the entries"));
    if (checksum(table.m_nibbles.data(), payload) != get64(header + 48))
        return refuse(QStringLiteral("damaged entries (checksum mismatch)"));
    return table;
}
