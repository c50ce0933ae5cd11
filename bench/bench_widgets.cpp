// SPDX-License-Identifier: MIT
// The real widgets on Qt's offscreen platform, each figure beside the same work done by a plain
// Qt window: a whole drag from the press to the repaint, and the contact window opened and closed.
#include "windowfixture.h"

#include "tst_contact_fixture.h"

#include "clicklabel.h"
#include "plainwindow.h"

#include <QDialog>
#include <QPixmap>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the drag and the repaint cost in Qt itself: the same events on a window of the same
// size, and a label moved one cell at the release.
void plainDrag(PlainWindow &window, QLabel *tile, QPoint from, QPoint to)
{
    QWindow *handle = window.windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(handle, from + (to - from) * step / 4);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    tile->move(tile->pos() + (to - from));
}

} // namespace

class bench_Widgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drag_data();
    void drag();
    void contactWindow_data();
    void contactWindow();
};

void bench_Widgets::drag_data()
{
    QTest::addColumn<bool>("plain");
    QTest::newRow("pexilo, 4x4") << false;
    QTest::newRow("plain window") << true;
}

// Tile 15 dragged to the empty cell on its left and back again: every drag is a move.
void bench_Widgets::drag()
{
    QFETCH(bool, plain);
    int drags = 0;
    if (plain) {
        PlainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QLabel *tile = window.tiles[14];
        const QPoint cells[2] = {tile->mapTo(&window, tile->rect().center()),
                                 tile->mapTo(&window, tile->rect().center())
                                     + QPoint(PlainWindow::tilePitch, 0)};
        window.tiles[15]->hide();
        QBENCHMARK {
            const bool back = drags++ % 2;
            plainDrag(window, tile, cells[back], cells[!back]);
            QCoreApplication::processEvents();
        }
        return;
    }

    Game game(4);
    // 1 and 2 traded: no drag solves the board.
    layBoard(game.board(), u"2 1 3 4/5 6 7 8/9 10 11 12/13 14 . 15"_s);
    QCoreApplication::processEvents();
    TileLabel *tile = game.tileWith(15);
    const QPoint cells[2] = {game.cellMiddle(2, 3), game.cellMiddle(3, 3)};
    QBENCHMARK {
        game.drag(tile, cells[drags++ % 2]);
        // The moved tile and the caption repainted.
        QCoreApplication::processEvents();
    }
    QCOMPARE(int(game.window()->moveState().moveCount), qMin(drags, 32767));
}

void bench_Widgets::contactWindow_data()
{
    QTest::addColumn<bool>("plain");
    QTest::newRow("pexilo, from the 4x4 link") << false;
    QTest::newRow("plain modal dialog") << true;
}

// Opened by a click and closed by a timer as soon as it runs modal.
void bench_Widgets::contactWindow()
{
    QFETCH(bool, plain);
    int opened = 0;
    QTimer closer;
    closer.setSingleShot(true);
    if (plain) {
        PlainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPixmap picture(615, 615);
        picture.fill(Qt::darkYellow);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                ++opened;
                dialog->close();
            }
        });
        QObject::connect(window.buttons[0], &QPushButton::clicked, [&] {
            QDialog dialog(&window, Qt::Tool | Qt::FramelessWindowHint);
            dialog.setFixedSize(615, 615);
            auto *label = new QLabel(&dialog);
            label->setPixmap(picture);
            label->setGeometry(dialog.rect());
            closer.start(0);
            dialog.exec();
        });
        QWidget *button = window.buttons[0];
        const QPoint at = button->mapTo(&window, button->rect().center());
        int clicks = 0;
        QBENCHMARK {
            ++clicks;
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(opened, clicks);
        return;
    }

    Game game(4);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (FrmAbout *form = ContactFixture::openWindow()) {
            ++opened;
            QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                              ContactFixture::picturePoint());
        }
    });
    ClickLabel *link = game.window()->Label2;
    const QPoint at = link->mapTo(game.window(), link->rect().center());
    int clicks = 0;
    QBENCHMARK {
        ++clicks;
        closer.start(0);
        QTest::mouseClick(game.window()->windowHandle(), Qt::LeftButton, {}, at);
    }
    QCOMPARE(opened, clicks);
    QVERIFY(!ContactFixture::openWindow());
}

QTEST_MAIN(bench_Widgets)
#include "bench_widgets.moc"
