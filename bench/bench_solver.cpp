// SPDX-License-Identifier: MIT
// The solver over the reference sets: time, nodes and lengths of the exact search, how often
// the engine answers from the fallback, the tables' size, load time and memory, and the 3x3
// table. Run on demand (see bench/CMakeLists.txt); figures go to BENCHMARKS.md.
#include "hintengine.h"
#include "largesearch.h"
#include "positions.h"
#include "smallboard.h"
#include "tablestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <ctime>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The calling thread's CPU time: on a shared machine it scatters far less than wall-clock
// time (cache sharing still shows), so the one-thread runs report both.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Reference
{
    Cells cells;
    int length;
};

std::vector<Reference> readSet(const QString &path)
{
    std::vector<Reference> set;
    for (const ReferencePosition &position : readPositions(path))
        set.push_back({Cells(position.cells.begin(), position.cells.end()), position.length});
    return set;
}

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

struct Stats
{
    double median, mean, p99, max;
};

Stats statsOf(std::vector<double> v)
{
    if (v.empty()) // nothing finished (a set every position of which ran out of time)
        return {0, 0, 0, 0};
    std::sort(v.begin(), v.end());
    const double sum = std::accumulate(v.begin(), v.end(), 0.0);
    const auto at = [&](double q) { return v[std::size_t(q * double(v.size() - 1) + 0.5)]; };
    return {at(0.5), sum / double(v.size()), at(0.99), v.back()};
}

// The exact search over a set, one position after the other.
void exactOver(const char *name, const std::vector<Reference> &set, const PatternSet &tables,
               double budgetMs, double fallbackAfterMs, int threads = 1)
{
    const LargeBoardSearch search(&tables);
    std::vector<double> times, cpuTimes;
    double nodes = 0;
    int wrong = 0, unfinished = 0, overBudget = 0;
    double fallbackLonger = 0, fallbackWorst = 0;
    for (const Reference &r : set) {
        const Clock::time_point start = Clock::now();
        const double cpuStart = threadCpuMs();
        const SearchResult result = search.solve(r.cells, 1.0, [&] {
            return msSince(start) < budgetMs;
        }, nullptr, 0, threads);
        const double ms = msSince(start);
        const double cpuMs = threadCpuMs() - cpuStart;
        if (!result.solved) {
            ++unfinished;
            continue;
        }
        times.push_back(ms);
        cpuTimes.push_back(cpuMs);
        nodes += double(result.nodes);
        Cells at = r.cells;
        bool valid = true;
        for (std::uint8_t t : result.tiles)
            valid = valid && Grid::slide(at, t, 4);
        if (!valid || !Grid::isGoal(at) || int(result.tiles.size()) != r.length)
            ++wrong;
        if (ms > fallbackAfterMs) {
            // What the fallback's first stage would have answered.
            ++overBudget;
            const SearchResult weighted = search.solve(r.cells, 1.5, [] { return true; });
            const double longer = double(weighted.tiles.size()) - r.length;
            fallbackLonger += longer;
            fallbackWorst = std::max(fallbackWorst, longer);
        }
    }
    const Stats s = statsOf(times);
    std::printf("%-10s %5zu solved, %d unfinished, %d not the published length | "
                "median %7.2f  mean %7.2f  p99 %8.2f  max %8.2f ms | nodes mean %10.0f\n",
                name, times.size(), unfinished, wrong, s.median, s.mean, s.p99, s.max,
                nodes / double(std::max<std::size_t>(times.size(), 1)));
    if (set.size() <= 20) { // each one, sorted
        std::vector<double> sorted = threads == 1 ? cpuTimes : times;
        std::sort(sorted.begin(), sorted.end());
        std::printf("%-10s each (ms):", "");
        for (double t : sorted)
            std::printf(" %.0f", t);
        std::printf("\n");
    }
    if (threads == 1 && !cpuTimes.empty()) {
        const Stats c = statsOf(cpuTimes);
        std::printf("%-10s thread CPU time: median %7.2f  mean %7.2f  p99 %8.2f  max %8.2f ms | "
                    "%.0f ns a position\n", "", c.median, c.mean, c.p99, c.max,
                    c.mean * 1e6 * double(cpuTimes.size()) / std::max(nodes, 1.0));
    }
    if (overBudget) {
        std::printf("%-10s %d over the exact search's %.0f ms alone; weight 1.5 on those: "
                    "%.1f moves longer on average, %.0f at most\n", "", overBudget,
                    fallbackAfterMs, fallbackLonger / overBudget, fallbackWorst);
    }
}

// Through the engine, as the game asks: the time from request() to moveReady, and how often
// the answer is the fallback's.
void engineOver(const char *name, const std::vector<Reference> &set)
{
    HintEngine engine;
    QSignalSpy ready(&engine, &HintEngine::moveReady);
    std::vector<double> times;
    int fallbacks = 0;
    // The tables are loaded at the first request; not counted.
    engine.request(set.front().cells);
    ready.wait(60000);
    engine.cancel();
    for (const Reference &r : set) {
        ready.clear();
        const Clock::time_point start = Clock::now();
        engine.request(r.cells);
        if (!ready.wait(10000)) {
            std::printf("%s: no answer in 10 s\n", name);
            continue;
        }
        times.push_back(msSince(start));
        fallbacks += !ready.at(0).at(1).toBool();
        engine.cancel(); // the next position: the search in the background stops
    }
    const Stats s = statsOf(times);
    std::printf("%-10s engine: answer median %6.2f  mean %6.2f  p99 %7.2f  max %7.2f ms | "
                "fallback %d of %zu\n", name, s.median, s.mean, s.p99, s.max, fallbacks,
                times.size());
}

void smallBoard()
{
    std::vector<double> builds;
    std::unique_ptr<SmallBoardTable> table;
    for (int i = 0; i < 5; ++i) {
        const Clock::time_point start = Clock::now();
        table = std::make_unique<SmallBoardTable>();
        builds.push_back(msSince(start));
    }
    // Every solvable position, its first move looked up.
    Cells cells = {1, 2, 3, 4, 5, 6, 7, 8, 0};
    std::mt19937 random(1);
    std::vector<Cells> positions;
    for (int i = 0; i < 100000; ++i) {
        std::shuffle(cells.begin(), cells.end(), random);
        int inversions = 0;
        for (int a = 0; a < 9; ++a) {
            for (int b = a + 1; b < 9; ++b)
                inversions += cells[a] && cells[b] && cells[a] > cells[b];
        }
        if (inversions % 2 == 0 && table->distance(cells) > 0)
            positions.push_back(cells);
    }
    const Clock::time_point start = Clock::now();
    int sum = 0;
    for (const Cells &p : positions)
        sum += table->firstMove(p);
    const double perHint = msSince(start) * 1000.0 / double(positions.size());
    // Through the engine.
    HintEngine engine;
    QSignalSpy ready(&engine, &HintEngine::moveReady);
    std::vector<double> answers;
    for (std::size_t i = 0; i < 2000 && i < positions.size(); ++i) {
        ready.clear();
        const Clock::time_point t = Clock::now();
        engine.request(positions[i]);
        ready.wait(1000);
        answers.push_back(msSince(t));
    }
    const Stats b = statsOf(builds), a = statsOf(answers);
    std::printf("3x3 table: build median %.1f ms, max %.1f ms (5 builds), %d bytes | first move "
                "%.3f us a look-up | engine answer median %.3f ms, max %.3f ms (%zu requests) "
                "[%d]\n", b.median, b.max, SmallBoardTable::positionCount, perHint, a.median,
                a.max, answers.size(), sum % 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QStringList args = app.arguments().mid(1);
    const bool buildTables = args.removeAll(QStringLiteral("--build-tables")) > 0;
    const bool quick = args.removeAll(QStringLiteral("--quick")) > 0;
    const QString folder = args.isEmpty() ? QStringLiteral(PEXILO_REFERENCE_DIR) : args.first();

    std::printf("reference folder %s\n", qPrintable(QDir(folder).canonicalPath()));
    smallBoard();

    const long before = residentKiB();
    const Clock::time_point loadStart = Clock::now();
    QString error;
    const std::unique_ptr<PatternSet> tables =
        TableStore::load(TableStore::defaultFolders(), QString(), &error);
    if (!tables) {
        std::fprintf(stderr, "bench_solver: %s\n", qPrintable(error));
        return 2;
    }
    const double loadMs = msSince(loadStart);
    std::printf("4x4 tables: %zu bytes (%.1f MiB) for %zu partitions, loaded and checked in "
                "%.1f ms; resident %ld KiB before, %ld KiB after\n", tables->byteSize(),
                double(tables->byteSize()) / 1048576.0, tables->partitions().size(), loadMs,
                before, residentKiB());

    if (buildTables) {
        for (const std::vector<int> &group : PatternSet::groupsOf(tables->partitions())) {
            const Clock::time_point start = Clock::now();
            const PatternTable built = PatternSet::buildTable(group);
            std::printf("  built %s in %.2f s\n", qPrintable(PatternTable::fileName(group)),
                        msSince(start) / 1000.0);
        }
    }

    const std::vector<Reference> korf =
        readSet(QDir(folder).filePath(QStringLiteral("korf100_goal_blank_last.txt")));
    const std::vector<Reference> random =
        readSet(QDir(folder).filePath(QStringLiteral("random1000_goal_blank_last.txt")));
    const std::vector<Reference> hard =
        readSet(QDir(folder).filePath(QStringLiteral("hard80_goal_blank_last.txt")));

    // The floor: the 6-6-3 partition of the two base groups and {4,8,12} (built here, a few
    // seconds), with its reflection: the configuration of the plain 6-6-3 figures in the
    // reference folder's README.
    const Partition sixSixThree{{1, 2, 3, 5, 6, 7}, {9, 10, 11, 13, 14, 15}, {4, 8, 12}};
    std::vector<PatternTable> floorTables;
    for (const std::vector<int> &g : sixSixThree)
        floorTables.push_back(PatternTable::build(g));
    const std::unique_ptr<PatternSet> floor = PatternSet::make({sixSixThree}, std::move(floorTables));

    // One thread for the targets; two as the engine searches.
    const double exactAloneMs = double(HintBudgets{}.exactAlone.count());
    // The tables warm, as a game's are after its first hints (and as the reference solver's
    // figures are): one pass over the Korf set first, not counted.
    {
        const LargeBoardSearch search(tables.get());
        for (const Reference &r : korf)
            search.solve(r.cells, 1.0, [] { return true; });
    }
    std::printf("-- one thread\n");
    exactOver("korf100", korf, *tables, 60000, exactAloneMs);
    exactOver("  6-6-3", korf, *floor, 60000, 1e9);
    if (!quick) {
        exactOver("random1000", random, *tables, 60000, exactAloneMs);
        exactOver("hard80", hard, *tables, 30000, exactAloneMs);
    }
    std::printf("-- two threads\n");
    exactOver("korf100", korf, *tables, 60000, exactAloneMs, 2);
    if (!quick) {
        exactOver("random1000", random, *tables, 60000, exactAloneMs, 2);
        exactOver("hard80", hard, *tables, 30000, exactAloneMs, 2);
    }
    std::printf("-- the engine, as the game asks (two threads)\n");
    engineOver("korf100", korf);
    if (!quick) {
        engineOver("random1000", random);
        engineOver("hard80", hard);
    }
    std::printf("resident at the end %ld KiB\n", residentKiB());
    return 0;
}
