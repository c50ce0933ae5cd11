// SPDX-License-Identifier: MIT
// A game without a window: scripts of moves by hand and by key, undo, redo, hints, deals and
// given arrangements, and what each step did.
#include "boardtext.h"
#include "deal.h"
#include "gamesession.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Tiles in memory, and a session over them.
struct Game
{
    explicit Game(int side) : memory(side)
    {
        QList<Tile *> views;
        for (const auto &tile : memory.tiles)
            views << tile.get();
        session = std::make_unique<GameSession>(side, views, random);
    }
    MemoryBoard memory; // only its tiles: the session has a board of its own over them
    TimerRandomSource random;
    std::unique_ptr<GameSession> session;
};

std::optional<SlideDirection> directionNamed(QStringView name)
{
    if (name == u"Up")
        return SlideDirection::Up;
    if (name == u"Down")
        return SlideDirection::Down;
    if (name == u"Left")
        return SlideDirection::Left;
    if (name == u"Right")
        return SlideDirection::Right;
    return std::nullopt;
}

// A drop of the tile carrying `number` at a point of the board surface (twips), after its press.
SessionStep dropAt(GameSession &session, int number, double x, double y)
{
    session.press(number);
    session.hold(number);
    return session.drop(number, x, y);
}

// One step of a script, and what it did as text: "5 4>5 #1" the tile 5 moved from place 4 to 5
// and the count is 1 ("uncounted" when the count stayed), " win" when the board won; "- #1"
// nothing moved. Steps: an arrow (Up Down Left Right), "drag5" (tile 5 into the empty cell),
// "drop5:x,y" (tile 5 dropped at that twip point), "hint5" (the tile carrying 5 slides, as a
// hint's answer does), "undo", "redo", "deal" (a random deal), "arrange:8,1,...,5".
QString play(GameSession &session, const QString &step)
{
    SessionStep result;
    if (const auto direction = directionNamed(step)) {
        result = session.slide(*direction);
    } else if (step == u"undo") {
        result = session.undo();
    } else if (step == u"redo") {
        result = session.redo();
    } else if (step.startsWith(u"hint")) {
        result = session.slideNumber(step.mid(4).toInt());
    } else if (step.startsWith(u"drag")) {
        const QPoint corner = session.board().placeCorner(textEmptyPlace(session.board()));
        result = dropAt(session, step.mid(4).toInt(), corner.x() + 420, corner.y() + 420);
    } else if (step.startsWith(u"drop")) {
        const QStringList parts = step.mid(4).split(QRegularExpression(u"[:,]"_s));
        result = dropAt(session, parts[0].toInt(), parts[1].toDouble(), parts[2].toDouble());
    } else if (step == u"deal") {
        session.deal();
        if (!isSolvable(session.board()) || session.isSolved())
            return u"a deal that is solved or cannot be solved: "_s + boardText(session.board());
        return u"dealt #%1"_s.arg(session.state().moveCount);
    } else if (step.startsWith(u"arrange:")) {
        QList<int> cells;
        for (const QString &item : step.mid(8).split(u','))
            cells << item.toInt();
        session.arrange(cells);
        return u"arranged #%1"_s.arg(session.state().moveCount);
    } else {
        qFatal("no step %s", qPrintable(step));
    }
    const QString count = u" #%1"_s.arg(session.state().moveCount);
    if (!result.moved())
        return u"-"_s + count + (result.solved ? u" win"_s : QString());
    return u"%1 %2>%3"_s.arg(result.index).arg(result.fromPlace).arg(result.toPlace) + count
        + (result.counted ? QString() : u" uncounted"_s) + (result.solved ? u" win"_s : QString());
}

} // namespace

class tst_Session : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void script_data();
    void script();
    void dealsAreNewGames_data();
    void dealsAreNewGames();
    void cellsForTheHint();
};

void tst_Session::script_data()
{
    QTest::addColumn<QString>("before"); // tile k carries k; see boardtext.h
    QTest::addColumn<int>("blankPlace"); // where the hidden blank stands; -1 the empty cell
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("results"); // one for each step, split by " | "
    QTest::addColumn<QString>("after");

    const QString centre = u"1 2 3/4 . 5/6 7 8"_s;
    const QString bottomRight = u"1 2 3 4/5 6 7 8/9 10 11 12/13 14 15 ."_s;
    const QString topLeft = u". 1 2 3/4 5 6 7/8 9 10 11/12 13 14 15"_s;

    // Moves by key: the tile beside the empty cell, on the side the arrow points away from.
    QTest::newRow("3x3 centre, Up") << centre << -1 << "Up" << "7 7>4 #1" << "1 2 3/4 7 5/6 . 8";
    QTest::newRow("3x3 centre, Down") << centre << -1 << "Down" << "2 1>4 #1"
                                      << "1 . 3/4 2 5/6 7 8";
    QTest::newRow("3x3 centre, Left") << centre << -1 << "Left" << "5 5>4 #1"
                                      << "1 2 3/4 5 ./6 7 8";
    QTest::newRow("3x3 centre, Right") << centre << -1 << "Right" << "4 3>4 #1"
                                       << "1 2 3/. 4 5/6 7 8";
    QTest::newRow("4x4 bottom right, nothing below or to the right")
        << bottomRight << -1 << "Up Left" << "- #0 | - #0" << bottomRight;
    QTest::newRow("4x4 bottom right, Down and Right")
        << bottomRight << -1 << "Down Right" << "12 11>15 #1 | 11 10>11 #2"
        << "1 2 3 4/5 6 7 8/9 10 . 11/13 14 15 12";
    QTest::newRow("4x4 top left, nothing above or to the left")
        << topLeft << -1 << "Down Right" << "- #0 | - #0" << topLeft;
    QTest::newRow("4x4 top left, Up and Left")
        << topLeft << -1 << "Up Left" << "4 4>0 #1 | 5 5>4 #2"
        << "4 1 2 3/5 . 6 7/8 9 10 11/12 13 14 15";
    QTest::newRow("3x3 to the edge and one more")
        << "1 2 3/4 5 6/7 8 ." << -1 << "Down Down Down" << "6 5>8 #1 | 3 2>5 #2 | - #2"
        << "1 2 ./4 5 3/7 8 6";
    QTest::newRow("4x4 round a square")
        << bottomRight << -1 << "Down Right Up Left"
        << "12 11>15 #1 | 11 10>11 #2 | 15 14>10 #3 | 12 15>14 #4"
        << "1 2 3 4/5 6 7 8/9 10 15 11/13 14 12 .";
    // The empty cell is where no numbered tile stands, wherever the hidden blank was left.
    QTest::newRow("4x4, blank's control far away")
        << bottomRight << 0 << "Right" << "15 14>15 #1" << "1 2 3 4/5 6 7 8/9 10 11 12/13 14 . 15";

    // Wins: a move that solves the board, by key, by hand or made again; never one taken back.
    const QString oneToGo = u"1 2 3/4 5 6/7 . 8"_s;
    QTest::newRow("a key move that solves") << oneToGo << -1 << "Left" << "8 8>7 #1 win"
                                            << "1 2 3/4 5 6/7 8 .";
    QTest::newRow("a drag that solves") << oneToGo << -1 << "drag8" << "8 8>7 #1 win"
                                        << "1 2 3/4 5 6/7 8 .";
    QTest::newRow("a win taken back is none, made again it is")
        << oneToGo << -1 << "Left undo redo" << "8 8>7 #1 win | 8 7>8 #0 | 8 8>7 #1 win"
        << "1 2 3/4 5 6/7 8 .";
    QTest::newRow("undo onto a solved board is no win")
        << "1 2 3/4 5 6/7 8 ." << -1 << "Right undo" << "8 7>8 #1 | 8 8>7 #0"
        << "1 2 3/4 5 6/7 8 .";
    // A drop that moves nothing still checks the win, as the move rule says; one outside the
    // pressed tile's row and column does nothing at all.
    QTest::newRow("a drop on a tile's own cell of a solved board")
        << "1 2 3/4 5 6/7 8 ." << -1 << "drop8:1260,1900" << "- #0 win" << "1 2 3/4 5 6/7 8 .";
    QTest::newRow("a drop outside the cross of a solved board")
        << "1 2 3/4 5 6/7 8 ." << -1 << "drop1:1900,1900" << "- #0" << "1 2 3/4 5 6/7 8 .";

    // Drops by hand.
    QTest::newRow("drags and a refused drop") << centre << -1 << "drag5 drop4:420,2100 drag3"
                                              << "5 5>4 #1 | - #1 | 3 2>5 #2"
                                              << "1 2 ./4 5 3/6 7 8";

    // Hints' answers: the tile carrying the number, when it stands beside the empty cell.
    QTest::newRow("a hint's number beside the empty cell, and one far from it")
        << centre << -1 << "hint2 hint8" << "2 1>4 #1 | - #1" << "1 . 3/4 2 5/6 7 8";

    // Undo and redo.
    QTest::newRow("a new move after undo drops the redo")
        << centre << -1 << "Left Up undo Down redo redo"
        << "5 5>4 #1 | 8 8>5 #2 | 8 5>8 #1 | 3 2>5 #2 | - #2 | - #2" << "1 2 ./4 5 3/6 7 8";
    QTest::newRow("undo, undo, redo") << centre << -1 << "drag5 drag8 undo undo redo"
                                      << "5 5>4 #1 | 8 8>5 #2 | 8 5>8 #1 | 5 4>5 #0 | 5 5>4 #1"
                                      << "1 2 3/4 5 ./6 7 8";
    QTest::newRow("undo past the deal, then redo")
        << centre << -1 << "Right undo undo undo redo"
        << "4 3>4 #1 | 4 4>3 #0 | - #0 | - #0 | 4 3>4 #1" << "1 2 3/. 4 5/6 7 8";
    QTest::newRow("a refused drop is no move") << centre << -1 << "Left drop4:2100,1260 undo"
                                               << "5 5>4 #1 | - #1 | 5 4>5 #0" << centre;
    QTest::newRow("hints undone and made again")
        << centre << -1 << "hint5 hint3 undo undo redo redo"
        << "5 5>4 #1 | 3 2>5 #2 | 3 5>2 #1 | 5 4>5 #0 | 5 5>4 #1 | 3 2>5 #2"
        << "1 2 ./4 5 3/6 7 8";

    // A deal or a given arrangement is a new game: nothing of the last one to undo or redo.
    QTest::newRow("a deal ends the history") << centre << -1 << "Left Up undo deal undo redo"
                                             << "5 5>4 #1 | 8 8>5 #2 | 8 5>8 #1 | dealt #0 | - #0 | - #0"
                                             << "";
    QTest::newRow("a given arrangement, played and taken back")
        << centre << -1 << "Left arrange:8,1,3,4,0,2,7,6,5 undo Left undo redo"
        << "5 5>4 #1 | arranged #0 | - #0 | 6 5>4 #1 | 6 4>5 #0 | 6 5>4 #1" << "8 1 3/4 2 ./7 6 5";
    QTest::newRow("4x4 given arrangement")
        << bottomRight << -1 << "Down arrange:13,6,8,12,15,14,0,10,11,7,4,5,9,1,3,2 Up"
        << "12 11>15 #1 | arranged #0 | 11 10>6 #1" << "13 6 8 12/15 14 4 10/11 7 . 5/9 1 3 2";
}

void tst_Session::script()
{
    QFETCH(QString, before);
    QFETCH(int, blankPlace);
    QFETCH(QString, steps);
    QFETCH(QString, results);
    QFETCH(QString, after);
    Game game(int(before.count(u'/')) + 1);
    GameSession &session = *game.session;
    layBoard(session.board(), before, blankPlace);

    QStringList seen;
    for (const QString &step : steps.split(u' '))
        seen << play(session, step);
    QCOMPARE(seen.join(u" | "_s), results);
    if (!after.isEmpty())
        QCOMPARE(boardText(session.board()), after);
}

void tst_Session::dealsAreNewGames_data()
{
    QTest::addColumn<int>("side");
    QTest::newRow("3x3") << 3;
    QTest::newRow("4x4") << 4;
}

void tst_Session::dealsAreNewGames()
{
    // Deal after deal: solvable, never solved, the count at 0, nothing to undo, a key move
    // counted from 1 again.
    QFETCH(int, side);
    Game game(side);
    GameSession &session = *game.session;
    for (int i = 0; i < 200; ++i) {
        session.deal();
        QVERIFY(isSolvable(session.board()));
        QVERIFY(!session.isSolved());
        QCOMPARE(session.state().moveCount, 0);
        QCOMPARE(session.undoCount(), 0);
        QCOMPARE(session.redoCount(), 0);
        SessionStep step;
        for (SlideDirection way : {SlideDirection::Up, SlideDirection::Down})
            if (!step.moved())
                step = session.slide(way);
        QVERIFY(step.moved());
        QCOMPARE(session.state().moveCount, 1);
        QCOMPARE(session.undoCount(), 1);
    }
}

void tst_Session::cellsForTheHint()
{
    Game game(3);
    GameSession &session = *game.session;
    session.arrange({8, 1, 3, 4, 0, 2, 7, 6, 5});
    QCOMPARE(session.cells(), (QList<int>{8, 1, 3, 4, 0, 2, 7, 6, 5}));
    session.slide(SlideDirection::Left);
    QCOMPARE(session.cells(), (QList<int>{8, 1, 3, 4, 2, 0, 7, 6, 5}));
    // A tile off the cell corners: no board to search from.
    session.board().tile(1).move(10, 10);
    QVERIFY(session.cells().isEmpty());
}

QTEST_GUILESS_MAIN(tst_Session)
#include "tst_session.moc"
