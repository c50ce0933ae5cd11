// SPDX-License-Identifier: MIT
// The hint key as a player uses it, on the engine the window drives: taps in quick succession,
// the CPU left behind after a new deal, the background search's priority, the presses that
// solve the hardest positions, and how often an answer comes from the bounded search.
//
//   cmake --build build/bench --target bench_hint && build/bench/bench/bench_hint [--quick]
//
// --quick: 3 of the 80-move positions for the press counts, 100 positions for the rate;
// --short: the taps and the CPU figures only.
#include "grid.h"
#include "hintengine.h"
#include "positions.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <thread>

namespace {

// The cells of every position of a reference set.
std::vector<Cells> readSet(const QString &name)
{
    std::vector<Cells> set;
    for (ReferencePosition &position : readPositions(QStringLiteral(PEXILO_REFERENCE_DIR "/") + name))
        set.emplace_back(position.cells.cbegin(), position.cells.cend());
    return set;
}

void slide(Cells &cells, int tile)
{
    const bool moved = Grid::slide(cells, tile, Grid::sideOf(cells.size()));
    Q_ASSERT(moved);
    Q_UNUSED(moved);
}

bool solved(const Cells &cells)
{
    return Grid::isGoal(cells);
}

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Handles events for a millisecond, sleeping when there are none: the bench's own waiting must
// not show as the game's CPU time.
void tick()
{
    QCoreApplication::processEvents();
    QThread::msleep(1);
}

// An idle event loop for `ms`, as the game's is between events.
void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The game as the window plays it: a move for each answer, the engine told of the new board.
struct Player
{
    HintEngine engine;
    Cells board;
    QElapsedTimer clock;
    std::vector<qint64> moveTimes;
    int optimalAnswers = 0;

    Player()
    {
        QObject::connect(&engine, &HintEngine::moveReady, &engine, [this](int tile, bool optimal) {
            slide(board, tile);
            moveTimes.push_back(clock.elapsed());
            optimalAnswers += optimal;
            engine.boardChanged(board);
        });
    }
    void start(const Cells &cells)
    {
        engine.cancel();
        board = cells;
        moveTimes.clear();
        optimalAnswers = 0;
        clock.start();
    }
};

void taps(const std::vector<Cells> &hard)
{
    std::printf("\n10 taps 120 ms apart on each 80-move position\n");
    std::printf("%3s %6s %10s %10s %8s %10s %s\n", "pos", "moves", "first (ms)", "last (ms)",
                "waiting", "bound (ms)", "met");
    Player player;
    int met = 0;
    for (std::size_t p = 0; p < hard.size(); ++p) {
        player.start(hard[p]);
        std::size_t movesAtLastTap = 0;
        qint64 lastTap = 0;
        for (int tap = 0; tap < 10; ++tap) {
            while (player.clock.elapsed() < tap * 120)
                tick();
            lastTap = player.clock.elapsed();
            movesAtLastTap = player.moveTimes.size();
            player.engine.press(player.board);
        }
        while (player.moveTimes.size() < 10 && player.clock.elapsed() < 20000)
            tick();
        spin(200); // nothing more may come
        const int waiting = 9 - int(movesAtLastTap); // presses before the last one not yet made
        const qint64 last = player.moveTimes.empty() ? -1 : player.moveTimes.back() - lastTap;
        const qint64 bound = 300 + 300 * std::max(0, waiting);
        const bool ok = player.moveTimes.size() == 10 && last <= bound;
        met += ok;
        const qint64 first = player.moveTimes.empty() ? -1 : player.moveTimes.front();
        std::printf("%3zu %6zu %10lld %10lld %8d %10lld %s\n", p + 1, player.moveTimes.size(),
                    qint64(first), qint64(last), waiting, qint64(bound), ok ? "yes" : "NO");
    }
    std::printf("met on %d of %zu positions\n", met, hard.size());
}

// The policy of each of the process's threads, from /proc: 0 normal, 5 SCHED_IDLE.
QString threadPolicies()
{
    QStringList policies;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(tid + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // After the name: state is field 3, nice 19, policy 41.
        if (fields.size() > 38)
            policies << QStringLiteral("%1(nice %2, policy %3)")
                            .arg(tid, QString::fromLatin1(fields[16]),
                                 QString::fromLatin1(fields[38]));
    }
    return policies.join(u' ');
}

void background(const std::vector<Cells> &hard)
{
    std::printf("\nCPU after a hint on an 80-move position (one core = 100%%)\n");
    Player player;
    player.start(hard[0]);
    player.engine.press(player.board);
    while (player.moveTimes.empty())
        tick();
    spin(1000);
    std::printf("threads while the search runs on: %s\n", qPrintable(threadPolicies()));

    // Two busy threads at normal priority beside the background search, 3 s.
    std::atomic<bool> done{false};
    std::atomic<double> competitorsCpu{0};
    const auto busy = [&] {
        const double start = threadCpuSeconds();
        volatile unsigned x = 0;
        while (!done)
            x = x + 1;
        competitorsCpu = competitorsCpu + (threadCpuSeconds() - start);
    };
    double before = processCpuSeconds();
    spin(3000);
    std::printf("background search alone, 3 s: %.0f%%\n",
                (processCpuSeconds() - before) / 3 * 100);
    before = processCpuSeconds();
    std::thread a(busy), b(busy);
    spin(3000);
    done = true;
    a.join();
    b.join();
    const double total = processCpuSeconds() - before;
    std::printf("beside two busy threads of normal priority, 3 s: busy threads %.0f%%, "
                "the rest (search and event loop) %.0f%%\n",
                competitorsCpu / 3 * 100, (total - competitorsCpu) / 3 * 100);

    player.engine.cancel(); // a new deal
    spin(1000);
    before = processCpuSeconds();
    spin(3000);
    std::printf("after a new deal, from 1 s to 4 s: %.1f%% (threads left: %d)\n",
                (processCpuSeconds() - before) / 3 * 100, HintEngine::threadsRunning());
}

void pressesToSolve(const std::vector<Cells> &hard, std::size_t count)
{
    std::printf("\nPresses that solve each 80-move position, pressing H every 300 ms\n");
    std::printf("%3s %8s %8s %10s\n", "pos", "presses", "optimal", "time (s)");
    Player player;
    for (std::size_t p = 0; p < std::min(count, hard.size()); ++p) {
        player.start(hard[p]);
        int presses = 0;
        while (!solved(player.board) && presses < 400) {
            while (player.clock.elapsed() < presses * 300)
                tick();
            if (!player.engine.busy()) // a press waiting would only queue behind
                player.engine.press(player.board);
            ++presses;
        }
        while (!solved(player.board))
            tick();
        std::printf("%3zu %8zu %8d %10.1f   (80 at best)\n", p + 1, player.moveTimes.size(),
                    player.optimalAnswers, player.clock.elapsed() / 1000.0);
    }
}

void fallbackRate(const QString &name, std::size_t count)
{
    const std::vector<Cells> set = readSet(name);
    Player player;
    int fallback = 0;
    std::size_t done = 0;
    for (std::size_t p = 0; p < std::min(count, set.size()); ++p, ++done) {
        player.start(set[p]);
        player.engine.press(player.board);
        while (player.moveTimes.empty())
            tick();
        fallback += player.optimalAnswers == 0;
    }
    player.engine.cancel();
    std::printf("%s: first answer from the bounded search on %d of %zu positions\n",
                qPrintable(name), fallback, done);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    const std::vector<Cells> hard = readSet(QStringLiteral("hard80_goal_blank_last.txt"));
    std::printf("%u cores; default budgets: answer 300 ms, exact search alone 200 ms\n",
                std::thread::hardware_concurrency());
    taps(hard);
    background(hard);
    if (app.arguments().contains(QStringLiteral("--short")))
        return 0;
    std::printf("\nHow often the first answer comes from the bounded search\n");
    fallbackRate(QStringLiteral("korf100_goal_blank_last.txt"), 100);
    fallbackRate(QStringLiteral("random1000_goal_blank_last.txt"), quick ? 100 : 1000);
    fallbackRate(QStringLiteral("hard80_goal_blank_last.txt"), 17);
    pressesToSolve(hard, quick ? 3 : hard.size());
    return 0;
}
