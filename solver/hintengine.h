// SPDX-License-Identifier: MIT
// Hints for the game: presses of the hint key turned into moves, the searches off the GUI thread.
#pragma once

#include "hintsearch.h"

#include <QObject>
#include <QStringList>

// Turns presses of the hint key into moves: every press one move, in order. Lives on the GUI
// thread. moveReady() and failed() come through the event loop (the searcher's answer()
// and fail()), never from inside another call of the engine's; busyChanged() comes from inside
// the call that changes it: press(), release(), dropPresses(), cancel(), boardChanged() (a
// hint's move that solved the board), and the answer or failure that ends the presses.
//
// The engine keeps the presses itself: which press is answered and when, which wait behind it,
// what a release, another key or a new deal does to them. The moves come from a searcher behind
// the HintSearcher interface: the engine's own HintSearch, or a test's script. Each search runs
// on a thread of its own that the engine never waits for: stopping it or destroying the engine
// returns at once, and the thread ends by itself at its next check of the stop flag;
// SearchThreads owns it and joins it, at the latest when the program ends. Nothing is loaded or
// built until the first press on a board size: creating an engine costs nothing; the tables,
// once loaded, serve every engine of the process.
//
// The exact search runs only while its answer can serve the board on screen: after a fallback
// answer it goes on at the lowest scheduling priority (the player's moves along its line keep
// it; anything else that changes the board stops it) and gives up after the budgets'
// backgroundCpu.
class HintEngine : public QObject
{
    Q_OBJECT

public:
    explicit HintEngine(QObject *parent = nullptr);
    // Asks `searcher` instead of its own search, which then stays idle: for tests that answer
    // with a script. The searcher outlives the engine.
    explicit HintEngine(HintSearcher &searcher, QObject *parent = nullptr);
    ~HintEngine() override; // stops the search; never waits for its thread

    // A press of the hint key on `cells`, which must be solvable and not solved (else failed()).
    // With no press waiting, the search starts now; otherwise the press waits for its turn and
    // is asked from the board the answer before it leaves. An auto-repeated press that arrives
    // while one is waiting is merged into it: a held key never runs on after its release.
    void press(const Cells &cells, bool autoRepeat = false);
    // The hint key released: a press made by auto-repeat and still waiting is dropped.
    void release();
    // Another key, a press on a tile, a modal window: the waiting presses are dropped, and with
    // them a search that has not answered yet.
    void dropPresses();
    // The board on screen is now `cells` (after any move, the hint's own included). A search
    // whose line does not hold it, or a solved board, stops it. After the hint's own move, the
    // next press waiting is asked from it.
    void boardChanged(const Cells &cells);
    // A new deal, a switch, closing: presses and search dropped. Cheap; never blocks.
    void cancel();

    // One press on `cells` after dropping any waiting ones: for callers that ask a single hint.
    void request(const Cells &cells);

    // From the searcher, through the event loop: the answer to the press numbered `serial`.
    // Emits moveReady; an answer or failure for a press no longer waited for is ignored.
    void answer(quint64 serial, int tile, bool optimal);
    void fail(quint64 serial, const QString &message);

    bool busy() const { return m_busy; }           // a press waits for its answer
    int waitingPresses() const { return m_waiting; } // presses behind the one being answered
    // A search for the board on screen is wanted and not finished.
    bool searching() const { return m_search.searching(); }
    static int threadsRunning(); // search threads of the process not yet ended

    void setBudgets(const HintBudgets &budgets) { m_search.setBudgets(budgets); }

    // Where the 4x4 tables are looked for, in order, and the folder a missing or damaged one is
    // built into (empty: refused through failed()). By default the installed data folder
    // found from the executable, the build tree's, and the user's cache folder.
    void setTableFolders(const QStringList &folders, const QString &cacheFolder)
    {
        m_search.setTableFolders(folders, cacheFolder);
    }

Q_SIGNALS:
    // The answer to the press whose turn it is: the number of the tile to slide into the empty
    // cell, and whether it is known to be the first move of a shortest solution. The receiver
    // makes the move and tells boardChanged() before it returns, or calls cancel(); the next
    // waiting press is asked from that board. A receiver that does neither drops them.
    void moveReady(int tile, bool optimal);
    // The engine could not answer (a bad arrangement, a table file missing or damaged and not
    // rebuildable); one line for the player's standard error. The waiting presses are dropped.
    // Also, once a run, the line saying that the tables built cannot be kept in the cache
    // folder; that one drops nothing, and the hints go on.
    void failed(const QString &message);
    // Whether a press is waiting, for the busy pointer: not toggled between waiting presses.
    void busyChanged(bool busy);

private:
    void ask(const Cells &cells, bool autoRepeat);
    void stopWaiting();
    void setBusy(bool busy);

    HintSearch m_search;
    HintSearcher &m_searcher; // m_search, or a test's
    quint64 m_serial = 0;     // of the press being answered; anything else is stale
    bool m_busy = false;      // a press is being answered
    bool m_byRepeat = false;  // it came from auto-repeat
    int m_waiting = 0;        // presses behind it
    bool m_moveDue = false;   // its answer is out, and presses wait for the board after the move
};
