// SPDX-License-Identifier: MIT
// What a screen reader is sent at each step of a game, recorded in process from Qt's
// accessibility layer, in the program's own texts and in the English and Traditional Chinese
// catalogues; the board's tree as a reader walks it; and the keys that reach every part of the
// game without a mouse.
#include "frmabout.h"
#include "windowfixture.h"

#include "clicklabel.h"

#include <QAccessible>
#include <QTranslator>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// One event as the accessibility layer received it: what it is about ("board", "cell 4", the
// class of anything else) and the text it carries (the description, a cell's name).
struct Sent
{
    QAccessible::Event type;
    QString about;
    QString text;
};

QList<Sent> g_sent;

void record(QAccessibleEvent *event)
{
    QAccessibleInterface *face = event->accessibleInterface();
    if (!face)
        return;
    QString about;
    if (face->role() == QAccessible::Cell)
        about = u"cell %1"_s.arg(face->parent()->indexOfChild(face));
    else if (face->role() == QAccessible::Notification)
        about = u"notice"_s;
    else if (qobject_cast<PictureBox *>(face->object()))
        about = u"board"_s;
    else if (face->object())
        about = QString::fromLatin1(face->object()->metaObject()->className());
    switch (event->type()) {
    case QAccessible::DescriptionChanged:
        g_sent << Sent{event->type(), about, face->text(QAccessible::Description)};
        break;
    case QAccessible::NameChanged:
    case QAccessible::Focus:
    case QAccessible::ObjectShow:
        g_sent << Sent{event->type(), about, face->text(QAccessible::Name)};
        break;
    default:
        break;
    }
}

// The texts a reader is given, in one language, written out here from the catalogues' point of
// view, not taken from the code under test.
struct Voice
{
    QString catalogue; // empty: the program's own texts
    QString moved;     // %1 tile, %2 row, %3 column
    QString emptyAt;   // %1 row, %2 column
    QString cell;      // %1 number, %2 row, %3 column
    QString emptyCell; // %1 row, %2 column
    QString cannot;
    QString noUndo;
    QString noRedo;
};

const QList<Voice> &voices()
{
    static const QList<Voice> all{
        {QString(), u"移动了 %1，空格在第 %2 行第 %3 列"_s, u"空格在第 %1 行第 %2 列"_s,
         u"%1，第 %2 行第 %3 列"_s, u"空格，第 %1 行第 %2 列"_s, u"无法移动"_s, u"没有可撤销的步"_s,
         u"没有可重做的步"_s},
        {u"en"_s, u"Moved %1. The empty cell is in row %2, column %3"_s,
         u"The empty cell is in row %1, column %2"_s, u"%1, row %2, column %3"_s,
         u"Empty, row %1, column %2"_s, u"Cannot move"_s, u"Nothing to undo"_s,
         u"Nothing to redo"_s},
        {u"zh_TW"_s, u"移動了 %1，空格在第 %2 列第 %3 行"_s, u"空格在第 %1 列第 %2 行"_s,
         u"%1，第 %2 列第 %3 行"_s, u"空格，第 %1 列第 %2 行"_s, u"無法移動"_s,
         u"沒有可復原的步驟"_s, u"沒有可重做的步驟"_s},
    };
    return all;
}

const Voice &voiceFor(const QString &catalogue)
{
    for (const Voice &voice : voices()) {
        if (voice.catalogue == catalogue)
            return voice;
    }
    return voices().first();
}

// The catalogue of a language, loaded for as long as it lives.
class Speaking
{
public:
    explicit Speaking(const QString &catalogue)
    {
        if (catalogue.isEmpty())
            return;
        const QString folder = qEnvironmentVariable("PEXILO_CATALOGUE_FOLDER");
        m_loaded = m_translator.load(u"pexilo_"_s + catalogue, folder)
            && QCoreApplication::installTranslator(&m_translator);
    }
    ~Speaking() { QCoreApplication::removeTranslator(&m_translator); }
    bool failed(const QString &catalogue) const { return !catalogue.isEmpty() && !m_loaded; }

private:
    QTranslator m_translator;
    bool m_loaded = false;
};

QList<int> cellsOf(GameWindow *window)
{
    return window->session().cells();
}

QString cellName(const Voice &voice, const QList<int> &cells, int place, int side)
{
    const int number = cells.at(place);
    return number == 0 ? voice.emptyCell.arg(place / side + 1).arg(place % side + 1)
                       : voice.cell.arg(number).arg(place / side + 1).arg(place % side + 1);
}

// The cells a reader reads, by walking the board's table.
QStringList readCells(GameWindow *window)
{
    QStringList names;
    QAccessibleInterface *board = QAccessible::queryAccessibleInterface(window->Picture1);
    for (int i = 0; i < board->childCount(); ++i)
        names << board->child(i)->text(QAccessible::Name);
    return names;
}

QStringList expectedCells(const Voice &voice, GameWindow *window)
{
    const QList<int> cells = cellsOf(window);
    QStringList names;
    for (int place = 0; place < cells.size(); ++place)
        names << cellName(voice, cells, place, window->side());
    return names;
}

// The steps of a script, one a word: an arrow ("Up"), ^Z, ^Y, H (a hint, waited for), "drag5"
// (the tile carrying 5 dragged into the empty cell), "deal" (the own-size button), "switch"
// (the other size).
void play(Game &game, const QString &script)
{
    for (const QString &word : script.split(u' ', Qt::SkipEmptyParts)) {
        GameWindow *window = game.window();
        const int moves = window->moveState().moveCount;
        if (word == u"Up" || word == u"Down" || word == u"Left" || word == u"Right") {
            const Qt::Key key = word == u"Up"     ? Qt::Key_Up
                : word == u"Down"                  ? Qt::Key_Down
                : word == u"Left"                  ? Qt::Key_Left
                                                   : Qt::Key_Right;
            QTest::keyClick(QApplication::focusWidget(), key);
        } else if (word == u"^Z") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        } else if (word == u"^Y") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        } else if (word == u"H") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_H);
            QTRY_VERIFY(window->moveState().moveCount != moves);
        } else if (word.startsWith(u"drag")) {
            const QList<int> cells = cellsOf(window);
            const int empty = int(cells.indexOf(0));
            game.drag(game.tileWith(word.mid(4).toInt()),
                      game.cellMiddle(empty % window->side(), empty / window->side()));
        } else if (word == u"deal") {
            QTest::mouseClick(window->Command1, Qt::LeftButton);
        } else if (word == u"switch") {
            QTest::mouseClick(window->Command3, Qt::LeftButton);
            QVERIFY(QTest::qWaitForWindowExposed(game.window()));
            QVERIFY(activate(game.window()));
        } else {
            QFAIL(qPrintable(u"no such step: "_s + word));
        }
        game.window()->session(); // the window of the step is the current one
    }
}

// After a menu or a modal window has closed, the game window is active again (a window manager
// gives it back; without one, the test does) and its focus is on the board.
bool backOnTheBoard(GameWindow *window)
{
    if (QTest::qWaitFor([window] { return QApplication::focusWidget() == window->Picture1; }, 2000))
        return true;
    return activate(window) && QApplication::focusWidget() == window->Picture1;
}

const QList<int> start{1, 2, 3, 4, 0, 6, 7, 5, 8};

} // namespace

class tst_BoardAccess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void steps_data();
    void steps();
    void tree_data();
    void tree();
    void focusComesBackToTheBoard();
    void menuKeys_data();
    void menuKeys();
    void contactByKeyAndBack();
    void linkTakesTheTabFocus();
};

void tst_BoardAccess::initTestCase()
{
    // As a screen reader's presence turns it on: events are sent only while it is active.
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
    QVERIFY(QAccessible::isActive());
    QAccessible::installUpdateHandler(record);
}

void tst_BoardAccess::init()
{
    g_sent.clear();
}

void tst_BoardAccess::steps_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("before"); // the steps played first, on 1 2 3/4 . 6/7 5 8
    QTest::addColumn<QString>("step");   // the step recorded
    // What the board says: "moved N", "cannot", "undo", "redo", or "where" (the empty cell
    // alone, after a deal or a switch).
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("tile"); // the tile named after "moved"

    for (const Voice &voice : voices()) {
        const QString language = voice.catalogue.isEmpty() ? u"C"_s : voice.catalogue;
        auto row = [&](const char *name) {
            return &QTest::addRow("%s, %s", qPrintable(language), name);
        };
        *row("key") << voice.catalogue << QString() << u"Up"_s << u"moved"_s << 5;
        *row("undo") << voice.catalogue << u"Up"_s << u"^Z"_s << u"moved"_s << 5;
        *row("redo") << voice.catalogue << u"Up ^Z"_s << u"^Y"_s << u"moved"_s << 5;
        *row("hint") << voice.catalogue << QString() << u"H"_s << u"moved"_s << 5;
        *row("drag") << voice.catalogue << QString() << u"drag5"_s << u"moved"_s << 5;
        *row("drag after a key") << voice.catalogue << u"Down"_s << u"drag2"_s << u"moved"_s << 2;
        *row("refused key") << voice.catalogue << u"Up"_s << u"Up"_s << u"cannot"_s << 0;
        // Said again: the reader hears each refusal.
        *row("refused key again") << voice.catalogue << u"Up Up"_s << u"Up"_s << u"cannot"_s << 0;
        *row("nothing to undo") << voice.catalogue << QString() << u"^Z"_s << u"undo"_s << 0;
        *row("nothing to redo") << voice.catalogue << u"Up"_s << u"^Y"_s << u"redo"_s << 0;
        *row("new deal") << voice.catalogue << u"Up"_s << u"deal"_s << u"where"_s << 0;
        *row("switch") << voice.catalogue << u"Up"_s << u"switch"_s << u"where"_s << 0;
    }
}

// Each step says what it did on the board, once, in the player's language (the board's notice
// shows with the text, and the board's description is the same text), and every cell whose tile
// changed, and only those, tells its new name.
void tst_BoardAccess::steps()
{
    QFETCH(QString, catalogue);
    QFETCH(QString, before);
    QFETCH(QString, step);
    QFETCH(QString, said);
    QFETCH(int, tile);
    const Speaking speaking(catalogue);
    QVERIFY2(!speaking.failed(catalogue), "the catalogue could not be loaded");
    const Voice &voice = voiceFor(catalogue);

    Game game(start);
    QVERIFY(activate(game.window()));
    // The reader has walked the board once, as it does when the board takes the focus.
    readCells(game.window());
    play(game, before);
    const QList<int> cellsBefore = cellsOf(game.window());
    GameWindow *const windowBefore = game.window();
    g_sent.clear();
    play(game, step);
    if (QTest::currentTestFailed())
        return;

    GameWindow *window = game.window();
    const QList<int> cells = cellsOf(window);
    const int empty = int(cells.indexOf(0));
    const int row = empty / window->side() + 1;
    const int column = empty % window->side() + 1;
    const QString expected = said == u"moved" ? voice.moved.arg(tile).arg(row).arg(column)
        : said == u"cannot"                   ? voice.cannot
        : said == u"undo"                     ? voice.noUndo
        : said == u"redo"                     ? voice.noRedo
                                              : voice.emptyAt.arg(row).arg(column);
    QStringList descriptions;
    QStringList cellNames;
    bool boardFocused = false;
    for (const Sent &sent : std::as_const(g_sent)) {
        if (sent.type == QAccessible::ObjectShow && sent.about == u"notice")
            descriptions << sent.text;
        if (sent.type == QAccessible::NameChanged && sent.about.startsWith(u"cell "))
            cellNames << u"%1: %2"_s.arg(sent.about.mid(5), sent.text);
        if (sent.type == QAccessible::Focus && sent.about == u"board")
            boardFocused = true;
    }
    QCOMPARE(descriptions, QStringList{expected});
    QCOMPARE(descriptionOf(window->Picture1), expected);

    if (window == windowBefore) {
        QStringList changed;
        for (int place = 0; place < cells.size(); ++place) {
            if (cells.at(place) != cellsBefore.at(place))
                changed << u"%1: %2"_s.arg(place).arg(cellName(voice, cells, place, window->side()));
        }
        cellNames.sort();
        changed.sort();
        QCOMPARE(cellNames, changed);
    } else {
        // A new window: its board takes the focus and the reader is told.
        QVERIFY(boardFocused);
        QCOMPARE(QApplication::focusWidget(), window->Picture1);
    }
    QCOMPARE(readCells(window), expectedCells(voice, window));
}

void tst_BoardAccess::tree_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("board"); // in reading order, "." the empty cell
    for (const Voice &voice : voices()) {
        const QString language = voice.catalogue.isEmpty() ? u"C"_s : voice.catalogue;
        QTest::addRow("%s, start", qPrintable(language))
            << voice.catalogue << QString() << u"1 2 3 4 . 6 7 5 8"_s.split(u' ');
        // The issue's own game: the labels were made in another order than the board's.
        QTest::addRow("%s, after a game", qPrintable(language))
            << voice.catalogue << u"Right Down Left ^Z Up drag7 ^Z Up"_s
            << u"1 2 3 7 4 6 . 5 8"_s.split(u' ');
    }
}

// The board is a table of side x side cells in reading order, each named by its tile or as the
// empty cell, with its row and column; the tiles, which stand in the cells, are not listed too.
void tst_BoardAccess::tree()
{
    QFETCH(QString, catalogue);
    QFETCH(QString, script);
    QFETCH(QStringList, board);
    const Speaking speaking(catalogue);
    QVERIFY2(!speaking.failed(catalogue), "the catalogue could not be loaded");
    const Voice &voice = voiceFor(catalogue);

    Game game(start);
    QVERIFY(activate(game.window()));
    play(game, script);
    GameWindow *window = game.window();
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(window->Picture1);
    QCOMPARE(face->role(), QAccessible::Table);
    QVERIFY(face->state().focusable);
    QVERIFY(face->state().focused);
    QAccessibleTableInterface *table = face->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(face->childCount(), 9);

    QStringList names;
    for (int place = 0; place < 9; ++place) {
        const int row = place / 3 + 1;
        const int column = place % 3 + 1;
        names << (board.at(place) == u"." ? voice.emptyCell.arg(row).arg(column)
                                          : voice.cell.arg(board.at(place)).arg(row).arg(column));
        QAccessibleInterface *cell = face->child(place);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->parent(), face);
        QCOMPARE(face->indexOfChild(cell), place);
        QCOMPARE(table->cellAt(row - 1, column - 1), cell);
        QAccessibleTableCellInterface *inTable = cell->tableCellInterface();
        QVERIFY(inTable);
        QCOMPARE(inTable->rowIndex(), row - 1);
        QCOMPARE(inTable->columnIndex(), column - 1);
        // Where the reader points is the cell itself.
        QCOMPARE(face->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
    }
    QCOMPARE(readCells(window), names);
}

// Opened, switched to, or active again after another window: the board has the focus, and the
// reader is told so even when the board had it already.
void tst_BoardAccess::focusComesBackToTheBoard()
{
    Game game(start);
    QVERIFY(activate(game.window()));
    GameWindow *window = game.window();
    QCOMPARE(QApplication::focusWidget(), window->Picture1);

    // Going back to a window is the compositor's to do on Wayland: Qt 6.4 there cannot activate
    // a window of its own that another has the focus over (no activation token), so the rest is
    // shown on X11, where the window manager activates it.
    if (QGuiApplication::platformName() == u"wayland"_s)
        QSKIP("on Wayland a client cannot give the focus back to its own older window");
    // The player tabs to a button and goes to another window.
    QTest::keyClick(window->Picture1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->Command1);
    QWidget other;
    other.setWindowTitle(u"other"_s);
    other.resize(200, 100);
    other.show();
    QVERIFY(activate(&other));

    g_sent.clear();
    QVERIFY(activate(window));
    QTRY_COMPARE(QApplication::focusWidget(), window->Picture1);
    QTRY_VERIFY(std::any_of(g_sent.cbegin(), g_sent.cend(), [](const Sent &sent) {
        return sent.type == QAccessible::Focus && sent.about == u"board";
    }));

    // Active again with the focus already on the board: told again.
    QVERIFY(activate(&other));
    g_sent.clear();
    QVERIFY(activate(window));
    QTRY_VERIFY(std::any_of(g_sent.cbegin(), g_sent.cend(), [](const Sent &sent) {
        return sent.type == QAccessible::Focus && sent.about == u"board";
    }));
}

void tst_BoardAccess::menuKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
}

// The keys open the menu a right click opens, over the board; F10 alone does not.
void tst_BoardAccess::menuKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Game game(start);
    QVERIFY(activate(game.window()));
    GameWindow *window = game.window();
    {
        MenuWatcher menu;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        QVERIFY(menu.opened);
        QCOMPARE(menu.items, (QStringList{u"Pexilo说明"_s, u"关于Pexilo"_s}));
        QVERIFY(window->Picture1->rect().contains(window->Picture1->mapFromGlobal(menu.shownAt)));
    }
    QVERIFY(backOnTheBoard(window));
    // A Wayland popup needs the serial of a real input event; a second one opened from a key
    // QTest makes up, right after the first closed, may be dismissed by the compositor before
    // it is seen. X11 opens the menu again from these keys, and so does a player's real key.
    if (QGuiApplication::platformName() == u"wayland"_s)
        QSKIP("on Wayland the compositor may refuse a popup opened by a made-up key");
    {
        MenuWatcher menu(u"Pexilo说明"_s);
        MessageWatcher messages;
        QTest::keyClick(window->Picture1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(menu.opened);
        QTRY_COMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().title, u"说明"_s);
    }
    // Nothing of the board changed.
    QCOMPARE(cellsOf(window), start);
    QCOMPARE(int(window->moveState().moveCount), 0);
    QVERIFY(backOnTheBoard(window));

    MenuWatcher none;
    QTest::keyClick(window->Picture1, Qt::Key_F10);
    QTest::qWait(50);
    QVERIFY(!none.opened);
}

// I opens the contact window; Escape closes it, and the focus is back on the board, which
// still takes the arrows.
void tst_BoardAccess::contactByKeyAndBack()
{
    Game game(start);
    QVERIFY(activate(game.window()));
    GameWindow *window = game.window();
    bool opened = false;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<FrmAbout *>(QApplication::activeModalWidget()));
        opened = true;
        QWidget *form = QApplication::activeModalWidget();
        QTRY_VERIFY(form->isActiveWindow() || QGuiApplication::focusWindow() == form->windowHandle());
        QTest::keyClick(form, Qt::Key_Escape);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I);
    QVERIFY(opened);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(backOnTheBoard(window));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(int(window->moveState().moveCount), 1);
}

// Tab goes round the board, the three buttons and the link; Enter or Space on the link opens the
// contact window, as a click does. To a screen reader it is a link.
void tst_BoardAccess::linkTakesTheTabFocus()
{
    Game game(start);
    QVERIFY(activate(game.window()));
    GameWindow *window = game.window();
    QList<QWidget *> order;
    for (int i = 0; i < 5; ++i) {
        order << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(order, (QList<QWidget *>{window->Picture1, window->Command1, window->Command2,
                                       window->Command3, window->Label2}));
    QCOMPARE(QApplication::focusWidget(), window->Picture1);
    QAccessibleInterface *link = QAccessible::queryAccessibleInterface(window->Label2);
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), u"作者信息"_s);

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        window->Label2->setFocus(Qt::TabFocusReason);
        bool opened = false;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            opened = true;
            QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
        });
        QTest::keyClick(window->Label2, key);
        QVERIFY2(opened, qPrintable(QKeySequence(key).toString()));
        QVERIFY(backOnTheBoard(window));
    }
}

QTEST_MAIN(tst_BoardAccess)
#include "tst_boardaccess.moc"
