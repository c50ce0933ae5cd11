// SPDX-License-Identifier: MIT
#include "hintengine.h"

#include "largesearch.h"
#include "smallboard.h"
#include "tablestore.h"

#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#ifdef Q_OS_LINUX
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The exact search shares each iteration among two threads where there are two cores: the
// game waits on nothing else meanwhile.
int searchThreads()
{
    return std::thread::hardware_concurrency() >= 2 ? 2 : 1;
}

// The positions along a line of moves, from its start to the goal.
template <class Position>
std::vector<Position> positionsAlong(Position start, const std::vector<std::uint8_t> &tiles)
{
    std::vector<Position> positions{start};
    for (std::uint8_t t : tiles) {
        const int n = int(start.size());
        const int side = n == 9 ? 3 : 4;
        int blank = 0, cell = 0;
        for (int c = 0; c < n; ++c) {
            if (start[c] == 0) blank = c;
            if (start[c] == t) cell = c;
        }
        Q_ASSERT(std::abs(blank - cell) == side || (std::abs(blank - cell) == 1
                                                    && blank / side == cell / side));
        start[blank] = t;
        start[cell] = 0;
        positions.push_back(start);
    }
    return positions;
}

bool isSolvable(const Cells &cells)
{
    const int n = int(cells.size());
    if (n != 9 && n != 16)
        return false;
    const int side = n == 9 ? 3 : 4;
    std::vector<bool> seen(std::size_t(n), false);
    int inversions = 0, blankRow = 0;
    for (int i = 0; i < n; ++i) {
        if (cells[i] < 0 || cells[i] >= n || seen[std::size_t(cells[i])])
            return false;
        seen[std::size_t(cells[i])] = true;
        if (cells[i] == 0)
            blankRow = i / side;
        for (int j = i + 1; j < n; ++j)
            inversions += cells[i] && cells[j] && cells[i] > cells[j];
    }
    // An odd side keeps the inversion parity; an even one ties it to the empty cell's row.
    return side % 2 ? inversions % 2 == 0 : (inversions + side - 1 - blankRow) % 2 == 0;
}

bool isGoal(const Cells &cells)
{
    for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
        if (cells[i] != int(i) + 1)
            return false;
    }
    return true;
}

// `cells` after sliding `tile` into the empty cell.
Cells slid(Cells cells, int tile)
{
    const auto blank = std::find(cells.begin(), cells.end(), 0);
    const auto at = std::find(cells.begin(), cells.end(), tile);
    if (blank != cells.end() && at != cells.end())
        std::iter_swap(blank, at);
    return cells;
}

// The bounded-suboptimal searches take turns, each with a larger weight (a solution at most
// `weight` times as long as a shortest one) and a later deadline, and a single greedy move
// last. The margin before the answer's deadline covers the queued signal's way to the window.
struct FallbackStep
{
    double weight;
    milliseconds beforeDeadline;
};
constexpr FallbackStep fallbackSteps[] = {{1.5, milliseconds{45}}, {3.0, milliseconds{20}}};

milliseconds since(Clock::time_point start)
{
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// CPU time of the calling thread.
milliseconds threadCpu()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return milliseconds{qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000};
}

// Once the player has the answer, what the search does next must not take a core from the
// window or from anything else the player runs. SCHED_IDLE runs only on a core nothing else
// wants (the threads the search starts from here on inherit it); where it is refused, the
// weakest nice value. Neither can be undone without privileges, hence a thread per search.
void runAtLowestPriority()
{
#ifdef Q_OS_LINUX
    sched_param none{};
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &none) != 0)
        setpriority(PRIO_PROCESS, id_t(gettid()), 19);
#endif
}

std::atomic<int> runningThreads{0};

} // namespace

// One search, from the press that started it to its end. Shared by the engine and the search
// thread; the thread alone writes `answered` and `done`.
struct HintJob
{
    Cells cells;
    quint64 serial = 0;
    Clock::time_point start;
    HintBudgets budgets;
    QStringList folders;
    QString cacheFolder;
    std::atomic<bool> stop{false};
    std::atomic<bool> answered{false}; // a move has been posted: what follows is background
    std::atomic<bool> done{false};
};

// The line of moves found last: every position on it knows its next move.
struct HintLine
{
    std::vector<Cells> positions; // from where the search started to the goal
    std::vector<std::uint8_t> tiles;
    bool optimal = false;
    const HintJob *searchedBy = nullptr; // not optimal: the job whose exact search may better it

    std::optional<int> find(const Cells &cells) const
    {
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            if (positions[i] == cells)
                return int(i);
        }
        return std::nullopt;
    }
};

// What outlives the engine for as long as a search thread still runs.
struct HintShared
{
    std::mutex mutex; // guards everything but the tables' own lock
    HintEngine *engine = nullptr; // null once the engine is gone: nothing more is posted
    HintLine line;
    std::shared_ptr<const SmallBoardTable> small;

    std::mutex loading; // one search at a time loads or builds the tables
    std::shared_ptr<const PatternSet> tables;

    void post(HintJob &job, int tile, bool optimal);
    void postFailure(const HintJob &job, const QString &message);
    void setLine(const HintJob &job, const std::vector<std::uint8_t> &tiles, bool optimal);
};

class HintEnginePrivate
{
public:
    explicit HintEnginePrivate(HintEngine *engine) : q(engine)
    {
        shared->engine = engine;
    }

    void start(const Cells &cells, bool autoRepeat);
    void stopSearch();
    void setBusy(bool value);
    static void answer(HintEngine *q, quint64 serial, int tile, bool optimal);
    static void failure(HintEngine *q, quint64 serial, const QString &message);

    HintEngine *q;
    std::shared_ptr<HintShared> shared = std::make_shared<HintShared>();
    std::shared_ptr<HintJob> job; // the search for the board on screen, if any

    quint64 serial = 0;   // of the press being answered; answers for any other are dropped
    bool busy = false;
    bool byRepeat = false; // the press being answered came from auto-repeat
    int waiting = 0;      // presses behind it
    Cells asked;          // the board it was asked for
    HintBudgets budgets;
    QStringList folders;
    QString cacheFolder;
    bool foldersSet = false;
};

namespace {

void runSmall(HintShared &shared, HintJob &job)
{
    std::shared_ptr<const SmallBoardTable> small;
    {
        std::lock_guard guard(shared.loading);
        {
            std::lock_guard lock(shared.mutex);
            small = shared.small;
        }
        if (!small) {
            small = std::make_shared<SmallBoardTable>();
            std::lock_guard lock(shared.mutex);
            shared.small = small;
        }
    }
    Cells9 at;
    std::copy(job.cells.begin(), job.cells.end(), at.begin());
    // The whole line costs a few table look-ups a move.
    std::vector<std::uint8_t> tiles;
    while (const int tile = small->firstMove(at)) {
        tiles.push_back(std::uint8_t(tile));
        std::swap(*std::find(at.begin(), at.end(), 0), *std::find(at.begin(), at.end(), tile));
    }
    shared.setLine(job, tiles, true);
    shared.post(job, tiles.front(), true);
}

std::vector<std::uint8_t> fallback(const HintJob &job, const Cells16 &start,
                                   const PatternSet *tables)
{
    const LargeBoardSearch search(tables);
    for (const FallbackStep &step : fallbackSteps) {
        const milliseconds until = std::max(job.budgets.exactAlone,
                                            job.budgets.answer - step.beforeDeadline);
        const std::function<bool()> poll = [&] {
            return !job.stop.load(std::memory_order_relaxed) && since(job.start) < until;
        };
        SearchResult result = search.solve(start, step.weight, poll);
        if (result.solved)
            return result.tiles;
        if (job.stop)
            return {};
    }
    return search.greedyLine(start);
}

// The tables, loaded once for all searches; built into the cache folder when missing or
// damaged, which takes seconds: the player gets a move from the search without tables first.
std::shared_ptr<const PatternSet> tablesFor(HintShared &shared, HintJob &job, const Cells16 &start)
{
    std::lock_guard guard(shared.loading);
    {
        std::lock_guard lock(shared.mutex);
        if (shared.tables)
            return shared.tables;
    }
    if (job.stop)
        return nullptr;
    QString error;
    std::shared_ptr<const PatternSet> tables = TableStore::load(job.folders, QString(), &error);
    if (!tables) {
        if (job.cacheFolder.isEmpty()) {
            shared.postFailure(job, error);
            return nullptr;
        }
        const std::vector<std::uint8_t> tiles = fallback(job, start, nullptr);
        if (job.stop)
            return nullptr;
        shared.setLine(job, tiles, false);
        shared.post(job, tiles.front(), false);
        runAtLowestPriority();
        // Why they cannot be kept for the next run: said like a failure, and the hints go on.
        const auto notice = [&shared](const QString &line) {
            std::lock_guard lock(shared.mutex);
            if (HintEngine *q = shared.engine)
                QMetaObject::invokeMethod(q, [q, line] { Q_EMIT q->failed(line); },
                                          Qt::QueuedConnection);
        };
        tables = TableStore::load(job.folders, job.cacheFolder, &error, &job.stop, notice);
        if (!tables) {
            if (!job.stop)
                shared.postFailure(job, error);
            return nullptr;
        }
    }
    std::lock_guard lock(shared.mutex);
    shared.tables = tables;
    return tables;
}

void runLarge(HintShared &shared, HintJob &job)
{
    Cells16 start;
    std::copy(job.cells.begin(), job.cells.end(), start.begin());
    const std::shared_ptr<const PatternSet> tables = tablesFor(shared, job, start);
    if (!tables)
        return;
    const LargeBoardSearch search(tables.get());

    // Until the answer: the exact search alone for its share of the budget, then the fallback.
    std::vector<std::uint8_t> prefer;
    const std::function<bool()> beforeAnswer = [&] {
        if (job.stop.load(std::memory_order_relaxed))
            return false;
        if (!job.answered && since(job.start) >= job.budgets.exactAlone) {
            prefer = fallback(job, start, tables.get());
            if (!job.stop) {
                shared.setLine(job, prefer, false);
                shared.post(job, prefer.front(), false);
            }
            return false;
        }
        return true;
    };
    SearchResult result;
    if (!job.answered)
        result = search.solve(start, 1.0, beforeAnswer, nullptr, 0, searchThreads());

    if (!result.solved) {
        if (job.stop || !job.answered)
            return;
        // After the answer: the same search again, from its start, at the lowest priority. The
        // restart costs the few hundred milliseconds already spent; lowering the priority of
        // helper threads already running is not possible from here.
        runAtLowestPriority();
        const milliseconds cpuStart = threadCpu();
        const int threads = searchThreads();
        const std::function<bool()> background = [&] {
            // The helper threads work as long as this one: their share is counted with it.
            return !job.stop.load(std::memory_order_relaxed)
                && (threadCpu() - cpuStart) * threads < job.budgets.backgroundCpu;
        };
        result = search.solve(start, 1.0, background, &prefer, 0, threads);
        if (!result.solved)
            return;
        if (!prefer.empty() && result.tiles.front() != prefer.front()) {
            // The player may be following the fallback line: look for a shortest solution
            // that shares its start, so that hints along it become optimal when that one exists.
            SearchResult along = search.solve(start, 1.0, background, &prefer,
                                              int(result.tiles.size()), threads);
            if (!along.solved && job.stop)
                return;
            if (along.solved && along.tiles.size() == result.tiles.size())
                result.tiles = along.tiles;
        }
        shared.setLine(job, result.tiles, true);
        return;
    }
    shared.setLine(job, result.tiles, true);
    shared.post(job, result.tiles.front(), true);
}

void runJob(const std::shared_ptr<HintShared> &shared, const std::shared_ptr<HintJob> &job)
{
    if (job->cells.size() == 9)
        runSmall(*shared, *job);
    else
        runLarge(*shared, *job);
    job->done = true;
}

} // namespace

void HintShared::post(HintJob &job, int tile, bool optimal)
{
    std::lock_guard lock(mutex);
    if (job.stop || !engine)
        return;
    HintEngine *q = engine;
    const quint64 serial = job.serial;
    // Queued: if the engine goes before the event is handled, its destructor removes the event.
    QMetaObject::invokeMethod(q, [q, serial, tile, optimal] {
        HintEnginePrivate::answer(q, serial, tile, optimal);
    }, Qt::QueuedConnection);
    job.answered = true;
}

void HintShared::postFailure(const HintJob &job, const QString &message)
{
    std::lock_guard lock(mutex);
    if (job.stop || !engine)
        return;
    HintEngine *q = engine;
    const quint64 serial = job.serial;
    QMetaObject::invokeMethod(q, [q, serial, message] {
        HintEnginePrivate::failure(q, serial, message);
    }, Qt::QueuedConnection);
}

void HintShared::setLine(const HintJob &job, const std::vector<std::uint8_t> &tiles,
                         bool optimal)
{
    std::lock_guard lock(mutex);
    if (job.stop)
        return; // the board it was searched for is gone
    line.positions = positionsAlong(job.cells, tiles);
    line.tiles = tiles;
    line.optimal = optimal;
    line.searchedBy = optimal ? nullptr : &job;
}

HintEngine::HintEngine(QObject *parent)
    : QObject(parent), d(std::make_unique<HintEnginePrivate>(this))
{
}

HintEngine::~HintEngine()
{
    {
        std::lock_guard lock(d->shared->mutex);
        d->shared->engine = nullptr;
    }
    if (d->job)
        d->job->stop = true;
}

void HintEngine::setTableFolders(const QStringList &folders, const QString &cacheFolder)
{
    d->folders = folders;
    d->cacheFolder = cacheFolder;
    d->foldersSet = true;
}

void HintEngine::setBudgets(const HintBudgets &budgets)
{
    d->budgets = budgets;
}

HintBudgets HintEngine::budgets() const
{
    return d->budgets;
}

void HintEngine::press(const Cells &cells, bool autoRepeat)
{
    if (d->busy) {
        // A held key's repeats stand for the press already waiting; a distinct press queues.
        if (!autoRepeat)
            ++d->waiting;
        return;
    }
    d->start(cells, autoRepeat);
}

void HintEngine::release()
{
    if (d->busy && d->byRepeat && d->waiting == 0)
        dropPresses();
}

void HintEngine::dropPresses()
{
    if (!d->busy)
        return;
    ++d->serial;
    d->waiting = 0;
    d->setBusy(false);
    if (d->job && !d->job->answered)
        d->stopSearch();
}

void HintEngine::boardChanged(const Cells &cells)
{
    if (!d->job)
        return;
    bool onLine = false;
    if (!isGoal(cells)) {
        std::lock_guard lock(d->shared->mutex);
        const HintLine &line = d->shared->line;
        onLine = line.searchedBy == d->job.get() ? line.find(cells).has_value()
                                                 : cells == d->job->cells;
    }
    if (!onLine)
        d->stopSearch();
}

void HintEngine::cancel()
{
    ++d->serial;
    d->waiting = 0;
    d->setBusy(false);
    d->stopSearch();
}

void HintEngine::request(const Cells &cells)
{
    dropPresses();
    boardChanged(cells);
    press(cells);
}

bool HintEngine::busy() const
{
    return d->busy;
}

int HintEngine::waitingPresses() const
{
    return d->waiting;
}

bool HintEngine::searching() const
{
    return d->job && !d->job->stop && !d->job->done;
}

int HintEngine::threadsRunning()
{
    return runningThreads;
}

void HintEnginePrivate::setBusy(bool value)
{
    if (busy == value)
        return;
    busy = value;
    Q_EMIT q->busyChanged(value);
}

void HintEnginePrivate::stopSearch()
{
    if (!job)
        return;
    std::lock_guard lock(shared->mutex);
    job->stop = true;
    if (shared->line.searchedBy == job.get())
        shared->line = {}; // a fallback line whose betterment will not come
    job.reset();
}

void HintEnginePrivate::start(const Cells &cells, bool autoRepeat)
{
    serial += 1;
    asked = cells;
    byRepeat = autoRepeat;
    setBusy(true);
    const quint64 mine = serial;
    if (!isSolvable(cells) || isGoal(cells)) {
        QMetaObject::invokeMethod(q, [this, mine] {
            failure(q, mine, QStringLiteral("no hint for this arrangement"));
        }, Qt::QueuedConnection);
        return;
    }
    {
        std::lock_guard lock(shared->mutex);
        const HintLine &line = shared->line;
        const bool usable = line.optimal || (job && line.searchedBy == job.get());
        if (const std::optional<int> i = usable ? line.find(cells) : std::nullopt) {
            const int tile = line.tiles[std::size_t(*i)];
            const bool optimal = line.optimal;
            QMetaObject::invokeMethod(q, [this, mine, tile, optimal] {
                answer(q, mine, tile, optimal);
            }, Qt::QueuedConnection);
            return;
        }
    }
    stopSearch();
    job = std::make_shared<HintJob>();
    job->cells = cells;
    job->serial = mine;
    job->start = Clock::now();
    job->budgets = budgets;
    job->folders = foldersSet ? folders : TableStore::defaultFolders();
    job->cacheFolder = foldersSet ? cacheFolder : TableStore::defaultCacheFolder();
    // Nobody joins the thread: the engine, and the program, may go while it still runs (even
    // blocked in a read); it holds what it needs and ends at its next look at `stop`.
    ++runningThreads;
    std::thread([shared = shared, job = job] {
        runJob(shared, job);
        --runningThreads;
    }).detach();
}

void HintEnginePrivate::answer(HintEngine *q, quint64 serial, int tile, bool optimal)
{
    HintEnginePrivate *d = q->d.get();
    if (serial != d->serial || !d->busy)
        return;
    const Cells next = slid(d->asked, tile);
    const bool more = d->waiting > 0 && !isGoal(next);
    if (!more) {
        d->waiting = 0;
        d->setBusy(false);
    }
    Q_EMIT q->moveReady(tile, optimal);
    // The receiver may have dropped the presses meanwhile (a win deals anew).
    if (!more || serial != d->serial)
        return;
    --d->waiting;
    d->start(next, false);
}

void HintEnginePrivate::failure(HintEngine *q, quint64 serial, const QString &message)
{
    HintEnginePrivate *d = q->d.get();
    if (serial != d->serial || !d->busy)
        return;
    d->waiting = 0;
    d->setBusy(false);
    Q_EMIT q->failed(message);
}
