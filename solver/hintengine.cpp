// SPDX-License-Identifier: MIT
#include "hintengine.h"

#include "largesearch.h"
#include "smallboard.h"
#include "tablestore.h"

#include <QMetaObject>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The exact search has the first part of the answer's time on its own; then the bounded-
// suboptimal searches take turns, each with a larger weight (a solution at most `weight`
// times as long as a shortest one) and a later deadline, and a single greedy move last. The
// margin left covers the queued signal's way to the window.
constexpr milliseconds exactAlone{HintEngine::exactBudgetMs};
struct FallbackStep
{
    double weight;
    milliseconds until;
};
constexpr FallbackStep fallbackSteps[] = {{1.5, milliseconds{255}}, {3.0, milliseconds{280}}};
static_assert(HintEngine::answerBudgetMs > 280);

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

} // namespace

class HintEnginePrivate
{
public:
    explicit HintEnginePrivate(HintEngine *engine) : q(engine) {}

    struct Job
    {
        Cells cells;
        quint64 serial;
        Clock::time_point start;
    };

    // The line of moves found last: every position on it knows its next move.
    struct Line
    {
        std::vector<Cells> positions; // from where the search started to the goal
        std::vector<std::uint8_t> tiles;
        bool optimal = false;
        bool searching = false; // not optimal, and the exact search of its start still runs

        std::optional<int> find(const Cells &cells) const
        {
            if (!optimal && !searching)
                return std::nullopt;
            for (std::size_t i = 0; i < tiles.size(); ++i) {
                if (positions[i] == cells)
                    return int(i);
            }
            return std::nullopt;
        }
    };

    void work();
    void run(const Job &job);
    void runLarge(const Job &job);
    std::vector<std::uint8_t> fallback(const Cells16 &start, const PatternSet *tables,
                                       Clock::time_point requested);
    void post(quint64 serial, int tile, bool optimal);
    void postFailure(quint64 serial, const QString &message);
    void setLine(const Cells &start, const std::vector<std::uint8_t> &tiles, bool optimal);

    HintEngine *q;

    // GUI thread only.
    quint64 serial = 0;
    bool busy = false;

    std::mutex mutex; // guards what follows up to the worker's own state
    std::condition_variable wake;
    std::optional<Job> job;
    bool quit = false;
    Line line;
    QStringList folders;
    QString cacheFolder;
    bool foldersSet = false;
    std::atomic<bool> stop{false}; // the running search gives up

    std::thread worker;

    // The worker's own.
    std::unique_ptr<SmallBoardTable> small;
    std::unique_ptr<PatternSet> tables;
};

HintEngine::HintEngine(QObject *parent)
    : QObject(parent), d(std::make_unique<HintEnginePrivate>(this))
{
}

HintEngine::~HintEngine()
{
    if (d->worker.joinable()) {
        {
            std::lock_guard lock(d->mutex);
            d->quit = true;
            d->stop = true;
        }
        d->wake.notify_one();
        d->worker.join();
    }
}

void HintEngine::setTableFolders(const QStringList &folders, const QString &cacheFolder)
{
    std::lock_guard lock(d->mutex);
    d->folders = folders;
    d->cacheFolder = cacheFolder;
    d->foldersSet = true;
}

void HintEngine::request(const Cells &cells)
{
    const quint64 serial = ++d->serial;
    d->busy = true;
    if (!isSolvable(cells) || isGoal(cells)) {
        d->postFailure(serial, QStringLiteral("no hint for this arrangement"));
        return;
    }
    {
        std::lock_guard lock(d->mutex);
        if (const std::optional<int> i = d->line.find(cells)) {
            d->post(serial, d->line.tiles[std::size_t(*i)], d->line.optimal);
            return;
        }
        d->line = {};
        d->stop = true;
        d->job = HintEnginePrivate::Job{cells, serial, Clock::now()};
        if (!d->worker.joinable())
            d->worker = std::thread([this] { d->work(); });
    }
    d->wake.notify_one();
}

void HintEngine::cancel()
{
    ++d->serial;
    d->busy = false;
    std::lock_guard lock(d->mutex);
    d->job.reset();
    d->stop = true;
    d->line.searching = false;
}

bool HintEngine::busy() const
{
    return d->busy;
}

void HintEnginePrivate::post(quint64 serial, int tile, bool optimal)
{
    QMetaObject::invokeMethod(q, [this, serial, tile, optimal] {
        if (serial != this->serial || !busy)
            return;
        busy = false;
        Q_EMIT q->moveReady(tile, optimal);
    }, Qt::QueuedConnection);
}

void HintEnginePrivate::postFailure(quint64 serial, const QString &message)
{
    QMetaObject::invokeMethod(q, [this, serial, message] {
        if (serial != this->serial || !busy)
            return;
        busy = false;
        Q_EMIT q->failed(message);
    }, Qt::QueuedConnection);
}

void HintEnginePrivate::setLine(const Cells &start, const std::vector<std::uint8_t> &tiles,
                                bool optimal)
{
    std::lock_guard lock(mutex);
    if (stop)
        return; // a newer request or a cancel came: its line is no longer wanted
    line.positions = positionsAlong(start, tiles);
    line.tiles = tiles;
    line.optimal = optimal;
    line.searching = !optimal;
}

void HintEnginePrivate::work()
{
    for (;;) {
        Job next;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return quit || job; });
            if (quit)
                return;
            next = std::move(*job);
            job.reset();
            stop = false;
        }
        run(next);
    }
}

void HintEnginePrivate::run(const Job &job)
{
    if (job.cells.size() == 9) {
        if (!small)
            small = std::make_unique<SmallBoardTable>();
        Cells9 cells;
        std::copy(job.cells.begin(), job.cells.end(), cells.begin());
        // The whole line costs a few table look-ups a move.
        std::vector<std::uint8_t> tiles;
        for (Cells9 at = cells; int tile = small->firstMove(at);) {
            tiles.push_back(std::uint8_t(tile));
            std::swap(*std::find(at.begin(), at.end(), 0), *std::find(at.begin(), at.end(), tile));
        }
        setLine(job.cells, tiles, true);
        post(job.serial, tiles.front(), true);
        return;
    }
    runLarge(job);
}

void HintEnginePrivate::runLarge(const Job &job)
{
    Cells16 start;
    std::copy(job.cells.begin(), job.cells.end(), start.begin());
    bool answered = false;
    if (!tables) {
        QStringList where;
        QString cache;
        {
            std::lock_guard lock(mutex);
            where = foldersSet ? folders : TableStore::defaultFolders();
            cache = foldersSet ? cacheFolder : TableStore::defaultCacheFolder();
        }
        QString error;
        tables = TableStore::load(where, QString(), &error);
        if (!tables) {
            // Missing or damaged everywhere: answer from the search without tables first, as
            // building takes seconds, then build into the cache.
            if (cache.isEmpty()) {
                postFailure(job.serial, error);
                return;
            }
            const std::vector<std::uint8_t> tiles = fallback(start, nullptr, job.start);
            if (stop)
                return;
            setLine(job.cells, tiles, false);
            post(job.serial, tiles.front(), false);
            answered = true;
            tables = TableStore::load(where, cache, &error, &stop);
            if (!tables) {
                if (!stop)
                    postFailure(job.serial, error);
                return;
            }
        }
    }

    std::vector<std::uint8_t> prefer;
    const std::function<bool()> poll = [&] {
        if (stop.load(std::memory_order_relaxed))
            return false;
        if (!answered && Clock::now() - job.start >= exactAlone) {
            prefer = fallback(start, tables.get(), job.start);
            if (stop)
                return false;
            setLine(job.cells, prefer, false);
            post(job.serial, prefer.front(), false);
            answered = true;
        }
        return true;
    };
    const LargeBoardSearch search(tables.get());
    SearchResult result = search.solve(start, 1.0, poll, &prefer, 0, searchThreads());
    if (!result.solved)
        return;
    if (!prefer.empty() && result.tiles.front() != prefer.front()) {
        // The player may be following the suboptimal line: look for a shortest solution that
        // shares its start, so that hints along it become optimal when that one exists.
        SearchResult along = search.solve(start, 1.0, poll, &prefer, int(result.tiles.size()),
                                          searchThreads());
        if (!along.solved && stop)
            return;
        if (along.solved && along.tiles.size() == result.tiles.size())
            result.tiles = along.tiles;
    }
    setLine(job.cells, result.tiles, true);
    if (!answered)
        post(job.serial, result.tiles.front(), true);
}

std::vector<std::uint8_t> HintEnginePrivate::fallback(const Cells16 &start,
                                                      const PatternSet *tables,
                                                      Clock::time_point requested)
{
    const LargeBoardSearch search(tables);
    for (const FallbackStep &step : fallbackSteps) {
        const std::function<bool()> poll = [&] {
            return !stop.load(std::memory_order_relaxed) && Clock::now() - requested < step.until;
        };
        SearchResult result = search.solve(start, step.weight, poll);
        if (result.solved)
            return result.tiles;
        if (stop)
            return {};
    }
    return search.greedyLine(start);
}
