// SPDX-License-Identifier: MIT
#include "hintsearch.h"

#include "grid.h"
#include "hintengine.h"
#include "largesearch.h"
#include "searchthreads.h"
#include "sharedtables.h"
#include "tablestore.h"

#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <exception>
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
using Tiles = std::vector<std::uint8_t>;

// The exact search shares each iteration among two threads where there are two cores: the
// game waits on nothing else meanwhile.
int searchThreads()
{
    return std::thread::hardware_concurrency() >= 2 ? 2 : 1;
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

} // namespace

// The line of moves found last: every position on it knows its next move.
struct HintLine
{
    std::vector<Cells> positions; // from where the search started to the goal
    Tiles tiles;
    bool optimal = false;
    quint64 searchedBy = 0; // not optimal: the serial of the job whose exact search may better it

    std::optional<int> find(const Cells &cells) const
    {
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            if (positions[i] == cells)
                return int(i);
        }
        return std::nullopt;
    }
};

// What the searcher shares with its jobs, and what outlives it while a job still runs.
struct HintMailbox
{
    std::mutex mutex;             // guards all of it
    HintEngine *engine = nullptr; // null once the searcher is gone
    HintLine line;

    // Delivers on the engine's thread, through its event queue: never inside the caller. If the
    // engine goes before the event is handled, its destructor removes the event.
    template <class Deliver>
    void post(Deliver deliver)
    {
        if (!engine)
            return;
        QMetaObject::invokeMethod(engine, [e = engine, deliver] { deliver(*e); },
                                  Qt::QueuedConnection);
    }
};

// One search, from the press that started it to its end.
struct HintJob
{
    Cells cells;
    quint64 serial = 0; // the press's, which names the job and the line it leaves
    Clock::time_point start;
    HintBudgets budgets;
    QStringList folders;
    QString cacheFolder;
    SearchThreads::Stop stop = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> answered{false}; // its one answer is posted: what follows is background
    std::atomic<bool> done{false};
};

namespace {

// A job's steps, on its thread.
class JobRun
{
public:
    JobRun(HintMailbox &mailbox, HintJob &job) : m_mailbox(mailbox), m_job(job) {}

    void run()
    {
        try {
            if (m_job.cells.size() == 9)
                runSmall();
            else
                runLarge();
        } catch (const std::exception &e) {
            // No memory for the search, no thread for its helper: the hint gives up, the game not.
            fail(QStringLiteral("the hint search failed: %1")
                     .arg(QString::fromLocal8Bit(e.what())));
        }
    }

private:
    bool stopped() const { return m_job.stop->load(std::memory_order_relaxed); }

    // A poll that lets a search run until `until` after the press's turn came.
    std::function<bool()> until(milliseconds until) const
    {
        return [this, until] { return !stopped() && since(m_job.start) < until; };
    }

    // The line of a 3x3 board, from the table of every position: a few look-ups a move.
    void runSmall()
    {
        QString error;
        const std::shared_ptr<const SmallBoardTable> small = SharedTables::small(&error);
        if (!small) {
            fail(error);
            return;
        }
        Cells at = m_job.cells;
        Tiles tiles;
        while (const int tile = small->firstMove(at)) {
            tiles.push_back(std::uint8_t(tile));
            Grid::slide(at, tile, 3);
        }
        answer(tiles, true);
    }

    // The 4x4 board: the exact search alone for its share of the budget; if it has not
    // finished, the fallback answers; then the exact search again, in the background.
    void runLarge()
    {
        const Cells &start = m_job.cells;
        const std::shared_ptr<const PatternSet> tables = obtainTables(start);
        if (!tables)
            return;
        const LargeBoardSearch search(tables.get());
        Tiles prefer;
        if (!m_job.answered) {
            const SearchResult exact = search.solve(start, 1.0, until(m_job.budgets.exactAlone),
                                                    nullptr, 0, searchThreads());
            if (exact.solved) {
                answer(exact.tiles, true);
                return;
            }
            if (stopped())
                return;
            prefer = fallback(start, tables.get());
            if (stopped())
                return;
            answer(prefer, false);
        }
        runAtLowestPriority();
        searchInBackground(search, start, prefer);
    }

    // The tables, shared by the process. Missing or damaged, they are built into the cache
    // folder, which takes seconds: the player gets a move from the search without tables first.
    std::shared_ptr<const PatternSet> obtainTables(const Cells &start)
    {
        QString error;
        std::shared_ptr<const PatternSet> tables = SharedTables::large(
            m_job.folders, m_job.cacheFolder, false, &error, m_job.stop.get());
        if (tables || stopped())
            return tables;
        if (m_job.cacheFolder.isEmpty()) {
            fail(error);
            return nullptr;
        }
        const Tiles tiles = fallback(start, nullptr);
        if (stopped())
            return nullptr;
        answer(tiles, false);
        runAtLowestPriority();
        // Why they cannot be kept for the next run: said once, and the hints go on.
        const auto notice = [this](const QString &line) {
            std::lock_guard lock(m_mailbox.mutex);
            m_mailbox.post([line](HintEngine &e) { Q_EMIT e.failed(line); });
        };
        tables = SharedTables::large(m_job.folders, m_job.cacheFolder, true, &error,
                                     m_job.stop.get(), notice);
        if (!tables && !stopped())
            fail(error);
        return tables;
    }

    // The bounded-suboptimal searches in turn, then the greedy move: always a line.
    Tiles fallback(const Cells &start, const PatternSet *tables) const
    {
        const LargeBoardSearch search(tables);
        for (const FallbackStep &step : fallbackSteps) {
            const milliseconds deadline = std::max(m_job.budgets.exactAlone,
                                                   m_job.budgets.answer - step.beforeDeadline);
            SearchResult result = search.solve(start, step.weight, until(deadline));
            if (result.solved)
                return result.tiles;
            if (stopped())
                return {};
        }
        return search.greedyLine(start);
    }

    // After the fallback's answer: the exact search again, from its start, at the lowest
    // priority, for the line the next presses are answered from. The restart costs the few
    // hundred milliseconds already spent; lowering the priority of helper threads already
    // running is not possible from here.
    void searchInBackground(const LargeBoardSearch &search, const Cells &start,
                            const Tiles &prefer)
    {
        const milliseconds cpuStart = threadCpu();
        const int threads = searchThreads();
        const std::function<bool()> background = [&] {
            // The helper threads work as long as this one: their share is counted with it.
            return !stopped() && (threadCpu() - cpuStart) * threads < m_job.budgets.backgroundCpu;
        };
        SearchResult result = search.solve(start, 1.0, background, &prefer, 0, threads);
        if (!result.solved)
            return;
        if (!prefer.empty() && result.tiles.front() != prefer.front()) {
            // The player may be following the fallback line: look for a shortest solution
            // that shares its start, so that hints along it become optimal when that one exists.
            SearchResult along = search.solve(start, 1.0, background, &prefer,
                                              int(result.tiles.size()), threads);
            if (!along.solved && stopped())
                return;
            if (along.solved && along.tiles.size() == result.tiles.size())
                result.tiles = along.tiles;
        }
        setLine(result.tiles, true);
    }

    // The job's one answer: its line kept for the presses along it, its first move posted. A
    // second call is refused, so that a press cannot be answered twice whatever the steps.
    void answer(const Tiles &tiles, bool optimal)
    {
        if (tiles.empty() || m_job.answered.exchange(true))
            return;
        setLine(tiles, optimal);
        std::lock_guard lock(m_mailbox.mutex);
        if (stopped())
            return;
        const quint64 serial = m_job.serial;
        const int tile = tiles.front();
        m_mailbox.post(
            [serial, tile, optimal](HintEngine &e) { e.answer(serial, tile, optimal); });
    }

    void fail(const QString &message)
    {
        std::lock_guard lock(m_mailbox.mutex);
        if (stopped())
            return;
        const quint64 serial = m_job.serial;
        m_mailbox.post([serial, message](HintEngine &e) { e.fail(serial, message); });
    }

    void setLine(const Tiles &tiles, bool optimal)
    {
        std::vector<Cells> positions{m_job.cells};
        const int side = Grid::sideOf(m_job.cells.size());
        for (std::uint8_t tile : tiles) {
            Cells next = positions.back();
            const bool moved = Grid::slide(next, tile, side);
            Q_ASSERT(moved);
            positions.push_back(std::move(next));
        }
        std::lock_guard lock(m_mailbox.mutex);
        if (stopped())
            return; // the board it was searched for is gone
        HintLine &line = m_mailbox.line;
        line.positions = std::move(positions);
        line.tiles = tiles;
        line.optimal = optimal;
        line.searchedBy = optimal ? 0 : m_job.serial;
    }

    HintMailbox &m_mailbox;
    HintJob &m_job;
};

} // namespace

HintSearch::HintSearch(HintEngine &engine) : m_mailbox(std::make_shared<HintMailbox>())
{
    m_mailbox->engine = &engine;
}

HintSearch::~HintSearch()
{
    {
        std::lock_guard lock(m_mailbox->mutex);
        m_mailbox->engine = nullptr;
    }
    if (m_job)
        m_job->stop->store(true);
}

void HintSearch::setTableFolders(const QStringList &folders, const QString &cacheFolder)
{
    m_folders = folders;
    m_cacheFolder = cacheFolder;
    m_foldersSet = true;
}

void HintSearch::ask(quint64 serial, const Cells &cells)
{
    std::unique_lock lock(m_mailbox->mutex);
    if (!Grid::isSolvable(cells, Grid::sideOf(cells.size())) || Grid::isGoal(cells)) {
        m_mailbox->post([serial](HintEngine &e) {
            e.fail(serial, QStringLiteral("no hint for this arrangement"));
        });
        return;
    }
    const HintLine &line = m_mailbox->line;
    const bool usable = line.optimal || (m_job && line.searchedBy == m_job->serial);
    if (const std::optional<int> i = usable ? line.find(cells) : std::nullopt) {
        const int tile = line.tiles[std::size_t(*i)];
        const bool optimal = line.optimal;
        m_mailbox->post(
            [serial, tile, optimal](HintEngine &e) { e.answer(serial, tile, optimal); });
        return;
    }
    lock.unlock();
    stopJob();

    auto job = std::make_shared<HintJob>();
    job->cells = cells;
    job->serial = serial;
    job->start = Clock::now();
    job->budgets = m_budgets;
    job->folders = m_foldersSet ? m_folders : TableStore::defaultFolders();
    job->cacheFolder = m_foldersSet ? m_cacheFolder : TableStore::defaultCacheFolder();
    QString error;
    const bool started = SearchThreads::start([mailbox = m_mailbox, job] {
        JobRun(*mailbox, *job).run();
        job->done = true;
    }, job->stop, &error);
    if (!started) {
        lock.lock();
        m_mailbox->post([serial, error](HintEngine &e) { e.fail(serial, error); });
        return;
    }
    m_job = std::move(job);
}

void HintSearch::dropUnanswered()
{
    if (m_job && !m_job->answered)
        stopJob();
}

void HintSearch::stop()
{
    stopJob();
}

void HintSearch::boardChanged(const Cells &cells)
{
    if (!m_job)
        return;
    bool onLine = false;
    if (!Grid::isGoal(cells)) {
        std::lock_guard lock(m_mailbox->mutex);
        const HintLine &line = m_mailbox->line;
        onLine = line.searchedBy == m_job->serial ? line.find(cells).has_value()
                                                  : cells == m_job->cells;
    }
    if (!onLine)
        stopJob();
}

bool HintSearch::searching() const
{
    return m_job && !m_job->stop->load() && !m_job->done;
}

void HintSearch::stopJob()
{
    if (!m_job)
        return;
    std::lock_guard lock(m_mailbox->mutex);
    m_job->stop->store(true);
    if (m_mailbox->line.searchedBy == m_job->serial)
        m_mailbox->line = {}; // a fallback line whose betterment will not come
    m_job.reset();
}
