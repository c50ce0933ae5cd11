// SPDX-License-Identifier: MIT
// The game windows around the board: layout, looks, start-up and commands.
#include "windowfixture.h"

#include "clicklabel.h"
#include "tst_contact_fixture.h"

#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QPushButton>

namespace {

// Game windows on screen that have not been deleted.
QList<GameWindow *> shownGameWindows()
{
    // topLevelWidgets() also lists hidden windows, such as one that is closed but still waiting
    // for its delete, so the visibility test decides what counts as on screen.
    QList<GameWindow *> shown;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<GameWindow *>(widget); window && window->isVisible())
            shown << window;
    }
    return shown;
}

// The number follows the member names, not the order on screen, where Command3 stands above
// Command2. Any number other than 1 and 2 gives Command3.
QPushButton *commandButton(GameWindow *window, int number)
{
    return number == 1 ? window->Command1 : number == 2 ? window->Command2 : window->Command3;
}

// Queues a press and a release on the button, as the display connection delivers them: nothing
// is handled before the events that follow have been queued too.
void postPress(QWidget *button, int key)
{
    // Mouse buttons and keys share this one int. Qt::LeftButton is 1 and Qt's key codes start at
    // 0x20 with Space, so the two cannot be mixed up here.
    if (key == Qt::LeftButton) {
        const QPointF at = QRectF(button->rect()).center();
        const QPointF global = button->mapToGlobal(at);
        // postEvent() takes ownership of the event, so it has to come from the heap. The press
        // names the left button as held; the release below names none, because that field holds
        // the state after the event.
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                            Qt::LeftButton, Qt::LeftButton, {}));
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                            Qt::LeftButton, Qt::NoButton, {}));
        return;
    }
    // A push button clicks on the release of Space, not on its press, so both halves have to be in
    // the queue.
    QCoreApplication::postEvent(button, new QKeyEvent(QEvent::KeyPress, key, {}));
    QCoreApplication::postEvent(button, new QKeyEvent(QEvent::KeyRelease, key, {}));
}

} // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once a row. Each test
// builds its own Game, so no board passes from one case to the next. Window-system events of an
// earlier window can still arrive late, which queuedBurstTakesOneCommand allows for.
class tst_GameWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void geometry_data();
    void geometry();
    void looks_data();
    void looks();
    void numbersDrawnWhole_data();
    void numbersDrawnWhole();
    void focusOrder_data();
    void focusOrder();
    void newDealResetsCountAndCaption();
    void switchSizesBothWays();
    void quitEndsTheProgram_data();
    void quitEndsTheProgram();
    void linkHover();
    void menuMessages_data();
    void menuMessages();
    void menuMessagesShowWholeLines_data();
    void menuMessagesShowWholeLines();
    void queuedBurstTakesOneCommand_data();
    void queuedBurstTakesOneCommand();
    void closingWindowTakesNoArrowKey();
    void windowIsFixedSize();
    void linkOpensContactWindow_data();
    void linkOpensContactWindow();
};

void tst_GameWindow::geometry_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("picture1");
    QTest::addColumn<QRect>("command1");
    QTest::addColumn<QRect>("command3");
    QTest::addColumn<QRect>("command2");
    QTest::addColumn<QPoint>("label2");
    QTest::addColumn<QStringList>("captions"); // Command1, Command3, Command2
    // The board's 225 px are 4 x 56 + 1: the 57 px tiles share their border lines with their
    // neighbours. That is one pixel more than the window's height of 224, so the surface overhangs
    // the bottom edge.
    QTest::newRow("Form1, 4x4") << 4 << QSize(369, 224) << QRect(0, 0, 225, 225)
                                << QRect(248, 96, 97, 33) << QRect(248, 136, 97, 33)
                                << QRect(248, 176, 97, 33) << QPoint(256, 40)
                                << QStringList{u"4X4 布局"_qs, u"3X3 布局"_qs, u"退  出"_qs};
    // Here the board is 3 x 56 + 1 = 169 px, just the window's height, with no overhang.
    QTest::newRow("Form3, 3x3") << 3 << QSize(281, 169) << QRect(0, 0, 169, 169)
                                << QRect(176, 48, 97, 33) << QRect(176, 88, 97, 33)
                                << QRect(176, 128, 97, 33) << QPoint(184, 16)
                                << QStringList{u"3X3 布局"_qs, u"4X4 布局"_qs, u"退  出"_qs};
}

void tst_GameWindow::geometry()
{
    QFETCH(int, side);
    QFETCH(QSize, client);
    QFETCH(QRect, picture1);
    QFETCH(QRect, command1);
    QFETCH(QRect, command3);
    QFETCH(QRect, command2);
    QFETCH(QPoint, label2);
    QFETCH(QStringList, captions);

    Game game(side);
    GameWindow *window = game.window();
    QCOMPARE(window->side(), side);
    QCOMPARE(window->size(), client);
    QCOMPARE(window->Picture1->geometry(), picture1);
    QCOMPARE(window->Command1->geometry(), command1);
    QCOMPARE(window->Command3->geometry(), command3);
    QCOMPARE(window->Command2->geometry(), command2);
    QCOMPARE(window->Label2->pos(), label2);
    QCOMPARE(window->Label2->text(), u"作者信息"_qs);
    // The order is top to bottom on screen. The extra parentheses keep the commas of the braced
    // list from splitting the macro's arguments.
    QCOMPARE((QStringList{window->Command1->text(), window->Command3->text(),
                          window->Command2->text()}),
             captions);
    QCOMPARE(window->windowTitle(), u"Pexilo"_qs);
    // The count is one more than the numbers on the board, because the blank is a tile of its own.
    // Indexes start at 1, and the loop holds the blank to the same size, parent and cursor as the
    // rest.
    QCOMPARE(window->Label3.count(), side * side);
    for (int i = 1; i <= side * side; ++i) {
        TileLabel *tile = window->Label3(i);
        QCOMPARE(tile->size(), QSize(57, 57));
        QCOMPARE(tile->parentWidget(), window->Picture1);
        // Qt reports BitmapCursor for a cursor made from a picture, so this tells the game's own
        // pointer from a standard shape.
        QCOMPARE(tile->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(tile->cursor().hotSpot(), QPoint(16, 16));
    }
    QCOMPARE(window->Label2->cursor().shape(), Qt::BitmapCursor);
    QVERIFY(window->mnuabout->menuAction()->text() == u"主菜单"_qs);
    QVERIFY(!window->mnuabout->isVisible());
}

void tst_GameWindow::looks_data()
{
    QTest::addColumn<int>("side");
    QTest::newRow("4x4") << 4;
    QTest::newRow("3x3") << 3;
}

void tst_GameWindow::looks()
{
    QFETCH(int, side);
    Game game(side);
    // A fixed layout replaces the random deal, because the probes below need to know what each
    // cell holds. A deal leaves the bottom-right cell covered, so the probe for the empty cell
    // would otherwise hit a tile.
    layBoard(game.board(), side == 4 ? u"1 2 3 4/5 6 7 8/9 10 11 12/13 14 15 ."_qs
                                     : u"1 2 3/4 5 6/7 8 ."_qs);
    const QImage image = game.window()->grab().toImage();
    const QColor teal(0, 64, 64);

    // The window's background beside the buttons, and the board's empty bottom-right cell.
    QCOMPARE(image.pixelColor(game.window()->width() - 3, 3), teal);
    QCOMPARE(image.pixelColor(game.cellMiddle(side - 1, side - 1)), teal);
    // Tiles are transparent: the board shows through a tile's corner inside its border.
    QCOMPARE(image.pixelColor(game.surfacePoint(30, 840 + 60)), teal);
    // A tile's border line is drawn.
    QCOMPARE(image.pixelColor(game.surfacePoint(0, 300)), QColor(Qt::black));

    // Every numbered tile shows pure green somewhere.
    for (int number = 1; number < side * side; ++number) {
        // Starting at (1, 1) with 55 x 55 pixels, the area covers rows and columns 1 to 55 of the
        // 57 px tile and leaves out its border at 0 and 56.
        const QRect area(game.window()->Label3(number)->mapTo(game.window(), QPoint(1, 1)),
                         QSize(55, 55));
        // The match is exact, so the blended pixels at a digit's edge do not count. One fully
        // covered pixel is enough, and both loops stop at the first.
        bool green = false;
        for (int y = area.top(); y <= area.bottom() && !green; ++y) {
            for (int x = area.left(); x <= area.right() && !green; ++x)
                green = image.pixelColor(x, y) == QColor(0, 255, 0);
        }
        QVERIFY2(green, qPrintable(QString::number(number)));
    }
}

void tst_GameWindow::numbersDrawnWhole_data()
{
    looks_data();
}

void tst_GameWindow::numbersDrawnWhole()
{
    // The numbers start at the tile's top edge; even the big 3x3 digits must end above the
    // tile's bottom border, with a row of board colour between.
    QFETCH(int, side);
    Game game(side);
    for (int i = 1; i < side * side; ++i) {
        TileLabel *tile = game.window()->Label3(i);
        const QImage image = tile->grab().toImage();
        // Rows are read from top to bottom and a later match replaces an earlier one, so this ends
        // as the lowest row with ink. It stays -1 if the tile shows no digit.
        int lowestInk = -1;
        for (int y = 1; y < image.height() - 1; ++y) {
            for (int x = 1; x < image.width() - 1; ++x) {
                const QColor colour = image.pixelColor(x, y);
                // The limits let in softened edges but not the board: teal has a green of 64,
                // while a pixel half covered by the digit has about (64 + 255) / 2 = 159.
                if (colour.green() > 128 && colour.red() < 128)
                    lowestInk = y;
            }
        }
        QVERIFY2(lowestInk > 0, qPrintable(tile->text()));
        // With 57 rows the limit is 54, so the lowest ink may stand in row 53. Rows 54 and 55 then
        // stay free above the border in row 56.
        QVERIFY2(lowestInk < image.height() - 3,
                 qPrintable(QStringLiteral("%1 reaches row %2").arg(tile->text()).arg(lowestInk)));
    }
}

void tst_GameWindow::focusOrder_data()
{
    looks_data();
}

void tst_GameWindow::focusOrder()
{
    QFETCH(int, side);
    Game game(side);
    GameWindow *window = game.window();
    // QApplication::focusWidget() is null while no window of the program is active, so the Tab
    // keys below would have no widget to go to.
    QVERIFY(activate(window));
    QCOMPARE(QApplication::focusWidget(), window->Picture1);
    // The link takes the Tab focus like a link, after the buttons.
    const QList<QWidget *> order{window->Command1, window->Command2, window->Command3,
                                 window->Label2, window->Picture1};
    // Each Tab is sent to the widget the one before it reached, so a wrong stop fails at once. The
    // fifth Tab comes back to the board, which shows that the order is a closed ring.
    for (QWidget *next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void tst_GameWindow::newDealResetsCountAndCaption()
{
    Game game(3);
    GameWindow *window = game.window();
    // Tile 7 stands left of the gap, so dragging it to column 1, row 2 (both counted from 0) is
    // one legal move. The count has to leave 0 first, or the reset below would prove nothing.
    layBoard(game.board(), u"1 2 3/4 5 6/7 . 8"_qs);
    game.drag(game.tileWith(7), game.cellMiddle(1, 2));
    QCOMPARE(window->windowTitle(), u"Pexilo-已走 1 步"_qs);

    QTest::mouseClick(window->Command1, Qt::LeftButton);
    QCOMPARE(window->windowTitle(), u"Pexilo"_qs);
    QCOMPARE(int(window->moveState().moveCount), 0);
    QVERIFY(!isSolved(game.board()));
    QVERIFY(isSolvable(game.board()));
    // A deal always leaves the bottom-right cell covered.
    QVERIFY(!boardText(game.board()).endsWith(u'.'));
}

void tst_GameWindow::switchSizesBothWays()
{
    Game game(4);
    layBoard(game.board(), u"1 2 3 4/5 6 7 8/9 10 11 12/13 14 . 15"_qs);
    game.drag(game.tileWith(14), game.cellMiddle(2, 3));
    QCOMPARE(game.window()->windowTitle(), u"Pexilo-已走 1 步"_qs);

    // The switch must not end the program: the loop runs on until the test stops it.
    int code = -1;
    // The switches run from inside the event loop, because a quit has an effect only on a loop
    // that is running. If closing the old window ended the program, exec() would return 0 and not
    // 42.
    QTimer::singleShot(0, [&] {
        // The sizes expected after each press: from 4x4 to 3x3, back again, and once more to a
        // window made by a switch.
        for (int side : {3, 4, 3}) {
            // game.window() is asked again for each press, since a switch replaces the window and
            // an earlier pointer would be stale.
            QTest::mouseClick(game.window()->Command3, Qt::LeftButton);
            // Delivers the pending deferred deletes now, without waiting for control to return to
            // the loop, so that the windows are looked at after the old one is gone.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QList<GameWindow *> shown;
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *window = qobject_cast<GameWindow *>(widget); window && window->isVisible())
                    shown << window;
            }
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first(), game.window());
            QCOMPARE(game.window()->side(), side);
            QCOMPARE(game.window()->windowTitle(), u"Pexilo"_qs);
            QCOMPARE(int(game.window()->moveState().moveCount), 0);
            QVERIFY(isSolvable(game.board()));
        }
        // The delay gives a quit set off by the last switch time to arrive before the test's own
        // exit code.
        QTimer::singleShot(100, [] { QCoreApplication::exit(42); });
    });
    code = QCoreApplication::exec();
    QCOMPARE(code, 42);

    // The first move after a switch is move 1.
    layBoard(game.board(), u"1 2 3/4 5 6/7 . 8"_qs);
    game.drag(game.tileWith(7), game.cellMiddle(1, 2));
    QCOMPARE(game.window()->windowTitle(), u"Pexilo-已走 1 步"_qs);
}

void tst_GameWindow::quitEndsTheProgram_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("4x4, 退  出") << 4 << false;
    QTest::newRow("3x3, 退  出") << 3 << false;
    QTest::newRow("4x4, close box") << 4 << true;
    QTest::newRow("3x3, close box") << 3 << true;
}

void tst_GameWindow::quitEndsTheProgram()
{
    QFETCH(int, side);
    QFETCH(bool, closeBox);
    Game game(side);
    // The press waits for the loop to start: a quit asked for before exec() would be lost.
    QTimer::singleShot(0, [&] {
        if (closeBox)
            game.window()->close();
        else
            QTest::mouseClick(game.window()->Command2, Qt::LeftButton);
    });
    // If the program does not end, the loop stops after five seconds with 99 and the comparison
    // fails, where it would otherwise hang.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), 0);
}

void tst_GameWindow::linkHover()
{
    Game game(4);
    GameWindow *window = game.window();
    ClickLabel *link = window->Label2;
    auto colour = [&] { return link->palette().color(QPalette::WindowText); };
    const QColor red(255, 0, 0);
    const QColor green(0, 255, 0);

    QCOMPARE(colour(), green);
    QVERIFY(!link->font().underline());

    const QPoint onLink = link->geometry().center();
    // The bottom-right corner is bare window: in the 369 x 224 window this is (364, 219), right of
    // the board and below Command2, which ends at row 208.
    const QPoint background(window->width() - 5, window->height() - 5);
    // The steps build on each other. Once lit, the link stays red and underlined while the mouse
    // is over the board or a button, and goes back to green only over the window's bare
    // background. The last two steps show that it can be lit again.
    const struct {
        QPoint at;
        QColor colour;
        bool underline;
    } steps[] = {
        {onLink, red, true},
        {game.cellMiddle(1, 1), red, true},                         // over the board
        {window->Command1->geometry().center(), red, true},         // over a button
        {background, green, false},
        {onLink, red, true},
        {background, green, false},
    };
    for (const auto &step : steps) {
        game.hover(step.at);
        QCOMPARE(colour(), step.colour);
        QCOMPARE(link->font().underline(), step.underline);
    }
}

void tst_GameWindow::menuMessages_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // The text is compared in full, with its date and version number, so a change to either in the
    // program has to be made here too.
    const QString version = u"Pexilo 作者：示例作者　创作于 2008年1月1日　最后修订于 2026年12月13日"
                            "\r\n\r\n版本 2.1.269"_qs;
    // Both sizes expect this same text, so the 4x4 window shows the rule with 1 to 8 as well.
    const QString rules = u"将数字从1至8依次排列,\r\n\r\n每过一局得1分."_qs;
    for (int side : {4, 3}) {
        QTest::addRow("%dx%d, version", side, side) << side << u"关于Pexilo"_qs << u"版权"_qs << version;
        QTest::addRow("%dx%d, rules", side, side) << side << u"Pexilo说明"_qs << u"说明"_qs << rules;
    }
}

void tst_GameWindow::menuMessages()
{
    QFETCH(int, side);
    QFETCH(QString, item);
    QFETCH(QString, title);
    QFETCH(QString, text);
    Game game(side);
    const QString before = boardText(game.board());

    // Both watchers have to be in place before the right press, because the menu and the box open,
    // and are answered, before drag() returns.
    MenuWatcher menu(item);
    MessageWatcher messages;
    TileLabel *tile = game.window()->Label3(2);
    // The drag starts and ends at the middle of the same tile, so it amounts to a right click and
    // gives no move to make.
    game.drag(tile, tile->mapTo(game.window(), tile->rect().center()), Qt::RightButton);

    QVERIFY(menu.opened);
    QCOMPARE(menu.items, (QStringList{u"Pexilo说明"_qs, u"关于Pexilo"_qs}));
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().title, title);
    QCOMPARE(messages.shown.first().text, text);
    QCOMPARE(messages.shown.first().icon, QMessageBox::Warning);
    QCOMPARE(boardText(game.board()), before);
    // The right press is still recorded as a press on tile 2, although the board stays as it was.
    QCOMPARE(int(game.window()->moveState().pressedIndex), 2);
}

void tst_GameWindow::menuMessagesShowWholeLines_data()
{
    // The rows are shared with menuMessages; their title column is simply not fetched here.
    menuMessages_data();
}

void tst_GameWindow::menuMessagesShowWholeLines()
{
    // Each line of a message stands on one line of the box, however long it is.
    QFETCH(int, side);
    QFETCH(QString, item);
    QFETCH(QString, text);
    Game game(side);
    MenuWatcher menu(item);
    MessageWatcher messages;
    QStringList cut;
    int labelWidth = 0;
    // The label can be measured only while the box is open; by the time drag() returns, the box is
    // gone.
    messages.whileOpen = [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // This is the object name Qt itself gives to the text label of a QMessageBox. If it is not
        // found, labelWidth stays 0 and the check after the drag fails, so a run that measured
        // nothing cannot pass.
        auto *label = box ? box->findChild<QLabel *>(u"qt_msgbox_label"_qs) : nullptr;
        if (!label)
            return;
        labelWidth = label->contentsRect().width();
        const QFontMetricsF metrics(label->font());
        for (const QString &line : text.split(u"\r\n"_qs)) {
            if (metrics.horizontalAdvance(line) > labelWidth)
                cut << QStringLiteral("%1 px: %2").arg(metrics.horizontalAdvance(line)).arg(line);
        }
    };
    TileLabel *tile = game.window()->Label3(2);
    game.drag(tile, tile->mapTo(game.window(), tile->rect().center()), Qt::RightButton);
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY(labelWidth > 0);
    QVERIFY2(cut.isEmpty(),
             qPrintable(QStringLiteral("label %1 px wide, lines cut: ").arg(labelWidth)
                        + cut.join(u"; "_qs)));
}

void tst_GameWindow::queuedBurstTakesOneCommand_data()
{
    QTest::addColumn<int>("first");      // the button that takes the first press
    QTest::addColumn<int>("firstKey");   // Qt::Key_Return, or Qt::LeftButton for a click
    QTest::addColumn<int>("second");     // the button that takes the Space queued behind it
    QTest::addColumn<int>("sideAfter");
    QTest::addColumn<bool>("programEnds");
    const struct {
        const char *name;
        int key;
    } presses[] = {{"Return", Qt::Key_Return}, {"click", Qt::LeftButton}};
    for (const auto &press : presses) {
        // A second switch taken from the closed window would leave one more game window on screen,
        // which the count of shown windows would catch.
        QTest::addRow("Command3, %s + Space", press.name) << 3 << press.key << 3 << 3 << false;
        // A new deal keeps its window open, so here both presses are taken: two deals, and still
        // 4x4.
        QTest::addRow("Command1, %s + Space", press.name) << 1 << press.key << 1 << 4 << false;
        QTest::addRow("Command2, %s + Space", press.name) << 2 << press.key << 2 << 4 << true;
        // The window closed by the switch takes no command at all.
        QTest::addRow("Command3, %s, then Command2", press.name) << 3 << press.key << 2 << 3 << false;
        QTest::addRow("Command3, %s, then Command1", press.name) << 3 << press.key << 1 << 3 << false;
    }
}

void tst_GameWindow::queuedBurstTakesOneCommand()
{
    QFETCH(int, first);
    QFETCH(int, firstKey);
    QFETCH(int, second);
    QFETCH(int, sideAfter);
    QFETCH(bool, programEnds);
    Game game(4);
    // Windows that should never have been do not outlive the case.
    const auto strays = qScopeGuard([&] {
        // The guard also runs when a failed check returns early. It is declared after game and so
        // is destroyed first, while game.window() can still be asked.
        for (GameWindow *shown : shownGameWindows()) {
            if (shown != game.window())
                delete shown;
        }
    });
    // A QPointer turns null when its window is deleted, so the end of the test can ask whether the
    // window is gone without touching freed memory.
    QPointer<GameWindow> window = game.window();
    QVERIFY(activate(window));
    commandButton(window, first)->setFocus();
    QCOMPARE(QApplication::focusWidget(), commandButton(window, first));
    int deals = 0;
    connect(commandButton(window, 1), &QPushButton::clicked, this, [&] { ++deals; });

    bool focused = false;
    // The context of the timers and the queued call. If the test returns early, its destruction
    // drops those still pending, which hold references to local variables.
    QObject stopper;
    QTimer::singleShot(0, &stopper, [&] {
        // Return goes to the button with the focus, which window-system events still pending
        // from earlier windows may have moved.
        window->activateWindow();
        commandButton(window, first)->setFocus();
        // The result is kept and checked after the loop, so a press that went astray for want of
        // focus is told apart from one the game ignored.
        focused = commandButton(window, first)->hasFocus();
        postPress(commandButton(window, first), firstKey);
        postPress(commandButton(window, second), Qt::Key_Space);
        // Queued behind the burst: once it has been handled, the loop stops with 42 unless
        // the program has ended by then.
        QMetaObject::invokeMethod(
            &stopper,
            [&] { QTimer::singleShot(0, &stopper, [] { QCoreApplication::exit(42); }); },
            Qt::QueuedConnection);
    });
    const int code = QCoreApplication::exec();
    // The loop may have stopped before the closed window's delete was delivered; without this the
    // null check below could come too early.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(focused);
    QCOMPARE(code, programEnds ? 0 : 42);
    const QList<GameWindow *> shown = shownGameWindows();
    // This holds for the Command2 rows too: ending the program stops the loop and leaves the
    // window on screen.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first(), game.window());
    QCOMPARE(game.window()->side(), sideAfter);
    // The switch leaves the first window behind, gone; a new deal is taken by the window it was
    // asked of, once for each press.
    QCOMPARE(window.isNull(), first == 3);
    // The rows that press Command3 and then Command1 expect 0: the button of the closed window
    // must not even report a click.
    QCOMPARE(deals, first == 1 ? 2 : 0);
}

void tst_GameWindow::closingWindowTakesNoArrowKey()
{
    // An arrow queued behind the switch would move a tile of the window being closed.
    Game game(4);
    QPointer<GameWindow> window = game.window();
    // Tile 11 stands right of the gap, so Left has a legal move to make. With no move to make, the
    // key would change nothing and the test would pass for the wrong reason.
    layBoard(game.board(), u"1 2 3 4/5 6 7 8/9 10 . 11/13 14 15 12"_qs);
    int moves = 0;
    // A move puts the new count in the window's title, so a change of title stands for a move.
    connect(window, &QWidget::windowTitleChanged, this, [&] { ++moves; });
    QObject stopper;
    QTimer::singleShot(0, &stopper, [&] {
        postPress(window->Command3, Qt::LeftButton);
        postPress(window->Picture1, Qt::Key_Left);
        QMetaObject::invokeMethod(
            &stopper,
            [&] { QTimer::singleShot(0, &stopper, [] { QCoreApplication::exit(42); }); },
            Qt::QueuedConnection);
    });
    QCOMPARE(QCoreApplication::exec(), 42);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
    QCOMPARE(moves, 0);
    QCOMPARE(game.window()->side(), 3);
}

void tst_GameWindow::windowIsFixedSize()
{
    Game game(4);
    GameWindow *window = game.window();
    // Equal limits are how a Qt window is kept from being resized.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
}

void tst_GameWindow::linkOpensContactWindow_data()
{
    looks_data();
}

void tst_GameWindow::linkOpensContactWindow()
{
    QFETCH(int, side);
    Game game(side);
    GameWindow *window = game.window();
    const QString before = boardText(game.board());
    FrmAbout *seen = nullptr;
    // Starts as the window and not as null, because null is the answer expected for 3x3 and must
    // come from the contact window itself.
    QWidget *owner = window;
    bool blocked = false;
    // Set up before the click, because the contact window holds the click below until it is
    // closed. The timer fires meanwhile, which is why seen is already set when that click returns.
    QTimer::singleShot(0, [&] {
        seen = ContactFixture::openWindow();
        if (!seen)
            return;
        owner = seen->parentWidget();
        // The game takes no input while the contact window is open.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          window->Command1->geometry().center());
        // Command1 would deal anew, so an unchanged board shows that the click did not get
        // through.
        blocked = boardText(game.board()) == before;
        ContactFixture::clickPicture(seen);
    });
    // The click goes to the window handle and not to a widget, so it takes the path of real input,
    // on which Qt holds back clicks for windows blocked by a modal one.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      window->Label2->geometry().center());
    QVERIFY(seen);
    // The 4x4 window owns the contact window; the 3x3 window leaves it without an owner.
    QCOMPARE(owner, side == 4 ? window : nullptr);
    QVERIFY(blocked);
    QVERIFY(!ContactFixture::openWindow());
    QCOMPARE(game.window(), window);
    QVERIFY(window->isVisible());
}

// Widgets need a QApplication, which this macro creates. The include after it brings in moc's
// output, needed because the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(tst_GameWindow)
#include "tst_gamewindow.moc"
