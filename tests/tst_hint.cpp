// SPDX-License-Identifier: MIT
// The hint key on a real window: optimal moves made like a player's, the busy pointer while one
// is worked out, and everything that drops a pending hint.
#include "hintengine.h"
#include "smalldistances.h"
#include "stepkeys.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>


namespace {

// Slides from the goal of a 3x3 board, by the tests' own search.
int distanceOf(const Board &board)
{
    const Cells numbers = textCells(boardText(board));
    SmallDistances::Cells cells{};
    if (numbers.size() != 9)
        return -1;
    std::copy(numbers.begin(), numbers.end(), cells.begin());
    return SmallDistances::everyPosition().of(cells);
}

void pressH(GameWindow *window)
{
    QTest::keyClick(window->Picture1, Qt::Key_H);
}

bool busyPointer()
{
    return QApplication::overrideCursor()
        && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
}

// A bound on waits for what must come, so that a fault shows as a failure instead of a hang;
// never a measure of speed.
constexpr int hangGuardMs = 10 * 60 * 1000;

// The window's engine, with budgets that make the test independent of the machine's speed: no
// time for the exact search before the fallback answers, all it wants after.
HintEngine *engineOf(GameWindow *window)
{
    auto *engine = window->findChild<HintEngine *>();
    if (engine) {
        using namespace std::chrono_literals;
        engine->setBudgets({300ms, 0ms, 24h});
    }
    return engine;
}

// A key event as the platform sends it while the key is held.
void sendRepeat(QWidget *target, QEvent::Type type)
{
    QKeyEvent event(type, Qt::Key_H, Qt::NoModifier, u"h"_qs, true);
    QApplication::sendEvent(target, &event);
}

// One of the hardest 3x3 positions, 31 moves from the goal, and a hard 4x4 one (80 moves).
const QString far3 = u"8 6 7/2 5 4/3 . 1"_qs;
const QString far4 = u". 12 9 13/15 11 10 14/3 7 2 5/4 8 6 1"_qs;

} // namespace

class tst_Hint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void solvesInTheLeastPresses_data();
    void solvesInTheLeastPresses();
    void solvedBoardHasNoHint();
    void nothingDuringADrag();
    void droppedBy_data();
    void droppedBy();
    void closingDuringTheSearch_data();
    void closingDuringTheSearch();
    void pressesQueuedBeforeAnyAnswer_data();
    void pressesQueuedBeforeAnyAnswer();
    void heldKeyStopsAtRelease();
    void cleanup();
};

// No search outlives the test that started it.
void tst_Hint::cleanup()
{
    QTRY_COMPARE_WITH_TIMEOUT(HintEngine::threadsRunning(), 0, hangGuardMs);
}

void tst_Hint::solvesInTheLeastPresses_data()
{
    QTest::addColumn<QString>("before"); // empty: the window's own deal
    QTest::newRow("the window's deal") << "";
    QTest::newRow("another deal") << "";
    QTest::newRow("31 moves away") << far3;
    QTest::newRow("one move away") << "1 2 3/4 5 6/7 . 8";
}

void tst_Hint::solvesInTheLeastPresses()
{
    QFETCH(QString, before);
    Game game(3);
    GameWindow *window = game.window();
    QVERIFY(activate(window));
    if (!before.isEmpty())
        layBoard(game.board(), before);
    const int least = distanceOf(game.board());
    const QString start = boardText(game.board());
    MessageWatcher messages(window);
    QString boardWhileOpen;
    messages.whileOpen = [&] { boardWhileOpen = boardText(game.board()); };

    // Every press one move closer to the goal, made and shown like a player's.
    for (int press = 1; press <= least; ++press) {
        const int distanceBefore = distanceOf(game.board());
        pressH(window);
        QVERIFY(busyPointer());
        if (press < least) {
            QTRY_COMPARE(int(window->moveState().moveCount), press);
            QVERIFY2(distanceOf(game.board()) == distanceBefore - 1,
                     qPrintable(start));
            QCOMPARE(window->windowTitle(), captionFor(press));
            QVERIFY(descriptionOf(window->Picture1).startsWith(u"移动了 "_qs));
            QVERIFY(!busyPointer());
        }
    }
    // The last press wins: the message over the solved board, then a new deal.
    QTRY_COMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().text, u" 恭喜您，您过关了"_qs);
    QCOMPARE(messages.shown.first().windowCaption, captionFor(least));
    QCOMPARE(boardWhileOpen, u"1 2 3/4 5 6/7 8 ."_qs);
    QCOMPARE(window->windowTitle(), u"Pexilo"_qs);
    QVERIFY(!isSolved(game.board()));
    QVERIFY(!busyPointer());
}

void tst_Hint::solvedBoardHasNoHint()
{
    Game game(4);
    GameWindow *window = game.window();
    QVERIFY(activate(window));
    layBoard(game.board(), u"1 2 3 4/5 6 7 8/9 10 11 12/13 14 15 ."_qs);
    MessageWatcher messages;
    pressH(window);
    QVERIFY(!busyPointer());
    QCOMPARE(window->windowTitle(), u"Pexilo"_qs);
    QVERIFY(messages.shown.isEmpty());
}

void tst_Hint::nothingDuringADrag()
{
    Game game(3);
    GameWindow *window = game.window();
    QVERIFY(activate(window));
    layBoard(game.board(), far3);
    QWindow *handle = window->windowHandle();
    const QPoint start = game.tileWith(5)->mapTo(window, QPoint(20, 20));
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    QTest::mouseMove(handle, start + QPoint(10, 0));
    pressH(window);
    QVERIFY(!busyPointer()); // nothing was asked
    QTest::mouseRelease(handle, Qt::LeftButton, {}, game.cellMiddle(1, 2));
    QCOMPARE(boardText(game.board()), u"8 6 7/2 . 4/3 5 1"_qs);
    QCOMPARE(int(window->moveState().moveCount), 1);

    // After the drag the key works again.
    pressH(window);
    QTRY_COMPARE(int(window->moveState().moveCount), 2);
}

void tst_Hint::droppedBy_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("count"); // moves counted by the action itself
    QTest::newRow("an arrow") << "Left" << 1;
    QTest::newRow("another key") << "Tab" << 0;
    QTest::newRow("Enter on the board") << "Enter" << 0;
    QTest::newRow("undo") << "undo" << 1; // of a move made before H
    QTest::newRow("a press on a tile") << "press" << 0;
    QTest::newRow("a new deal") << "Command1" << 0;
    QTest::newRow("a switch of size") << "Command3" << 0;
}

void tst_Hint::droppedBy()
{
    // The action comes right after H, before the answer can have been taken from the event
    // queue. A second H then shows whether the first answer still came: it would land first,
    // and the count would run one ahead.
    QFETCH(QString, action);
    QFETCH(int, count);
    Game game(3);
    QPointer<GameWindow> window = game.window();
    QVERIFY(activate(window));
    layBoard(game.board(), far3);
    if (action == u"undo")
        QTest::keyClick(window->Picture1, Qt::Key_Down); // 5 down: a move to take back
    const int madeBefore = window->moveState().moveCount;
    for (int press = 0; press < 3; ++press)
        pressH(window);
    QVERIFY(busyPointer());

    if (const StepKey *key = stepKey(action)) {
        QTest::keyClick(window->Picture1, key->key, key->modifiers);
    } else if (action == u"press") {
        QWindow *handle = window->windowHandle();
        const QPoint at = game.tileWith(6)->mapTo(window, QPoint(20, 20));
        QTest::mousePress(handle, Qt::LeftButton, {}, at);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
    } else if (action == u"Command1") {
        QTest::mouseClick(window->Command1, Qt::LeftButton);
    } else {
        QTest::mouseClick(window->Command3, Qt::LeftButton);
        QTRY_VERIFY(!window);
        QVERIFY(QTest::qWaitForWindowExposed(game.window()));
    }
    QVERIFY(!busyPointer());
    const int expected = action == u"undo" ? madeBefore - count : madeBefore + count;
    const int base = action.startsWith(u"Command") ? 0 : expected;
    QCOMPARE(int(game.window()->moveState().moveCount), base);

    QVERIFY(activate(game.window()));
    const int before = game.board().side() == 3 ? distanceOf(game.board()) : 0;
    pressH(game.window());
    QTRY_COMPARE(int(game.window()->moveState().moveCount), base + 1);
    QTRY_VERIFY(!busyPointer());
    QCOMPARE(int(game.window()->moveState().moveCount), base + 1);
    if (game.board().side() == 3) {
        QCOMPARE(distanceOf(game.board()), before - 1);
    }
}

void tst_Hint::closingDuringTheSearch_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("3x3, table still being built") << far3;
    QTest::newRow("4x4, 80 moves from the goal") << far4;
}

void tst_Hint::closingDuringTheSearch()
{
    // The window and its engine go while the worker still searches: no answer afterwards, the
    // pointer back, nothing left behind (the sanitizer build checks the last).
    QFETCH(QString, before);
    Game game(int(before.count(u'/')) + 1);
    QPointer<GameWindow> window = game.window();
    QVERIFY(activate(window));
    layBoard(game.board(), before);
    QSignalSpy captions(window.data(), &QWidget::windowTitleChanged);
    pressH(window);
    QVERIFY(busyPointer());
    window->close();
    QVERIFY(!busyPointer());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    QCoreApplication::processEvents();
    QCOMPARE(captions.count(), 0);
}

void tst_Hint::pressesQueuedBeforeAnyAnswer_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("3x3, 31 moves away") << far3;
    QTest::newRow("4x4, 80 moves away") << far4;
}

// Ten presses reach the window before it handles any answer: ten moves, one a press, and no
// more. On the 3x3 board every one of them is a move of a shortest solution.
void tst_Hint::pressesQueuedBeforeAnyAnswer()
{
    QFETCH(QString, before);
    Game game(int(before.count(u'/')) + 1);
    GameWindow *window = game.window();
    QVERIFY(activate(window));
    QVERIFY(engineOf(window));
    layBoard(game.board(), before);
    const bool small = game.board().side() == 3;
    const int distance = small ? distanceOf(game.board()) : 0;
    for (int press = 0; press < 10; ++press)
        pressH(window);
    QVERIFY(busyPointer());
    QTRY_COMPARE_WITH_TIMEOUT(int(window->moveState().moveCount), 10, hangGuardMs);
    QVERIFY(!busyPointer());
    QCoreApplication::processEvents();
    QCOMPARE(int(window->moveState().moveCount), 10);
    if (small)
        QCOMPARE(distanceOf(game.board()), distance - 10);
}

// A held key: the repeats that come while a move is worked out are one press; each one after a
// move is the next; the release stops the board at once, its last repeat dropped.
void tst_Hint::heldKeyStopsAtRelease()
{
    Game game(3);
    GameWindow *window = game.window();
    QVERIFY(activate(window));
    layBoard(game.board(), far3);
    QWidget *target = window->Picture1;
    QTest::keyPress(target, Qt::Key_H);
    for (int repeat = 0; repeat < 10; ++repeat) {
        sendRepeat(target, QEvent::KeyRelease);
        sendRepeat(target, QEvent::KeyPress);
    }
    QTRY_COMPARE_WITH_TIMEOUT(int(window->moveState().moveCount), 1, hangGuardMs);
    QVERIFY(!busyPointer());
    for (int move = 2; move <= 4; ++move) {
        sendRepeat(target, QEvent::KeyRelease);
        sendRepeat(target, QEvent::KeyPress);
        QTRY_COMPARE_WITH_TIMEOUT(int(window->moveState().moveCount), move, hangGuardMs);
    }
    sendRepeat(target, QEvent::KeyRelease);
    sendRepeat(target, QEvent::KeyPress);
    QTest::keyRelease(target, Qt::Key_H);
    QVERIFY(!busyPointer());
    QCoreApplication::processEvents();
    QCOMPARE(int(window->moveState().moveCount), 4);
}

QTEST_MAIN(tst_Hint)
#include "tst_hint.moc"
