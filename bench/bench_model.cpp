// SPDX-License-Identifier: MIT
// The board model alone, on in-memory tiles: a deal, and one drop with the win check after it.
#include "boardtext.h"
#include "deal.h"
#include "moverule.h"
#include "randomsource.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class bench_Model : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deal_data();
    void deal();
    void drop_data();
    void drop();
};

void bench_Model::deal_data()
{
    QTest::addColumn<int>("side");
    QTest::newRow("4x4") << 4;
    QTest::newRow("3x3") << 3;
}

// With the game's own random source, which seeds itself twice a deal.
void bench_Model::deal()
{
    QFETCH(int, side);
    MemoryBoard memory(side);
    TimerRandomSource random;
    QBENCHMARK {
        dealSolvable(*memory.board, random);
    }
    QVERIFY(isSolvable(*memory.board));
}

void bench_Model::drop_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("pressed");
    QTest::addColumn<QPoint>("dropCell");
    QTest::addColumn<int>("outcome");

    // An accepted move is made back and forth: every drop is a move. 1 and 2 are traded so that
    // no move solves the board.
    QTest::newRow("4x4, accepted") << u"2 1 3 4/5 6 7 8/9 10 11 12/13 14 . 15"_s << 15
                                   << QPoint(2, 3) << int(DropOutcome::Accepted);
    QTest::newRow("3x3, accepted") << u"2 1 3/4 . 5/6 7 8"_s << 5 << QPoint(1, 1)
                                   << int(DropOutcome::Accepted);
    // Shifted onto a neighbour, every numbered tile looked at, and put back.
    QTest::newRow("4x4, refused") << u"2 1 3 4/5 6 7 8/9 10 11 12/13 14 . 15"_s << 6
                                  << QPoint(2, 1) << int(DropOutcome::Refused);
    QTest::newRow("4x4, outside the cross") << u"2 1 3 4/5 6 7 8/9 10 11 12/13 14 . 15"_s << 11
                                            << QPoint(3, 3) << int(DropOutcome::OutsideCross);
}

void bench_Model::drop()
{
    QFETCH(QString, layout);
    QFETCH(int, pressed);
    QFETCH(QPoint, dropCell);
    QFETCH(int, outcome);
    const int side = int(layout.count(u'/')) + 1;
    MemoryBoard memory(side);
    Board &board = *memory.board;
    layBoard(board, layout);
    Tile &tile = board.tile(pressed);
    const QPoint cells[2] = {
        QPoint(dropCell.x() * Board::pitch + 420, dropCell.y() * Board::pitch + 420),
        QPoint(int(tile.left()) + 420, int(tile.top()) + 420)};
    MoveState state;

    const bool back = outcome == int(DropOutcome::Accepted);
    int drops = 0;
    bool solved = false;
    DropOutcome last = DropOutcome::NotMoved;
    QBENCHMARK {
        const QPoint at = cells[back ? drops++ % 2 : 0];
        recordPress(state, tile);
        state.pressedIndex = qint16(pressed);
        last = applyDrop(board, state, tile, at.x(), at.y());
        solved |= isSolved(board);
    }
    QCOMPARE(int(last), outcome);
    QVERIFY(!solved);
}

QTEST_GUILESS_MAIN(bench_Model)
#include "bench_model.moc"
