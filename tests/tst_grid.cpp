// SPDX-License-Identifier: MIT
// The board's primitives (board/grid.h), each against an independent method: solvability
// against the positions a breadth-first search reaches (every 3x3 arrangement) and against the
// permutation's cycles (4x4), the rank against plain enumeration, neighbours against
// coordinates, the slide on the cases that matter.
#include "grid.h"
#include "smalldistances.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <vector>

namespace {

using Cells = std::vector<int>;

std::uint64_t pack(const Cells &cells)
{
    std::uint64_t packed = 0;
    for (int v : cells)
        packed = packed << 4 | std::uint64_t(v);
    return packed;
}

// Solvable by the permutation's cycles: every slide is one transposition that moves the empty
// cell one step, so the parity of the permutation (empty cell included) must be that of the
// empty cell's distance from its home.
bool solvableByCycles(const Cells &cells, int side)
{
    const int n = side * side;
    std::vector<int> target(static_cast<std::size_t>(n), 0); // where the value on each cell belongs
    for (int c = 0; c < n; ++c)
        target[std::size_t(c)] = cells[std::size_t(c)] == 0 ? n - 1 : cells[std::size_t(c)] - 1;
    std::vector<bool> seen(std::size_t(n), false);
    int transpositions = 0, blank = 0;
    for (int c = 0; c < n; ++c) {
        if (cells[std::size_t(c)] == 0)
            blank = c;
        int length = 0;
        for (int at = c; !seen[std::size_t(at)]; at = target[std::size_t(at)]) {
            seen[std::size_t(at)] = true;
            ++length;
        }
        transpositions += std::max(length - 1, 0);
    }
    const int distance = (side - 1 - blank / side) + (side - 1 - blank % side);
    return transpositions % 2 == distance % 2;
}

} // namespace

class tst_Grid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void solvableIsReachableOnEvery3x3Arrangement();
    void solvableAgreesWithTheCyclesOn4x4();
    void notAPermutationIsNotSolvable_data();
    void notAPermutationIsNotSolvable();
    void neighboursAreOneStepApart();
    void rankNumbersPlacementsInOrder_data();
    void rankNumbersPlacementsInOrder();
    void slide_data();
    void slide();
    void goal();
};

// Every one of the 9! arrangements: solvable exactly when a breadth-first search by slides
// from the goal reaches it.
void tst_Grid::solvableIsReachableOnEvery3x3Arrangement()
{
    const SmallDistances &oracle = SmallDistances::everyPosition();
    Cells cells = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    int arrangements = 0;
    do {
        ++arrangements;
        const bool solvable = Grid::isSolvable(cells, 3);
        if (solvable != (oracle.of(cells) >= 0))
            QFAIL(qPrintable(QStringLiteral("wrong for %1").arg(pack(cells), 9, 16)));
        QCOMPARE(solvableByCycles(cells, 3), solvable);
    } while (std::next_permutation(cells.begin(), cells.end()));
    QCOMPARE(arrangements, 362880);
}

void tst_Grid::solvableAgreesWithTheCyclesOn4x4()
{
    std::mt19937 random(26);
    Cells cells(16);
    int solvable = 0;
    for (int i = 0; i < 20000; ++i) {
        std::iota(cells.begin(), cells.end(), 0);
        std::shuffle(cells.begin(), cells.end(), random);
        QCOMPARE(Grid::isSolvable(cells, 4), solvableByCycles(cells, 4));
        solvable += Grid::isSolvable(cells, 4);
        // Two tiles swapped: the other half.
        auto a = std::find_if(cells.begin(), cells.end(), [](int v) { return v != 0; });
        auto b = std::find_if(a + 1, cells.end(), [](int v) { return v != 0; });
        const bool before = Grid::isSolvable(cells, 4);
        std::iter_swap(a, b);
        QCOMPARE(Grid::isSolvable(cells, 4), !before);
    }
    QVERIFY(solvable > 9000 && solvable < 11000);
}

void tst_Grid::notAPermutationIsNotSolvable_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<int>("side");
    QTest::newRow("a number twice") << Cells{1, 1, 3, 4, 5, 6, 7, 8, 0} << 3;
    QTest::newRow("out of range") << Cells{1, 2, 3, 4, 5, 6, 7, 9, 0} << 3;
    QTest::newRow("negative") << Cells{1, 2, 3, 4, 5, 6, 7, -8, 0} << 3;
    QTest::newRow("too few cells") << Cells{1, 2, 3, 0} << 3;
    QTest::newRow("4x4 cells for 3x3")
        << Cells{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0} << 3;
    QTest::newRow("no cells") << Cells{} << 4;
}

void tst_Grid::notAPermutationIsNotSolvable()
{
    QFETCH(Cells, cells);
    QFETCH(int, side);
    QVERIFY(!Grid::isSolvable(cells, side));
}

void tst_Grid::neighboursAreOneStepApart()
{
    for (int side : {3, 4}) {
        for (int a = 0; a < side * side; ++a) {
            for (int b = 0; b < side * side; ++b) {
                const int steps = std::abs(a / side - b / side) + std::abs(a % side - b % side);
                QCOMPARE(Grid::areNeighbours(a, b, side), steps == 1);
                QCOMPARE(bool(Grid::neighbourMask(a, side) >> b & 1u), steps == 1);
            }
        }
    }
    QVERIFY(!Grid::areNeighbours(3, 4, 4)); // the end of a row is not next to the next row's start
    QVERIFY(!Grid::areNeighbours(-1, 0, 4));
    QVERIFY(!Grid::areNeighbours(15, 16, 4));
}

void tst_Grid::rankNumbersPlacementsInOrder_data()
{
    QTest::addColumn<int>("tiles");
    for (int k = 1; k <= 4; ++k)
        QTest::addRow("%d tiles", k) << k;
}

// Placements enumerated with the first tile's cell most significant, each later tile's cell
// among those left: the rank is the placement's place in that order.
void tst_Grid::rankNumbersPlacementsInOrder()
{
    QFETCH(int, tiles);
    const std::vector<std::uint8_t> group = {5, 1, 12, 9}; // any tiles, in the group's order
    std::uint32_t expected = 0;
    std::array<std::uint8_t, 16> cellOf{};
    std::vector<int> cells(std::size_t(tiles), 0);
    // Odometer over the cells of each tile, skipping placements that put two tiles on a cell.
    for (;;) {
        bool distinct = true;
        for (int i = 0; i < tiles && distinct; ++i) {
            for (int j = 0; j < i; ++j)
                distinct = distinct && cells[std::size_t(i)] != cells[std::size_t(j)];
        }
        if (distinct) {
            for (int i = 0; i < tiles; ++i)
                cellOf[group[std::size_t(i)]] = std::uint8_t(cells[std::size_t(i)]);
            QCOMPARE(Grid::placementRank(group.data(), std::size_t(tiles), cellOf.data()),
                     expected);
            ++expected;
        }
        int i = tiles - 1;
        while (i >= 0 && ++cells[std::size_t(i)] == 16)
            cells[std::size_t(i--)] = 0;
        if (i < 0)
            break;
    }
    QCOMPARE(expected, Grid::placementCount(tiles));
    QCOMPARE(Grid::digitWeight(0, tiles) * 16, Grid::placementCount(tiles));
}

void tst_Grid::slide_data()
{
    QTest::addColumn<Cells>("before");
    QTest::addColumn<int>("tile");
    QTest::addColumn<Cells>("after"); // empty: refused, the cells unchanged
    const Cells start = {1, 2, 3, 4, 0, 5, 6, 7, 8};
    QTest::newRow("from above") << start << 2 << Cells{1, 0, 3, 4, 2, 5, 6, 7, 8};
    QTest::newRow("from the left") << start << 4 << Cells{1, 2, 3, 0, 4, 5, 6, 7, 8};
    QTest::newRow("from the right") << start << 5 << Cells{1, 2, 3, 4, 5, 0, 6, 7, 8};
    QTest::newRow("from below") << start << 7 << Cells{1, 2, 3, 4, 7, 5, 6, 0, 8};
    QTest::newRow("diagonal") << start << 1 << Cells{};
    QTest::newRow("across the row's end") << Cells{1, 2, 0, 3, 4, 5, 6, 7, 8} << 3 << Cells{};
    QTest::newRow("the empty cell") << start << 0 << Cells{};
    QTest::newRow("no such tile") << start << 9 << Cells{};
    QTest::newRow("4x4, across the row's end")
        << Cells{1, 2, 3, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15} << 4 << Cells{};
}

void tst_Grid::slide()
{
    QFETCH(Cells, before);
    QFETCH(int, tile);
    QFETCH(Cells, after);
    Cells cells = before;
    QCOMPARE(Grid::slide(cells, tile, Grid::sideOf(cells.size())), !after.empty());
    QCOMPARE(cells, after.empty() ? before : after);
}

void tst_Grid::goal()
{
    QVERIFY(Grid::isGoal(Cells{1, 2, 3, 4, 5, 6, 7, 8, 0}));
    QVERIFY(!Grid::isGoal(Cells{1, 2, 3, 4, 5, 6, 7, 0, 8}));
    QVERIFY(!Grid::isGoal(Cells{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    QVERIFY(Grid::isGoal(std::array<std::uint8_t, 16>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                                                      14, 15, 0}));
    QCOMPARE(Grid::sideOf(9), 3);
    QCOMPARE(Grid::sideOf(16), 4);
    QCOMPARE(Grid::sideOf(4), 0);
}

QTEST_GUILESS_MAIN(tst_Grid)
#include "tst_grid.moc"
