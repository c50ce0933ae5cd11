// SPDX-License-Identifier: MIT
// What a screen reader is told about a game window, read through Qt's accessibility interface.
#include "windowfixture.h"

#include "clicklabel.h"

#include <QAccessible>
#include <QPushButton>

namespace {

QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString nameOf(QObject *object)
{
    QAccessibleInterface *face = accessible(object);
    return face ? face->text(QAccessible::Name) : u"no interface"_qs;
}

// The empty cell as a reader should name it, found from the board's text, not from the code
// under test.
QString expectedDescription(const Board &board)
{
    const int place = textEmptyPlace(board);
    if (place < 0)
        return u"no empty cell in %1"_qs.arg(boardText(board));
    return u"空格在第 %1 行第 %2 列"_qs.arg(place / board.side() + 1).arg(place % board.side() + 1);
}

// Every tile says its number, and the hidden blank says nothing.
void verifyTileNames(GameWindow *window)
{
    const int count = window->Label3.count();
    for (int i = 1; i <= count; ++i) {
        TileLabel *tile = window->Label3(i);
        const QString expected = i == count ? QString() : tile->text();
        QCOMPARE(nameOf(tile), expected);
    }
}

} // namespace

class tst_Accessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controls_data();
    void controls();
    void emptyCellDescribed_data();
    void emptyCellDescribed();
    void followsMovesAndDeals();
};

void tst_Accessibility::controls_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QStringList>("captions"); // Command1, Command2, Command3
    QTest::newRow("Form1, 4x4") << 4 << QStringList{u"4X4 布局"_qs, u"退  出"_qs, u"3X3 布局"_qs};
    QTest::newRow("Form3, 3x3") << 3 << QStringList{u"3X3 布局"_qs, u"退  出"_qs, u"4X4 布局"_qs};
}

void tst_Accessibility::controls()
{
    QFETCH(int, side);
    QFETCH(QStringList, captions);
    Game game(side);
    GameWindow *window = game.window();

    QCOMPARE(nameOf(window), u"Pexilo"_qs);
    QCOMPARE((QStringList{nameOf(window->Command1), nameOf(window->Command2),
                          nameOf(window->Command3)}),
             captions);
    QCOMPARE(nameOf(window->Label2), u"作者信息"_qs);
    QCOMPARE(nameOf(window->Picture1), u"棋盘"_qs);
    QVERIFY(accessible(window->Picture1)->state().focusable);

    verifyTileNames(window);
    if (QTest::currentTestFailed())
        return;
    for (int i = 1; i <= side * side; ++i) {
        QAccessibleInterface *tile = accessible(window->Label3(i));
        QCOMPARE(tile->role(), QAccessible::StaticText);
        QVERIFY2(!tile->state().focusable, qPrintable(QString::number(i)));
        QCOMPARE(tile->parent()->object(), window->Picture1);
    }
    QVERIFY(accessible(window->Label3(side * side))->state().invisible);
}

void tst_Accessibility::emptyCellDescribed_data()
{
    QTest::addColumn<QString>("start"); // the arrangement the program starts on
    QTest::addColumn<int>("drag");      // the number dragged into the empty cell then; 0 none
    QTest::addColumn<QString>("description");
    QTest::newRow("3x3 centre") << "1 2 3/4 . 5/6 7 8" << 0 << "空格在第 2 行第 2 列";
    QTest::newRow("3x3 top right") << "1 2 ./3 4 5/6 7 8" << 0 << "空格在第 1 行第 3 列";
    QTest::newRow("4x4 bottom right, after a drag")
        << "1 2 3 4/5 6 7 8/9 10 11 ./13 14 12 15" << 15 << "移动了 15，空格在第 4 行第 4 列";
    QTest::newRow("4x4 third row, first column")
        << "1 2 3 4/5 6 7 8/. 9 10 11/12 13 14 15" << 0 << "空格在第 3 行第 1 列";
    // The blank's control, hidden where the empty cell was, does not mark it.
    QTest::newRow("4x4, blank's control left behind")
        << "1 2 3 4/5 6 7 8/9 10 11 12/13 14 . 15" << 14 << "移动了 14，空格在第 4 行第 2 列";
}

void tst_Accessibility::emptyCellDescribed()
{
    QFETCH(QString, start);
    QFETCH(int, drag);
    QFETCH(QString, description);
    Game game(textCells(start));
    if (drag != 0) {
        QVERIFY(activate(game.window()));
        const int empty = textEmptyPlace(game.board());
        const int side = game.board().side();
        game.drag(game.tileWith(drag), game.cellMiddle(empty % side, empty / side));
        QCOMPARE(int(game.window()->moveState().moveCount), 1);
    }
    QCOMPARE(descriptionOf(game.window()->Picture1), description);
}

void tst_Accessibility::followsMovesAndDeals()
{
    Game game(3);
    GameWindow *window = game.window();
    QVERIFY(activate(window));
    PictureBox *board = window->Picture1;
    QCOMPARE(descriptionOf(board), expectedDescription(game.board()));
    verifyTileNames(window);
    if (QTest::currentTestFailed())
        return;

    layBoard(game.board(), u"1 2 3/4 . 5/6 7 8"_qs);
    // A move by key names the tile that moved.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(descriptionOf(board), u"移动了 5，空格在第 2 行第 3 列"_qs);
    QCOMPARE(nameOf(window), u"Pexilo-已走 1 步"_qs);
    // So do undo and redo.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(descriptionOf(board), u"移动了 5，空格在第 2 行第 2 列"_qs);
    QCOMPARE(nameOf(window), u"Pexilo"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(descriptionOf(board), u"移动了 5，空格在第 2 行第 3 列"_qs);
    QCOMPARE(nameOf(window), u"Pexilo-已走 1 步"_qs);

    // So does a drag: a reader's player did not see it either.
    game.drag(game.tileWith(5), game.cellMiddle(2, 1));
    QCOMPARE(descriptionOf(board), u"移动了 5，空格在第 2 行第 2 列"_qs);
    QCOMPARE(nameOf(window), u"Pexilo-已走 2 步"_qs);

    // A refused drop puts the tile back: nothing new is said.
    game.drag(game.tileWith(4), game.cellMiddle(0, 2));
    QCOMPARE(descriptionOf(board), u"移动了 5，空格在第 2 行第 2 列"_qs);

    QTest::mouseClick(window->Command1, Qt::LeftButton);
    QCOMPARE(nameOf(window), u"Pexilo"_qs);
    QCOMPARE(descriptionOf(board), expectedDescription(game.board()));
    verifyTileNames(window);
    if (QTest::currentTestFailed())
        return;

    // The deal that follows a win.
    layBoard(game.board(), u"1 2 3/4 5 6/7 . 8"_qs);
    {
        MessageWatcher messages(window);
        QString nameWhileOpen;
        messages.whileOpen = [&] { nameWhileOpen = nameOf(window); };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        // The box comes once the winning tile has slid home.
        QTRY_COMPARE(messages.shown.size(), 1);
        QCOMPARE(nameWhileOpen, u"Pexilo-已走 1 步"_qs);
    }
    QCOMPARE(nameOf(window), u"Pexilo"_qs);
    QCOMPARE(descriptionOf(board), expectedDescription(game.board()));
    verifyTileNames(window);
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
