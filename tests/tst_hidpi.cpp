// SPDX-License-Identifier: MIT
// The game windows on a screen scaled by two: the layout in device-independent pixels, the
// pictures in device pixels.
#include "windowfixture.h"

#include "clicklabel.h"
#include "pictures.h"

#include <QPushButton>

namespace {

// How much of a tile's number is solid: ink pixels, and those of them fully covered.
struct Ink
{
    int pixels = 0;
    int solid = 0;
    int lowestRow = -1;
};

Ink inkIn(const QImage &image, int border)
{
    Ink ink;
    for (int y = border; y < image.height() - border; ++y) {
        for (int x = border; x < image.width() - border; ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.alpha() == 0 || colour.green() <= 128 || colour.red() >= 128)
                continue;
            ++ink.pixels;
            if (colour == QColor(0, 255, 0))
                ++ink.solid;
            ink.lowestRow = y;
        }
    }
    return ink;
}

} // namespace

class tst_HiDpi : public QObject
{
    Q_OBJECT

public:
    // Before the application exists: the scale is read once, when it starts.
    static void initMain() { qputenv("QT_SCALE_FACTOR", "2"); }

private Q_SLOTS:
    void initTestCase();
    void geometry_data();
    void geometry();
    void numbersDrawnAtFullResolution_data();
    void numbersDrawnAtFullResolution();
    void handCursorDoubledPixelForPixel();
    void playInDeviceIndependentPixels();
};

void tst_HiDpi::initTestCase()
{
    QCOMPARE(qGuiApp->devicePixelRatio(), 2.0);
}

void tst_HiDpi::geometry_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("picture1");
    QTest::addColumn<QRect>("command1");
    QTest::newRow("Form1, 4x4") << 4 << QSize(369, 224) << QRect(0, 0, 225, 225)
                                << QRect(248, 96, 97, 33);
    QTest::newRow("Form3, 3x3") << 3 << QSize(281, 169) << QRect(0, 0, 169, 169)
                                << QRect(176, 48, 97, 33);
}

void tst_HiDpi::geometry()
{
    QFETCH(int, side);
    QFETCH(QSize, client);
    QFETCH(QRect, picture1);
    QFETCH(QRect, command1);
    Game game(side);
    GameWindow *window = game.window();
    layBoard(game.board(), side == 4 ? u"1 2 3 4/5 6 7 8/9 10 11 12/13 14 15 ."_qs
                                     : u"1 2 3/4 5 6/7 8 ."_qs);
    QCOMPARE(window->devicePixelRatio(), 2.0);
    QCOMPARE(window->size(), client);
    QCOMPARE(window->Picture1->geometry(), picture1);
    QCOMPARE(window->Command1->geometry(), command1);
    for (int i = 1; i <= side * side; ++i)
        QCOMPARE(window->Label3(i)->size(), QSize(57, 57));
    QCOMPARE(game.tileWith(1)->pos(), QPoint(1, 1));
    QCOMPARE(game.tileWith(side + 2)->pos(), QPoint(57, 57));

    const QPixmap picture = window->grab();
    QCOMPARE(picture.devicePixelRatio(), 2.0);
    QCOMPARE(picture.size(), client * 2);
    // The window's teal, and the black border line of the tile in the top-left cell, at
    // device-pixel positions.
    const QImage image = picture.toImage();
    QCOMPARE(image.pixelColor(2 * client.width() - 5, 5), QColor(0, 64, 64));

    // A tile's border line is one pixel on every side, two device pixels, none lost at an edge.
    const QImage tile = game.tileWith(1)->grab().toImage();
    const QColor black(Qt::black);
    for (int across : {0, 1, 112, 113}) {
        QCOMPARE(tile.pixelColor(across, 40), black);
        QCOMPARE(tile.pixelColor(40, across), black);
    }
    for (int inside : {2, 111}) {
        QVERIFY(tile.pixelColor(inside, 40) != black);
        QVERIFY(tile.pixelColor(40, inside) != black);
    }
}

void tst_HiDpi::numbersDrawnAtFullResolution_data()
{
    QTest::addColumn<int>("side");
    QTest::newRow("4x4") << 4;
    QTest::newRow("3x3") << 3;
}

void tst_HiDpi::numbersDrawnAtFullResolution()
{
    // At twice the resolution a number has four times the ink but only twice the edge, so
    // its share of solid pixels must rise well above the share at single resolution. A picture
    // drawn at single resolution and enlarged keeps the share, or loses it when smoothed.
    QFETCH(int, side);
    Game game(side);
    for (int i = 1; i < side * side; ++i) {
        TileLabel *tile = game.window()->Label3(i);
        const QPixmap sharp = tile->grab();
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
        QCOMPARE(sharp.size(), QSize(114, 114));
        QImage plain(tile->size(), QImage::Format_ARGB32_Premultiplied);
        plain.fill(Qt::transparent);
        tile->render(&plain);

        const Ink fine = inkIn(sharp.toImage(), 4);
        const Ink coarse = inkIn(plain, 2);
        const QByteArray what = tile->text().toUtf8();
        QVERIFY2(fine.solid > 0 && coarse.pixels > 0, what.constData());
        QVERIFY2(fine.pixels > 3 * coarse.pixels, what.constData());
        const double fineShare = double(fine.solid) / fine.pixels;
        const double coarseShare = double(coarse.solid) / coarse.pixels;
        QVERIFY2(1 - fineShare < 0.75 * (1 - coarseShare),
                 qPrintable(u"%1: solid %2 at 2x, %3 at 1x"_qs.arg(tile->text())
                                .arg(fineShare).arg(coarseShare)));
        // Still whole, above the bottom border line.
        QVERIFY2(fine.lowestRow < 114 - 6, what.constData());
    }
}

void tst_HiDpi::handCursorDoubledPixelForPixel()
{
    Game game(4);
    const QImage hand = loadIconResource(HandPointerIcon).toImage()
                            .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(hand.size(), QSize(32, 32));
    const QList<QWidget *> pointed{game.window()->Label3(1), game.window()->Label3(16),
                                   game.window()->Label2};
    for (QWidget *widget : pointed) {
        const QCursor cursor = widget->cursor();
        QCOMPARE(cursor.shape(), Qt::BitmapCursor);
        QCOMPARE(cursor.hotSpot(), QPoint(16, 16)); // device-independent, as at single scale
        const QPixmap pixmap = cursor.pixmap();
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
        QCOMPARE(pixmap.size(), QSize(64, 64));
        const QImage doubled = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                if (doubled.pixel(x, y) != hand.pixel(x / 2, y / 2))
                    QFAIL(qPrintable(u"pixel %1,%2 is not its source's"_qs.arg(x).arg(y)));
            }
        }
    }
}

void tst_HiDpi::playInDeviceIndependentPixels()
{
    Game game(3);
    GameWindow *window = game.window();
    QVERIFY(activate(window));
    layBoard(game.board(), u"1 2 3/4 . 5/6 7 8"_qs);

    game.drag(game.tileWith(4), game.cellMiddle(1, 1));
    QCOMPARE(boardText(game.board()), u"1 2 3/. 4 5/6 7 8"_qs);
    QCOMPARE(game.tileWith(4)->pos(), QPoint(57, 57));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(boardText(game.board()), u"1 2 3/4 . 5/6 7 8"_qs);
    QCOMPARE(window->windowTitle(), u"Pexilo-已走 2 步"_qs);
}

QTEST_MAIN(tst_HiDpi)
#include "tst_hidpi.moc"
