// SPDX-License-Identifier: MIT
// Hints for the game: the first move of a shortest solution, worked out off the GUI thread.
#pragma once

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

// A board in reading order: cells[i] is the number on cell i, 0 for the empty cell. 9 cells for
// the 3x3 board, 16 for the 4x4 board; the goal is 1..M in order with the empty cell last.
using Cells = std::vector<int>;

class HintEnginePrivate;

// Answers hint requests one at a time on a worker thread of its own. Lives on the GUI thread;
// its signals arrive there as queued calls. Nothing is loaded or built until the first request
// of a board size: creating an engine costs nothing at start-up.
class HintEngine : public QObject
{
    Q_OBJECT

public:
    // Every request is answered within answerBudgetMs of request(); the exact search has the
    // first exactBudgetMs of that to itself before the bounded-suboptimal one is asked.
    static constexpr int answerBudgetMs = 300;
    static constexpr int exactBudgetMs = 200;

    explicit HintEngine(QObject *parent = nullptr);
    ~HintEngine() override; // cancels any search and joins the worker

    // Asks for the tile to slide from `cells` (which must be solvable and not solved). Cancels
    // any earlier request. When the position lies on the line found for an earlier request,
    // the answer comes at once (still through moveReady, queued). Otherwise the exact search
    // runs on the worker; if it has not finished within the time budget, moveReady carries the
    // first move of a bounded-suboptimal solution instead, and the exact search goes on in the
    // background so that later requests along the way may be answered optimally.
    void request(const Cells &cells);

    // Drops the pending request, if any: no moveReady follows for it. Cheap; never blocks.
    void cancel();

    bool busy() const; // a request is waiting for its answer

    // Where the 4x4 tables are looked for, in order, and the folder a missing or damaged one is
    // built into (empty: refused through failed()). By default the installed data folder
    // found from the executable, the build tree's, and the user's cache folder. Takes effect
    // before the first 4x4 request.
    void setTableFolders(const QStringList &folders, const QString &cacheFolder);

Q_SIGNALS:
    // The answer to the last request: the number of the tile to slide into the empty cell,
    // and whether it is known to be the first move of a shortest solution.
    void moveReady(int tile, bool optimal);
    // The engine could not answer (a table file missing or damaged and not rebuildable); the
    // message is one line for the player's standard error.
    void failed(const QString &message);

private:
    std::unique_ptr<HintEnginePrivate> d;
};
