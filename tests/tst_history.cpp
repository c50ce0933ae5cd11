// SPDX-License-Identifier: MIT
// The move history on its own: undo, redo, what clears it, and its bound.
#include "boardtext.h"
#include "history.h"
#include "keyboardmove.h"

#include <QTest>

namespace {

// Slides by key on the model and records the move as the game session does.
bool slideAndRecord(Board &board, MoveState &state, MoveHistory &history, SlideDirection way)
{
    const int index = tileToSlide(board, way);
    if (index == 0)
        return false;
    const int from = board.placeAt(board.tile(index).left(), board.tile(index).top());
    const qint16 before = state.moveCount;
    applyKeyboardMove(board, state, way);
    history.record(board, index, from, before);
    return true;
}

SlideDirection wayNamed(QChar c)
{
    switch (c.unicode()) {
    case 'U':
        return SlideDirection::Up;
    case 'D':
        return SlideDirection::Down;
    case 'L':
        return SlideDirection::Left;
    default:
        return SlideDirection::Right;
    }
}

} // namespace

class tst_History : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void undoRedo_data();
    void undoRedo();
    void boardChangedBehindItsBackClearsIt();
    void keepsTheLastMovesOnly();
    void countAtItsCapRestoredExactly();
};

void tst_History::undoRedo_data()
{
    QTest::addColumn<QString>("moves");   // U D L R, slides by key
    QTest::addColumn<QString>("actions"); // u undo, r redo, or a slide (U D L R) after them
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("undoable");
    QTest::addColumn<int>("redoable");

    const QString start = u"1 2 3/4 . 5/6 7 8"_qs;
    QTest::newRow("nothing to undo") << "" << "u" << start << 0 << 0 << 0;
    QTest::newRow("nothing to redo") << "L" << "r" << "1 2 3/4 5 ./6 7 8" << 1 << 1 << 0;
    QTest::newRow("one move back") << "L" << "u" << start << 0 << 0 << 1;
    QTest::newRow("back and again") << "L" << "ur" << "1 2 3/4 5 ./6 7 8" << 1 << 1 << 0;
    QTest::newRow("three back to the deal, one more does nothing")
        << "LUR" << "uuuu" << start << 0 << 0 << 3;
    QTest::newRow("three back, three again") << "LUR" << "uuurrr" << "1 2 3/4 5 8/6 . 7" << 3
                                             << 3 << 0;
    QTest::newRow("two back, one again") << "LUR" << "uur" << "1 2 3/4 5 8/6 7 ." << 2 << 2 << 1;
    QTest::newRow("a new move drops what could be redone")
        << "LUR" << "uuD" << "1 2 ./4 5 3/6 7 8" << 2 << 2 << 0;
    QTest::newRow("a new move, then redo does nothing")
        << "LUR" << "uuDr" << "1 2 ./4 5 3/6 7 8" << 2 << 2 << 0;
}

void tst_History::undoRedo()
{
    QFETCH(QString, moves);
    QFETCH(QString, actions);
    QFETCH(QString, after);
    QFETCH(int, count);
    QFETCH(int, undoable);
    QFETCH(int, redoable);
    MemoryBoard memory(3);
    Board &board = *memory.board;
    layBoard(board, u"1 2 3/4 . 5/6 7 8"_qs);
    MoveState state;
    MoveHistory history;
    for (QChar c : moves)
        QVERIFY(slideAndRecord(board, state, history, wayNamed(c)));

    for (QChar c : actions) {
        if (c == u'u')
            history.undo(board, state);
        else if (c == u'r')
            history.redo(board, state);
        else
            QVERIFY(slideAndRecord(board, state, history, wayNamed(c)));
    }
    QCOMPARE(boardText(board), after);
    QCOMPARE(int(state.moveCount), count);
    QCOMPARE(history.undoCount(), undoable);
    QCOMPARE(history.redoCount(), redoable);
}

void tst_History::boardChangedBehindItsBackClearsIt()
{
    // Replayed onto another board a move could put two tiles on one cell.
    MemoryBoard memory(3);
    Board &board = *memory.board;
    layBoard(board, u"1 2 3/4 . 5/6 7 8"_qs);
    MoveState state;
    MoveHistory history;
    QVERIFY(slideAndRecord(board, state, history, SlideDirection::Left)); // 5 leaves place 5
    QVERIFY(slideAndRecord(board, state, history, SlideDirection::Up));   // 8 to place 5
    layBoard(board, u"1 2 3/4 5 ./6 7 8"_qs);
    state.moveCount = 7;

    QCOMPARE(history.undo(board, state), 0);
    QCOMPARE(boardText(board), u"1 2 3/4 5 ./6 7 8"_qs);
    QCOMPARE(int(state.moveCount), 7);
    QCOMPARE(history.undoCount(), 0);
    QCOMPARE(history.redoCount(), 0);
}

void tst_History::keepsTheLastMovesOnly()
{
    // Left and Right in turn on the 3x3 board: tile 5 goes back and forth.
    const int extra = 10;
    MemoryBoard memory(3);
    Board &board = *memory.board;
    layBoard(board, u"1 2 3/4 . 5/6 7 8"_qs);
    MoveState state;
    MoveHistory history;
    const int moves = MoveHistory::capacity + extra;
    for (int i = 0; i < moves; ++i)
        QVERIFY(slideAndRecord(board, state, history,
                               i % 2 == 0 ? SlideDirection::Left : SlideDirection::Right));
    QCOMPARE(int(state.moveCount), moves);
    QCOMPARE(history.undoCount(), MoveHistory::capacity);

    int undone = 0;
    while (history.undo(board, state) != 0)
        ++undone;
    QCOMPARE(undone, MoveHistory::capacity);
    QCOMPARE(int(state.moveCount), extra); // the oldest moves are gone
    QCOMPARE(boardText(board), u"1 2 3/4 . 5/6 7 8"_qs);
    QCOMPARE(history.redoCount(), MoveHistory::capacity);

    // Redone all the way, the ring in the same order as before.
    while (history.redo(board, state) != 0) { }
    QCOMPARE(int(state.moveCount), moves);
    QCOMPARE(boardText(board), u"1 2 3/4 . 5/6 7 8"_qs);

    // A move after half the way back keeps the ring's order as well.
    for (int i = 0; i < MoveHistory::capacity / 2; ++i)
        QVERIFY(history.undo(board, state) != 0);
    QVERIFY(slideAndRecord(board, state, history, SlideDirection::Up));
    QCOMPARE(history.undoCount(), MoveHistory::capacity / 2 + 1);
    QCOMPARE(history.redoCount(), 0);
    QVERIFY(history.undo(board, state) != 0);
    QVERIFY(history.undo(board, state) != 0);
    QCOMPARE(int(state.moveCount), moves - MoveHistory::capacity / 2 - 1);
}

void tst_History::countAtItsCapRestoredExactly()
{
    // At 32767 the count stays: undo must give back 32767, not 32766.
    MemoryBoard memory(3);
    Board &board = *memory.board;
    layBoard(board, u"1 2 3/4 . 5/6 7 8"_qs);
    MoveState state;
    state.moveCount = 32766;
    MoveHistory history;
    QVERIFY(slideAndRecord(board, state, history, SlideDirection::Left));
    QVERIFY(slideAndRecord(board, state, history, SlideDirection::Right));
    QCOMPARE(int(state.moveCount), 32767);
    history.undo(board, state);
    QCOMPARE(int(state.moveCount), 32767);
    history.undo(board, state);
    QCOMPARE(int(state.moveCount), 32766);
    history.redo(board, state);
    history.redo(board, state);
    QCOMPARE(int(state.moveCount), 32767);
}

QTEST_GUILESS_MAIN(tst_History)
#include "tst_history.moc"
