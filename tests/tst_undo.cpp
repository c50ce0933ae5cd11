// SPDX-License-Identifier: MIT
// Undo and redo on a real window: moves by drag and by key taken back and made again, exactly,
// and what clears the history. Scripts of undo and redo on the board alone are in tst_session.
#include "stepkeys.h"
#include "windowfixture.h"

#include <QAccessible>

namespace {

// One step of a script: a drag of the numbered tile into the empty cell ("drag5"), a hint
// ("H", waited for), or a key of stepkeys.h by its name: an arrow (Up Down Left Right), undo
// ("undo", Ctrl+Z), redo by either key ("redo" Ctrl+Y, "redoShift" Ctrl+Shift+Z).
void play(Game &game, const QString &step)
{
    QWidget *focus = QApplication::focusWidget();
    if (step == u"H") {
        const int before = game.window()->moveState().moveCount;
        QTest::keyClick(focus, Qt::Key_H);
        QTRY_VERIFY(game.window()->moveState().moveCount != before);
    } else if (step.startsWith(u"drag")) {
        const int place = textEmptyPlace(game.board());
        const int side = game.board().side();
        game.drag(game.tileWith(step.mid(4).toInt()), game.cellMiddle(place % side, place / side));
    } else if (const StepKey *key = stepKey(step)) {
        QTest::keyClick(focus, key->key, key->modifiers);
    } else {
        qFatal("no step %s", qPrintable(step));
    }
}

// All a player can see of a window's game: the tiles by place, every tile's exact twip
// position (the hidden blank's too), the count and the caption.
struct Seen
{
    QString board;
    QList<QPointF> positions;
    int count;
    QString caption;
    bool operator==(const Seen &) const = default;
};

Seen seen(const Game &game)
{
    Seen result{boardText(game.board()), {}, int(game.window()->moveState().moveCount),
                game.window()->windowTitle()};
    for (int i = 1; i <= game.board().cellCount(); ++i)
        result.positions << QPointF(game.board().tile(i).left(), game.board().tile(i).top());
    return result;
}

char *describe(const Seen &s)
{
    return qstrdup(qPrintable(u"%1, count %2, \"%3\""_qs.arg(s.board).arg(s.count).arg(s.caption)));
}

} // namespace

namespace QTest {
template <>
char *toString(const Seen &s)
{
    return describe(s);
}
} // namespace QTest

class tst_Undo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyMoveBackAndAgain_data();
    void everyMoveBackAndAgain();
    void clearedBy_data();
    void clearedBy();
    void undoNeverAnnouncesAWin();
    void redoThatSolvesIsAWin();
    void nothingDuringADrag();
    void chosenStartIsTheFirstDealOnly_data();
    void chosenStartIsTheFirstDealOnly();
};

void tst_Undo::everyMoveBackAndAgain_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("moves");
    QTest::newRow("3x3, drags") << "1 2 3/4 . 5/6 7 8" << "drag5 drag8 drag7 drag6";
    QTest::newRow("3x3, arrows") << "1 2 3/4 . 5/6 7 8" << "Left Up Right Right Down";
    QTest::newRow("3x3, hints after a drag and an arrow")
        << "8 6 7/2 5 4/3 . 1" << "drag5 Up H H H";
    QTest::newRow("4x4, arrows then hints")
        << "1 2 3 4/5 6 7 8/9 10 11 12/13 14 15 ." << "Down Down Right Right Up Up Right H H H";
    QTest::newRow("4x4, drags and arrows mixed")
        << "1 2 3 4/5 6 . 8/9 10 11 12/13 14 15 7"
        << "Up drag12 Down Right drag6 Left Left";
}

void tst_Undo::everyMoveBackAndAgain()
{
    // Each undo must give back exactly what was there before the move, down to the deal's
    // caption; each redo what was there after it.
    QFETCH(QString, before);
    QFETCH(QString, moves);
    Game game(int(before.count(u'/')) + 1);
    QVERIFY(activate(game.window()));
    layBoard(game.board(), before);
    MessageWatcher messages;

    QList<Seen> states{seen(game)};
    for (const QString &move : moves.split(u' ')) {
        play(game, move);
        states << seen(game);
        QCOMPARE(states.last().count, int(states.size()) - 1);
    }
    for (qsizetype i = states.size() - 2; i >= 0; --i) {
        play(game, u"undo"_qs);
        QCOMPARE(seen(game), states[i]);
    }
    QCOMPARE(game.window()->windowTitle(), u"Pexilo"_qs);
    play(game, u"undo"_qs); // at the deal: nothing more to take back
    QCOMPARE(seen(game), states.first());
    for (qsizetype i = 1; i < states.size(); ++i) {
        play(game, i % 2 ? u"redo"_qs : u"redoShift"_qs);
        QCOMPARE(seen(game), states[i]);
    }
    play(game, u"redo"_qs); // nothing more to make again
    QCOMPARE(seen(game), states.last());
    QVERIFY(messages.shown.isEmpty());
}

void tst_Undo::clearedBy_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("a new deal") << "Command1";
    QTest::newRow("a switch of size and back") << "Command3";
    QTest::newRow("a win") << "win";
}

void tst_Undo::clearedBy()
{
    QFETCH(QString, what);
    Game game(3);
    QVERIFY(activate(game.window()));
    layBoard(game.board(), u"1 2 3/4 5 6/7 . 8"_qs);
    play(game, u"Right"_qs);
    play(game, u"Left"_qs);
    play(game, u"undo"_qs); // something to undo and something to redo
    QCOMPARE(game.window()->windowTitle(), captionFor(1));

    MessageWatcher messages;
    if (what == u"Command1") {
        QTest::mouseClick(game.window()->Command1, Qt::LeftButton);
    } else if (what == u"Command3") {
        QTest::mouseClick(game.window()->Command3, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(game.window()));
        QTest::mouseClick(game.window()->Command3, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(game.window()));
        QCOMPARE(game.board().side(), 3);
    } else {
        play(game, u"undo"_qs);
        layBoard(game.board(), u"1 2 3/4 5 6/7 . 8"_qs); // arranged: one move from the goal
        play(game, u"Left"_qs);
        // The box comes once the winning tile has slid home.
        QTRY_COMPARE(messages.shown.size(), 1);
    }
    QVERIFY(activate(game.window()));
    QCOMPARE(game.window()->windowTitle(), u"Pexilo"_qs);
    const Seen dealt = seen(game);
    for (const QString &step : {u"undo"_qs, u"redo"_qs, u"redoShift"_qs}) {
        play(game, step);
        QCOMPARE(seen(game), dealt);
    }
}

void tst_Undo::undoNeverAnnouncesAWin()
{
    // A solved board reached by undo is the board of before a move, not a win.
    Game game(4);
    QVERIFY(activate(game.window()));
    const QString solved = u"1 2 3 4/5 6 7 8/9 10 11 12/13 14 15 ."_qs;
    layBoard(game.board(), solved);
    MessageWatcher messages;
    play(game, u"Right"_qs);
    play(game, u"undo"_qs);
    QCOMPARE(boardText(game.board()), solved);
    QCOMPARE(game.window()->windowTitle(), u"Pexilo"_qs);
    QVERIFY(messages.shown.isEmpty());
    QCOMPARE(game.window()->windowTitle(), u"Pexilo"_qs);
}

void tst_Undo::redoThatSolvesIsAWin()
{
    // A move that solves the board wins and clears the history at once, so no game leaves a
    // solving move to redo by itself. The fixture arranges one: a move is made and taken back,
    // then three tiles elsewhere are put home behind the window's back (tile k carries k).
    Game game(3);
    GameWindow *window = game.window();
    QVERIFY(activate(window));
    layBoard(game.board(), u"2 3 1/4 5 6/7 . 8"_qs);
    play(game, u"Left"_qs); // 8 home, the top row not
    play(game, u"undo"_qs);
    layBoard(game.board(), u"1 2 3/4 5 6/7 . 8"_qs);

    MessageWatcher messages(window);
    QString boardWhileOpen;
    messages.whileOpen = [&] { boardWhileOpen = boardText(game.board()); };
    play(game, u"redo"_qs);
    // The box comes once the winning tile has slid home.
    QTRY_COMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().text, u" 恭喜您，您过关了"_qs);
    QCOMPARE(messages.shown.first().windowCaption, captionFor(1));
    QCOMPARE(boardWhileOpen, u"1 2 3/4 5 6/7 8 ."_qs);
    // After OK a new deal, with nothing to undo.
    QCOMPARE(window->windowTitle(), u"Pexilo"_qs);
    QVERIFY(!isSolved(game.board()));
    QVERIFY(activate(window));
    const Seen dealt = seen(game);
    play(game, u"undo"_qs);
    QCOMPARE(seen(game), dealt);
}

void tst_Undo::nothingDuringADrag()
{
    Game game(3);
    GameWindow *window = game.window();
    QVERIFY(activate(window));
    layBoard(game.board(), u"1 2 3/4 . 5/6 7 8"_qs);
    play(game, u"Left"_qs);
    play(game, u"Up"_qs);
    play(game, u"undo"_qs);
    const Seen before = seen(game); // one move to undo, one to redo

    QWindow *handle = window->windowHandle();
    const QPoint start = game.tileWith(8)->mapTo(window, QPoint(20, 20));
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    QTest::mouseMove(handle, start + QPoint(10, 0));
    play(game, u"undo"_qs);
    play(game, u"redo"_qs);
    QCOMPARE(seen(game), before);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(10, 0));

    // After the drag both work again.
    play(game, u"redo"_qs);
    QCOMPARE(int(window->moveState().moveCount), 2);
    play(game, u"undo"_qs);
    play(game, u"undo"_qs);
    QCOMPARE(boardText(game.board()), u"1 2 3/4 . 5/6 7 8"_qs);
}

void tst_Undo::chosenStartIsTheFirstDealOnly_data()
{
    QTest::addColumn<QList<int>>("cells");
    QTest::addColumn<QString>("board");
    QTest::newRow("3x3") << QList<int>{8, 1, 3, 4, 0, 2, 7, 6, 5} << "8 1 3/4 . 2/7 6 5";
    QTest::newRow("4x4") << QList<int>{13, 6, 8, 12, 15, 14, 0, 10, 11, 7, 4, 5, 9, 1, 3, 2}
                         << "13 6 8 12/15 14 . 10/11 7 4 5/9 1 3 2";
}

void tst_Undo::chosenStartIsTheFirstDealOnly()
{
    // What --board hands to the program: the first window's size and board, a deal like any
    // other for undo, and random deals after it.
    QFETCH(QList<int>, cells);
    QFETCH(QString, board);
    TimerRandomSource random;
    Program program(false, random);
    QVERIFY(program.start(cells));
    GameWindow *window = program.currentWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(activate(window));
    QCOMPARE(window->side(), cells.size() == 9 ? 3 : 4);
    QCOMPARE(boardText(window->board()), board);
    QCOMPARE(window->windowTitle(), u"Pexilo"_qs);

    QTest::keyClick(window->Picture1, Qt::Key_Left);
    QCOMPARE(window->windowTitle(), captionFor(1));
    QTest::keyClick(window->Picture1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(boardText(window->board()), board);
    QCOMPARE(window->windowTitle(), u"Pexilo"_qs);

    QTest::mouseClick(window->Command1, Qt::LeftButton);
    QVERIFY(boardText(window->board()) != board);
    QVERIFY(isSolvable(window->board()));
}

QTEST_MAIN(tst_Undo)
#include "tst_undo.moc"
