// SPDX-License-Identifier: MIT
// The hint engine as the game uses it: answers through queued signals, the line kept between
// requests, cancelling, replacing and destroying while the worker searches, bad input.
#include "hintengine.h"

#include "grid.h"
#include "searchthreads.h"
#include "sharedtables.h"
#include "tablestore.h"

#include "largesearch.h"
#include "patterntable.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <thread>

#include <sys/stat.h>

namespace {

bool slide(Cells &cells, int tile)
{
    return Grid::slide(cells, tile, Grid::sideOf(cells.size()));
}

bool solved(const Cells &cells)
{
    return Grid::isGoal(cells);
}

// A bound on waits for what must come, so that a fault shows as a failure instead of a hang;
// never a measure of speed.
constexpr int hangGuardMs = 10 * 60 * 1000;

using namespace std::chrono_literals;

// All the time the exact search needs: every answer is optimal.
HintBudgets exactOnly()
{
    return {300ms, 24h, 60s};
}

// None for the exact search: the first answer comes from the fallback, and the exact search
// goes on in the background for as long as the test needs it.
HintBudgets fallbackAtOnce()
{
    return {300ms, 0ms, 24h};
}

// One of the positions that need 80 moves: its exact search takes seconds, long past the
// time budget, so the engine is surely still searching when the test acts.
const Cells hardest = {0, 12, 9, 13, 15, 11, 10, 14, 3, 7, 2, 5, 4, 8, 6, 1};
const Cells korf1 = {13, 6, 8, 12, 15, 14, 0, 10, 11, 7, 4, 5, 9, 1, 3, 2}; // 57 moves
const Cells oneMove3 = {1, 2, 3, 4, 5, 6, 7, 0, 8};

} // namespace

class tst_SolverEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hintsFollowAShortestLine_data();
    void hintsFollowAShortestLine();
    void answerIsQueued();
    void cancelDropsTheAnswer();
    void newRequestReplacesTheOld();
    void slowSearchAnswersFromTheFallback();
    void destroyedWhileSearching();
    void badArrangementIsRefused_data();
    void badArrangementIsRefused();
    void missingTablesAreRefusedWithoutACache();
    void pressesQueueInOrder_data();
    void pressesQueueInOrder();
    void heldKeyStopsAtRelease();
    void droppedPressesMakeNoMove();
    void tableThatIsNotAFile_data();
    void tableThatIsNotAFile();
    void tablesAreSharedByTheProcess();
    void stopAllEndsEverySearch();
    void stopAllIsBounded();
    void cleanup();
};

// Whatever a test leaves running must end by itself: no search thread outlives its reason.
void tst_SolverEngine::cleanup()
{
    QTRY_COMPARE_WITH_TIMEOUT(HintEngine::threadsRunning(), 0, hangGuardMs);
}

void tst_SolverEngine::hintsFollowAShortestLine_data()
{
    QTest::addColumn<Cells>("start");
    QTest::addColumn<int>("length");
    QTest::newRow("3x3, one move") << oneMove3 << 1;
    QTest::newRow("3x3, farthest") << Cells{8, 6, 7, 2, 5, 4, 3, 0, 1} << 31;
    QTest::newRow("3x3, the other farthest") << Cells{6, 4, 7, 8, 5, 0, 3, 2, 1} << 31;
    QTest::newRow("4x4, one move")
        << Cells{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15} << 1;
    QTest::newRow("4x4, 57 moves") << korf1 << 57;
}

// Pressing for hints over and over solves the board in the least number of moves, every
// answer marked optimal.
void tst_SolverEngine::hintsFollowAShortestLine()
{
    QFETCH(Cells, start);
    QFETCH(int, length);
    HintEngine engine;
    engine.setBudgets(exactOnly());
    QSignalSpy ready(&engine, &HintEngine::moveReady);
    QSignalSpy failed(&engine, &HintEngine::failed);
    Cells cells = start;
    int moves = 0;
    while (!solved(cells) && moves <= length) {
        engine.request(cells);
        QVERIFY(ready.wait(hangGuardMs));
        QCOMPARE(ready.size(), 1);
        const QList<QVariant> answer = ready.takeFirst();
        QVERIFY(answer.at(1).toBool());
        QVERIFY(slide(cells, answer.at(0).toInt()));
        ++moves;
    }
    QVERIFY(solved(cells));
    QCOMPARE(moves, length);
    QCOMPARE(failed.size(), 0);
    QVERIFY(!engine.busy());
}

// Even an answer known at once arrives through the event loop, so the game's handler never
// runs inside request().
void tst_SolverEngine::answerIsQueued()
{
    HintEngine engine;
    QSignalSpy ready(&engine, &HintEngine::moveReady);
    engine.request(oneMove3);
    QVERIFY(ready.wait());
    engine.request(oneMove3); // on the line kept: answered without the worker
    QVERIFY(engine.busy());
    QCOMPARE(ready.size(), 1);
    QVERIFY(ready.wait());
    QCOMPARE(ready.size(), 2);
    QCOMPARE(ready.at(1).at(0).toInt(), 8);
    QVERIFY(!engine.busy());
}

// A cancelled request is never answered, whether its answer was already on its way or the
// search was running. The next request's answer is the only one that comes.
void tst_SolverEngine::cancelDropsTheAnswer()
{
    HintEngine engine;
    QSignalSpy ready(&engine, &HintEngine::moveReady);
    engine.request(oneMove3);
    QVERIFY(ready.wait());
    ready.clear();

    engine.request(oneMove3); // answered at once, queued
    engine.cancel();
    QVERIFY(!engine.busy());
    engine.request(hardest); // the worker searches
    engine.cancel();
    QVERIFY(!engine.busy());

    const Cells other = {1, 2, 3, 4, 5, 0, 7, 8, 6};
    engine.request(other);
    QVERIFY(ready.wait());
    QCOMPARE(ready.size(), 1);
    QCOMPARE(ready.at(0).at(0).toInt(), 6);
}

void tst_SolverEngine::newRequestReplacesTheOld()
{
    HintEngine engine;
    QSignalSpy ready(&engine, &HintEngine::moveReady);
    engine.request(hardest);
    engine.request(oneMove3);
    QVERIFY(ready.wait());
    QCOMPARE(ready.size(), 1);
    QCOMPARE(ready.at(0).at(0).toInt(), 8);
    QVERIFY(!engine.busy());
}

// A search that takes seconds is answered from the bounded-suboptimal search within its
// budget, marked not optimal; a request along that line is answered at once while the exact
// search goes on.
void tst_SolverEngine::slowSearchAnswersFromTheFallback()
{
    HintEngine engine;
    engine.setBudgets(fallbackAtOnce());
    QSignalSpy ready(&engine, &HintEngine::moveReady);
    engine.request(hardest);
    QVERIFY(ready.wait(hangGuardMs));
    QList<QVariant> answer = ready.takeFirst();
    QVERIFY(!answer.at(1).toBool());
    Cells cells = hardest;
    QVERIFY(slide(cells, answer.at(0).toInt()));

    QVERIFY(engine.searching());
    engine.request(cells);
    QVERIFY(ready.wait(hangGuardMs));
    answer = ready.takeFirst();
    QVERIFY(slide(cells, answer.at(0).toInt()));
}

// Destroying the engine stops its search without waiting for it: right after a request, and
// while the exact search runs on after a fallback answer. The threads end by themselves
// (cleanup() waits for that); the sanitizer build checks that nothing leaks or races.
void tst_SolverEngine::destroyedWhileSearching()
{
    {
        HintEngine engine;
        engine.request(hardest);
    }
    auto engine = std::make_unique<HintEngine>();
    engine->setBudgets(fallbackAtOnce());
    QSignalSpy ready(engine.get(), &HintEngine::moveReady);
    engine->request(hardest);
    QVERIFY(ready.wait(hangGuardMs));
    engine.reset();
}

void tst_SolverEngine::badArrangementIsRefused_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::newRow("solved") << Cells{1, 2, 3, 4, 5, 6, 7, 8, 0};
    QTest::newRow("cannot be solved") << Cells{2, 1, 3, 4, 5, 6, 7, 8, 0};
    QTest::newRow("4x4 cannot be solved")
        << Cells{2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};
    QTest::newRow("a number twice") << Cells{1, 1, 3, 4, 5, 6, 7, 8, 0};
    QTest::newRow("out of range") << Cells{1, 2, 3, 4, 5, 6, 7, 9, 0};
    QTest::newRow("wrong count") << Cells{1, 2, 3, 0};
    QTest::newRow("empty") << Cells{};
}

void tst_SolverEngine::badArrangementIsRefused()
{
    QFETCH(Cells, cells);
    HintEngine engine;
    QSignalSpy ready(&engine, &HintEngine::moveReady);
    QSignalSpy failed(&engine, &HintEngine::failed);
    engine.request(cells);
    QVERIFY(failed.wait());
    QCOMPARE(ready.size(), 0);
    QVERIFY(!failed.at(0).at(0).toString().isEmpty());
    QVERIFY(!engine.busy());
}

// No table anywhere and no cache folder to build one into: one line saying so.
void tst_SolverEngine::missingTablesAreRefusedWithoutACache()
{
    QTemporaryDir empty;
    HintEngine engine;
    engine.setTableFolders({empty.path()}, QString());
    QSignalSpy ready(&engine, &HintEngine::moveReady);
    QSignalSpy failed(&engine, &HintEngine::failed);
    engine.request(korf1);
    QVERIFY(failed.wait());
    const QString message = failed.at(0).at(0).toString();
    QVERIFY2(message.startsWith(QStringLiteral("cannot load the solver's tables: pattern-")),
             qPrintable(message));
    QVERIFY(!message.contains(QLatin1Char('\n')));
    QCOMPARE(ready.size(), 0);

    // The 3x3 board needs no file.
    engine.request(oneMove3);
    QVERIFY(ready.wait());
}

void tst_SolverEngine::pressesQueueInOrder_data()
{
    QTest::addColumn<Cells>("start");
    QTest::addColumn<HintBudgets>("budgets");
    QTest::newRow("3x3") << Cells{8, 6, 7, 2, 5, 4, 3, 0, 1} << exactOnly();
    QTest::newRow("4x4, from the fallback") << hardest << fallbackAtOnce();
    QTest::newRow("4x4, exact") << korf1 << exactOnly();
}

// Ten presses before any answer: ten moves, each from the board the one before left, the busy
// state held until the last, and nothing more.
void tst_SolverEngine::pressesQueueInOrder()
{
    QFETCH(Cells, start);
    QFETCH(HintBudgets, budgets);
    HintEngine engine;
    engine.setBudgets(budgets);
    QSignalSpy ready(&engine, &HintEngine::moveReady);
    QSignalSpy busy(&engine, &HintEngine::busyChanged);
    Cells cells = start;
    connect(&engine, &HintEngine::moveReady, &engine, [&](int tile) {
        QVERIFY(slide(cells, tile));
        engine.boardChanged(cells);
    });
    for (int press = 0; press < 10; ++press)
        engine.press(start);
    QCOMPARE(engine.waitingPresses(), 9);
    QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 10, hangGuardMs);
    QVERIFY(!engine.busy());
    QCOMPARE(busy.size(), 2); // on at the first press, off after the tenth move
    QCOMPARE(busy.at(1).at(0).toBool(), false);
    QCoreApplication::processEvents();
    QCOMPARE(ready.size(), 10);
}

// Auto-repeated presses that come while one waits are merged into it; the release drops one
// made by auto-repeat, and a distinct press still counts.
void tst_SolverEngine::heldKeyStopsAtRelease()
{
    HintEngine engine;
    QSignalSpy ready(&engine, &HintEngine::moveReady);
    Cells cells = {8, 6, 7, 2, 5, 4, 3, 0, 1};
    connect(&engine, &HintEngine::moveReady, &engine, [&](int tile) { slide(cells, tile); });

    engine.press(cells);                // the key goes down
    for (int repeat = 0; repeat < 20; ++repeat)
        engine.press(cells, true);      // repeats before the answer: merged
    QCOMPARE(engine.waitingPresses(), 0);
    QVERIFY(ready.wait(hangGuardMs));
    for (int repeat = 1; repeat <= 3; ++repeat) {
        engine.press(cells, true);      // a repeat after the move: the next move
        QVERIFY(ready.wait(hangGuardMs));
        QCOMPARE(ready.size(), 1 + repeat);
    }
    engine.press(cells, true);
    engine.release();                   // let go before that answer came
    QVERIFY(!engine.busy());
    QCoreApplication::processEvents();
    QCOMPARE(ready.size(), 4);

    // The first press of a hold is a press like any other: the release does not take it back.
    engine.press(cells);
    engine.release();
    QVERIFY(ready.wait(hangGuardMs));
    QCOMPARE(ready.size(), 5);
}

// Another key or a press on a tile drops every waiting press, and a search that has not answered.
void tst_SolverEngine::droppedPressesMakeNoMove()
{
    HintEngine engine;
    engine.setBudgets(exactOnly());
    QSignalSpy ready(&engine, &HintEngine::moveReady);
    for (int press = 0; press < 5; ++press)
        engine.press(hardest);
    QVERIFY(engine.searching());
    engine.dropPresses();
    QVERIFY(!engine.busy());
    QCOMPARE(engine.waitingPresses(), 0);
    QVERIFY(!engine.searching());
    QTRY_COMPARE_WITH_TIMEOUT(HintEngine::threadsRunning(), 0, hangGuardMs);
    QCOMPARE(ready.size(), 0);
}

void tst_SolverEngine::tableThatIsNotAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("cache"); // a cache folder to build the table into
    for (const bool cache : {false, true}) {
        for (const char *kind : {"fifo", "folder", "link to /dev/zero"}) {
            QTest::addRow("%s, %s", kind, cache ? "rebuilt" : "refused")
                << QString::fromLatin1(kind) << cache;
        }
    }
}

// A table path that names no regular file is refused without waiting on it, like a damaged
// table: with its one line when there is no cache to build into, else answered from the search
// without tables while the table is built. Destroying the engine then returns at once.
void tst_SolverEngine::tableThatIsNotAFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, cache);
    QTemporaryDir folder;
    QTemporaryDir cacheFolder;
    for (const std::vector<int> &group : PatternSet::groupsOf(PatternSet::standardPartitions())) {
        const QString path = folder.filePath(PatternTable::fileName(group));
        const QByteArray name = QFile::encodeName(path);
        if (kind == u"fifo")
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        else if (kind == u"folder")
            QVERIFY(QDir().mkdir(path));
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    }
    auto engine = std::make_unique<HintEngine>();
    engine->setBudgets(fallbackAtOnce());
    engine->setTableFolders({folder.path()}, cache ? cacheFolder.path() : QString());
    QSignalSpy ready(engine.get(), &HintEngine::moveReady);
    QSignalSpy failed(engine.get(), &HintEngine::failed);
    engine->press(korf1);
    QTRY_VERIFY_WITH_TIMEOUT(ready.size() + failed.size() > 0, hangGuardMs);
    if (cache) {
        QCOMPARE(ready.size(), 1);
        QVERIFY(!ready.at(0).at(1).toBool());
    } else {
        QCOMPARE(failed.size(), 1);
        const QString message = failed.at(0).at(0).toString();
        QVERIFY2(message.endsWith(u": not a regular file"), qPrintable(message));
        QVERIFY(!message.contains(u'\n'));
    }
    engine.reset(); // returns at once; the thread, building or not, ends by itself
    QTRY_COMPARE_WITH_TIMEOUT(HintEngine::threadsRunning(), 0, hangGuardMs);
}

// Loaded once, the tables serve every engine after it (a switch of size makes a new one).
void tst_SolverEngine::tablesAreSharedByTheProcess()
{
    HintEngine first;
    QSignalSpy ready(&first, &HintEngine::moveReady);
    first.request(korf1);
    QVERIFY(ready.wait(hangGuardMs));
    QString error;
    const QStringList folders = TableStore::defaultFolders();
    const QString cache = TableStore::defaultCacheFolder();
    const auto tables = SharedTables::large(folders, cache, false, &error, nullptr);
    QVERIFY2(tables, qPrintable(error));
    QCOMPARE(SharedTables::large(folders, cache, false, &error, nullptr).get(), tables.get());

    HintEngine second;
    QSignalSpy secondReady(&second, &HintEngine::moveReady);
    second.request(korf1);
    QVERIFY(secondReady.wait(hangGuardMs));
    QCOMPARE(secondReady.at(0).at(0), ready.at(0).at(0));
    QCOMPARE(SharedTables::large(folders, cache, false, &error, nullptr).get(), tables.get());

    // Other folders are other tables: none here.
    QTemporaryDir empty;
    QVERIFY(!SharedTables::large({empty.path()}, QString(), false, &error, nullptr));
    QVERIFY(error.startsWith(u"cannot load the solver's tables: "));
}

// What the program's end does: every search told to stop and joined, the engines still there.
void tst_SolverEngine::stopAllEndsEverySearch()
{
    HintEngine exact, background;
    exact.setBudgets(exactOnly());
    background.setBudgets(fallbackAtOnce());
    QSignalSpy ready(&background, &HintEngine::moveReady);
    exact.press(hardest);
    background.press(hardest);
    QVERIFY(ready.wait(hangGuardMs));
    QVERIFY(exact.searching());
    QVERIFY(background.searching());
    QVERIFY(SearchThreads::stopAll(std::chrono::milliseconds(hangGuardMs)));
    QCOMPARE(SearchThreads::running(), 0);
    QVERIFY(!exact.searching());
    QVERIFY(!background.searching());
    // Nothing is answered after that; the engines still take presses.
    QCoreApplication::processEvents();
    QCOMPARE(ready.size(), 1);
    exact.cancel();
    exact.request(oneMove3);
    QSignalSpy exactReady(&exact, &HintEngine::moveReady);
    QVERIFY(exactReady.wait(hangGuardMs));
}

// A thread that does not look at its flag holds the end of the program no longer than the
// bound: stopAll() says so, and joins it once it has ended.
void tst_SolverEngine::stopAllIsBounded()
{
    std::atomic<bool> release{false};
    const SearchThreads::Stop stop = std::make_shared<std::atomic<bool>>(false);
    QString error;
    QVERIFY2(SearchThreads::start([&release] {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }, stop, &error), qPrintable(error));
    QCOMPARE(SearchThreads::running(), 1);
    QVERIFY(!SearchThreads::stopAll(std::chrono::milliseconds(20)));
    QVERIFY(stop->load());
    QCOMPARE(SearchThreads::running(), 1);
    release = true;
    QVERIFY(SearchThreads::stopAll(std::chrono::milliseconds(hangGuardMs)));
    QCOMPARE(SearchThreads::running(), 0);
}

QTEST_GUILESS_MAIN(tst_SolverEngine)
#include "tst_solverengine.moc"
