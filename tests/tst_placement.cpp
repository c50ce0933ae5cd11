// SPDX-License-Identifier: MIT
// Where the game windows stand: centred by their frames, the top-left corner always on the
// screen. The placement as a table of screens and frames, then the real windows on a screen
// smaller than the 4x4 window (320x240, Qt's offscreen platform with a screen of that size and
// its 2-pixel window frames).
#include "placement.h"
#include "screenfixture.h"
#include "windowfixture.h"

#include <QScreen>

class tst_Placement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void centredFramePosition_data();
    void centredFramePosition();
    void windowsOnASmallScreen_data();
    void windowsOnASmallScreen();
    void centredUnderAWindowManager_data();
    void centredUnderAWindowManager();
};

void tst_Placement::centredFramePosition_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QPoint>("frameTopLeft");

    const QSize form1(369, 224);
    const QSize form3(281, 169);
    const QMargins titleBar(4, 30, 4, 4); // a window manager's frame: borders and a title bar
    QTest::newRow("no frame") << QRect(0, 0, 1280, 1024) << form1 << QMargins() << QPoint(455, 400);
    QTest::newRow("title bar: the frame is centred, not the client area")
        << QRect(0, 0, 1280, 1024) << form1 << titleBar << QPoint(451, 383);
    QTest::newRow("3x3, title bar") << QRect(0, 0, 1280, 1024) << form3 << titleBar
                                    << QPoint(495, 410);
    QTest::newRow("panels take the top and the left")
        << QRect(64, 32, 1216, 992) << form1 << titleBar << QPoint(483, 399);
    QTest::newRow("second screen on the right")
        << QRect(1280, 0, 1920, 1080) << form1 << titleBar << QPoint(2051, 411);
    QTest::newRow("odd remainder rounds toward the top-left")
        << QRect(0, 0, 370, 225) << form3 << QMargins() << QPoint(44, 28);
    QTest::newRow("frame exactly fills the screen")
        << QRect(0, 0, 377, 258) << form1 << titleBar << QPoint(0, 0);
    QTest::newRow("screen narrower and lower than the frame")
        << QRect(0, 0, 320, 240) << form1 << titleBar << QPoint(0, 0);
    QTest::newRow("narrower only: centred in height")
        << QRect(0, 0, 320, 600) << form1 << titleBar << QPoint(0, 171);
    QTest::newRow("small screen not at the origin")
        << QRect(-320, 100, 320, 240) << form1 << titleBar << QPoint(-320, 100);
}

void tst_Placement::centredFramePosition()
{
    QFETCH(QRect, available);
    QFETCH(QSize, client);
    QFETCH(QMargins, frame);
    QFETCH(QPoint, frameTopLeft);
    QCOMPARE(::centredFramePosition(available, client, frame), frameTopLeft);
}

void tst_Placement::windowsOnASmallScreen_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QRect>("frame");
    // The 4x4 frame (373x228) is wider than the screen: it starts at the left edge.
    QTest::newRow("4x4") << 4 << QRect(0, 6, 373, 228);
    QTest::newRow("3x3") << 3 << QRect(17, 33, 285, 173);
}

void tst_Placement::windowsOnASmallScreen()
{
    if (QGuiApplication::platformName() != u"offscreen"_qs)
        QSKIP("the small screen is the offscreen platform's");
    QFETCH(int, side);
    QFETCH(QRect, frame);
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 320, 240));
    Game game(side);
    GameWindow *window = game.window();
    QCOMPARE(window->windowHandle()->frameMargins(), QMargins(2, 2, 2, 2));
    QTRY_COMPARE(window->frameGeometry(), frame);
    QCOMPARE(window->geometry(), frame.marginsRemoved(QMargins(2, 2, 2, 2)));
}

void tst_Placement::centredUnderAWindowManager_data()
{
    QTest::addColumn<int>("side");
    QTest::newRow("4x4") << 4;
    QTest::newRow("3x3") << 3;
}

void tst_Placement::centredUnderAWindowManager()
{
    // The window manager frames the window after it is shown; the frame ends up centred all
    // the same, title bar included.
    if (QGuiApplication::platformName() != u"xcb"_qs)
        QSKIP("needs X11 with a window manager (the xcb run)");
    QFETCH(int, side);
    Game game(side);
    GameWindow *window = game.window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY2(!window->windowHandle()->frameMargins().isNull(), "no window manager frames it");
    const QRect available = window->screen()->availableGeometry();
    QTRY_COMPARE(window->frameGeometry().topLeft(),
                 ::centredFramePosition(available, window->size(),
                                        window->windowHandle()->frameMargins()));
    QVERIFY(available.contains(window->frameGeometry()));
}

// The offscreen platform with one 320x240 screen, set before the application starts; the X11
// run (QT_QPA_PLATFORM=xcb) keeps its display.
int main(int argc, char *argv[])
{
    return runOnScreens<tst_Placement>(argc, argv, R"({"windowFrameMargins": true,
        "screens": [{"name": "small", "x": 0, "y": 0, "width": 320, "height": 240,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})", true);
}

#include "tst_placement.moc"
