// SPDX-License-Identifier: MIT
// A pattern table's file: a checked header and the entries as they lie in memory.
#include "patterntable.h"


#include <bit>
#include <cstring>

namespace {

// Stores a pattern table as a 64-byte header followed by its payload, and reads one back only if
// it is exactly the table asked for. Saving and loading build the header through the same
// function, so a loaded header can be compared with the expected one byte for byte. One checksum
// guards the header and another, kept inside it, guards the entries. A refused load gives an empty
// table and, if asked, a reason.
constexpr char magic[8] = {'P', 'X', 'L', 'P', 'D', 'B', '\r', '\n'};
constexpr std::uint32_t formatVersion = 2; // 2: seven-tile refinements
constexpr std::size_t headerSize = 64;

// Copied in the machine's own byte order. A header from a machine of the other order fails the
// version check, as 2 reads as 33554432.
void put32(std::uint8_t *p, std::uint32_t v) { std::memcpy(p, &v, 4); }
void put64(std::uint8_t *p, std::uint64_t v) { std::memcpy(p, &v, 8); }
std::uint32_t get32(const std::uint8_t *p) { std::uint32_t v; std::memcpy(&v, p, 4); return v; }
std::uint64_t get64(const std::uint8_t *p) { std::uint64_t v; std::memcpy(&v, p, 8); return v; }

// All `size` bytes, or false with the device's error. A write that stops short, as one that
// fills the disk, reports no error of its own; the next one fails and says why (ENOSPC, EFBIG).
bool writeAll(QIODevice &file, const char *data, qint64 size)
{
    while (size > 0) {
        const qint64 written = file.write(data, size);
        // A write of 0 bytes counts as failure too, or the loop would never end.
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

void writeHeader(std::uint8_t *h, const std::vector<int> &tiles, std::uint32_t entries,
                 PatternTable::Encoding encoding, std::uint64_t payloadSum)
{
    // Clears the unused tile slots and the gap at 44 to 47, since both the checksum and the
    // comparison in load cover them.
    std::memset(h, 0, headerSize);
    std::memcpy(h, magic, 8);
    put32(h + 8, formatVersion);
    put32(h + 12, std::uint32_t(tiles.size()));
    for (std::size_t i = 0; i < tiles.size(); ++i)
        h[16 + i] = std::uint8_t(tiles[i]);
    put64(h + 32, entries);
    put32(h + 40, std::uint32_t(encoding));
    put64(h + 48, payloadSum);
    // Comes last, as it sums the 56 bytes before it.
    put64(h + 56, PatternTable::checksum(h, 56));
}

} // namespace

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
    // The 0 to 7 bytes left, padded with zeros: 11 bytes make one whole word and a tail of 3. The
    // size in the starting value tells such padding from real zero bytes.
    std::uint64_t w = 0;
    std::memcpy(&w, data + i, size - i);
    h ^= w * 0xff51afd7ed558ccdull;
    h = std::rotl(h, 29) * 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

// The tiles keep their order, which the ranks depend on: 9, 10, 11, 13, 14, 15, 12 ends in
// "-15-12.pdb".
QString PatternTable::fileName(const std::vector<int> &tiles)
{
    QString name = QStringLiteral("pattern");
    for (int t : tiles)
        name += QLatin1Char('-') + QString::number(t);
    return name + QStringLiteral(".pdb");
}

bool PatternTable::save(QIODevice &file, QString *error) const
{
    std::uint8_t header[headerSize];
    // Not the size of m_bytes, which for Excess has 8 more bytes that stay out of the file.
    const std::size_t payload = payloadBytes();
    writeHeader(header, m_tiles, m_entryCount, m_encoding, checksum(m_bytes.data(), payload));
    if (!writeAll(file, reinterpret_cast<const char *>(header), headerSize)
        || !writeAll(file, reinterpret_cast<const char *>(m_bytes.data()), qint64(payload))) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

PatternTable PatternTable::load(QFileDevice &file, const std::vector<int> &tiles,
                                Encoding encoding, QString *error)
{
    auto refuse = [&](const QString &why) {
        if (error)
            *error = why;
        return PatternTable();
    };
    const std::uint32_t entries = entryCountFor(int(tiles.size()));
    const std::size_t payload = payloadSize(encoding, entries);
    // Checked before anything is allocated; a longer file is refused too. Two tiles in Excess have
    // 16 * 15 = 240 entries, so 120 bytes and a file of 184.
    if (file.size() != qint64(headerSize + payload))
        return refuse(QStringLiteral("wrong size (%1 bytes, expected %2)")
                          .arg(file.size()).arg(headerSize + payload));
    std::uint8_t header[headerSize];
    if (file.read(reinterpret_cast<char *>(header), headerSize) != qint64(headerSize))
        return refuse(QStringLiteral("cannot read the header"));
    std::uint8_t expected[headerSize];
    // The payload's sum can't be known yet, so the file's own is taken over here and tested once
    // the entries are read.
    writeHeader(expected, tiles, entries, encoding, get64(header + 48));
    if (std::memcmp(header, magic, 8) != 0)
        return refuse(QStringLiteral("not a pattern table"));
    if (get32(header + 8) != formatVersion)
        return refuse(QStringLiteral("format version %1, expected %2")
                          .arg(get32(header + 8)).arg(formatVersion));
    if (get64(header + 56) != checksum(header, 56))
        return refuse(QStringLiteral("damaged header"));
    // With magic, version and checksum already right, what can still differ is the tiles, their
    // order, the entry count or the encoding.
    if (std::memcmp(header, expected, headerSize) != 0)
        return refuse(QStringLiteral("a table of other tiles or another encoding"));
    PatternTable table;
    table.m_tiles = tiles;
    table.m_encoding = encoding;
    table.m_entryCount = entries;
    // Bytes beyond the payload stay zero, so that the 8-byte read at the last entry stays inside
    // the memory.
    table.m_bytes.assign(memorySize(encoding, entries), 0);
    if (file.read(reinterpret_cast<char *>(table.m_bytes.data()), qint64(payload))
        != qint64(payload))
        return refuse(QStringLiteral("cannot read the entries"));
    if (checksum(table.m_bytes.data(), payload) != get64(header + 48))
        return refuse(QStringLiteral("damaged entries (checksum mismatch)"));
    return table;
}
