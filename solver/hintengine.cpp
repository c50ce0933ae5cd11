// SPDX-License-Identifier: MIT
#include "hintengine.h"

#include "searchthreads.h"

// The searcher answers the queue through the engine's event queue; the queue speaks through the
// engine's signals.
class HintEnginePrivate
{
public:
    explicit HintEnginePrivate(HintEngine *q)
        : search({q,
                  [this](quint64 serial, int tile, bool optimal) {
                      queue.answer(serial, tile, optimal);
                  },
                  [this](quint64 serial, const QString &message) {
                      queue.fail(serial, message);
                  },
                  // Said like a failure, and the hints go on.
                  [q](const QString &line) { Q_EMIT q->failed(line); }}),
          queue(search, {[q](int tile, bool optimal) { Q_EMIT q->moveReady(tile, optimal); },
                         [q](const QString &message) { Q_EMIT q->failed(message); },
                         [q](bool busy) { Q_EMIT q->busyChanged(busy); }})
    {
    }

    HintSearch search;
    HintQueue queue;
};

HintEngine::HintEngine(QObject *parent)
    : QObject(parent), d(std::make_unique<HintEnginePrivate>(this))
{
}

HintEngine::~HintEngine() = default;

void HintEngine::press(const Cells &cells, bool autoRepeat)
{
    d->queue.press(cells, autoRepeat);
}

void HintEngine::release()
{
    d->queue.release();
}

void HintEngine::dropPresses()
{
    d->queue.dropPresses();
}

void HintEngine::boardChanged(const Cells &cells)
{
    d->search.boardChanged(cells);
    d->queue.boardShown(cells);
}

void HintEngine::cancel()
{
    d->queue.cancel();
}

void HintEngine::request(const Cells &cells)
{
    dropPresses();
    boardChanged(cells);
    press(cells);
}

bool HintEngine::busy() const
{
    return d->queue.busy();
}

int HintEngine::waitingPresses() const
{
    return d->queue.waiting();
}

bool HintEngine::searching() const
{
    return d->search.searching();
}

int HintEngine::threadsRunning()
{
    return SearchThreads::running();
}

void HintEngine::setBudgets(const HintBudgets &budgets)
{
    d->search.setBudgets(budgets);
}

void HintEngine::setTableFolders(const QStringList &folders, const QString &cacheFolder)
{
    d->search.setTableFolders(folders, cacheFolder);
}
