// SPDX-License-Identifier: MIT
#include "largesearch.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <mutex>
#include <thread>

using namespace LargeBoard;

namespace {

struct Tables
{
    std::array<std::array<std::int8_t, 4>, 16> neighbours{};
    std::array<std::array<std::uint8_t, 16>, 16> manhattan{}; // [tile][cell]
    std::array<std::uint8_t, 16> transposed{}, reflected{};
    constexpr Tables()
    {
        for (int c = 0; c < 16; ++c) {
            int n = 0;
            for (int d : {-4, -1, 1, 4}) {
                const int to = c + d;
                const bool ok = to >= 0 && to < 16 && (d == 4 || d == -4 || row(to) == row(c));
                neighbours[c][n] = std::int8_t(ok ? to : -1);
                n += ok;
            }
            for (; n < 4; ++n)
                neighbours[c][n] = -1;
            transposed[c] = std::uint8_t(LargeBoard::transposed(c));
            reflected[c] = std::uint8_t(reflectedTile(c));
            for (int t = 1; t < 16; ++t)
                manhattan[t][c] = std::uint8_t(LargeBoard::manhattan(t, c));
        }
    }
};
constexpr Tables geometry;

// The rank of a placement: each tile's cell counted among the cells the tiles before it left
// free. By comparisons rather than popcount, which x86-64's baseline lacks (GCC would call a
// library routine for it).
std::uint32_t rankOf(const std::uint8_t *tiles, int size, const std::uint8_t *cellOf)
{
    std::uint32_t index = 0;
    for (int i = 0; i < size; ++i) {
        const unsigned c = cellOf[tiles[i]];
        unsigned free = c;
        for (int j = 0; j < i; ++j)
            free -= cellOf[tiles[j]] < c;
        index = index * std::uint32_t(16 - i) + free;
    }
    return index;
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
public:
    struct Change
    {
        std::uint8_t tile, from, to, h;
        std::uint8_t group[Partitions][2];
        std::uint8_t md[Partitions][2], value[Partitions][2];
        std::uint8_t sum[Partitions][2];
        std::uint32_t index[Partitions][2];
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
                    m_groupOf[p][tiles[i]] = std::uint8_t(g);
                    // The weight of the tile's digit in the mixed radix number.
                    std::uint32_t weight = 1;
                    for (std::size_t j = i + 1; j < tiles.size(); ++j)
                        weight *= std::uint32_t(16 - j);
                    m_weight[p][tiles[i]] = weight;
                }
                group.nibbles = set.table(tiles).bytes().data();
            }
        }
    }

    int reset(const Cells16 &cells)
    {
        std::uint8_t cellOf[2][16];
        for (int c = 0; c < 16; ++c) {
            m_board[0][c] = cells[c];
            m_board[1][geometry.transposed[c]] = geometry.reflected[cells[c]];
            cellOf[0][cells[c]] = std::uint8_t(c);
            cellOf[1][geometry.reflected[cells[c]]] = geometry.transposed[c];
        }
        int h = 0;
        for (int p = 0; p < Partitions; ++p) {
            for (int s = 0; s < 2; ++s) {
                int sum = 0;
                for (int g = 0; g < m_groupCount[p]; ++g) {
                    const Group &group = m_groups[p][g];
                    int md = 0;
                    for (int i = 0; i < group.size; ++i)
                        md += geometry.manhattan[group.tiles[i]][cellOf[s][group.tiles[i]]];
                    m_index[p][s][g] = rankOf(group.tiles, group.size, cellOf[s]);
                    m_occupied[p][s][g] = 0;
                    for (int i = 0; i < group.size; ++i)
                        m_occupied[p][s][g] |= std::uint16_t(1u << cellOf[s][group.tiles[i]]);
                    m_md[p][s][g] = std::uint8_t(md);
                    m_value[p][s][g] = std::uint8_t(md + 2 * entry(group, m_index[p][s][g]));
                    sum += m_value[p][s][g];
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
        const int step = geometry.manhattan[tile][to] - geometry.manhattan[tile][from];
        for (int s = 0; s < 2; ++s) {
            const int t = s ? geometry.reflected[tile] : tile;
            const int a = s ? geometry.transposed[from] : from;
            const int b = s ? geometry.transposed[to] : to;
            const std::uint8_t *board = m_board[s];
            for (int p = 0; p < Partitions; ++p) {
                const int g = m_groupOf[p][t];
                const std::uint32_t weight = m_weight[p][t];
                // Passing a tile before it in the group: its own digit moves one less; passing
                // a tile after it: that tile's digit moves one the other way. Only a move up
                // or down passes cells, three of them.
                const int lo = std::min(a, b), hi = std::max(a, b);
                std::int32_t shift = std::int32_t(hi - lo) * std::int32_t(weight);
                unsigned passed = m_occupied[p][s][g] & ((1u << hi) - (2u << lo));
                while (passed) {
                    const int x = std::countr_zero(passed);
                    passed &= passed - 1;
                    const std::uint32_t other = m_weight[p][board[x]];
                    shift += other > weight ? -std::int32_t(weight) : std::int32_t(other);
                }
                std::uint32_t index = m_index[p][s][g] + std::uint32_t(b > a ? shift : -shift);
                c.group[p][s] = std::uint8_t(g);
                c.md[p][s] = std::uint8_t(m_md[p][s][g] + step);
                c.index[p][s] = index;
                __builtin_prefetch(m_groups[p][g].nibbles + (index >> 1));
            }
        }
        c.tile = std::uint8_t(tile);
        c.from = std::uint8_t(from);
        c.to = std::uint8_t(to);
    }

    // The heuristic after the prepared move. Stops as soon as the value exceeds `limit`,
    // returning what it has so far.
    [[gnu::always_inline]] int evaluate(Change &c, int limit)
    {
        int h = 0;
        for (int p = 0; p < Partitions; ++p) {
            for (int s = 0; s < 2; ++s) {
                const int g = c.group[p][s];
                const int value = c.md[p][s] + 2 * entry(m_groups[p][g], c.index[p][s]);
                const int sum = m_sum[p][s] - m_value[p][s][g] + value;
                c.value[p][s] = std::uint8_t(value);
                c.sum[p][s] = std::uint8_t(sum);
                h = std::max(h, sum);
                if (h > limit) {
                    c.h = std::uint8_t(h);
                    return h;
                }
            }
        }
        c.h = std::uint8_t(h);
        return h;
    }

    // Makes a fully evaluated change, keeping in `c` what it replaced.
    [[gnu::always_inline]] void apply(Change &c) { swapIn(c, c.to, c.from); }
    [[gnu::always_inline]] void undo(Change &c) { swapIn(c, c.from, c.to); }

private:
    struct Group
    {
        std::uint8_t tiles[PatternTable::maxTiles] = {};
        std::uint8_t size = 0;
        const std::uint8_t *nibbles = nullptr;
    };

    static int entry(const Group &group, std::uint32_t index)
    {
        return (group.nibbles[index >> 1] >> ((index & 1) * 4)) & 15;
    }

    [[gnu::always_inline]] void swapIn(Change &c, int tileCell, int emptyCell)
    {
        m_board[0][tileCell] = c.tile;
        m_board[0][emptyCell] = 0;
        m_board[1][geometry.transposed[tileCell]] = geometry.reflected[c.tile];
        m_board[1][geometry.transposed[emptyCell]] = 0;
        for (int p = 0; p < Partitions; ++p) {
            for (int s = 0; s < 2; ++s) {
                const int g = c.group[p][s];
                const int a = s ? geometry.transposed[tileCell] : tileCell;
                const int b = s ? geometry.transposed[emptyCell] : emptyCell;
                m_occupied[p][s][g] ^= std::uint16_t((1u << a) | (1u << b));
                std::swap(m_index[p][s][g], c.index[p][s]);
                std::swap(m_md[p][s][g], c.md[p][s]);
                std::swap(m_value[p][s][g], c.value[p][s]);
                std::swap(m_sum[p][s], c.sum[p][s]);
            }
        }
    }

    int m_groupCount[Partitions] = {};
    Group m_groups[Partitions][16];
    std::uint8_t m_groupOf[Partitions][16] = {};
    std::uint32_t m_weight[Partitions][16] = {};
    std::uint8_t m_board[2][16] = {}; // [board, transpose][cell]: the tile there
    std::uint32_t m_index[Partitions][2][16] = {};
    std::uint16_t m_occupied[Partitions][2][16] = {}; // the group's cells
    std::uint8_t m_md[Partitions][2][16] = {};
    std::uint8_t m_value[Partitions][2][16] = {};
    std::uint8_t m_sum[Partitions][2] = {};
};

// Manhattan distance plus linear conflicts: two tiles in their home row (or column) in the
// wrong order, one of them has to step aside and back. For when there are no tables.
class ConflictHeuristic
{
public:
    struct Change
    {
        std::uint8_t tile, from, to, h;
        int md;
        std::uint8_t lines[2], conflict[2];
    };

    int reset(const Cells16 &cells)
    {
        m_board = cells;
        m_md = 0;
        for (int c = 0; c < 16; ++c) {
            if (cells[c])
                m_md += geometry.manhattan[cells[c]][c];
        }
        m_conflictSum = 0;
        for (int line = 0; line < 8; ++line) {
            m_conflict[line] = std::uint8_t(conflicts(line));
            m_conflictSum += m_conflict[line];
        }
        return m_md + m_conflictSum;
    }

    int evaluate(Change &c, int) { return c.h; }

    void prepare(int tile, int from, int to, Change &c)
    {
        c.tile = std::uint8_t(tile);
        c.from = std::uint8_t(from);
        c.to = std::uint8_t(to);
        c.md = m_md + geometry.manhattan[tile][to] - geometry.manhattan[tile][from];
        // A sideways move keeps the tile's row and changes its column, and the other way round.
        const bool sideways = row(from) == row(to);
        c.lines[0] = std::uint8_t(sideways ? 4 + column(from) : row(from));
        c.lines[1] = std::uint8_t(sideways ? 4 + column(to) : row(to));
        m_board[to] = std::uint8_t(tile);
        m_board[from] = 0;
        int sum = m_conflictSum;
        for (int i = 0; i < 2; ++i) {
            c.conflict[i] = std::uint8_t(conflicts(c.lines[i]));
            sum += c.conflict[i] - m_conflict[c.lines[i]];
        }
        m_board[from] = std::uint8_t(tile);
        m_board[to] = 0;
        c.h = std::uint8_t(c.md + sum);
    }

    void apply(Change &c) { swapIn(c, true); }
    void undo(Change &c) { swapIn(c, false); }

private:
    void swapIn(Change &c, bool forward)
    {
        m_board[forward ? c.to : c.from] = c.tile;
        m_board[forward ? c.from : c.to] = 0;
        std::swap(m_md, c.md);
        for (int i = 0; i < 2; ++i) {
            m_conflictSum += c.conflict[i] - m_conflict[c.lines[i]];
            std::swap(m_conflict[c.lines[i]], c.conflict[i]);
        }
    }

    // Lines 0..3 are the rows, 4..7 the columns.
    int conflicts(int line) const
    {
        int keys[4], n = 0;
        for (int i = 0; i < 4; ++i) {
            const int cell = line < 4 ? line * 4 + i : i * 4 + (line - 4);
            const int t = m_board[cell];
            if (!t)
                continue;
            const bool home = line < 4 ? row(LargeBoard::home(t)) == line
                                       : column(LargeBoard::home(t)) == line - 4;
            if (home)
                keys[n++] = line < 4 ? column(LargeBoard::home(t)) : row(LargeBoard::home(t));
        }
        // Tiles that must leave the line: all but a longest increasing run of homes.
        int longest = 0, run[4];
        for (int i = 0; i < n; ++i) {
            run[i] = 1;
            for (int j = 0; j < i; ++j) {
                if (keys[j] < keys[i])
                    run[i] = std::max(run[i], run[j] + 1);
            }
            longest = std::max(longest, run[i]);
        }
        return 2 * (n - longest);
    }

    Cells16 m_board{};
    int m_md = 0;
    int m_conflictSum = 0;
    std::uint8_t m_conflict[8] = {};
};

// A position some moves from the start, from which one thread of the parallel search goes on.
struct Frontier
{
    std::vector<std::uint8_t> path;
    int h;
    int previousBlank;
    int turns;
    bool onPreferred;
};

template <class Heuristic>
class Ida
{
public:
    Ida(Heuristic &h, const std::function<bool()> &poll, const std::vector<std::uint8_t> *prefer)
        : m_h(h), m_poll(poll), m_prefer(prefer)
    {
    }

    SearchResult run(const Cells16 &start, double weight, int minLength)
    {
        SearchResult result;
        const int h0 = begin(start, weight);
        m_bound = std::max(m_weight * h0, 10 * minLength);
        for (;;) {
            m_next = INT_MAX;
            m_path.clear();
            if (dfs(0, h0, -1, 0, true)) {
                result.solved = true;
                result.tiles = m_path;
                break;
            }
            if (m_stopped || m_next == INT_MAX)
                break;
            m_bound = m_next;
        }
        result.nodes = m_nodes;
        return result;
    }

    // The parts of an iteration, for the parallel search.
    int begin(const Cells16 &start, double weight)
    {
        m_start = start;
        m_board = start;
        m_blank = blankCell(start);
        m_weight = std::max(10, int(weight * 10 + 0.5));
        return m_h.reset(start);
    }
    int weight() const { return m_weight; }
    // The positions `depth` moves from the start within `bound`; true if the goal is nearer.
    bool collect(int bound, int depth, int h0, std::vector<Frontier> &frontier)
    {
        m_bound = bound;
        m_next = INT_MAX;
        m_path.clear();
        m_frontier = &frontier;
        m_frontierDepth = depth;
        const bool found = dfs(0, h0, -1, 0, true);
        m_frontier = nullptr;
        return found;
    }
    // One iteration below a frontier position.
    bool searchFrom(const Frontier &f, int bound)
    {
        m_h.reset(m_start);
        m_board = m_start;
        m_blank = blankCell(m_start);
        for (std::uint8_t tile : f.path) {
            const int from = int(std::find(m_board.begin(), m_board.end(), tile) - m_board.begin());
            Change c;
            m_h.prepare(tile, from, m_blank, c);
            m_h.evaluate(c, INT_MAX);
            m_h.apply(c);
            m_board[m_blank] = tile;
            m_board[from] = 0;
            m_blank = from;
        }
        m_bound = bound;
        m_path = f.path;
        return dfs(int(f.path.size()), f.h, f.previousBlank, f.turns, f.onPreferred);
    }
    int next() const { return m_next; }
    bool stopped() const { return m_stopped; }
    std::uint64_t nodes() const { return m_nodes; }
    const std::vector<std::uint8_t> &path() const { return m_path; }
    void resetNext() { m_next = INT_MAX; }

private:
    using Change = typename Heuristic::Change;

    // `turns` counts the empty cell's last turns while all of them are to the left (on the
    // board as drawn). Five in a row take it once and a half round a 2x2 block, which leaves
    // the board as the six moves round the block the other way do (three rounds change
    // nothing); so these are dropped and those searched, the preferred line excepted. No length
    // is lost: in a shortest solution with the fewest left turns such a run would give way to
    // five right turns, at the cost of at most two left turns at its ends. 12% fewer positions
    // over the reference sets (solver/README.md).
    static int turnsAfter(int previousBlank, int blank, int next, int turns)
    {
        if (previousBlank < 0)
            return 0;
        const int before = blank - previousBlank, after = next - blank;
        const int left = before == 1 ? -4 : before == -4 ? -1 : before == -1 ? 4 : 1;
        return after == left ? turns + 1 : 0;
    }

    bool dfs(int g, int h, int previousBlank, int turns, bool onPreferred)
    {
        if (h == 0)
            return true;
        if (m_frontier && g == m_frontierDepth) {
            m_frontier->push_back({m_path, h, previousBlank, turns, onPreferred});
            return false;
        }
        const int preferred = onPreferred && m_prefer && std::size_t(g) < m_prefer->size()
                                  ? (*m_prefer)[std::size_t(g)] : -1;
        const int gn = g + 1;
        const int room = m_bound - 10 * gn;
        const int limit = room < 0 ? -1 : room / m_weight;
        Change children[4];
        int count = 0;
        for (std::int8_t from : geometry.neighbours[m_blank]) {
            if (from < 0)
                break;
            if (from != previousBlank
                && (turnsAfter(previousBlank, m_blank, from, turns) < 5
                    || m_board[from] == preferred))
                m_h.prepare(m_board[from], from, m_blank, children[count++]);
        }
        m_nodes += std::uint64_t(count);
        // The tables take the least over every place of the empty cell, so a move can change
        // a value by more than one. The true distance changes by one at most: a child is at
        // least its parent's value less one (pathmax), and a parent at least its farthest
        // child's less one, which may cut the parent itself (bidirectional pathmax).
        int kept = 0, farthest = 0;
        for (int i = 0; i < count; ++i) {
            const int hv = std::max(m_h.evaluate(children[i], limit), h - 1);
            children[i].h = std::uint8_t(hv);
            farthest = std::max(farthest, hv);
            if (hv > limit) {
                m_next = std::min(m_next, 10 * gn + m_weight * hv);
                continue;
            }
            if (kept != i)
                children[kept] = children[i];
            ++kept;
        }
        if (farthest - 1 > h && 10 * g + m_weight * (farthest - 1) > m_bound) {
            m_next = std::min(m_next, 10 * g + m_weight * (farthest - 1));
            return false;
        }
        count = kept;
        if (m_nodes >= m_nextPoll) {
            m_nextPoll = m_nodes + 4096;
            if (!m_poll()) {
                m_stopped = true;
                return false;
            }
        }
        // The most promising first; that decides how soon the last iteration ends.
        for (int i = 1; i < count; ++i) {
            for (int j = i; j > 0; --j) {
                const bool before = children[j].tile == preferred
                    || (children[j - 1].tile != preferred && children[j].h < children[j - 1].h);
                if (!before)
                    break;
                std::swap(children[j], children[j - 1]);
            }
        }
        for (int i = 0; i < count; ++i) {
            Change &c = children[i];
            m_h.apply(c);
            m_board[c.to] = c.tile;
            m_board[c.from] = 0;
            m_blank = c.from;
            m_path.push_back(c.tile);
            if (dfs(gn, c.h, c.to, turnsAfter(previousBlank, c.to, c.from, turns),
                    c.tile == preferred))
                return true;
            m_path.pop_back();
            m_blank = c.to;
            m_board[c.from] = c.tile;
            m_board[c.to] = 0;
            m_h.undo(c);
            if (m_stopped)
                return false;
        }
        return false;
    }

    Heuristic &m_h;
    const std::function<bool()> &m_poll;
    const std::vector<std::uint8_t> *m_prefer;
    Cells16 m_board{};
    int m_blank = 0;
    int m_weight = 10;
    int m_bound = 0;
    int m_next = 0;
    bool m_stopped = false;
    std::uint64_t m_nodes = 0;
    std::uint64_t m_nextPoll = 4096;
    std::vector<std::uint8_t> m_path;
    Cells16 m_start{};
    std::vector<Frontier> *m_frontier = nullptr;
    int m_frontierDepth = 0;
};

// IDA* on several threads: each iteration first lists the positions a few moves from the start
// within the bound, then the threads take them one by one. Only the calling thread runs
// `poll`; the others stop with it, or when one of them has found a solution (any solution
// found within the bound is a shortest one, or within the weight's bound).
template <class Heuristic, class Make>
SearchResult runParallel(const Make &make, int threads, const Cells16 &start, double weight,
                         const std::function<bool()> &poll,
                         const std::vector<std::uint8_t> *prefer, int minLength)
{
    SearchResult result;
    Heuristic mainHeuristic = make();
    Ida<Heuristic> main(mainHeuristic, poll, prefer);
    const int h0 = main.begin(start, weight);
    int bound = std::max(main.weight() * h0, 10 * minLength);
    std::uint64_t nodes = 0;
    for (;;) {
        std::vector<Frontier> frontier;
        bool found = false;
        for (int depth = 4;; depth += 2) {
            frontier.clear();
            found = main.collect(bound, depth, h0, frontier);
            // Many more pieces than threads, so that none is left idle long at the end.
            if (found || main.stopped() || frontier.size() >= std::size_t(64 * threads)
                || depth >= 16)
                break;
        }
        if (found) {
            result.solved = true;
            result.tiles = main.path();
            break;
        }
        if (main.stopped())
            break;
        int next = main.next();

        std::atomic<std::size_t> cursor{0};
        std::atomic<bool> solved{false}, halted{false};
        std::mutex lock;
        std::vector<std::uint8_t> solution;
        std::atomic<std::uint64_t> work{0};
        const auto worker = [&](bool caller) {
            const std::function<bool()> helperPoll = [&] { return !solved && !halted; };
            const std::function<bool()> callerPoll = [&] {
                if (solved)
                    return false;
                if (!poll()) {
                    halted = true;
                    return false;
                }
                return true;
            };
            Heuristic h = make();
            Ida<Heuristic> ida(h, caller ? callerPoll : helperPoll, prefer);
            ida.begin(start, weight);
            int least = INT_MAX;
            while (!solved && !halted) {
                const std::size_t i = cursor++;
                if (i >= frontier.size())
                    break;
                ida.resetNext();
                if (ida.searchFrom(frontier[i], bound)) {
                    std::lock_guard guard(lock);
                    if (!solved) {
                        solution = ida.path();
                        solved = true;
                    }
                    break;
                }
                least = std::min(least, ida.next());
                if (ida.stopped())
                    break;
            }
            work += ida.nodes();
            std::lock_guard guard(lock);
            next = std::min(next, least);
        };
        std::vector<std::thread> helpers;
        for (int t = 1; t < threads; ++t)
            helpers.emplace_back(worker, false);
        worker(true);
        for (std::thread &t : helpers)
            t.join();
        nodes += work;
        if (solved) {
            result.solved = true;
            result.tiles = solution;
            break;
        }
        if (halted || next == INT_MAX)
            break;
        bound = next;
    }
    result.nodes = nodes + main.nodes();
    return result;
}

} // namespace

std::vector<Partition> PatternSet::standardPartitions()
{
    // Two 6-6-3 partitions, each also looked up on the transpose: four lower bounds, the
    // largest taken. The first groups the tiles by columns on the left and a block around the
    // empty cell's home; the second by blocks of two rows. Chosen by measurement over the
    // 100 reference positions (solver/README.md).
    return {{{1, 5, 6, 9, 10, 13}, {7, 8, 11, 12, 14, 15}, {2, 3, 4}},
            {{1, 2, 3, 5, 6, 7}, {9, 10, 11, 13, 14, 15}, {4, 8, 12}}};
}

std::vector<std::vector<int>> PatternSet::groupsOf(const std::vector<Partition> &partitions)
{
    std::vector<std::vector<int>> groups;
    for (const Partition &p : partitions) {
        for (const std::vector<int> &g : p) {
            if (std::find(groups.begin(), groups.end(), g) == groups.end())
                groups.push_back(g);
        }
    }
    return groups;
}

PatternSet::PatternSet(std::vector<Partition> partitions, std::vector<PatternTable> tables)
    : m_partitions(std::move(partitions)), m_tables(std::move(tables))
{
}

const PatternTable &PatternSet::table(const std::vector<int> &group) const
{
    for (const PatternTable &t : m_tables) {
        if (t.tiles() == group)
            return t;
    }
    Q_ASSERT_X(false, "PatternSet::table", "no table for a group");
    return m_tables.front();
}

std::size_t PatternSet::byteSize() const
{
    std::size_t size = 0;
    for (const PatternTable &t : m_tables)
        size += t.bytes().size();
    return size;
}

int PatternSet::partitionValue(int p, bool reflected, const Cells16 &cells) const
{
    std::uint8_t cellOf[16] = {};
    for (int c = 0; c < 16; ++c) {
        if (reflected)
            cellOf[geometry.reflected[cells[c]]] = geometry.transposed[c];
        else
            cellOf[cells[c]] = std::uint8_t(c);
    }
    int sum = 0;
    for (const std::vector<int> &group : m_partitions[std::size_t(p)]) {
        int md = 0;
        for (int t : group)
            md += geometry.manhattan[t][cellOf[t]];
        sum += md + 2 * table(group).halfExcess(PatternTable::rank(group, cellOf));
    }
    return sum;
}

int PatternSet::value(const Cells16 &cells) const
{
    int h = 0;
    for (int p = 0; p < int(m_partitions.size()); ++p) {
        h = std::max(h, partitionValue(p, false, cells));
        h = std::max(h, partitionValue(p, true, cells));
    }
    return h;
}

LargeBoardSearch::LargeBoardSearch(const PatternSet *tables)
    : m_tables(tables)
{
}

SearchResult LargeBoardSearch::solve(const Cells16 &start, double weight,
                                     const std::function<bool()> &poll,
                                     const std::vector<std::uint8_t> *prefer, int minLength,
                                     int threads) const
{
    const auto go = [&](auto make) {
        using Heuristic = decltype(make());
        if (threads > 1)
            return runParallel<Heuristic>(make, threads, start, weight, poll, prefer, minLength);
        Heuristic h = make();
        return Ida<Heuristic>(h, poll, prefer).run(start, weight, minLength);
    };
    if (!m_tables)
        return go([] { return ConflictHeuristic(); });
    switch (m_tables->partitions().size()) {
    case 1:
        return go([this] { return PatternHeuristic<1>(*m_tables); });
    case 2:
        return go([this] { return PatternHeuristic<2>(*m_tables); });
    case 3:
        return go([this] { return PatternHeuristic<3>(*m_tables); });
    default:
        return go([this] { return PatternHeuristic<4>(*m_tables); });
    }
}

std::vector<std::uint8_t> LargeBoardSearch::greedyLine(const Cells16 &start) const
{
    int best = INT_MAX, bestTile = 0;
    const int blank = blankCell(start);
    for (std::int8_t from : geometry.neighbours[blank]) {
        if (from < 0)
            break;
        Cells16 next = start;
        next[blank] = next[from];
        next[from] = 0;
        int h;
        if (m_tables) {
            h = m_tables->value(next);
        } else {
            ConflictHeuristic conflict;
            h = conflict.reset(next);
        }
        if (h < best) {
            best = h;
            bestTile = start[from];
        }
    }
    return {std::uint8_t(bestTile)};
}
