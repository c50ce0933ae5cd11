// SPDX-License-Identifier: MIT
// Playing from the keyboard: arrows slide the tile beside the empty cell, whatever has the focus.
#include "windowfixture.h"

#include "clicklabel.h"

#include "keyboardmove.h"

#include <QPushButton>

namespace {

Qt::Key keyNamed(QStringView name)
{
    if (name == u"Up")
        return Qt::Key_Up;
    if (name == u"Down")
        return Qt::Key_Down;
    if (name == u"Left")
        return Qt::Key_Left;
    if (name == u"Right")
        return Qt::Key_Right;
    if (name == u"Space")
        return Qt::Key_Space;
    if (name == u"Return")
        return Qt::Key_Return;
    if (name == u"Enter")
        return Qt::Key_Enter;
    qFatal("no key named %s", qPrintable(name.toString()));
}

// Keys as a player types them: each to whatever has the focus at that moment.
void typeKeys(const QString &keys)
{
    for (const QString &name : keys.split(u' ', Qt::SkipEmptyParts))
        QTest::keyClick(QApplication::focusWidget(), keyNamed(name));
}

} // namespace

class tst_Keyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The board rule on its own.
    void emptyPlace_data();
    void emptyPlace();
    void boardMove_data();
    void boardMove();
    void countStopsAt32767();

    // A real window.
    void arrows_data();
    void arrows();
    void arrowsWhateverHasTheFocus_data();
    void arrowsWhateverHasTheFocus();
    void solvingKey_data();
    void solvingKey();
    void focusedButtonStillPresses_data();
    void focusedButtonStillPresses();
    void keysDuringDragChangeNothing();
    void helpKeyListsTheKeys_data();
    void helpKeyListsTheKeys();
    void helpKeyDuringDragDoesNothing();
};

void tst_Keyboard::emptyPlace_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("blankPlace"); // where the hidden blank's control stands, -1 the empty cell
    QTest::addColumn<QString>("oddTile"); // "number left top": a tile put off its cell, twips
    QTest::addColumn<int>("expected");

    QTest::newRow("3x3 centre") << "1 2 3/4 . 5/6 7 8" << -1 << "" << 4;
    QTest::newRow("4x4 bottom right") << "1 2 3 4/5 6 7 8/9 10 11 12/13 14 15 ." << -1 << "" << 15;
    QTest::newRow("blank's control far from the empty cell")
        << "1 2 3 4/5 6 7 8/9 10 11 12/13 14 15 ." << 0 << "" << 15;
    // Dividing by the pitch and rounding would still find cell 5; the rule asks for equality.
    QTest::newRow("a tile a fraction off its corner")
        << "1 2 3/4 . 5/6 7 8" << -1 << "5 1679.5 840" << -1;
    QTest::newRow("two tiles on one place") << "1 2 3/4 . 5/6 7 8" << -1 << "5 0 0" << -1;
}

void tst_Keyboard::emptyPlace()
{
    QFETCH(QString, board);
    QFETCH(int, blankPlace);
    QFETCH(QString, oddTile);
    QFETCH(int, expected);
    MemoryBoard memory(int(board.count(u'/')) + 1);
    layBoard(*memory.board, board, blankPlace);
    if (!oddTile.isEmpty()) {
        const QStringList parts = oddTile.split(u' ');
        memory.board->tile(parts[0].toInt()).move(parts[1].toFloat(), parts[2].toFloat());
    }
    QCOMPARE(::emptyPlace(*memory.board), expected);
}

void tst_Keyboard::boardMove_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("oddTile");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("slid"); // the tile that moves, 0 for none
    QTest::addColumn<QString>("after");

    const QString corner = u"1 2 3/4 5 6/7 8 ."_qs;
    QTest::newRow("up") << corner << "" << int(SlideDirection::Up) << 0 << corner;
    QTest::newRow("down") << corner << "" << int(SlideDirection::Down) << 6 << "1 2 3/4 5 ./7 8 6";
    QTest::newRow("left") << corner << "" << int(SlideDirection::Left) << 0 << corner;
    QTest::newRow("right") << corner << "" << int(SlideDirection::Right) << 8
                           << "1 2 3/4 5 6/7 . 8";
    // With no single empty cell there is nothing to slide into, not even for tile 4 beside
    // the cell that only looks empty.
    QTest::newRow("a tile off its corner") << "1 2 3/4 . 5/6 7 8" << "5 1679.5 840"
                                           << int(SlideDirection::Right) << 0
                                           << "tile 5 off the grid at 1679.5,840";
}

void tst_Keyboard::boardMove()
{
    QFETCH(QString, before);
    QFETCH(QString, oddTile);
    QFETCH(int, direction);
    QFETCH(int, slid);
    QFETCH(QString, after);
    MemoryBoard memory(3);
    Board &board = *memory.board;
    layBoard(board, before);
    if (!oddTile.isEmpty()) {
        const QStringList parts = oddTile.split(u' ');
        board.tile(parts[0].toInt()).move(parts[1].toFloat(), parts[2].toFloat());
    }
    MoveState state;
    state.pressedIndex = 3;
    state.pressedLeft = 1680;
    const auto way = SlideDirection(direction);

    QCOMPARE(tileToSlide(board, way), slid);
    QCOMPARE(applyKeyboardMove(board, state, way), slid != 0);
    QCOMPARE(boardText(board), after);
    QCOMPARE(int(state.moveCount), slid != 0 ? 1 : 0);
    // The press snapshot is the mouse's.
    QCOMPARE(int(state.pressedIndex), 3);
    QCOMPARE(int(state.pressedLeft), 1680);
}

void tst_Keyboard::countStopsAt32767()
{
    MemoryBoard memory(3);
    layBoard(*memory.board, u"1 2 3/4 5 6/7 8 ."_qs);
    MoveState state;
    state.moveCount = 32766;
    for (int expected : {32767, 32767}) {
        QVERIFY(applyKeyboardMove(*memory.board, state, SlideDirection::Right));
        QCOMPARE(int(state.moveCount), expected);
        QVERIFY(applyKeyboardMove(*memory.board, state, SlideDirection::Left));
    }
    QCOMPARE(int(state.moveCount), 32767);
    QCOMPARE(boardText(*memory.board), u"1 2 3/4 5 6/7 8 ."_qs);
}

void tst_Keyboard::arrows_data()
{
    // Which tile each arrow slides, at the board's edges and after, is the session's, tested
    // without a window in tst_session; here each key reaches it from a real window.
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("blankPlace");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("moves");

    const QString centre = u"1 2 3/4 . 5/6 7 8"_qs;
    QTest::newRow("3x3 centre, Up") << centre << -1 << "Up" << "1 2 3/4 7 5/6 . 8" << 1;
    QTest::newRow("3x3 centre, Down") << centre << -1 << "Down" << "1 . 3/4 2 5/6 7 8" << 1;
    QTest::newRow("3x3 centre, Left") << centre << -1 << "Left" << "1 2 3/4 5 ./6 7 8" << 1;
    QTest::newRow("3x3 centre, Right") << centre << -1 << "Right" << "1 2 3/. 4 5/6 7 8" << 1;
    const QString bottomRight = u"1 2 3 4/5 6 7 8/9 10 11 12/13 14 15 ."_qs;
    QTest::newRow("4x4 bottom right, Up and Left: nothing to move")
        << bottomRight << -1 << "Up Left" << bottomRight << 0;
    QTest::newRow("4x4 round a square")
        << bottomRight << -1 << "Down Right Up Left"
        << "1 2 3 4/5 6 7 8/9 10 15 11/13 14 12 ." << 4;
}

void tst_Keyboard::arrows()
{
    QFETCH(QString, before);
    QFETCH(int, blankPlace);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(int, moves);
    Game game(int(before.count(u'/')) + 1);
    GameWindow *window = game.window();
    QVERIFY(activate(window));
    QCOMPARE(QApplication::focusWidget(), window->Picture1);
    layBoard(game.board(), before, blankPlace);
    MessageWatcher messages;

    typeKeys(keys);
    QCOMPARE(boardText(game.board()), after);
    QCOMPARE(int(window->moveState().moveCount), moves);
    QCOMPARE(window->windowTitle(), captionFor(moves));
    QCOMPARE(QApplication::focusWidget(), window->Picture1);
    QVERIFY(messages.shown.isEmpty());
}

void tst_Keyboard::arrowsWhateverHasTheFocus_data()
{
    QTest::addColumn<int>("tabs"); // Tab presses from the board surface
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("next"); // where the next Tab goes
    QTest::newRow("Picture1") << 0 << "Picture1" << "Command1";
    QTest::newRow("Command1") << 1 << "Command1" << "Command2";
    QTest::newRow("Command2") << 2 << "Command2" << "Command3";
    QTest::newRow("Command3") << 3 << "Command3" << "Label2";
    QTest::newRow("Label2") << 4 << "Label2" << "Picture1";
}

void tst_Keyboard::arrowsWhateverHasTheFocus()
{
    QFETCH(int, tabs);
    QFETCH(QString, focused);
    QFETCH(QString, next);
    Game game(4);
    GameWindow *window = game.window();
    const QHash<QString, QWidget *> controls{{u"Picture1"_qs, window->Picture1},
                                             {u"Command1"_qs, window->Command1},
                                             {u"Command2"_qs, window->Command2},
                                             {u"Command3"_qs, window->Command3},
                                             {u"Label2"_qs, window->Label2}};
    QVERIFY(activate(window));
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), controls.value(focused));

    // Each arrow moves a tile, and the focus stays where it was.
    layBoard(game.board(), u"1 2 3 4/5 6 . 8/9 10 11 12/13 14 15 7"_qs);
    const QList<std::pair<QString, QString>> steps{
        {u"Up"_qs, u"1 2 3 4/5 6 11 8/9 10 . 12/13 14 15 7"_qs},
        {u"Left"_qs, u"1 2 3 4/5 6 11 8/9 10 12 ./13 14 15 7"_qs},
        {u"Down"_qs, u"1 2 3 4/5 6 11 ./9 10 12 8/13 14 15 7"_qs},
        {u"Right"_qs, u"1 2 3 4/5 6 . 11/9 10 12 8/13 14 15 7"_qs},
    };
    int moves = 0;
    for (const auto &[key, board] : steps) {
        typeKeys(key);
        ++moves;
        QCOMPARE(boardText(game.board()), board);
        QCOMPARE(window->windowTitle(), captionFor(moves));
        QCOMPARE(QApplication::focusWidget(), controls.value(focused));
    }

    // An arrow with nothing to move leaves the focus alone as well.
    layBoard(game.board(), u"1 2 3 4/5 6 7 8/9 10 11 12/13 14 15 ."_qs);
    typeKeys(u"Up Left"_qs);
    QCOMPARE(window->windowTitle(), captionFor(moves));
    QCOMPARE(QApplication::focusWidget(), controls.value(focused));

    // The focus order is as it was.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), controls.value(next));
}

void tst_Keyboard::solvingKey_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("key");
    QTest::newRow("3x3, Left") << "1 2 3/4 5 6/7 . 8" << "Left";
    QTest::newRow("3x3, Up") << "1 2 3/4 5 ./7 8 6" << "Up";
    QTest::newRow("4x4, Left") << "1 2 3 4/5 6 7 8/9 10 11 12/13 14 . 15" << "Left";
    QTest::newRow("4x4, Up") << "1 2 3 4/5 6 7 8/9 10 11 ./13 14 15 12" << "Up";
}

void tst_Keyboard::solvingKey()
{
    QFETCH(QString, before);
    QFETCH(QString, key);
    const int side = int(before.count(u'/')) + 1;
    Game game(side);
    GameWindow *window = game.window();
    QVERIFY(activate(window));
    layBoard(game.board(), before);
    MessageWatcher messages(window);
    QString boardWhileOpen;
    messages.whileOpen = [&] {
        // Arrows typed into the message box are the box's; the solved board stays as it is.
        QWidget *box = QApplication::activeModalWidget();
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_Right);
        boardWhileOpen = boardText(game.board());
    };

    typeKeys(key);
    // The box comes once the winning tile has slid home.
    QTRY_COMPARE(messages.shown.size(), 1);
    const ShownMessage &won = messages.shown.first();
    QCOMPARE(won.text, u" 恭喜您，您过关了"_qs);
    QCOMPARE(won.title, u"提示"_qs);
    QCOMPARE(won.icon, QMessageBox::Information);
    QCOMPARE(won.windowCaption, u"Pexilo-已走 1 步"_qs);
    QCOMPARE(boardWhileOpen, side == 4 ? u"1 2 3 4/5 6 7 8/9 10 11 12/13 14 15 ."_qs
                                       : u"1 2 3/4 5 6/7 8 ."_qs);

    // After OK: a fresh deal of the same size in the same window.
    QCOMPARE(game.window(), window);
    QCOMPARE(window->windowTitle(), u"Pexilo"_qs);
    QCOMPARE(int(window->moveState().moveCount), 0);
    QVERIFY(!isSolved(game.board()));
    QVERIFY(isSolvable(game.board()));
}

void tst_Keyboard::focusedButtonStillPresses_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("Space") << "Space";
    QTest::newRow("Return") << "Return";
    QTest::newRow("Enter on the keypad") << "Enter";
}

void tst_Keyboard::focusedButtonStillPresses()
{
    QFETCH(QString, key);
    Game game(3);
    GameWindow *window = game.window();
    QVERIFY(activate(window));
    layBoard(game.board(), u"1 2 3/4 . 5/6 7 8"_qs);
    typeKeys(u"Up"_qs);
    QCOMPARE(window->windowTitle(), captionFor(1));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->Command1);
    // Command1 deals afresh: the count and the caption start over.
    typeKeys(key);
    QCOMPARE(window->windowTitle(), u"Pexilo"_qs);
    QCOMPARE(int(window->moveState().moveCount), 0);
    QVERIFY(isSolvable(game.board()));
    QCOMPARE(QApplication::focusWidget(), window->Command1);

    // On the board surface the same key presses nothing.
    layBoard(game.board(), u"1 2 3/4 . 5/6 7 8"_qs);
    typeKeys(u"Up Down"_qs);
    QCOMPARE(window->windowTitle(), captionFor(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), window->Picture1);
    typeKeys(key);
    QCOMPARE(window->windowTitle(), captionFor(2));
}

void tst_Keyboard::keysDuringDragChangeNothing()
{
    // A drop is judged against the press: keys in between must neither move the pressed
    // tile nor any other, and the drop ends as it would have without them.
    Game game(3);
    GameWindow *window = game.window();
    QVERIFY(activate(window));
    layBoard(game.board(), u"1 2 3/4 . 5/6 7 8"_qs);
    QWindow *handle = window->windowHandle();
    const QPoint start = game.tileWith(4)->mapTo(window, QPoint(20, 20));
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    QTest::mouseMove(handle, start + QPoint(10, 0));

    typeKeys(u"Right Up Left Down"_qs);
    QCOMPARE(boardText(game.board()), u"1 2 3/4 . 5/6 7 8"_qs);
    QCOMPARE(window->windowTitle(), u"Pexilo"_qs);

    QTest::mouseRelease(handle, Qt::LeftButton, {}, game.cellMiddle(1, 1));
    QCOMPARE(boardText(game.board()), u"1 2 3/. 4 5/6 7 8"_qs);
    QCOMPARE(window->windowTitle(), captionFor(1));

    // Once the drag is over the keys play again.
    typeKeys(u"Left"_qs);
    QCOMPARE(boardText(game.board()), u"1 2 3/4 . 5/6 7 8"_qs);
    QCOMPARE(window->windowTitle(), captionFor(2));
}

void tst_Keyboard::helpKeyListsTheKeys_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("tabs"); // Tab presses from the board surface before F1
    QTest::newRow("4x4, board surface") << 4 << 0;
    QTest::newRow("3x3, board surface") << 3 << 0;
    QTest::newRow("4x4, a button focused") << 4 << 2;
    QTest::newRow("3x3, a button focused") << 3 << 1;
}

void tst_Keyboard::helpKeyListsTheKeys()
{
    QFETCH(int, side);
    QFETCH(int, tabs);
    Game game(side);
    GameWindow *window = game.window();
    QVERIFY(activate(window));
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget *focused = QApplication::focusWidget();
    const QString before = boardText(game.board());
    MessageWatcher answerer(nullptr, MessageWatcher::Answer::PressReturn);

    QTest::keyClick(focused, Qt::Key_F1);
    QCOMPARE(answerer.shown.size(), 1);
    const ShownMessage &box = answerer.shown.first();
    QCOMPARE(box.title, u"按键"_qs);
    QCOMPARE(box.text, u"方向键：把空格旁边的方块滑进空格\r\n"
                       u"H：提示一步，来得及算出最短解法时走它的第一步，否则走一步好棋\r\n"
                       u"Ctrl+Z：撤销上一步\r\n"
                       u"Ctrl+Y 或 Ctrl+Shift+Z：重做刚撤销的一步\r\n"
                       u"F1：显示这些按键\r\n"
                       u"Shift+F10 或菜单键：打开主菜单\r\n"
                       u"I：打开作者信息，Esc 关闭它"_qs);
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.parent, window);
    QVERIFY(box.closedByAnswer);
    // Return closed the box and nothing else: no button of the window pressed, nothing moved.
    QCOMPARE(game.window(), window);
    QCOMPARE(boardText(game.board()), before);
    QCOMPARE(window->windowTitle(), u"Pexilo"_qs);
    // The focus is where it was until the window is active again, then on the board surface
    // (the window's rule for every activation). A window manager gives the window back its
    // focus some time after the box has gone, sooner or later than this line on a busy machine.
    QVERIFY2(window->focusWidget() == focused || window->focusWidget() == window->Picture1,
             qPrintable(window->focusWidget() ? window->focusWidget()->objectName()
                                              : u"no widget"_qs));
}

void tst_Keyboard::helpKeyDuringDragDoesNothing()
{
    Game game(4);
    GameWindow *window = game.window();
    QVERIFY(activate(window));
    layBoard(game.board(), u"1 2 3 4/5 6 7 8/9 10 11 12/14 13 . 15"_qs);
    MessageWatcher answerer(nullptr, MessageWatcher::Answer::PressReturn);
    QWindow *handle = window->windowHandle();
    const QPoint start = game.tileWith(15)->mapTo(window, QPoint(20, 20));
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    QTest::mouseMove(handle, start - QPoint(10, 0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QVERIFY(answerer.shown.isEmpty());

    // The drag goes on to its drop as if no key had been pressed.
    QTest::mouseRelease(handle, Qt::LeftButton, {}, game.cellMiddle(2, 3));
    QVERIFY(answerer.shown.isEmpty());
    QCOMPARE(boardText(game.board()), u"1 2 3 4/5 6 7 8/9 10 11 12/14 13 15 ."_qs);
    QCOMPARE(window->windowTitle(), captionFor(1));
}

QTEST_MAIN(tst_Keyboard)
#include "tst_keyboard.moc"
