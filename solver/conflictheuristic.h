// SPDX-License-Identifier: MIT
// The 4x4 search's lower bound without tables: Manhattan distance plus linear conflicts.
#pragma once

#include "largeboard.h"

#include <algorithm>
#include <utility>

// Keeps a 4x4 board and its lower bound up to date move by move, so that a search need not recount
// all eight lines. After reset(), prepare() works out a move's bound into a Change and leaves the
// board as it was; apply() exchanges the Change with the current state, and undo() with the same
// Change exchanges it back, latest move first.
class ConflictHeuristic
{
public:
    struct Change
    {
        std::uint8_t tile, from, to, h;
        // The Manhattan total after the move; once applied, the one before it, kept for undo().
        int md;
        std::uint8_t lines[2], conflict[2];
    };

    int reset(const LargeBoard::Packed &cells)
    {
        m_board = cells;
        m_md = 0;
        for (int c = 0; c < 16; ++c) {
            // The empty cell is not counted: one slide moves it as well as a tile, and the bound
            // could exceed the true length.
            if (cells[c])
                m_md += LargeBoard::geometry.manhattan[cells[c]][c];
        }
        m_conflictSum = 0;
        for (int line = 0; line < 8; ++line) {
            m_conflict[line] = std::uint8_t(conflicts(line));
            m_conflictSum += m_conflict[line];
        }
        return m_md + m_conflictSum;
    }

    int evaluate(Change &c) { return c.h; }

    void prepare(int tile, int from, int to, Change &c)
    {
        c.tile = std::uint8_t(tile);
        c.from = std::uint8_t(from);
        c.to = std::uint8_t(to);
        c.md = m_md + LargeBoard::geometry.manhattan[tile][to] - LargeBoard::geometry.manhattan[tile][from];
        // A sideways move keeps the tile's row and changes its column, and the other way round.
        const bool sideways = LargeBoard::row(from) == LargeBoard::row(to);
        c.lines[0] = std::uint8_t(sideways ? 4 + LargeBoard::column(from) : LargeBoard::row(from));
        c.lines[1] = std::uint8_t(sideways ? 4 + LargeBoard::column(to) : LargeBoard::row(to));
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
            // Needs the old and new counts, so it comes before their swap.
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
            const bool home = line < 4 ? LargeBoard::row(LargeBoard::home(t)) == line
                                       : LargeBoard::column(LargeBoard::home(t)) == line - 4;
            if (home)
                keys[n++] = line < 4 ? LargeBoard::column(LargeBoard::home(t)) : LargeBoard::row(LargeBoard::home(t));
        }
        // Tiles that must leave the line: all but a longest increasing run of homes.
        int longest = 0, run[4];
        // Homes 2, 0, 1 give runs 1, 1, 2: one tile must leave, which adds 2.
        for (int i = 0; i < n; ++i) {
            run[i] = 1;
            for (int j = 0; j < i; ++j) {
                if (keys[j] < keys[i])
                    run[i] = std::max(run[i], run[j] + 1);
            }
            longest = std::max(longest, run[i]);
        }
        // A tile that leaves steps out and back, two moves the Manhattan distance does not count.
        return 2 * (n - longest);
    }

    LargeBoard::Packed m_board{};
    int m_md = 0;
    int m_conflictSum = 0;
    std::uint8_t m_conflict[8] = {};
};

