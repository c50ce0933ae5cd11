// SPDX-License-Identifier: MIT
#include "movepruning.h"

#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

// Cells of an unbounded board, relative to where the empty cell starts; a sequence of d moves
// stays within d cells of it.
struct Cell
{
    std::int8_t x = 0, y = 0;
    bool operator==(const Cell &) const = default;
};

constexpr Cell steps[4] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}}; // Up, Left, Right, Down

struct Box
{
    std::int8_t left = 0, top = 0, right = 0, bottom = 0;
    bool within(const Box &o) const
    {
        return left >= o.left && top >= o.top && right <= o.right && bottom <= o.bottom;
    }
};

constexpr int maxDepth = 24; // two bits a move in 64 bits, with room to spare

// A sequence of moves and where it leaves things: the cells whose tile is not its own (a tile
// is named by the cell it started on; the empty cell is the tile that started at 0,0).
struct Sequence
{
    std::uint64_t moves = 0; // two bits a move, the first highest
    std::uint8_t count = 0;  // cells in `moved`
    std::array<std::pair<Cell, Cell>, maxDepth + 1> moved{}; // cell, the tile there
    Cell blank;
    Box box;
};

Cell tileAt(const Sequence &s, Cell c)
{
    for (int i = 0; i < s.count; ++i) {
        if (s.moved[i].first == c)
            return s.moved[i].second;
    }
    return c;
}

void place(Sequence &s, Cell cell, Cell tile)
{
    for (int i = 0; i < s.count; ++i) {
        if (s.moved[i].first == cell) {
            if (tile == cell)
                s.moved[i] = s.moved[--s.count];
            else
                s.moved[i].second = tile;
            return;
        }
    }
    if (!(tile == cell))
        s.moved[s.count++] = {cell, tile};
}

Sequence extended(const Sequence &s, int direction)
{
    Sequence e = s;
    e.moves = s.moves << 2 | std::uint64_t(direction);
    const Cell to{std::int8_t(s.blank.x + steps[direction].x),
                  std::int8_t(s.blank.y + steps[direction].y)};
    place(e, s.blank, tileAt(s, to));
    place(e, to, Cell{});
    e.blank = to;
    e.box = {std::min(s.box.left, to.x), std::min(s.box.top, to.y), std::max(s.box.right, to.x),
             std::max(s.box.bottom, to.y)};
    return e;
}

// The arrangement, independent of the order of `moved`.
std::string keyOf(const Sequence &s)
{
    std::array<std::uint32_t, maxDepth + 1> entries;
    for (int i = 0; i < s.count; ++i) {
        const auto &[cell, tile] = s.moved[i];
        entries[i] = std::uint32_t(std::uint8_t(cell.x)) << 24 | std::uint32_t(std::uint8_t(cell.y)) << 16
                     | std::uint32_t(std::uint8_t(tile.x)) << 8 | std::uint8_t(tile.y);
    }
    std::sort(entries.begin(), entries.begin() + s.count);
    return std::string(reinterpret_cast<const char *>(entries.data()), s.count * 4u);
}

// The shortest cut sequences, by a breadth-first search over sequences in shortlex order. A
// sequence is extended only while it contains no cut sequence; it is cut when one met before
// leaves the same tiles in the same cells within its rectangle. (That earlier one may contain a
// cut sequence of its own: then replacing it gives an earlier one still, within the same
// rectangle, so comparing with the kept ones is enough.)
std::vector<std::string> cutSequences(int depth)
{
    std::vector<std::string> cuts;
    std::unordered_map<std::string, std::vector<Box>> reached;
    std::vector<Sequence> layer(1);
    std::unordered_set<std::uint64_t> kept{0};
    reached[keyOf(layer.front())].push_back(Box{});
    for (int d = 1; d <= depth; ++d) {
        std::vector<Sequence> next;
        std::unordered_set<std::uint64_t> keptNext;
        const std::uint64_t suffixMask = (std::uint64_t(1) << (2 * (d - 1))) - 1;
        for (const Sequence &s : layer) {
            for (int direction = 0; direction < 4; ++direction) {
                Sequence e = extended(s, direction);
                // Its last d - 1 moves must be kept too, or it holds a cut sequence already.
                if (!kept.count(e.moves & suffixMask))
                    continue;
                std::vector<Box> &boxes = reached[keyOf(e)];
                if (std::any_of(boxes.begin(), boxes.end(),
                                [&](const Box &b) { return b.within(e.box); })) {
                    std::string moves;
                    for (int i = d - 1; i >= 0; --i)
                        moves += char('0' + ((e.moves >> (2 * i)) & 3));
                    cuts.push_back(moves);
                    continue;
                }
                boxes.push_back(e.box);
                keptNext.insert(e.moves);
                next.push_back(e);
            }
        }
        layer.swap(next);
        kept.swap(keptNext);
    }
    return cuts;
}

} // namespace

MovePruning::MovePruning(int depth)
    : m_depth(std::min(depth, maxDepth))
{
    const std::vector<std::string> cuts = cutSequences(m_depth);
    m_cutCount = cuts.size();
    // A trie of the cut sequences, then the failure links of Aho-Corasick turn it into a
    // machine that knows, after each move, the longest recent moves that begin a cut sequence.
    std::vector<std::array<std::int32_t, 4>> child(1, {-1, -1, -1, -1});
    std::vector<bool> ends(1, false);
    for (const std::string &moves : cuts) {
        std::size_t node = 0;
        for (char m : moves) {
            const std::size_t d = std::size_t(m - '0');
            if (child[node][d] < 0) {
                child[node][d] = std::int32_t(child.size());
                child.push_back({-1, -1, -1, -1});
                ends.push_back(false);
            }
            node = std::size_t(child[node][d]);
        }
        ends[node] = true;
    }
    m_next.assign(child.size(), {});
    std::vector<std::uint32_t> fail(child.size(), 0);
    std::deque<std::uint32_t> queue;
    for (std::size_t d = 0; d < 4; ++d) {
        if (child[0][d] < 0) {
            m_next[0][d] = 0;
        } else {
            m_next[0][d] = std::uint32_t(child[0][d]);
            queue.push_back(std::uint32_t(child[0][d]));
        }
    }
    while (!queue.empty()) {
        const std::uint32_t node = queue.front();
        queue.pop_front();
        ends[node] = ends[node] || ends[fail[node]];
        for (std::size_t d = 0; d < 4; ++d) {
            const std::uint32_t viaFail = m_next[fail[node]][d];
            if (child[node][d] < 0) {
                m_next[node][d] = viaFail;
            } else {
                const std::uint32_t c = std::uint32_t(child[node][d]);
                fail[c] = node == 0 ? 0 : viaFail;
                m_next[node][d] = c;
                queue.push_back(c);
            }
        }
    }
    // The flag on every move into a state where a cut sequence ends.
    for (auto &moves : m_next) {
        for (std::uint32_t &to : moves) {
            if (ends[to])
                to |= cut;
        }
    }
}

MovePruning::MovePruning(int depth, std::size_t cutSequences, std::vector<Transitions> next)
    : m_depth(depth), m_cutCount(cutSequences), m_next(std::move(next))
{
}

std::string MovePruning::source() const
{
    std::string text = "// SPDX-License-Identifier: MIT\n"
                       "// Generated by pexilo-maketables --pruning: the move pruning machine.\n";
    text += "constexpr int generatedDepth = " + std::to_string(m_depth) + ";\n";
    text += "constexpr std::size_t generatedCuts = " + std::to_string(m_cutCount) + ";\n";
    text += "constexpr MovePruning::Transitions generatedNext[] = {\n";
    for (const Transitions &t : m_next) {
        text += "    {" + std::to_string(t[0]) + "u, " + std::to_string(t[1]) + "u, "
                + std::to_string(t[2]) + "u, " + std::to_string(t[3]) + "u},\n";
    }
    return text + "};\n";
}
