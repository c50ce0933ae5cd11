// SPDX-License-Identifier: MIT
// The hint engine as the game uses it: answers through queued signals, the line kept between
// requests, cancelling, replacing and destroying while the worker searches, bad input.
#include "hintengine.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Slides `tile` into the empty cell; false when it is not next to it.
bool slide(Cells &cells, int tile)
{
    const int n = int(cells.size());
    const int side = n == 9 ? 3 : 4;
    const int blank = int(std::find(cells.begin(), cells.end(), 0) - cells.begin());
    const int at = int(std::find(cells.begin(), cells.end(), tile) - cells.begin());
    if (tile <= 0 || at == n)
        return false;
    const bool beside = (std::abs(at - blank) == 1 && at / side == blank / side)
                        || std::abs(at - blank) == side;
    if (!beside)
        return false;
    std::swap(cells[std::size_t(at)], cells[std::size_t(blank)]);
    return true;
}

bool solved(const Cells &cells)
{
    for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
        if (cells[i] != int(i) + 1)
            return false;
    }
    return true;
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
};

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
    QSignalSpy ready(&engine, &HintEngine::moveReady);
    QSignalSpy failed(&engine, &HintEngine::failed);
    Cells cells = start;
    int moves = 0;
    while (!solved(cells) && moves <= length) {
        engine.request(cells);
        QVERIFY(ready.wait(10000));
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
    QSignalSpy ready(&engine, &HintEngine::moveReady);
    engine.request(hardest);
    QVERIFY(ready.wait(5000));
    QList<QVariant> answer = ready.takeFirst();
    QVERIFY(!answer.at(1).toBool());
    Cells cells = hardest;
    QVERIFY(slide(cells, answer.at(0).toInt()));

    engine.request(cells);
    QVERIFY(ready.wait(5000));
    answer = ready.takeFirst();
    QVERIFY(slide(cells, answer.at(0).toInt()));
}

// Destroying the engine stops its search and joins the worker: right after a request, and
// while the exact search runs on after a fallback answer. The sanitizer build checks that
// nothing leaks or races.
void tst_SolverEngine::destroyedWhileSearching()
{
    {
        HintEngine engine;
        engine.request(hardest);
    }
    auto engine = std::make_unique<HintEngine>();
    QSignalSpy ready(engine.get(), &HintEngine::moveReady);
    engine->request(hardest);
    QVERIFY(ready.wait(5000));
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

QTEST_GUILESS_MAIN(tst_SolverEngine)
#include "tst_solverengine.moc"
