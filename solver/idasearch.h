// SPDX-License-Identifier: MIT
// IDA* on the 4x4 board, generic over its lower bound (a class with reset, prepare, evaluate,
// apply and undo: see PatternHeuristic), on one thread or several.
#pragma once

#include "largesearch.h"
#include "movepruning.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

struct Frontier
{
    std::vector<std::uint8_t> path;
    int h;
    int previousBlank;
    std::uint32_t pruning; // the state of the pruning machine there
    bool onPreferred;
};

// The moves of the empty cell from each cell, but back to the cell it came from (-1 at the
// start): a list a position, without tests in the search's loop.
struct BlankMoves
{
    std::uint8_t count;
    std::uint8_t from[4];      // the cell whose tile slides
    std::uint8_t direction[4]; // the empty cell's move, for the pruning machine
};
inline constexpr auto blankMoves = [] {
    std::array<std::array<BlankMoves, 17>, 16> table{};
    for (int blank = 0; blank < 16; ++blank) {
        for (int previous = -1; previous < 16; ++previous) {
            BlankMoves &m = table[std::size_t(blank)][std::size_t(previous + 1)];
            for (std::int8_t from : LargeBoard::geometry.neighbours[std::size_t(blank)]) {
                if (from < 0 || from == previous)
                    continue;
                m.from[m.count] = std::uint8_t(from);
                m.direction[m.count] = std::uint8_t(MovePruning::direction(blank, from));
                ++m.count;
            }
        }
    }
    return table;
}();

template <class Heuristic>
class Ida
{
public:
    Ida(Heuristic &h, const std::function<bool()> &poll, const std::vector<std::uint8_t> *prefer,
        const MovePruning &pruning = MovePruning::standard())
        : m_h(h), m_poll(poll), m_prefer(prefer), m_pruning(pruning)
    {
    }

    SearchResult run(const LargeBoard::Packed &start, double weight, int minLength)
    {
        SearchResult result;
        const int h0 = begin(start, weight);
        m_bound = std::max(m_weight * h0, 10 * minLength);
        for (;;) {
            m_next = INT_MAX;
            m_path.clear();
            if (dfs(0, h0, -1, MovePruning::start, true)) {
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
    int begin(const LargeBoard::Packed &start, double weight)
    {
        m_start = start;
        m_board = start;
        m_blank = Grid::blankCell(start);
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
        const bool found = dfs(0, h0, -1, MovePruning::start, true);
        m_frontier = nullptr;
        return found;
    }
    // One iteration below a frontier position.
    bool searchFrom(const Frontier &f, int bound)
    {
        m_h.reset(m_start);
        m_board = m_start;
        m_blank = Grid::blankCell(m_start);
        for (std::uint8_t tile : f.path) {
            const int from = int(std::find(m_board.begin(), m_board.end(), tile) - m_board.begin());
            Change c;
            m_h.prepare(tile, from, m_blank, c);
            m_h.evaluate(c);
            m_h.apply(c);
            m_board[m_blank] = tile;
            m_board[from] = 0;
            m_blank = from;
        }
        m_bound = bound;
        m_path = f.path;
        return dfs(int(f.path.size()), f.h, f.previousBlank, f.pruning, f.onPreferred);
    }
    int next() const { return m_next; }
    bool stopped() const { return m_stopped; }
    std::uint64_t nodes() const { return m_nodes; }
    const std::vector<std::uint8_t> &path() const { return m_path; }
    void resetNext() { m_next = INT_MAX; }

private:
    using Change = typename Heuristic::Change;

    // `state` is the pruning machine's after the moves so far: a move it cuts is not searched,
    // unless it is the preferred line's. Going back to the previous cell is cut by the machine
    // too; leaving it out of the list of moves is cheaper.
    bool dfs(int g, int h, int previousBlank, std::uint32_t state, bool onPreferred)
    {
        if (h == 0)
            return true;
        if (m_frontier && g == m_frontierDepth) {
            m_frontier->push_back({m_path, h, previousBlank, state, onPreferred});
            return false;
        }
        const int preferred = onPreferred && m_prefer && std::size_t(g) < m_prefer->size()
                                  ? (*m_prefer)[std::size_t(g)] : -1;
        const int gn = g + 1;
        const int room = m_bound - 10 * gn;
        // (a division by a constant for the exact search, which is most of the work)
        const int limit = room < 0 ? -1 : m_weight == 10 ? room / 10 : room / m_weight;
        Change children[4];
        std::uint32_t states[4]; // the machine's state after each child's move
        int count = 0;
        const BlankMoves &moves = blankMoves[std::size_t(m_blank)][std::size_t(previousBlank + 1)];
        for (int k = 0; k < moves.count; ++k) {
            const int from = moves.from[k];
            const std::uint32_t next = m_pruning.step(state, moves.direction[k]);
            if ((next & MovePruning::cut) && m_board[from] != preferred)
                continue;
            m_h.prepare(m_board[from], from, m_blank, children[count]);
            states[count] = next & ~MovePruning::cut;
            ++count;
        }
        m_nodes += std::uint64_t(count);
        // The tables take the least over every place of the empty cell, so a move can change
        // a value by more than one. The true distance changes by one at most: a child is at
        // least its parent's value less one (pathmax), and a parent at least its farthest
        // child's less one, which may cut the parent itself (bidirectional pathmax).
        int kept = 0, farthest = 0;
        for (int i = 0; i < count; ++i) {
            const int hv = std::max(m_h.evaluate(children[i]), h - 1);
            children[i].h = std::uint8_t(hv);
            farthest = std::max(farthest, hv);
            if (hv > limit) {
                m_next = std::min(m_next, 10 * gn + m_weight * hv);
                continue;
            }
            if (kept != i) {
                children[kept] = children[i];
                states[kept] = states[i];
            }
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
                std::swap(states[j], states[j - 1]);
            }
        }
        for (int i = 0; i < count; ++i) {
            Change &c = children[i];
            m_h.apply(c);
            m_board[c.to] = c.tile;
            m_board[c.from] = 0;
            m_blank = c.from;
            m_path.push_back(c.tile);
            if (dfs(gn, c.h, c.to, states[i], c.tile == preferred))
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
    const MovePruning &m_pruning;
    LargeBoard::Packed m_board{};
    int m_blank = 0;
    int m_weight = 10;
    int m_bound = 0;
    int m_next = 0;
    bool m_stopped = false;
    std::uint64_t m_nodes = 0;
    std::uint64_t m_nextPoll = 4096;
    std::vector<std::uint8_t> m_path;
    LargeBoard::Packed m_start{};
    std::vector<Frontier> *m_frontier = nullptr;
    int m_frontierDepth = 0;
};

// IDA* on several threads: each iteration first lists the positions a few moves from the start
// within the bound, then the threads take them one by one. Only the calling thread runs
// `poll`; the others stop with it, or when one of them has found a solution (any solution
// found within the bound is a shortest one, or within the weight's bound).
template <class Heuristic, class Make>
SearchResult runParallel(const Make &make, int threads, const LargeBoard::Packed &start,
                         double weight, const std::function<bool()> &poll,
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
        int helping = 0; // helpers still at work, under `lock`
        std::condition_variable helperDone;
        std::vector<std::thread> helpers;
        // Joined on every way out of this iteration, an exception from the caller's share or
        // from starting a helper included: no helper outlives what it reads here.
        struct JoinAll
        {
            std::vector<std::thread> &threads;
            std::atomic<bool> &halted;
            ~JoinAll()
            {
                for (std::thread &t : threads) {
                    if (t.joinable()) {
                        halted = true;
                        t.join();
                    }
                }
            }
        } joinAll{helpers, halted};
        for (int t = 1; t < threads; ++t) {
            // Where the system gives no more threads, those it gave (or the caller alone) do
            // the work.
            try {
                helpers.emplace_back([&] {
                    worker(false);
                    std::lock_guard guard(lock);
                    --helping;
                    helperDone.notify_one();
                });
                std::lock_guard guard(lock);
                ++helping;
            } catch (const std::system_error &) {
                break;
            }
        }
        worker(true);
        // The helpers hear of a stop only from the caller's poll: it goes on polling, every
        // millisecond, while they finish their last pieces, so that a stop does not wait for a
        // piece (seconds, at the lowest priority). A helper that ends wakes it at once.
        {
            std::unique_lock guard(lock);
            while (helping > 0 && !halted) {
                if (helperDone.wait_for(guard, std::chrono::milliseconds(1),
                                        [&] { return helping <= 0; }))
                    break;
                guard.unlock();
                if (!solved && !poll())
                    halted = true;
                guard.lock();
            }
        }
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
