// SPDX-License-Identifier: MIT
// The real program under thousands of random player actions: drags to anywhere, context menus,
// new deals, size switches, the contact window with its links, arrow keys (often typed while
// the last move still slides), undo and redo, and hints. After every action the board must
// still be a board, the caption must still count the moves, and undo and redo must follow the
// moves as this test keeps them.
//
// The run is random but repeatable: everything random, the deals included, comes from one seed,
// printed at the start and named in every failure. PEXILO_SOAK_SEED=<seed> replays a run and
// PEXILO_SOAK_ACTIONS=<count> changes its length.
#include "windowfixture.h"

#include "tst_contact_fixture.h"

#include "clicklabel.h"
#include "contactdetails.h"
#include "hintengine.h"
#include "history.h"
#include "shell.h"
#include "smalldistances.h"
#include "tileslide.h"

#include <QPointer>
#include <QRandomGenerator>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The deals' random values, from the run's seed rather than the clock.
class SeededRandom : public RandomSource
{
public:
    explicit SeededRandom(quint32 seed) : m_generator(seed) {}
    void seedFromTimer() override {}
    // 24 random bits: every value below 1, as a float must be for the deal.
    float next() override { return float(m_generator.bounded(1u << 24)) / float(1u << 24); }

private:
    QRandomGenerator m_generator;
};

// Where the numbers stand, by place; 0 for the empty cell.
using Layout = QList<int>;

QString layoutText(const Layout &layout, int side)
{
    QStringList rows;
    for (int row = 0; row < side; ++row) {
        QStringList cells;
        for (int column = 0; column < side; ++column) {
            const int number = layout.at(row * side + column);
            cells << (number ? QString::number(number) : u"."_s);
        }
        rows << cells.join(u' ');
    }
    return rows.join(u'/');
}

constexpr int linkLabels[] = {1, 2, 3, 6, 7, 9, 10};

// The offscreen platform says so whenever a window asks for what it cannot do, and Qt warns of
// every release outside a window; thousands of actions would bury a real warning among them.
QtMessageHandler passOn = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg
        && (message.startsWith(u"This plugin does not support"_s)
            || message.contains(u"occurs outside target window"_s)))
        return;
    passOn(type, context, message);
}

QList<int> emptyNeighbours(int empty, int n)
{
    QList<int> places;
    if (empty % n > 0)
        places << empty - 1;
    if (empty % n < n - 1)
        places << empty + 1;
    if (empty >= n)
        places << empty - n;
    if (empty < n * (n - 1))
        places << empty + n;
    return places;
}

} // namespace

class tst_Soak : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void randomPlay();

private:
    GameWindow *window() const { return m_program->currentWindow(); }
    int side() const { return window()->side(); }
    int moveCount() const { return window()->moveState().moveCount; }
    QWindow *handle() const { return window()->windowHandle(); }
    // Where a typed key goes: the control with the focus, or the board when the window has
    // none (a window that has not become active yet).
    QWidget *keyTarget() const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus && focus->window() == window() ? focus : window()->Picture1;
    }
    int randomInt(int below) { return int(m_random.bounded(below)); }

    // The board as it stands, or an account of how it is broken; "" when it holds.
    QString readLayout(Layout &layout) const;
    QString checkWindow(int expectedMoves) const;

    QPoint surfacePoint(double xTwips, double yTwips) const;
    QPoint randomWindowPoint();
    TileLabel *tileAtPlace(int place) const;
    void drag(TileLabel *tile, QPoint target, Qt::MouseButton button);

    QString dragToEmptyCell(QString &action);
    QString moveIntoEmptyCell(int from, QString &action);
    QString solve(QString &action);
    QString dragAnywhere(QString &action);
    QString rightPress(QString &action);
    QString newDeal(QString &action);
    QString switchSize(QString &action);
    QString contactWindow(QString &action);
    QString hover(QString &action);
    QString arrowKeys(QString &action);
    QString undoOrRedo(QString &action);
    QString hint(QString &action);
    QString checkDrop(const Layout &before, int movesBefore, qsizetype messagesBefore);
    // Waits until no move by key is still sliding: a win it found has then been announced.
    bool waitForSlide() const;
    void forgetMoves()
    {
        m_past.clear();
        m_future.clear();
    }

    QRandomGenerator m_random;
    std::unique_ptr<Program> m_program;
    MessageWatcher *m_messages = nullptr;
    // What the win box saw of the window while it was open.
    QList<QString> m_captionsAtWin;
    QList<QString> m_shellTargets;
    int m_wins = 0;
    // This deal's moves as the test saw them: the boards before the moves that undo would take
    // back, latest last, and the boards that redo would bring back, next last.
    QList<Layout> m_past;
    QList<Layout> m_future;
};

void tst_Soak::randomPlay()
{
    bool fixedSeed = false;
    quint32 seed = qEnvironmentVariable("PEXILO_SOAK_SEED").toUInt(&fixedSeed);
    if (!fixedSeed)
        seed = QRandomGenerator::global()->generate();
    bool fixedCount = false;
    int actions = qEnvironmentVariableIntValue("PEXILO_SOAK_ACTIONS", &fixedCount);
    if (!fixedCount)
        actions = 9000;
    passOn = qInstallMessageHandler(quietHandler);
    qInfo("soak seed %u, %d actions (PEXILO_SOAK_SEED=%u replays this run)", seed, actions, seed);

    m_random.seed(seed);
    SeededRandom deals(seed ^ 0x9e3779b9u);
    m_shellTargets.clear();
    setShellOpener([this](QWidget *, const QString &operation, const QString &target) {
        m_shellTargets << operation + u' ' + target;
    });
    MessageWatcher messages;
    m_messages = &messages;
    messages.whileOpen = [this] {
        if (GameWindow *game = window())
            m_captionsAtWin << game->windowTitle();
    };

    m_program = std::make_unique<Program>(false, deals);
    QVERIFY(m_program->start());
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    QVERIFY(activate(window()));
    {
        const QString problem = checkWindow(0);
        QVERIFY2(problem.isEmpty(), qPrintable(u"seed %1, first deal: %2"_s.arg(seed).arg(problem)));
    }

    QMap<QString, int> done;
    for (int i = 1; i <= actions; ++i) {
        QString action;
        QString problem;
        const int roll = randomInt(100);
        if (roll < 1)
            problem = solve(action);
        else if (roll < 32)
            problem = dragToEmptyCell(action);
        else if (roll < 50)
            problem = dragAnywhere(action);
        else if (roll < 56)
            problem = rightPress(action);
        else if (roll < 60)
            problem = hover(action);
        else if (roll < 64)
            problem = newDeal(action);
        else if (roll < 68)
            problem = switchSize(action);
        else if (roll < 71)
            problem = contactWindow(action);
        else if (roll < 85)
            problem = arrowKeys(action);
        else if (roll < 97)
            problem = undoOrRedo(action);
        else
            problem = hint(action);
        ++done[action.section(u':', 0, 0)];
        QVERIFY2(problem.isEmpty(), qPrintable(u"seed %1, action %2 of %3 (%4): %5"_s
                                                   .arg(seed).arg(i).arg(actions).arg(action)
                                                   .arg(problem)));
    }

    QStringList summary;
    for (auto it = done.cbegin(); it != done.cend(); ++it)
        summary << u"%1 %2"_s.arg(it.value()).arg(it.key());
    qInfo("soak seed %u done: %s; %d wins", seed, qPrintable(summary.join(u", "_s)), m_wins);

    m_messages = nullptr;
    m_program.reset();
    setShellOpener({});
    qInstallMessageHandler(passOn);
}

QString tst_Soak::readLayout(Layout &layout) const
{
    const Board &board = window()->board();
    layout = Layout(board.cellCount(), 0);
    QList<bool> seen(board.cellCount(), false);
    for (int i = 1; i <= board.numberedCount(); ++i) {
        const Tile &tile = board.tile(i);
        const int number = board.numberOf(tile.caption());
        if (number == 0)
            return u"tile %1 has caption '%2', not a number 1..%3"_s
                .arg(i).arg(tile.caption()).arg(board.numberedCount());
        if (seen[number])
            return u"number %1 is on more than one tile"_s.arg(number);
        seen[number] = true;
        if (!tile.isVisible())
            return u"tile %1 (number %2) is hidden"_s.arg(i).arg(number);
        const int place = board.placeAt(tile.left(), tile.top());
        if (place < 0)
            return u"tile %1 (number %2) is off the cell corners at %3,%4"_s
                .arg(i).arg(number).arg(tile.left()).arg(tile.top());
        if (layout[place] != 0)
            return u"numbers %1 and %2 share place %3"_s.arg(layout[place]).arg(number).arg(place);
        layout[place] = number;
    }
    if (layout.count(0) != 1)
        return u"%1 empty cells"_s.arg(layout.count(0));
    if (board.tile(board.blankIndex()).isVisible())
        return u"the blank tile is visible"_s;
    return {};
}

QString tst_Soak::checkWindow(int expectedMoves) const
{
    GameWindow *game = window();
    if (!game || !game->isVisible())
        return u"no game window is showing"_s;
    int showing = 0;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<GameWindow *>(widget) && widget->isVisible())
            ++showing;
    }
    if (showing != 1)
        return u"%1 game windows are showing"_s.arg(showing);
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return u"a modal window or a menu is still open"_s;

    Layout layout;
    if (QString problem = readLayout(layout); !problem.isEmpty())
        return problem;
    if (isSolved(game->board()))
        return u"the board was left solved: %1"_s.arg(layoutText(layout, side()));
    if (moveCount() != expectedMoves)
        return u"%1 moves counted, %2 expected"_s.arg(moveCount()).arg(expectedMoves);
    if (game->windowTitle() != captionFor(expectedMoves))
        return u"caption '%1' after %2 moves"_s.arg(game->windowTitle()).arg(expectedMoves);
    return {};
}

QPoint tst_Soak::surfacePoint(double xTwips, double yTwips) const
{
    const PictureBox *surface = window()->Picture1;
    const QPoint inner(Twips::toPixels(xTwips), Twips::toPixels(yTwips));
    return surface->mapTo(window(), surface->contentsRect().topLeft() + inner);
}

// Anywhere a player might let go: the whole window and a margin around it, the board's border
// and edge lines, and the other controls.
QPoint tst_Soak::randomWindowPoint()
{
    GameWindow *game = window();
    const int gridEnd = side() * Board::pitch;
    switch (randomInt(5)) {
    case 0: // the window and a margin outside it
        return {randomInt(game->width() + 80) - 40, randomInt(game->height() + 80) - 40};
    case 1: { // an edge line between cells, along either axis
        const double line = randomInt(side() + 1) * Board::pitch + randomInt(Board::tileSize
                                                                            - Board::pitch);
        const double along = randomInt(gridEnd + Board::tileSize - Board::pitch);
        return randomInt(2) ? surfacePoint(line, along) : surfacePoint(along, line);
    }
    case 2: { // the board surface's own border line, just outside the inner area
        const double along = randomInt(gridEnd);
        const double outside = randomInt(2) ? -10 : gridEnd + Board::tileSize - Board::pitch + 10;
        return randomInt(2) ? surfacePoint(outside, along) : surfacePoint(along, outside);
    }
    case 3: { // another control
        QWidget *controls[] = {game->Command1, game->Command2, game->Command3, game->Label2};
        QWidget *control = controls[randomInt(4)];
        return control->mapTo(game, QPoint(randomInt(control->width()),
                                           randomInt(control->height())));
    }
    default: // a cell, anywhere in it
        return surfacePoint(randomInt(gridEnd), randomInt(gridEnd));
    }
}

TileLabel *tst_Soak::tileAtPlace(int place) const
{
    const Board &board = window()->board();
    for (int i = 1; i <= board.numberedCount(); ++i) {
        if (board.placeAt(board.tile(i).left(), board.tile(i).top()) == place)
            return window()->Label3(i);
    }
    return nullptr;
}

// A player's drag through the window, as the fixture's, pressed anywhere on the tile's face
// clear of the border line it shares with its neighbours.
void tst_Soak::drag(TileLabel *tile, QPoint target, Qt::MouseButton button)
{
    const QRect face = tile->rect().adjusted(2, 2, -2, -2);
    const QPoint pressed(face.left() + randomInt(face.width()), face.top() + randomInt(face.height()));
    const QPoint start = tile->mapTo(window(), pressed);
    QWindow *window = handle();
    QTest::mousePress(window, button, {}, start);
    const int steps = 1 + randomInt(4);
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(window, start + (target - start) * step / steps);
    QTest::mouseRelease(window, button, {}, target);
}

// After a drop: either nothing changed, or the pressed tile moved one cell into the empty cell
// and the move was counted, or that move solved the board and a new deal followed the win box.
QString tst_Soak::checkDrop(const Layout &before, int movesBefore, qsizetype messagesBefore)
{
    const qsizetype shown = m_messages->shown.size() - messagesBefore;
    if (shown > 1)
        return u"%1 message boxes for one drop"_s.arg(shown);
    if (shown == 1) {
        const ShownMessage &won = m_messages->shown.last();
        if (won.title != u"提示"_s || won.text != u" 恭喜您，您过关了"_s)
            return u"a drop showed '%1': '%2'"_s.arg(won.title, won.text);
        const QString caption = m_captionsAtWin.last();
        if (caption != captionFor(movesBefore + 1))
            return u"caption '%1' while the win was shown after move %2"_s
                .arg(caption).arg(movesBefore + 1);
        ++m_wins;
        forgetMoves();
        return checkWindow(0);
    }

    Layout after;
    if (QString problem = readLayout(after); !problem.isEmpty())
        return problem;
    if (after == before)
        return checkWindow(movesBefore);
    int changed = 0;
    for (int place = 0; place < after.size(); ++place)
        changed += after[place] != before[place];
    const int from = int(before.indexOf(0));
    const int to = int(after.indexOf(0));
    const int n = side();
    const bool neighbours = (from / n == to / n && qAbs(from - to) == 1) || qAbs(from - to) == n;
    if (changed != 2 || !neighbours || after[from] != before[to])
        return u"the board went from %1 to %2"_s.arg(layoutText(before, n), layoutText(after, n));
    m_past << before;
    if (m_past.size() > MoveHistory::capacity)
        m_past.removeFirst();
    m_future.clear();
    return checkWindow(movesBefore + 1);
}

QString tst_Soak::dragToEmptyCell(QString &action)
{
    Layout before;
    if (QString problem = readLayout(before); !problem.isEmpty())
        return problem;
    const QList<int> from = emptyNeighbours(int(before.indexOf(0)), side());
    return moveIntoEmptyCell(from[randomInt(int(from.size()))], action);
}

// Drags the tile at the place, a neighbour of the empty cell, into the empty cell: always a move.
QString tst_Soak::moveIntoEmptyCell(int from, QString &action)
{
    Layout before;
    if (QString problem = readLayout(before); !problem.isEmpty())
        return problem;
    const int n = side();
    const int empty = int(before.indexOf(0));
    TileLabel *tile = tileAtPlace(from);
    // Anywhere in the empty cell clear of its edge lines.
    const QPoint corner = window()->board().placeCorner(empty);
    const int margin = 2 * Twips::perPixel;
    const QPoint target = surfacePoint(
        corner.x() + margin + randomInt(Board::pitch - 2 * margin),
        corner.y() + margin + randomInt(Board::pitch - 2 * margin));
    action = u"drag to the empty cell: %1 from place %2 to %3 on %4"_s
                 .arg(tile->text()).arg(from).arg(empty).arg(layoutText(before, n));

    const int movesBefore = moveCount();
    const qsizetype messagesBefore = m_messages->shown.size();
    drag(tile, target, Qt::LeftButton);
    if (m_messages->shown.size() == messagesBefore) {
        Layout after;
        if (QString problem = readLayout(after); !problem.isEmpty())
            return problem;
        if (after[empty] != before[from] || after[from] != 0)
            return u"the move was not made: %1"_s.arg(layoutText(after, n));
    }
    return checkDrop(before, movesBefore, messagesBefore);
}

// A player who knows the way plays the 3x3 board to the end, a drag at a time, and must be
// congratulated exactly at the last move. The 4x4 board is left to chance.
QString tst_Soak::solve(QString &action)
{
    if (side() != 3)
        return dragToEmptyCell(action);
    const int winsBefore = m_wins;
    const SmallDistances &distance = SmallDistances::everyPosition();
    for (;;) {
        Layout layout;
        if (QString problem = readLayout(layout); !problem.isEmpty())
            return u"solving: "_s + problem;
        const int left = distance.of(layout);
        if (left <= 0)
            return u"solving: %1 is %2"_s.arg(layoutText(layout, 3),
                                              left ? u"unsolvable"_s : u"solved"_s);
        const int empty = int(layout.indexOf(0));
        int from = -1;
        for (int place : emptyNeighbours(empty, 3)) {
            Layout moved = layout;
            std::swap(moved[empty], moved[place]);
            if (distance.of(moved) == left - 1)
                from = place;
        }
        QString move;
        if (QString problem = moveIntoEmptyCell(from, move); !problem.isEmpty()) {
            action = u"solving, %1 moves to go: %2"_s.arg(left).arg(move);
            return problem;
        }
        if (m_wins != winsBefore) {
            action = u"solve"_s;
            return left == 1 ? QString() : u"congratulated with %1 moves to go"_s.arg(left - 1);
        }
        if (left == 1)
            return u"solving: the last move brought no congratulations"_s;
    }
}

QString tst_Soak::dragAnywhere(QString &action)
{
    Layout before;
    if (QString problem = readLayout(before); !problem.isEmpty())
        return problem;
    const int number = 1 + randomInt(window()->board().numberedCount());
    TileLabel *tile = nullptr;
    for (int i = 1; i <= window()->board().numberedCount(); ++i) {
        if (window()->Label3(i)->text() == QString::number(number))
            tile = window()->Label3(i);
    }
    const QPoint target = randomWindowPoint();
    action = u"drag anywhere: %1 to pixel %2,%3 on %4"_s
                 .arg(number).arg(target.x()).arg(target.y()).arg(layoutText(before, side()));
    const int movesBefore = moveCount();
    const qsizetype messagesBefore = m_messages->shown.size();
    drag(tile, target, Qt::LeftButton);
    return checkDrop(before, movesBefore, messagesBefore);
}

QString tst_Soak::rightPress(QString &action)
{
    Layout before;
    if (QString problem = readLayout(before); !problem.isEmpty())
        return problem;
    const QString choices[] = {QString(), u"Pexilo说明"_s, u"关于Pexilo"_s};
    const QString titles[] = {QString(), u"说明"_s, u"版权"_s};
    const int choice = randomInt(3);
    TileLabel *tile = window()->Label3(1 + randomInt(window()->board().numberedCount()));
    const QPoint target = randomWindowPoint();
    action = u"right press: on %1, %2, released at %3,%4"_s
                 .arg(tile->text(), choice ? u"choosing "_s + choices[choice] : u"Escape"_s)
                 .arg(target.x()).arg(target.y());

    const int movesBefore = moveCount();
    const qsizetype messagesBefore = m_messages->shown.size();
    {
        MenuWatcher menu(choices[choice]);
        drag(tile, target, Qt::RightButton);
        if (!menu.opened)
            return u"no menu opened"_s;
        const QStringList items{choices[1], choices[2]};
        if (menu.items != items)
            return u"the menu held %1"_s.arg(menu.items.join(u", "_s));
    }
    const qsizetype shown = m_messages->shown.size() - messagesBefore;
    if (shown != (choice ? 1 : 0))
        return u"%1 message boxes"_s.arg(shown);
    if (choice && m_messages->shown.last().title != titles[choice])
        return u"the box was titled '%1'"_s.arg(m_messages->shown.last().title);
    Layout after;
    if (QString problem = readLayout(after); !problem.isEmpty())
        return problem;
    if (after != before)
        return u"the board went from %1 to %2"_s.arg(layoutText(before, side()),
                                                      layoutText(after, side()));
    return checkWindow(movesBefore);
}

QString tst_Soak::hover(QString &action)
{
    Layout before;
    if (QString problem = readLayout(before); !problem.isEmpty())
        return problem;
    const QPoint at = randomWindowPoint();
    action = u"hover: at %1,%2"_s.arg(at.x()).arg(at.y());
    const int movesBefore = moveCount();
    QTest::mouseMove(handle(), at);
    Layout after;
    if (QString problem = readLayout(after); !problem.isEmpty())
        return problem;
    if (after != before)
        return u"the board changed"_s;
    return checkWindow(movesBefore);
}

QString tst_Soak::newDeal(QString &action)
{
    action = u"new deal: %1 moves made"_s.arg(moveCount());
    GameWindow *game = window();
    QTest::mouseClick(handle(), Qt::LeftButton, {},
                      game->Command1->mapTo(game, game->Command1->rect().center()));
    if (window() != game)
        return u"a new window instead of a new deal"_s;
    if (!isSolvable(game->board()))
        return u"the deal cannot be solved"_s;
    forgetMoves();
    return checkWindow(0);
}

QString tst_Soak::switchSize(QString &action)
{
    QPointer<GameWindow> old = window();
    const int newSide = side() == 4 ? 3 : 4;
    action = u"switch size: to %1x%1"_s.arg(newSide);
    QTest::mouseClick(handle(), Qt::LeftButton, {},
                      old->Command3->mapTo(old, old->Command3->rect().center()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (old)
        return u"the old window is still there"_s;
    if (!window() || window()->side() != newSide)
        return u"no %1x%1 window came"_s.arg(newSide);
    if (!QTest::qWaitForWindowExposed(window()))
        return u"the new window was never exposed"_s;
    if (!isSolvable(window()->board()))
        return u"the deal cannot be solved"_s;
    forgetMoves();
    return checkWindow(0);
}

// Opened from the game window's link and closed by a click on its picture, with a few labels
// clicked in between; every link goes to the recording opener, every other label opens nothing.
QString tst_Soak::contactWindow(QString &action)
{
    Layout before;
    if (QString problem = readLayout(before); !problem.isEmpty())
        return problem;
    QList<int> clicked;
    for (int count = randomInt(4); count > 0; --count)
        clicked << 1 + randomInt(10);
    QStringList names;
    for (int number : clicked)
        names << QString::number(number);
    action = u"contact window: labels %1 clicked"_s.arg(names.join(u' '));

    const int movesBefore = moveCount();
    m_shellTargets.clear();
    QString problem;
    bool opened = false;
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        FrmAbout *form = ContactFixture::openWindow();
        if (!form) {
            problem = u"the link opened no contact window"_s;
            return;
        }
        opened = true;
        QWindow *formHandle = form->windowHandle();
        for (int number : clicked) {
            QLabel *label = ContactFixture::label(form, number);
            QTest::mouseClick(formHandle, Qt::LeftButton, {},
                              label->mapTo(form, label->rect().center()));
        }
        QTest::mouseClick(formHandle, Qt::LeftButton, {}, ContactFixture::picturePoint());
        if (form->isVisible()) {
            problem = u"a click on the picture left the contact window open"_s;
            form->reject();
        }
    });
    closer.start(0);
    GameWindow *game = window();
    QTest::mouseClick(handle(), Qt::LeftButton, {},
                      game->Label2->mapTo(game, game->Label2->rect().center()));
    closer.stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!problem.isEmpty())
        return problem;
    if (!opened)
        return u"the click on the link returned before any contact window was open"_s;
    if (ContactFixture::anyWindowLeft())
        return u"a contact window is left after closing"_s;

    QStringList expected;
    const auto details = ContactDetails::labels();
    for (int number : clicked) {
        if (std::find(std::begin(linkLabels), std::end(linkLabels), number)
            != std::end(linkLabels))
            expected << u"open "_s + details[number - 1].link;
    }
    if (m_shellTargets != expected)
        return u"the desktop was asked to open [%1], not [%2]"_s
            .arg(m_shellTargets.join(u", "_s), expected.join(u", "_s));

    Layout after;
    if (QString readProblem = readLayout(after); !readProblem.isEmpty())
        return readProblem;
    if (after != before)
        return u"the board changed"_s;
    return checkWindow(movesBefore);
}

bool tst_Soak::waitForSlide() const
{
    const auto *slide = window()->findChild<TileSlide *>();
    return !slide || QTest::qWaitFor([slide] { return !slide->isRunning(); }, 5000);
}

// One to four arrows typed one after another, each while the last move may still slide. Each
// must slide the tile beside the empty cell on the side the arrow points away from, or do
// nothing at the board's edge; a win waits for its slide.
QString tst_Soak::arrowKeys(QString &action)
{
    // Each arrow and the step from the empty cell to the tile it slides.
    static const std::pair<Qt::Key, QPoint> arrows[] = {
        {Qt::Key_Up, {0, 1}}, {Qt::Key_Down, {0, -1}}, {Qt::Key_Left, {1, 0}},
        {Qt::Key_Right, {-1, 0}}};
    static const char *const names[] = {"Up", "Down", "Left", "Right"};
    QStringList typed;
    for (int count = 1 + randomInt(4); count > 0; --count) {
        Layout before;
        if (QString problem = readLayout(before); !problem.isEmpty())
            return problem;
        const int which = randomInt(4);
        typed << QString::fromLatin1(names[which]);
        action = u"arrow keys: %1, the last on %2"_s.arg(typed.join(u' '),
                                                         layoutText(before, side()));
        const int n = side();
        const int empty = int(before.indexOf(0));
        const QPoint from = QPoint(empty % n, empty / n) + arrows[which].second;
        const bool moves = from.x() >= 0 && from.x() < n && from.y() >= 0 && from.y() < n;
        Layout expected = before;
        if (moves)
            std::swap(expected[empty], expected[from.y() * n + from.x()]);

        const int movesBefore = moveCount();
        const qsizetype messagesBefore = m_messages->shown.size();
        QTest::keyClick(keyTarget(), arrows[which].first);
        if (isSolved(window()->board()) || m_messages->shown.size() != messagesBefore) {
            // The box comes once the winning tile has slid home (at once without motion), and
            // a new deal after it.
            if (!waitForSlide())
                return u"the winning slide never ended"_s;
            return checkDrop(before, movesBefore, messagesBefore);
        }
        Layout after;
        if (QString problem = readLayout(after); !problem.isEmpty())
            return problem;
        if (after != expected)
            return u"the board went to %1, not %2"_s.arg(layoutText(after, n),
                                                         layoutText(expected, n));
        if (QString problem = checkDrop(before, movesBefore, messagesBefore); !problem.isEmpty())
            return problem;
    }
    return {};
}

// Ctrl+Z, or Ctrl+Y or Ctrl+Shift+Z: the board of before the last move and the count one less,
// or the undone move made again; nothing when there is nothing to take back or make again.
QString tst_Soak::undoOrRedo(QString &action)
{
    Layout before;
    if (QString problem = readLayout(before); !problem.isEmpty())
        return problem;
    const int kind = randomInt(3);
    const bool undo = kind == 0;
    const QString names[] = {u"Ctrl+Z"_s, u"Ctrl+Y"_s, u"Ctrl+Shift+Z"_s};
    action = u"%1: %2 to undo, %3 to redo on %4"_s.arg(names[kind])
                 .arg(m_past.size()).arg(m_future.size()).arg(layoutText(before, side()));
    const int movesBefore = moveCount();
    const qsizetype messagesBefore = m_messages->shown.size();
    QWidget *focus = keyTarget();
    if (kind == 0)
        QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
    else if (kind == 1)
        QTest::keyClick(focus, Qt::Key_Y, Qt::ControlModifier);
    else
        QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);

    QList<Layout> &from = undo ? m_past : m_future;
    QList<Layout> &to = undo ? m_future : m_past;
    const Layout expected = from.isEmpty() ? before : from.last();
    const int expectedMoves = from.isEmpty() ? movesBefore : movesBefore + (undo ? -1 : 1);
    if (!from.isEmpty()) {
        to << before;
        from.removeLast();
    }
    // Nothing undone or made again ever wins: a winning move ends the deal, history and all.
    // The slide goes on; the next action finds it running.
    if (m_messages->shown.size() != messagesBefore)
        return u"a message box came"_s;
    Layout after;
    if (QString problem = readLayout(after); !problem.isEmpty())
        return problem;
    if (after != expected)
        return u"the board went to %1, not %2"_s.arg(layoutText(after, side()),
                                                     layoutText(expected, side()));
    return checkWindow(expectedMoves);
}

// H, answered with one move made and slid like one by key. The engine gets budgets of the
// test's own, so that the run does not depend on the machine's speed and the background
// search soon gives up.
QString tst_Soak::hint(QString &action)
{
    Layout before;
    if (QString problem = readLayout(before); !problem.isEmpty())
        return problem;
    action = u"hint: on %1"_s.arg(layoutText(before, side()));
    if (auto *engine = window()->findChild<HintEngine *>()) {
        using namespace std::chrono_literals;
        engine->setBudgets({300ms, 100ms, 200ms});
    }
    const int movesBefore = moveCount();
    const qsizetype messagesBefore = m_messages->shown.size();
    QTest::keyClick(keyTarget(), Qt::Key_H);
    // A bound against a hang, not a measure of speed.
    const bool answered = QTest::qWaitFor(
        [&] { return moveCount() != movesBefore || m_messages->shown.size() != messagesBefore; },
        10 * 60 * 1000);
    if (!answered)
        return u"no hint came"_s;
    // A winning move's box comes once its slide has ended.
    if (isSolved(window()->board()) && !waitForSlide())
        return u"the winning slide never ended"_s;
    return checkDrop(before, movesBefore, messagesBefore);
}

QTEST_MAIN(tst_Soak)
#include "tst_soak.moc"
