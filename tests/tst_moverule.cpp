// SPDX-License-Identifier: MIT
// The move rule and the win check on in-memory tiles.
#include "boardtext.h"
#include "deal.h"
#include "moverule.h"

#include <QRandomGenerator>
#include <QTest>

// Checks the move rule and the win check without a window. A text layout goes onto an in-memory
// board, a press is recorded in a MoveState, and applyDrop gets the release point in twips;
// outcome, board text and move count are then compared. A press has to come before each drop,
// since it stores where the tile stood. Cells are 840 twips apart while a tile measures 855, so
// neighbours share a strip of 15 twips, and many of the points sit on either side of it. The last
// test replaces the fixed layouts with a random deal and 20000 random drops.
Q_DECLARE_METATYPE(DropOutcome)

namespace {

// Presses the tile carrying `number` as the window does, menu aside.
Tile &press(Board &board, MoveState &state, int number)
{
    // A tile's index and the number it carries are separate things once a layout is laid, so the
    // search goes by caption. Indices start at 1.
    for (int i = 1; i <= board.numberedCount(); ++i) {
        if (board.tile(i).caption() == QString::number(number)) {
            recordPress(state, board.tile(i));
            // recordPress is handed the tile alone, not its place on the board, so the index has
            // to be stored here.
            state.pressedIndex = qint16(i);
            return board.tile(i);
        }
    }
    // qFatal ends the program, so a wrong number in a data row stops the run at once and no return
    // is needed after it.
    qFatal("no tile carries %d", number);
}

QPointF cellMiddle(int column, int row)
{
    // Half the 840 twip pitch keeps the point clear of the strips shared with neighbours: cell (1,
    // 1) gives (1260, 1260), while column 0 ends at 855 and column 2 starts at 1680.
    return {column * 840 + 420.0, row * 840 + 420.0};
}

} // namespace

class tst_MoveRule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drop_data();
    void drop();
    void refusedWhicheverTileOccupies_data();
    void refusedWhicheverTileOccupies();
    void backAndForthCountsTwo();
    void countStopsAt32767();
    void pointInTileIncludesEdges_data();
    void pointInTileIncludesEdges();
    void solved_data();
    void solved();
    void randomDropsKeepTheBoardWhole_data();
    void randomDropsKeepTheBoardWhole();
};

void tst_MoveRule::drop_data()
{
    QTest::addColumn<QString>("before");   // rows split by '/', '.' is the empty cell
    QTest::addColumn<int>("pressed");      // number on the pressed tile
    QTest::addColumn<QPointF>("dropAt");   // twips in the board surface
    QTest::addColumn<QString>("after");
    QTest::addColumn<DropOutcome>("outcome");

    // The empty cell in the middle has four direct neighbours, 2, 4, 5 and 7, so one layout covers
    // all four directions.
    const QString centre3 = QStringLiteral("1 2 3/4 . 5/6 7 8");
    QTest::newRow("3x3, left neighbour slides right")
        << centre3 << 4 << cellMiddle(1, 1) << "1 2 3/. 4 5/6 7 8" << DropOutcome::Accepted;
    QTest::newRow("3x3, right neighbour slides left")
        << centre3 << 5 << cellMiddle(1, 1) << "1 2 3/4 5 ./6 7 8" << DropOutcome::Accepted;
    QTest::newRow("3x3, upper neighbour slides down")
        << centre3 << 2 << cellMiddle(1, 1) << "1 . 3/4 2 5/6 7 8" << DropOutcome::Accepted;
    QTest::newRow("3x3, lower neighbour slides up")
        << centre3 << 7 << cellMiddle(1, 1) << "1 2 3/4 7 5/6 . 8" << DropOutcome::Accepted;
    // Tile 1 spans 0 to 855 on both axes. The point (1260, 1260) is in neither its row band nor
    // its column band, hence OutsideCross and not Refused.
    QTest::newRow("3x3, diagonal: outside the cross")
        << centre3 << 1 << cellMiddle(1, 1) << centre3 << DropOutcome::OutsideCross;
    // Tile 5 stands in column 2 and the point (420, 1260) is in its row band. The cross test
    // passes, and the distance of two cells is what gets the drop refused.
    QTest::newRow("3x3, empty cell two away: put back")
        << "1 2 3/. 4 5/6 7 8" << 5 << cellMiddle(0, 1) << "1 2 3/. 4 5/6 7 8"
        << DropOutcome::Refused;
    QTest::newRow("4x4, empty cell three away in the column: put back")
        << ". 2 3 4/5 6 7 8/9 10 11 12/1 13 14 15" << 1 << cellMiddle(0, 0)
        << ". 2 3 4/5 6 7 8/9 10 11 12/1 13 14 15" << DropOutcome::Refused;
    QTest::newRow("4x4, neighbour below the empty cell")
        << "1 2 3 4/5 6 . 8/9 10 7 11/13 14 15 12" << 7 << cellMiddle(2, 1)
        << "1 2 3 4/5 6 7 8/9 10 . 11/13 14 15 12" << DropOutcome::Accepted;
    // On its own rectangle, edge lines included, nothing shifts and nothing counts.
    QTest::newRow("3x3, on the pressed tile")
        << centre3 << 4 << QPointF(420, 1260) << centre3 << DropOutcome::NotMoved;
    // x = 855 is the last twip of tile 4 and also lies in the empty cell, which starts at 840. The
    // pressed tile's own rectangle wins; the row for 856 shows the move starting one twip later.
    QTest::newRow("3x3, on the right edge line in the row band")
        << centre3 << 4 << QPointF(855, 1260) << centre3 << DropOutcome::NotMoved;
    QTest::newRow("3x3, on the bottom edge line in the column band")
        << centre3 << 2 << QPointF(1260, 855) << centre3 << DropOutcome::NotMoved;
    QTest::newRow("3x3, first twip past the right edge line")
        << centre3 << 4 << QPointF(856, 1260) << "1 2 3/. 4 5/6 7 8" << DropOutcome::Accepted;
    // The board surface's border line lies beyond the outer cells.
    QTest::newRow("3x3, left border beside the first column")
        << "1 2 3/4 5 6/7 . 8" << 4 << QPointF(-15, 1260) << "1 2 3/4 5 6/7 . 8"
        << DropOutcome::NotMoved;
    QTest::newRow("4x4, top border above the first row")
        << "1 2 3 4/5 6 7 8/9 10 11 12/13 14 15 ." << 3 << QPointF(1900, -15)
        << "1 2 3 4/5 6 7 8/9 10 11 12/13 14 15 ." << DropOutcome::NotMoved;
    // Tile 12 spans 2520 to 3375 across and 1680 to 2535 down, so (3400, 1900) is in its row band
    // but past the last column.
    QTest::newRow("4x4, right of the grid")
        << "1 2 3 4/5 6 7 8/9 10 11 12/13 14 15 ." << 12 << QPointF(3400, 1900)
        << "1 2 3 4/5 6 7 8/9 10 11 12/13 14 15 ." << DropOutcome::NotMoved;
}

void tst_MoveRule::drop()
{
    QFETCH(QString, before);
    QFETCH(int, pressed);
    QFETCH(QPointF, dropAt);
    QFETCH(QString, after);
    QFETCH(DropOutcome, outcome);

    // Slashes separate the rows, so two of them mean a 3x3 board.
    const int side = int(before.count(QLatin1Char('/'))) + 1;
    MemoryBoard memory(side);
    layBoard(*memory.board, before);
    MoveState state;
    Tile &source = press(*memory.board, state, pressed);
    QCOMPARE(applyDrop(*memory.board, state, source, dropAt.x(), dropAt.y()), outcome);
    QCOMPARE(boardText(*memory.board), after);
    // The state starts at zero, so every outcome other than Accepted must leave the count there.
    QCOMPARE(int(state.moveCount), outcome == DropOutcome::Accepted ? 1 : 0);
}

void tst_MoveRule::refusedWhicheverTileOccupies_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("occupant");
    // Tile 1 stands top left and is dragged one cell right; the occupant stands there.
    for (int side : {3, 4}) {
        for (int occupant = 2; occupant < side * side; ++occupant)
            QTest::addRow("%dx%d, %d in the way", side, side, occupant) << side << occupant;
    }
}

void tst_MoveRule::refusedWhicheverTileOccupies()
{
    QFETCH(int, side);
    QFETCH(int, occupant);
    QStringList cells;
    for (int number = 1; number < side * side; ++number)
        cells << QString::number(number);
    cells << QStringLiteral(".");
    // Occupant 2 is swapped with itself and the order stays. Occupant 5 on a 3x3 board gives "1 5
    // 3/4 2 6/7 8 .".
    cells.swapItemsAt(1, occupant - 1); // the occupant next to tile 1
    QString text;
    for (int row = 0; row < side; ++row)
        text += (row ? QStringLiteral("/") : QString()) + cells.mid(row * side, side).join(QLatin1Char(' '));

    MemoryBoard memory(side);
    layBoard(*memory.board, text);
    MoveState state;
    Tile &source = press(*memory.board, state, 1);
    // x = 1000 is past tile 1's right edge at 855 and y = 300 is in its row band, so the drop is
    // aimed at the neighbouring cell and the occupant is the reason for the refusal.
    QCOMPARE(applyDrop(*memory.board, state, source, 1000, 300), DropOutcome::Refused);
    QCOMPARE(boardText(*memory.board), text);
    QCOMPARE(source.left(), 0.f);
}

void tst_MoveRule::backAndForthCountsTwo()
{
    MemoryBoard memory(3);
    Board &board = *memory.board;
    layBoard(board, QStringLiteral("1 2 3/4 5 6/7 . 8"));
    MoveState state;
    Tile &eight = press(board, state, 8);
    QCOMPARE(applyDrop(board, state, eight, 1260, 2100), DropOutcome::Accepted);
    // The first drop moved the tile, so the state has to be filled again from its new place before
    // the way back. The reference `eight` still names the same tile.
    press(board, state, 8);
    QCOMPARE(applyDrop(board, state, eight, 2100, 2100), DropOutcome::Accepted);
    QCOMPARE(boardText(board), QStringLiteral("1 2 3/4 5 6/7 . 8"));
    QCOMPARE(int(state.moveCount), 2);
}

void tst_MoveRule::countStopsAt32767()
{
    MemoryBoard memory(3);
    Board &board = *memory.board;
    layBoard(board, QStringLiteral("1 2 3/4 5 6/7 . 8"));
    MoveState state;
    // One below the limit: the first move reaches 32767, and the next two are still accepted
    // without changing the count.
    state.moveCount = 32766;
    for (int expected : {32767, 32767, 32767}) {
        Tile &eight = press(board, state, 8);
        // Tile 8 shuttles between columns 1 and 2 of the bottom row. A left edge of 1680 is column
        // 2, so the target is then the middle of column 1.
        const float target = eight.left() == 1680 ? 1260 : 2100;
        QCOMPARE(applyDrop(board, state, eight, target, 2100), DropOutcome::Accepted);
        QCOMPARE(int(state.moveCount), expected);
    }
}

void tst_MoveRule::pointInTileIncludesEdges_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("inside");
    // The tile stands at (840, 840), 855 twips on a side.
    QTest::newRow("top left corner") << 840 << 840 << true;
    // 840 + 855 = 1695, and that twip still belongs to the tile.
    QTest::newRow("bottom right corner") << 1695 << 1695 << true;
    QTest::newRow("one past the right edge") << 1696 << 1000 << false;
    QTest::newRow("one before the left edge") << 839 << 1000 << false;
    QTest::newRow("centre") << 1268 << 1268 << true;
}

void tst_MoveRule::pointInTileIncludesEdges()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, inside);
    MemoryTile tile;
    tile.move(840, 840);
    QCOMPARE(PointInTile(tile, qint16(x), qint16(y)), inside);
}

void tst_MoveRule::solved_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("blankPlace");
    QTest::addColumn<bool>("solved");
    QTest::newRow("3x3 in order") << "1 2 3/4 5 6/7 8 ." << -1 << true;
    // The hidden blank's control shares the top left cell with tile 1 here. The board still counts
    // as solved, so the control's place must not enter the check.
    QTest::newRow("3x3 in order, blank's control top left") << "1 2 3/4 5 6/7 8 ." << 0 << true;
    QTest::newRow("4x4 in order, blank's control on 6") << "1 2 3 4/5 6 7 8/9 10 11 12/13 14 15 ."
                                                        << 5 << true;
    QTest::newRow("3x3, all home but one") << "1 2 3/4 5 6/7 . 8" << -1 << false;
    QTest::newRow("4x4, two traded") << "2 1 3 4/5 6 7 8/9 10 11 12/13 14 15 ." << -1 << false;
}

void tst_MoveRule::solved()
{
    QFETCH(QString, board);
    QFETCH(int, blankPlace);
    QFETCH(bool, solved);
    MemoryBoard memory(int(board.count(QLatin1Char('/'))) + 1);
    layBoard(*memory.board, board, blankPlace);
    QCOMPARE(isSolved(*memory.board), solved);
}

void tst_MoveRule::randomDropsKeepTheBoardWhole_data()
{
    QTest::addColumn<int>("side");
    QTest::newRow("3x3") << 3;
    QTest::newRow("4x4") << 4;
}

void tst_MoveRule::randomDropsKeepTheBoardWhole()
{
    QFETCH(int, side);
    // The seed differs on each run and is printed on failure. It fixes the generator's draws; the
    // deal comes from TimerRandomSource.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator generator(seed);
    MemoryBoard memory(side);
    Board &board = *memory.board;
    TimerRandomSource random;
    dealSolvable(board, random);
    MoveState state;
    int accepted = 0;
    const int surface = board.surfaceSide();

    for (int drop = 0; drop < 20000; ++drop) {
        // The upper bound of bounded() is exclusive, hence the + 1 to include the last numbered
        // tile.
        const int pressed = generator.bounded(1, board.numberedCount() + 1);
        recordPress(state, board.tile(pressed));
        state.pressedIndex = qint16(pressed);
        // Points anywhere on and around the surface, often on a tile's edge lines.
        double x = generator.bounded(-30, surface + 30);
        double y = generator.bounded(-30, surface + 30);
        // One time in four x is put on the pressed tile's left or right edge line, for a tile in
        // column 1 either 840 or 1695. y is drawn separately, so corners come up too.
        if (generator.bounded(4) == 0)
            x = state.bandLeft + 855 * generator.bounded(2);
        if (generator.bounded(4) == 0)
            y = state.bandTop + 855 * generator.bounded(2);
        if (applyDrop(board, state, board.tile(pressed), x, y) == DropOutcome::Accepted)
            ++accepted;

        const QString text = boardText(board);
        QVERIFY2(!text.contains(QLatin1String("off")) && !text.contains(QLatin1String("two")),
                 qPrintable(QStringLiteral("seed %1, drop %2: %3").arg(seed).arg(drop).arg(text)));
        QVERIFY2(text.count(QLatin1Char('.')) == 1, qPrintable(QString::number(seed)));
        // At most 20000 moves can be accepted, which stays below the limit of 32767, so the two
        // counts can be compared directly.
        QCOMPARE(int(state.moveCount), accepted);
    }
    // Without a single accepted move the checks in the loop would prove little.
    QVERIFY2(accepted > 0, qPrintable(QString::number(seed)));
    QVERIFY(!board.tile(board.blankIndex()).isVisible());
}

// The tiles are in memory, so a core application without a display is enough.
QTEST_GUILESS_MAIN(tst_MoveRule)
#include "tst_moverule.moc"
