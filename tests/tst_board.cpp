// SPDX-License-Identifier: MIT
// Board geometry, cell recognition and the exact arithmetic of window state.
#include "boardtext.h"
#include "exact.h"

#include <QTest>

// Checks a board's layout, its reading of captions and two small arithmetic helpers against values
// written out by hand. Qt Test runs a test once for each row of the function with the same name
// and the ending _data, and the test fetches the columns by name. Boards are built afresh from
// in-memory tiles for each check, so no state passes between tests and no window is needed.
class tst_Board : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void homeCorner_data();
    void homeCorner();
    void surfaceSide();
    void placeAtIsExact_data();
    void placeAtIsExact();
    void numberOfComparesText_data();
    void numberOfComparesText();
    void roundHalfToEven_data();
    void roundHalfToEven();
    void countStopsAtLargestValue();
};

void tst_Board::homeCorner_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("number");
    QTest::addColumn<QPoint>("corner");
    QTest::newRow("4x4, 1 top left") << 4 << 1 << QPoint(0, 0);
    QTest::newRow("4x4, 4 ends the first row") << 4 << 4 << QPoint(2520, 0);
    QTest::newRow("4x4, 5 starts the second row") << 4 << 5 << QPoint(0, 840);
    // Number 12 has index 11: row 11 / 4 = 2, column 11 % 4 = 3. With corners 840 apart that is
    // (2520, 1680).
    QTest::newRow("4x4, 12") << 4 << 12 << QPoint(2520, 1680);
    QTest::newRow("4x4, 15 last home") << 4 << 15 << QPoint(1680, 2520);
    QTest::newRow("3x3, 3 ends the first row") << 3 << 3 << QPoint(1680, 0);
    QTest::newRow("3x3, 4 starts the second row") << 3 << 4 << QPoint(0, 840);
    QTest::newRow("3x3, 8 last home") << 3 << 8 << QPoint(840, 1680);
}

void tst_Board::homeCorner()
{
    QFETCH(int, side);
    QFETCH(int, number);
    QFETCH(QPoint, corner);
    MemoryBoard memory(side);
    QCOMPARE(memory.board->homeCorner(number), corner);
    // The way back from corner to place. Places count from 0 and numbers from 1, hence the
    // difference of one.
    QCOMPARE(memory.board->placeAt(corner.x(), corner.y()), number - 1);
}

void tst_Board::surfaceSide()
{
    // The two sizes differ by 840, the step of one more cell.
    QCOMPARE(MemoryBoard(4).board->surfaceSide(), 3375);
    QCOMPARE(MemoryBoard(3).board->surfaceSide(), 2535);
    // The blank is the last tile, side * side, so the numbered ones end just before it.
    QCOMPARE(MemoryBoard(4).board->blankIndex(), 16);
    QCOMPARE(MemoryBoard(3).board->numberedCount(), 8);
}

void tst_Board::placeAtIsExact_data()
{
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    QTest::addColumn<int>("place");
    QTest::newRow("bottom right, nobody's home") << 2520.f << 2520.f << 15;
    QTest::newRow("one twip off a corner") << 841.f << 0.f << -1;
    // 839.5 is exact in a float, so a lookup that rounded to 840 would wrongly find place 4.
    QTest::newRow("half a twip off") << 0.f << 839.5f << -1;
    // Column 4 of row 0 would compute to place 4, the start of the second row, if the column were
    // not checked against the side.
    QTest::newRow("beyond the grid") << 3360.f << 0.f << -1;
    QTest::newRow("above the grid") << 0.f << -840.f << -1;
}

void tst_Board::placeAtIsExact()
{
    QFETCH(float, left);
    QFETCH(float, top);
    QFETCH(int, place);
    QCOMPARE(MemoryBoard(4).board->placeAt(left, top), place);
}

void tst_Board::numberOfComparesText_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("number");
    QTest::newRow("plain") << 4 << "7" << 7;
    QTest::newRow("largest on 4x4") << 4 << "15" << 15;
    // QString::toInt() would read this and the next three captions as 7; only the exact text of a
    // number counts.
    QTest::newRow("leading blank") << 4 << " 7" << 0;
    QTest::newRow("trailing blank") << 4 << "7 " << 0;
    QTest::newRow("leading zero") << 4 << "07" << 0;
    QTest::newRow("plus sign") << 4 << "+7" << 0;
    QTest::newRow("the template's blank") << 4 << " " << 0;
    // Numbers end at side * side - 1, so 8 here and 15 on the larger board.
    QTest::newRow("9 is no number on 3x3") << 3 << "9" << 0;
    QTest::newRow("16 is no number on 4x4") << 4 << "16" << 0;
}

void tst_Board::numberOfComparesText()
{
    QFETCH(int, side);
    QFETCH(QString, caption);
    QFETCH(int, number);
    QCOMPARE(MemoryBoard(side).board->numberOf(caption), number);
}

void tst_Board::roundHalfToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    QTest::newRow("427.5 up to even") << 427.5 << 428;
    QTest::newRow("1267.5 up to even") << 1267.5 << 1268;
    // The row that tells this rule from rounding halves up, which would give 3; 427.5 and 3.5 come
    // out the same under both.
    QTest::newRow("2.5 down to even") << 2.5 << 2;
    QTest::newRow("3.5 up to even") << 3.5 << 4;
    QTest::newRow("-2.5 to even") << -2.5 << -2;
    QTest::newRow("below half") << 839.49 << 839;
    QTest::newRow("above half") << 839.51 << 840;
    QTest::newRow("whole") << 2520.0 << 2520;
}

void tst_Board::roundHalfToEven()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(int(roundToInt16(value)), rounded);
}

void tst_Board::countStopsAtLargestValue()
{
    QCOMPARE(int(saturatingIncrement(0)), 1);
    QCOMPARE(int(saturatingIncrement(32766)), 32767);
    // The largest 16-bit signed value stays put; wrapping round would give -32768.
    QCOMPARE(int(saturatingIncrement(32767)), 32767);
}

QTEST_GUILESS_MAIN(tst_Board)
#include "tst_board.moc"
