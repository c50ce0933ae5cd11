// SPDX-License-Identifier: MIT
// The game as a player under en_US sees it: the program's own loader picks the catalogue from
// the locale the suite runs in (tests/CMakeLists.txt), and the real windows show its texts.
#include "clicklabel.h"
#include "contactdetails.h"
#include "language.h"
#include "tst_contact_fixture.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// The 4x4 board with the empty cell at the bottom left: Left slides 13 into it, Right slides
// it back, and no one move solves it.
const QList<int> openBoard{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 13, 14, 15};
// One move from solved: Left slides 15 home.
const QList<int> nearlySolved{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15};

// The key goes to the widget that has the focus, so a test must activate its window first.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

} // namespace

// Unlike tst_Language, these tests load no catalogue by name: one call of the program's loader in
// initTestCase() serves them all.
class tst_LanguageWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void captionCountsInEnglish();
    void controls_data();
    void controls();
    void winBox();
    void keysBox();
    void menu_data();
    void menu();
    void contactWindow();
    void boardForScreenReaders();
};

// Qt Test runs this once before the other slots and skips them if it fails, so a wrong locale
// shows up here and not as a row of wrong texts.
void tst_LanguageWindow::initTestCase()
{
    // What the program does at start, in the locale the suite was given.
    QCOMPARE(Language::install(), u"en"_s);
}

void tst_LanguageWindow::captionCountsInEnglish()
{
    Game game(openBoard);
    QVERIFY(activate(game.window()));
    QCOMPARE(game.window()->windowTitle(), u"Pexilo"_s);
    press(Qt::Key_Left);
    QCOMPARE(game.window()->windowTitle(), u"Pexilo – 1 move"_s);
    // Sliding the tile back restores the board, yet it counts as a second move.
    press(Qt::Key_Right);
    QCOMPARE(game.window()->windowTitle(), u"Pexilo – 2 moves"_s);
    // An undo counts back: one again.
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(game.window()->windowTitle(), u"Pexilo – 1 move"_s);
}

// The two rows mirror each other: the first button names the size being played, the third the
// other size.
void tst_LanguageWindow::controls_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("ownSize");
    QTest::addColumn<QString>("otherSize");
    QTest::newRow("4x4") << 4 << u"4×4 Board"_s << u"3×3 Board"_s;
    QTest::newRow("3x3") << 3 << u"3×3 Board"_s << u"4×4 Board"_s;
}

// The buttons and the link read English and are drawn whole inside the window.
void tst_LanguageWindow::controls()
{
    QFETCH(int, side);
    QFETCH(QString, ownSize);
    QFETCH(QString, otherSize);
    Game game(side);
    GameWindow *window = game.window();
    QCOMPARE(window->Command1->text(), ownSize);
    QCOMPARE(window->Command3->text(), otherSize);
    QCOMPARE(window->Command2->text(), u"Quit"_s);
    QCOMPARE(window->Label2->text(), u"Author"_s);
    QCOMPARE(window->mnuabout->title(), u"Main Menu"_s);
    for (QPushButton *button : {window->Command1, window->Command2, window->Command3}) {
        const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
        // The same margin of 8 pixels in all as in tst_Language, so a caption that just touches
        // the frame fails.
        QVERIFY2(textWidth + 8 <= button->width(), qPrintable(button->text()));
    }
    QVERIFY(window->rect().contains(window->Label2->geometry()));
    QVERIFY(window->Label2->width() >= window->Label2->sizeHint().width());
}

// The single move solves the board, so the box follows from the key press. The watcher is made
// before it to be ready when the box opens.
void tst_LanguageWindow::winBox()
{
    Game game(nearlySolved);
    QVERIFY(activate(game.window()));
    MessageWatcher messages(game.window());
    press(Qt::Key_Left);
    QTRY_COMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().title, u"Well Done"_s);
    // The leading space is part of the text; catalogueComplete() in tst_Language demands it
    // wherever the source has one.
    QCOMPARE(messages.shown.first().text, u" Congratulations, you solved the puzzle!"_s);
    // The winning move is already counted in the window's caption that the watcher noted with the
    // box.
    QCOMPARE(messages.shown.first().windowCaption, u"Pexilo – 1 move"_s);
}

void tst_LanguageWindow::keysBox()
{
    Game game(openBoard);
    QVERIFY(activate(game.window()));
    MessageWatcher messages(game.window());
    press(Qt::Key_F1);
    QTRY_COMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().title, u"Keys"_s);
    // The lines of a box are parted by CR LF, so splitting at a bare LF would leave a CR at each
    // end.
    const QStringList lines = messages.shown.first().text.split(u"\r\n"_s);
    QCOMPARE(lines.size(), 5);
    QVERIFY2(lines.first().startsWith(u"Arrow keys: "_s), qPrintable(lines.first()));
    QVERIFY2(lines.last().startsWith(u"F1: "_s), qPrintable(lines.last()));
}

void tst_LanguageWindow::menu_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("rules") << u"How to Play Pexilo"_s << u"How to Play"_s
                           << u"Slide the tiles until the numbers are in order, with the empty cell last."_s;
    QTest::newRow("version") << u"About Pexilo"_s << u"About Pexilo"_s
                             << u"Pexilo by Example Author. Written 1 Jan 2008, updated 13 Dec "
                                "2026."_s;
}

// Both watchers exist before the right click, which opens the menu. The results are compared
// without waiting, so menu and box must have come and gone by the time drag() returns.
void tst_LanguageWindow::menu()
{
    QFETCH(QString, item);
    QFETCH(QString, title);
    QFETCH(QString, firstLine);
    Game game(openBoard);
    MenuWatcher menu(item);
    MessageWatcher messages;
    TileLabel *tile = game.window()->Label3(2);
    // The point is the middle of the tile, converted from the tile's coordinates to the window's.
    game.drag(tile, tile->mapTo(game.window(), tile->rect().center()), Qt::RightButton);
    QVERIFY(menu.opened);
    // The parentheses keep the macro from taking the comma inside the braces as the end of an
    // argument.
    QCOMPARE(menu.items, (QStringList{u"How to Play Pexilo"_s, u"About Pexilo"_s}));
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().title, title);
    QCOMPARE(messages.shown.first().text.split(u"\r\n"_s).first(), firstLine);
}

void tst_LanguageWindow::contactWindow()
{
    Game game(openBoard);
    GameWindow *window = game.window();
    QStringList captions;
    QString version;
    // Queued before the click, since the captions are compared straight after it: the lambda has
    // to run while the click is still being handled.
    QTimer::singleShot(0, [&] {
        FrmAbout *form = ContactFixture::openWindow();
        // Without a window the captions stay empty, and the comparison below fails.
        if (!form)
            return;
        for (int number : {1, 2, 5, 8})
            captions << ContactFixture::label(form, number)->text();
        version = ContactFixture::label(form, 4)->text();
        // Comes last, after the texts have been copied out of the form.
        ContactFixture::clickPicture(form);
    });
    // Sent to the native window, so that Qt itself finds the widget under the point, as with a
    // real click.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      window->Label2->geometry().center());
    QCOMPARE(captions, (QStringList{u"QQ: "_s + ContactDetails::programmingAccount(),
                                    ContactDetails::mailAddress(),
                                    u"Wangwang: exshop"_s, u"WeChat: exmaker"_s}));
    // Only the beginning is compared, so a new version number does not break the test.
    QVERIFY2(version.startsWith(u"Version: "_s), qPrintable(version));
}

void tst_LanguageWindow::boardForScreenReaders()
{
    Game game(openBoard);
    QCOMPARE(game.window()->Picture1->accessibleName(), u"Board"_s);
    // The 0 in openBoard is at index 12. On a board 4 wide that is row 12 / 4 = 3 and column 12 %
    // 4 = 0, spoken as 4 and 1 because the player counts from one.
    QCOMPARE(descriptionOf(game.window()->Picture1), u"The empty cell is in row 4, column 1"_s);
}

QTEST_MAIN(tst_LanguageWindow)
#include "tst_languagewindow.moc"
