// SPDX-License-Identifier: MIT
// Dealing: the shuffle, the layout around the blank, and that every deal can be solved.
#include "boardtext.h"
#include "deal.h"
#include "moverule.h"
#include "smalldistances.h"

#include <QHash>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <array>

namespace {

// Parity of the captions of tiles 1 .. M read as a permutation.
int captionParity(const Board &board)
{
    int inversions = 0;
    for (int i = 1; i <= board.numberedCount(); ++i) {
        for (int j = i + 1; j <= board.numberedCount(); ++j) {
            if (board.tile(i).caption().toInt() > board.tile(j).caption().toInt())
                ++inversions;
        }
    }
    return inversions % 2;
}

// The draw that makes ArrangeTiles choose tile r.
float drawFor(int r, int count)
{
    return (float(r) - 0.5f) / float(count);
}

} // namespace

class tst_Deal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layout_data();
    void layout();
    void shuffleWritesTheOrder_data();
    void shuffleWritesTheOrder();
    void unsolvableDealTradesTilesOneAndTwo_data();
    void unsolvableDealTradesTilesOneAndTwo();
    void everyDealIsSolvable_data();
    void everyDealIsSolvable();
    void parityAgreesWithReachability();
};

void tst_Deal::layout_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("r");
    for (int side : {3, 4}) {
        const int count = side * side - 1;
        for (int r : {1, 2, count / 2, count - 1, count})
            QTest::addRow("%dx%d, r = %d", side, side, r) << side << r;
    }
}

void tst_Deal::layout()
{
    QFETCH(int, side);
    QFETCH(int, r);
    MemoryBoard memory(side);
    Board &board = *memory.board;
    const int count = board.numberedCount();
    board.tile(board.blankIndex()).setCaption(QStringLiteral("blank's own"));

    // Random shuffle draws, then the draw that picks r.
    QList<float> draws;
    auto *generator = QRandomGenerator::global();
    for (int i = 0; i < count; ++i)
        draws << float(generator->bounded(1.0));
    draws << drawFor(r, count);
    ScriptedRandom random(draws);
    dealSolvable(board, random);

    QCOMPARE(random.drawn, count + 1);
    QCOMPARE(random.seedings, 2);

    QStringList captions;
    for (int i = 1; i <= count; ++i)
        captions << board.tile(i).caption();
    std::sort(captions.begin(), captions.end(),
              [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    QStringList expected;
    for (int number = 1; number <= count; ++number)
        expected << QString::number(number);
    QCOMPARE(captions, expected);

    for (int i = 1; i <= count; ++i) {
        const int place = board.placeAt(board.tile(i).left(), board.tile(i).top());
        QCOMPARE(place, i == r ? board.cellCount() - 1 : i - 1);
        QVERIFY(board.tile(i).isVisible());
    }
    const Tile &blank = board.tile(board.blankIndex());
    QVERIFY(!blank.isVisible());
    QCOMPARE(blank.caption(), QStringLiteral("blank's own"));
    QCOMPARE(board.placeAt(blank.left(), blank.top()), r - 1);
    QVERIFY(!isSolved(board));
    QVERIFY(isSolvable(board));
}

void tst_Deal::shuffleWritesTheOrder_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<float>("draw");
    QTest::addColumn<QString>("captions");
    // Draws just below 1 pick k = j every pass: nothing moves.
    QTest::newRow("3x3, highest draws") << 3 << 0.99999994f << "1 2 3 4 5 6 7 8";
    // Draws of 0 pick k = 1 every pass: the numbers turn round by one.
    QTest::newRow("3x3, zero draws") << 3 << 0.f << "2 3 4 5 6 7 8 1";
    QTest::newRow("4x4, zero draws") << 4 << 0.f << "2 3 4 5 6 7 8 9 10 11 12 13 14 15 1";
}

void tst_Deal::shuffleWritesTheOrder()
{
    QFETCH(int, side);
    QFETCH(float, draw);
    QFETCH(QString, captions);
    MemoryBoard memory(side);
    ScriptedRandom random(QList<float>(side * side - 1, draw));
    const QList<qint16> order = ShuffleNumbers(*memory.board, random);
    QStringList written;
    for (int i = 1; i <= memory.board->numberedCount(); ++i) {
        written << memory.board->tile(i).caption();
        QCOMPARE(QString::number(order[i - 1]), written.last());
    }
    QCOMPARE(written.join(QLatin1Char(' ')), captions);
    QCOMPARE(random.seedings, 1);
}

void tst_Deal::unsolvableDealTradesTilesOneAndTwo_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("r");
    QTest::addColumn<QString>("after");
    // The shuffle leaves 1 .. M in order (an even order). With r = M the empty cell is one step
    // from the bottom right and the deal can be solved as it stands; with r = M - 1 it is two
    // steps away and tiles 1 and 2 trade numbers.
    QTest::newRow("3x3, r = 8, solvable") << 3 << 8 << "1 2 3/4 5 6/7 . 8";
    QTest::newRow("3x3, r = 7, traded") << 3 << 7 << "2 1 3/4 5 6/. 8 7";
    QTest::newRow("4x4, r = 15, solvable") << 4 << 15 << "1 2 3 4/5 6 7 8/9 10 11 12/13 14 . 15";
    QTest::newRow("4x4, r = 14, traded") << 4 << 14 << "2 1 3 4/5 6 7 8/9 10 11 12/13 . 15 14";
}

void tst_Deal::unsolvableDealTradesTilesOneAndTwo()
{
    QFETCH(int, side);
    QFETCH(int, r);
    QFETCH(QString, after);
    MemoryBoard memory(side);
    const int count = side * side - 1;
    QList<float> draws(count, 0.99999994f);
    draws << drawFor(r, count);
    ScriptedRandom random(draws);
    dealSolvable(*memory.board, random);
    QCOMPARE(boardText(*memory.board), after);
}

void tst_Deal::everyDealIsSolvable_data()
{
    QTest::addColumn<int>("side");
    QTest::newRow("3x3") << 3;
    QTest::newRow("4x4") << 4;
}

void tst_Deal::everyDealIsSolvable()
{
    QFETCH(int, side);
    MemoryBoard memory(side);
    Board &board = *memory.board;
    TimerRandomSource random;
    QList<int> chosen(board.cellCount(), 0);
    for (int deal = 0; deal < 3000; ++deal) {
        dealSolvable(board, random);
        const Tile &blank = board.tile(board.blankIndex());
        const int emptyPlace = board.placeAt(blank.left(), blank.top());
        ++chosen[emptyPlace];
        const int distance = (side - 1 - emptyPlace / side) + (side - 1 - emptyPlace % side);
        // The count a player can rely on: order parity + 1 + distance is even.
        QVERIFY2((captionParity(board) + 1 + distance) % 2 == 0,
                 qPrintable(QStringLiteral("deal %1: %2").arg(deal).arg(boardText(board))));
        QVERIFY(isSolvable(board));
    }
    // Every r turns up, and the bottom-right cell is never the empty one.
    QCOMPARE(chosen.last(), 0);
    for (int place = 0; place < board.numberedCount(); ++place)
        QVERIFY2(chosen[place] > 0, qPrintable(QString::number(place)));
}

void tst_Deal::parityAgreesWithReachability()
{
    // Every arrangement of the 3x3 board, numbers 1 .. 8 and 0 for the empty cell.
    using State = std::array<quint8, 9>;
    const SmallDistances &oracle = SmallDistances::everyPosition();

    MemoryBoard memory(3);
    Board &board = *memory.board;
    State state{0, 1, 2, 3, 4, 5, 6, 7, 8};
    int unreachable = 0;
    do {
        for (int place = 0; place < 9; ++place) {
            if (state[place] == 0)
                continue;
            Tile &tile = board.tile(state[place]);
            tile.setCaption(QString::number(state[place]));
            const QPoint corner = board.placeCorner(place);
            tile.move(corner.x(), corner.y());
        }
        const bool reachable = oracle.of(state) >= 0;
        unreachable += reachable ? 0 : 1;
        if (isSolvable(board) != reachable)
            QFAIL(qPrintable(boardText(board)));
    } while (std::next_permutation(state.begin(), state.end()));
    QCOMPARE(unreachable, 181440);
}

QTEST_GUILESS_MAIN(tst_Deal)
#include "tst_deal.moc"
