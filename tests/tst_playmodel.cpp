// SPDX-License-Identifier: MIT
// The rules of play without a window: scripts of keys, presses, drags, drops, buttons, hint
// presses and answers, and the end of a move's picture, and what the window is told to show
// after each: whether a picture still moving ends first, the move, the win box, the key's use.
#include "boardtext.h"
#include "hintengine.h"
#include "playmodel.h"
#include "searchthreads.h"
#include "stepkeys.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Tiles in memory and a model over them, begun on `text` (see boardtext.h; solvable).
struct Game
{
    // Moves by key drawn moving unless `motion` is false, whatever the desktop's setting.
    explicit Game(const QString &text, bool motion = true)
    {
        const Cells cells = textCells(text);
        const int side = cells.size() == 9 ? 3 : 4;
        QList<Tile *> views;
        for (int i = 0; i < side * side; ++i) {
            tiles.push_back(std::make_unique<MemoryTile>());
            views << tiles.back().get();
        }
        model = std::make_unique<PlayModel>(side, random);
        model->setMotion(motion);
        model->begin(views, cells);
    }
    QString text() const { return boardText(model->session().board()); }

    std::vector<std::unique_ptr<MemoryTile>> tiles;
    TimerRandomSource random;
    std::unique_ptr<PlayModel> model;
};

// The tile carrying `number`.
int tileWith(const PlayModel &model, int number)
{
    const Board &board = model.session().board();
    for (int index = 1; index <= board.numberedCount(); ++index) {
        if (board.tile(index).caption() == QString::number(number))
            return index;
    }
    qFatal("no tile carries %d", number);
}

// What the window is told, as text: "end" the picture still moving ends first; the move
// ("key 5 4>5": the tile carrying 5 from place 4 to 5, by key, drawn moving; "still 5 4>5" by
// key without a picture; "hand 5 4>5" by hand; "dealt";
// "-" nothing shown and no win); "win" the win box; the key's use when not taken here ("pass",
// "button", "keys"); "busy" a hint press waits for its answer after the step.
QString shown(PlayModel &model, const PlayStep &step)
{
    QStringList parts;
    if (step.endPicture)
        parts << u"end"_s;
    const QString move =
        step.move.moved()
            ? u"%1 %2>%3"_s.arg(model.session().board().tile(step.move.index).caption())
                  .arg(step.move.fromPlace).arg(step.move.toPlace)
            : QString();
    switch (step.shown) {
    case PlayStep::Shown::Nothing:
        if (!step.win)
            parts << u"-"_s;
        break;
    case PlayStep::Shown::ByHand:
        parts << u"hand "_s + move;
        break;
    case PlayStep::Shown::ByKey:
        // "still": drawn on its cell at once, without a picture.
        parts << (step.slide ? u"key "_s : u"still "_s) + move;
        break;
    case PlayStep::Shown::Dealt:
        parts << u"dealt"_s;
        break;
    }
    if (step.win)
        parts << u"win"_s;
    if (step.proceed == step.win)
        parts << u"proceed does not match the win"_s;
    switch (step.key) {
    case PlayStep::Key::Taken:
        break;
    case PlayStep::Key::PassedOn:
        parts << u"pass"_s;
        break;
    case PlayStep::Key::PressButton:
        parts << u"button"_s;
        break;
    case PlayStep::Key::ShowKeys:
        parts << u"keys"_s;
        break;
    case PlayStep::Key::ShowMenu:
        parts << u"menu"_s;
        break;
    case PlayStep::Key::OpenContact:
        parts << u"contact"_s;
        break;
    }
    switch (step.refused) {
    case PlayStep::Refused::Nothing:
        break;
    case PlayStep::Refused::CannotSlide:
        parts << u"cannot"_s;
        break;
    case PlayStep::Refused::NothingToUndo:
        parts << u"no-undo"_s;
        break;
    case PlayStep::Refused::NothingToRedo:
        parts << u"no-redo"_s;
        break;
    }
    if (model.hints().busy())
        parts << u"busy"_s;
    return parts.join(u' ');
}

// The centre of the empty cell, in twips of the board surface.
QPointF emptyCentre(const GameSession &session)
{
    const QPoint corner = session.board().placeCorner(int(session.cells().indexOf(0)));
    return QPointF(corner.x() + 420, corner.y() + 420);
}

// One step of a script. Keys: a key of stepkeys.h by its name (an arrow, "undo", "redo", "H"
// the hint key, "F1", "Enter", "Tab" not the game's, "Menu", "I"), or "Hrep" (H auto-repeated).
// The mouse:
// "grab5" (a left press on tile 5: a drag begins), "menu5" (a right press: its menu, no drag),
// "drop5" (the button let go over the empty cell, tile 5 dropped there), "release" (let go off
// the board). Buttons: "deal", "quit", "size", "contact"; "close" the window. "answer5" the
// hint's answer naming tile 5; "end" the window's picture of the last move by key arrives.
PlayStep play(PlayModel &model, const QString &step)
{
    if (const StepKey *key = stepKey(step))
        return model.key(key->command, false);
    if (step == u"Hrep")
        return model.key({KeyCommand::Hint}, true);
    if (step.startsWith(u"grab") || step.startsWith(u"menu")) {
        const int index = tileWith(model, step.mid(4).toInt());
        const PlayStep pressed = model.press(index);
        if (pressed.proceed)
            model.hold(index, step.startsWith(u"grab"));
        return pressed;
    }
    if (step.startsWith(u"drop")) {
        const QPointF at = emptyCentre(model.session());
        model.release();
        return model.drop(tileWith(model, step.mid(4).toInt()), at.x(), at.y());
    }
    if (step == u"release") {
        model.release();
        return {};
    }
    if (step.startsWith(u"answer"))
        return model.hintAnswer(step.mid(6).toInt());
    if (step == u"end")
        return model.pictureEnded();
    if (step == u"deal")
        return model.deal();
    if (step == u"quit")
        return model.control(PlayModel::Control::Quit);
    if (step == u"size")
        return model.control(PlayModel::Control::OtherSize);
    if (step == u"contact")
        return model.control(PlayModel::Control::Contact);
    if (step == u"close")
        return model.close();
    qFatal("no step %s", qPrintable(step));
}

// What each of the steps (split by spaces) shows, split by " | ".
QString playAll(PlayModel &model, const QString &steps)
{
    QStringList got;
    for (const QString &step : steps.split(u' '))
        got << shown(model, play(model, step));
    return got.join(u" | "_s);
}

const QString centre = u"1 2 3/4 . 5/6 7 8"_s;
const QString oneToGo = u"1 2 3/4 5 6/7 . 8"_s;
const QString solved = u"1 2 3/4 5 6/7 8 ."_s;

} // namespace

class tst_PlayModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void script_data();
    void script();
    void withoutMotion_data();
    void withoutMotion();
    void everyInputAfterAWinningMove_data();
    void everyInputAfterAWinningMove();
    void engineAnswers_data();
    void engineAnswers();
    void backgroundSearch_data();
    void backgroundSearch();
    void cleanup();
};

void tst_PlayModel::cleanup()
{
    QVERIFY(SearchThreads::stopAll(std::chrono::seconds{60}));
}

void tst_PlayModel::script_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("results"); // one for each step, split by " | "
    QTest::addColumn<QString>("after");

    // A move by key is drawn moving; whatever comes next ends that picture first.
    QTest::newRow("keys during a picture end it first")
        << centre << "Left Up undo end" << "key 5 5>4 | end key 8 8>5 | end key 8 5>8 | -"
        << "1 2 3/4 5 ./6 7 8";
    QTest::newRow("a key that moves nothing still ends the picture")
        << centre << "Left Left Tab" << "key 5 5>4 | end - cannot | - pass" << "1 2 3/4 5 ./6 7 8";
    QTest::newRow("a press on a tile and a button during a picture")
        << centre << "Left menu1 release Right deal"
        << "key 5 5>4 | end - | - | key 5 4>5 | end dealt" << "";
    // The win of a move by key waits for its picture; any input during it brings the box and
    // goes no further (the box's OK deals anew).
    QTest::newRow("a winning key move, its picture arrives")
        << oneToGo << "Left end" << "key 8 8>7 | win" << solved;
    QTest::newRow("a winning key move, then a press on a tile")
        << oneToGo << "Left grab8" << "key 8 8>7 | end win" << solved;
    QTest::newRow("a win by hand needs no picture")
        << oneToGo << "grab8 drop8" << "- | hand 8 8>7 win" << solved;
    QTest::newRow("a win taken back before its picture ends")
        << oneToGo << "Left undo" << "key 8 8>7 | end win" << solved;
    // Hint presses: any key but H drops those waiting, as does a press on a tile or the
    // contact window; a new deal, a switch and a close stop the hint.
    QTest::newRow("H waits, an arrow drops it")
        << centre << "H Left" << "- busy | key 5 5>4" << "1 2 3/4 5 ./6 7 8";
    QTest::newRow("H waits, F1 and Tab drop it")
        << centre << "H F1 H Tab" << "- busy | - keys | - busy | - pass" << centre;
    QTest::newRow("H waits, Enter drops it") << centre << "H Enter" << "- busy | - button" << centre;
    QTest::newRow("H, H again queues") << centre << "H H Hrep" << "- busy | - busy | - busy"
                                       << centre;
    QTest::newRow("H waits, a press on a tile drops it")
        << centre << "H grab5 release" << "- busy | - | -" << centre;
    QTest::newRow("H waits, the contact window drops it")
        << centre << "H contact" << "- busy | -" << centre;
    QTest::newRow("H waits, the size button stops it")
        << centre << "H size" << "- busy | -" << centre;
    QTest::newRow("H waits, a new deal stops it") << centre << "H deal" << "- busy | dealt" << "";
    QTest::newRow("H waits, the window closes") << centre << "H close" << "- busy | -" << centre;
    QTest::newRow("no hint on a solved board") << solved << "H" << "-" << solved;
    QTest::newRow("H during a picture ends it and waits")
        << centre << "Left H" << "key 5 5>4 | end - busy" << "1 2 3/4 5 ./6 7 8";
    // The hint's answer: a move by key, drawn moving.
    QTest::newRow("answers in a row, each picture ended by the next")
        << centre << "answer5 answer8 end" << "key 5 5>4 | end key 8 8>5 | -"
        << "1 2 3/4 5 8/6 7 .";
    QTest::newRow("an answer naming a tile away from the empty cell")
        << centre << "answer1" << "-" << centre;
    QTest::newRow("a winning answer waits for its picture")
        << oneToGo << "answer8 end" << "key 8 8>7 | win" << solved;
    QTest::newRow("an answer after a winning move is refused")
        << oneToGo << "Left answer6 end" << "key 8 8>7 | - | win" << solved;
    // During a drag the game's keys do nothing and the answer is refused; Enter still presses
    // the focused button. Letting go ends the drag.
    QTest::newRow("keys during a drag")
        << centre << "grab5 Left undo F1 H Enter Tab drop5"
        << "- | - | - | - | - | - button | - pass | hand 5 5>4" << "1 2 3/4 5 ./6 7 8";
    QTest::newRow("the menu and contact keys during a drag")
        << centre << "grab5 Menu I drop5 Menu I"
        << "- | - | - | hand 5 5>4 | - menu | - contact" << "1 2 3/4 5 ./6 7 8";
    // A key that asks for a move the game cannot make says so, and changes nothing.
    QTest::newRow("keys that change nothing are refused")
        << centre << "undo redo Left Left redo"
        << "- no-undo | - no-redo | key 5 5>4 | end - cannot | - no-redo" << "1 2 3/4 5 ./6 7 8";
    QTest::newRow("an answer during a drag is refused, after it taken")
        << centre << "grab5 answer7 drop5 answer8"
        << "- | - | hand 5 5>4 | key 8 8>5" << "1 2 3/4 5 8/6 7 .";
    QTest::newRow("a drag let go off the board, then keys work")
        << centre << "grab5 release Left" << "- | - | key 5 5>4" << "1 2 3/4 5 ./6 7 8";
    QTest::newRow("a right press starts no drag") << centre << "menu5 Left"
                                                  << "- | key 5 5>4" << "1 2 3/4 5 ./6 7 8";
}

void tst_PlayModel::script()
{
    QFETCH(QString, before);
    QFETCH(QString, steps);
    QFETCH(QString, results);
    QFETCH(QString, after);

    Game game(before);
    QCOMPARE(playAll(*game.model, steps), results);
    if (!after.isEmpty())
        QCOMPARE(game.text(), after);
}

// A desktop that wants no motion: a move by key has no picture, so nothing waits for one.
void tst_PlayModel::withoutMotion_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("results");
    QTest::addColumn<QString>("after");

    QTest::newRow("keys in a row") << centre << "Left Up undo"
                                   << "still 5 5>4 | still 8 8>5 | still 8 5>8"
                                   << "1 2 3/4 5 ./6 7 8";
    QTest::newRow("a winning key move shows the win at once")
        << oneToGo << "Left" << "still 8 8>7 win" << solved;
    QTest::newRow("a winning answer shows the win at once")
        << oneToGo << "answer8" << "still 8 8>7 win" << solved;
    QTest::newRow("the size button after a winning key move goes on")
        << oneToGo << "Left deal size" << "still 8 8>7 win | dealt | -" << "";
}

void tst_PlayModel::withoutMotion()
{
    QFETCH(QString, before);
    QFETCH(QString, steps);
    QFETCH(QString, results);
    QFETCH(QString, after);

    Game game(before, false);
    QCOMPARE(playAll(*game.model, steps), results);
    if (!after.isEmpty())
        QCOMPARE(game.text(), after);
}

// A winning move by key, and then, while its picture still moves, each input a player has:
// whatever it is, the win box comes first and the input goes no further. Only a close of the
// window goes on without it.
void tst_PlayModel::everyInputAfterAWinningMove_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("result");
    for (const char *input : {"Up", "undo", "redo", "H", "F1", "Enter", "Tab", "grab8", "menu8",
                              "deal", "quit", "size", "contact"})
        QTest::newRow(input) << QString::fromLatin1(input) << "end win";
    QTest::newRow("close") << "close" << "end -";
}

void tst_PlayModel::everyInputAfterAWinningMove()
{
    QFETCH(QString, input);
    QFETCH(QString, result);

    Game game(oneToGo);
    QCOMPARE(shown(*game.model, play(*game.model, u"Left"_s)), u"key 8 8>7"_s);
    const PlayStep step = play(*game.model, input);
    QCOMPARE(shown(*game.model, step), result);
    QCOMPARE(step.proceed, !step.win);
    QCOMPARE(game.text(), solved);
    // Nothing is left waiting: the picture's own end brings no second box.
    QCOMPARE(shown(*game.model, game.model->pictureEnded()), u"-"_s);
}

// The real engine answers through the model's stepReady; what the player does meanwhile
// decides whether its answer moves the board.
void tst_PlayModel::engineAnswers_data()
{
    QTest::addColumn<QString>("meanwhile"); // steps after H, before the answer arrives
    QTest::addColumn<int>("moves");         // answers shown as moves

    QTest::newRow("nothing") << "" << 1;
    QTest::newRow("a drag begun") << "grab1" << 0;
    QTest::newRow("H twice more") << "H H" << 3;
    QTest::newRow("held H, let go") << "Hrep Hrep" << 1;
    QTest::newRow("an arrow") << "Left" << 0;
}

void tst_PlayModel::engineAnswers()
{
    QFETCH(QString, meanwhile);
    QFETCH(int, moves);

    Game game(u"8 1 3/4 . 2/7 6 5"_s);
    QSignalSpy steps(game.model.get(), &PlayModel::stepReady);
    play(*game.model, u"H"_s);
    const QStringList more = meanwhile.split(u' ', Qt::SkipEmptyParts);
    for (const QString &step : more)
        play(*game.model, step);
    if (meanwhile == u"Hrep Hrep")
        game.model->hintKeyReleased();
    QTRY_VERIFY_WITH_TIMEOUT(!game.model->hints().busy(), 60000);
    int shownMoves = 0;
    for (const QList<QVariant> &signal : steps) {
        const auto step = signal.at(0).value<PlayStep>();
        if (step.shown == PlayStep::Shown::ByKey)
            ++shownMoves;
    }
    QCOMPARE(shownMoves, moves);
}

void tst_PlayModel::backgroundSearch_data()
{
    QTest::addColumn<QString>("action"); // steps after the fallback's answer; see play()
    QTest::addColumn<bool>("keeps");
    QTest::newRow("a new deal") << "deal" << false;
    QTest::newRow("a switch of size") << "size" << false;
    QTest::newRow("closing") << "close" << false;
    QTest::newRow("the model gone") << "destroy" << false;
    QTest::newRow("a move off the line") << "undo off" << false;
    QTest::newRow("a win") << "goal" << false;
    QTest::newRow("undo: back along the line") << "undo" << true;
    QTest::newRow("another key") << "Tab" << true;
    QTest::newRow("a press on a tile, let go") << "menu1 release" << true;
    QTest::newRow("the contact window") << "contact" << true;
    QTest::newRow("H again, answered from the line") << "end H" << true;
}

// After a fallback answer on an 80-move position the exact search runs on in the background;
// what the player does then decides whether it still serves the board.
void tst_PlayModel::backgroundSearch()
{
    using namespace std::chrono_literals;
    QFETCH(QString, action);
    QFETCH(bool, keeps);

    Game game(u". 12 9 13/15 11 10 14/3 7 2 5/4 8 6 1"_s);
    // None of the answer's time for the exact search: the first answer is the fallback's, and
    // the exact search goes on for as long as the test needs it.
    game.model->hints().setBudgets({300ms, 0ms, 24h});
    QSignalSpy steps(game.model.get(), &PlayModel::stepReady);
    play(*game.model, u"H"_s);
    QTRY_COMPARE_WITH_TIMEOUT(steps.size(), 1, 60000);
    const auto first = steps.at(0).at(0).value<PlayStep>();
    QCOMPARE(first.shown, PlayStep::Shown::ByKey);
    QVERIFY(game.model->hints().searching());

    for (const QString &step : action.split(u' ')) {
        if (step == u"destroy") {
            game.model.reset();
        } else if (step == u"goal") {
            // As the model tells the engine of every move; no short way there from this board.
            game.model->hints().boardChanged({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0});
        } else if (step == u"off") {
            // From the start the empty cell has two neighbours: the hint moved one (12 to its
            // right or 15 below), this the other.
            const bool moved12 = first.move.index == tileWith(*game.model, 12);
            const QString arrow = moved12 ? u"Up"_s : u"Left"_s;
            QVERIFY(shown(*game.model, play(*game.model, arrow)).contains(u"key "_s));
        } else {
            play(*game.model, step);
        }
    }
    if (keeps) {
        QVERIFY(game.model->hints().searching());
        game.model->close();
    }
    QVERIFY(!game.model || !game.model->hints().searching());
    QTRY_COMPARE_WITH_TIMEOUT(HintEngine::threadsRunning(), 0, 60000);
}

QTEST_GUILESS_MAIN(tst_PlayModel)
#include "tst_playmodel.moc"
