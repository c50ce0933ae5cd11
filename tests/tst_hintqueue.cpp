// SPDX-License-Identifier: MIT
// The hint engine's press queue against a scripted searcher: no thread, no table, no event loop.
// Each case says what the player did and what the searcher answered, step by step, and checks
// every ask, move, failure and change of the busy state that follows, exactly.
#include "grid.h"
#include "hintengine.h"

#include <QTest>

namespace {

// Records what the queue asks; the test answers when and how it likes.
struct ScriptedSearcher : HintSearcher
{
    struct Ask
    {
        quint64 serial;
        Cells cells;
    };
    std::vector<Ask> asks;
    int drops = 0; // dropUnanswered()
    int stops = 0; // stop()

    void ask(quint64 serial, const Cells &cells) override { asks.push_back({serial, cells}); }
    void dropUnanswered() override { ++drops; }
    void stop() override { ++stops; }
};

Cells after(Cells cells, int tile)
{
    if (!Grid::slide(cells, tile, Grid::sideOf(cells.size())))
        return {};
    return cells;
}

// The engine with its scripted searcher and what it said, as one line a signal.
struct Fixture
{
    ScriptedSearcher searcher;
    QStringList said;
    std::function<void(int)> onMove; // the receiver's reaction to a move, if any
    HintEngine queue{searcher};

    Fixture()
    {
        QObject::connect(&queue, &HintEngine::moveReady, [this](int tile, bool optimal) {
            said << QStringLiteral("move %1%2").arg(tile).arg(optimal ? u""_qs : u" ~"_qs);
            // The receiver makes the move and shows its board, unless the case says otherwise.
            if (onMove)
                onMove(tile);
            else
                queue.boardChanged(after(searcher.asks.back().cells, tile));
        });
        QObject::connect(&queue, &HintEngine::failed, [this](const QString &message) {
            said << QStringLiteral("failed ") + message;
        });
        QObject::connect(&queue, &HintEngine::busyChanged, [this](bool busy) {
            said << (busy ? QStringLiteral("busy") : QStringLiteral("idle"));
        });
    }

    // Answers the last ask with `tile`.
    void answerLast(int tile, bool optimal = true)
    {
        queue.answer(searcher.asks.back().serial, tile, optimal);
    }
};

// 3x3 positions; a move of `tile` from `start` is checked against Grid::slide.
const Cells start3 = {8, 6, 7, 2, 5, 4, 3, 0, 1};
const Cells oneMove3 = {1, 2, 3, 4, 5, 6, 7, 0, 8};
const Cells goal3 = {1, 2, 3, 4, 5, 6, 7, 8, 0};

QStringList lines(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *t : texts)
        list << QString::fromLatin1(t);
    return list;
}

} // namespace

class tst_HintQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pressesAreAskedOneAtATime_data();
    void pressesAreAskedOneAtATime();
    void heldKeyStopsAtRelease();
    void droppedOrCancelledPressesMakeNoMove_data();
    void droppedOrCancelledPressesMakeNoMove();
    void aNewPressAfterADropIsAnsweredAlone();
    void failureDropsTheWaitingPresses();
    void theGoalEndsTheQueue();
    void receiverMayCancelInsideTheMove();
    void noMoveDropsThePressesBehind();
    void answersAreQueuedNotReentered();
};

void tst_HintQueue::pressesAreAskedOneAtATime_data()
{
    QTest::addColumn<int>("presses");
    QTest::addColumn<bool>("optimal");
    QTest::newRow("one press") << 1 << true;
    QTest::newRow("ten presses") << 10 << true;
    QTest::newRow("ten, from the fallback") << 10 << false;
}

// Presses before any answer: each is asked only once the one before is answered, from the board
// that answer leaves; the busy state goes on once and off after the last move.
void tst_HintQueue::pressesAreAskedOneAtATime()
{
    QFETCH(int, presses);
    QFETCH(bool, optimal);
    Fixture f;
    for (int p = 0; p < presses; ++p)
        f.queue.press(start3, false);
    QCOMPARE(f.searcher.asks.size(), std::size_t(1));
    QCOMPARE(f.queue.waitingPresses(), presses - 1);
    QCOMPARE(f.said, lines({"busy"}));

    // The searcher answers with the blank's first neighbour in the order up, left, right, down.
    Cells board = start3;
    QStringList expected = lines({"busy"});
    for (int p = 0; p < presses; ++p) {
        QCOMPARE(f.searcher.asks.size(), std::size_t(p + 1));
        QCOMPARE(f.searcher.asks.back().cells, board);
        const int blank = Grid::blankCell(board);
        const unsigned around = Grid::neighbourMask(blank, 3);
        const int tile = board[std::size_t(__builtin_ctz(around))];
        if (p == presses - 1)
            expected << u"idle"_qs;
        expected << QStringLiteral("move %1%2").arg(tile).arg(optimal ? u""_qs : u" ~"_qs);
        f.answerLast(tile, optimal);
        board = after(board, tile);
    }
    QCOMPARE(f.said, expected);
    QCOMPARE(f.searcher.asks.size(), std::size_t(presses));
    QVERIFY(!f.queue.busy());
    QCOMPARE(f.queue.waitingPresses(), 0);
    // A second answer to any press is stale: nothing more.
    f.queue.answer(f.searcher.asks.back().serial, 7, true);
    f.queue.answer(f.searcher.asks.front().serial, 7, true);
    QCOMPARE(f.said, expected);
}

// Auto-repeated presses that come while one waits are merged into it; the release drops one
// made by auto-repeat (and stops its search), and a distinct press still counts.
void tst_HintQueue::heldKeyStopsAtRelease()
{
    Fixture f;
    f.queue.press(start3, false); // the key goes down
    for (int repeat = 0; repeat < 20; ++repeat)
        f.queue.press(start3, true); // repeats before the answer: merged
    QCOMPARE(f.queue.waitingPresses(), 0);
    QCOMPARE(f.searcher.asks.size(), std::size_t(1));
    f.answerLast(5);
    Cells board = after(start3, 5);

    f.queue.press(board, true); // a repeat after the move: the next move
    QCOMPARE(f.searcher.asks.size(), std::size_t(2));
    f.answerLast(4);
    board = after(board, 4);

    f.queue.press(board, true);
    const quint64 lateSerial = f.searcher.asks.back().serial;
    f.queue.release(); // let go before that answer came
    QVERIFY(!f.queue.busy());
    QCOMPARE(f.searcher.drops, 1);
    f.queue.answer(lateSerial, 1, true); // its answer comes all the same: dropped
    QCOMPARE(f.said, (lines({"busy", "idle", "move 5", "busy", "idle", "move 4", "busy",
                                  "idle"})));

    // The first press of a hold is a press like any other: the release does not take it back.
    f.queue.press(board, false);
    f.queue.release();
    QVERIFY(f.queue.busy());
    QCOMPARE(f.searcher.drops, 1);
    f.answerLast(1);
    QCOMPARE(f.said.last(), u"move 1"_qs);

    // Nor does a release drop a repeat with a distinct press behind it.
    board = after(board, 1);
    f.queue.press(board, true);
    f.queue.press(board, false);
    f.queue.release();
    QVERIFY(f.queue.busy());
    QCOMPARE(f.queue.waitingPresses(), 1);
}

void tst_HintQueue::droppedOrCancelledPressesMakeNoMove_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("another key") << false;
    QTest::newRow("a new deal") << true;
}

// Another key drops every waiting press and a search that has not answered; a new deal, a
// switch or closing also stops a search that has. An answer on its way is then stale.
void tst_HintQueue::droppedOrCancelledPressesMakeNoMove()
{
    QFETCH(bool, cancel);
    Fixture f;
    for (int p = 0; p < 5; ++p)
        f.queue.press(start3, false);
    const quint64 serial = f.searcher.asks.back().serial;
    if (cancel)
        f.queue.cancel();
    else
        f.queue.dropPresses();
    QVERIFY(!f.queue.busy());
    QCOMPARE(f.queue.waitingPresses(), 0);
    QCOMPARE(f.searcher.drops, cancel ? 0 : 1);
    QCOMPARE(f.searcher.stops, cancel ? 1 : 0);
    f.queue.answer(serial, 5, true);
    f.queue.fail(serial, QStringLiteral("late"));
    QCOMPARE(f.said, (lines({"busy", "idle"})));

    // With nothing waiting, dropping does nothing; cancelling still stops the searcher.
    f.queue.dropPresses();
    f.queue.cancel();
    QCOMPARE(f.searcher.drops, cancel ? 0 : 1);
    QCOMPARE(f.searcher.stops, cancel ? 2 : 1);
    QCOMPARE(f.said, (lines({"busy", "idle"})));
}

// A press after a drop is asked under a new serial: the old press's answer, coming late, is
// not taken for it.
void tst_HintQueue::aNewPressAfterADropIsAnsweredAlone()
{
    Fixture f;
    f.queue.press(start3, false);
    const quint64 old = f.searcher.asks.back().serial;
    f.queue.dropPresses();
    f.queue.press(oneMove3, false);
    QCOMPARE(f.searcher.asks.size(), std::size_t(2));
    QVERIFY(f.searcher.asks.back().serial != old);
    f.queue.answer(old, 5, true);
    QCOMPARE(f.said, (lines({"busy", "idle", "busy"})));
    f.answerLast(8);
    QCOMPARE(f.said, (lines({"busy", "idle", "busy", "idle", "move 8"})));
}

// A failure answers the press with its line and drops those behind it; once.
void tst_HintQueue::failureDropsTheWaitingPresses()
{
    Fixture f;
    for (int p = 0; p < 3; ++p)
        f.queue.press(start3, false);
    const quint64 serial = f.searcher.asks.back().serial;
    f.queue.fail(serial, QStringLiteral("no tables"));
    f.queue.fail(serial, QStringLiteral("twice"));
    f.queue.answer(serial, 5, true);
    QCOMPARE(f.said, (lines({"busy", "idle", "failed no tables"})));
    QCOMPARE(f.queue.waitingPresses(), 0);
    QCOMPARE(f.searcher.asks.size(), std::size_t(1));
}

// Presses left when a hint's move solves the board are not asked: the goal has no hint.
void tst_HintQueue::theGoalEndsTheQueue()
{
    Fixture f;
    for (int p = 0; p < 4; ++p)
        f.queue.press(oneMove3, false);
    f.answerLast(8);
    QCOMPARE(after(oneMove3, 8), goal3);
    QCOMPARE(f.said, (lines({"busy", "move 8", "idle"})));
    QCOMPARE(f.searcher.asks.size(), std::size_t(1));
    QCOMPARE(f.queue.waitingPresses(), 0);
}

// The receiver makes the move inside moveReady and may cancel there (a win deals anew): the
// presses behind are then not asked.
void tst_HintQueue::receiverMayCancelInsideTheMove()
{
    Fixture f;
    f.onMove = [&](int) { f.queue.cancel(); };
    for (int p = 0; p < 3; ++p)
        f.queue.press(start3, false);
    f.answerLast(5);
    QCOMPARE(f.searcher.asks.size(), std::size_t(1));
    QCOMPARE(f.searcher.stops, 1);
    QVERIFY(!f.queue.busy());
    QCOMPARE(f.said, (lines({"busy", "move 5", "idle"})));
}

// A receiver that makes no move (it refused the answer without cancelling) leaves the presses
// behind with no board to be asked from: they are dropped, and the key is free again.
void tst_HintQueue::noMoveDropsThePressesBehind()
{
    Fixture f;
    f.onMove = [](int) {};
    for (int p = 0; p < 3; ++p)
        f.queue.press(start3, false);
    f.answerLast(5);
    QCOMPARE(f.searcher.asks.size(), std::size_t(1));
    QVERIFY(!f.queue.busy());
    QCOMPARE(f.queue.waitingPresses(), 0);
    QCOMPARE(f.said, (lines({"busy", "move 5", "idle"})));
    // A board shown later is no hint's move: nothing is asked from it.
    f.queue.boardChanged(after(start3, 5));
    QCOMPARE(f.searcher.asks.size(), std::size_t(1));
}

// The queue never answers from inside a press: whatever the searcher knows, the move comes
// only through answer(), which the real searcher calls from the event loop.
void tst_HintQueue::answersAreQueuedNotReentered()
{
    Fixture f;
    f.queue.press(oneMove3, false);
    QCOMPARE(f.said, lines({"busy"}));
    QVERIFY(f.queue.busy());
}

QTEST_GUILESS_MAIN(tst_HintQueue)
#include "tst_hintqueue.moc"
