// SPDX-License-Identifier: MIT
// The game window.
#include "gamewindow.h"

#include "appfacts.h"
#include "boardaccessible.h"
#include "clicklabel.h"
#include "commandbutton.h"
#include "dialogs.h"
#include "drag.h"
#include "fonts.h"
#include "frmabout.h"
#include "gamekeys.h"
#include "gametexts.h"
#include "hintengine.h"
#include "picturebox.h"
#include "pictures.h"
#include "placement.h"
#include "program.h"
#include "terminaltext.h"
#include "tilelabel.h"
#include "moveslide.h"
#include "twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

using namespace GameColours;
using namespace GameTexts;
using namespace Qt::Literals::StringLiterals;

namespace {

QPushButton *makeButton(const QString &caption, int left, int top, QWidget *window)
{
    auto *button = new CommandButton(caption, window);
    button->setGeometry(Twips::rect(left, top, 1455, 495));
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// One colour of a control's palette.
void setColour(QWidget *control, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = control->palette();
    palette.setColor(role, colour);
    control->setPalette(palette);
}

Cells hintCells(const GameSession &session)
{
    const QList<int> cells = session.cells();
    return Cells(cells.cbegin(), cells.cend());
}

} // namespace

GameWindow::GameWindow(int side, Program &program)
    : QWidget(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                  | Qt::WindowCloseButtonHint),
      m_side(side),
      m_program(program),
      m_drag(new DragController(this))
{
    const Design &design = designFor(side);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(designCaption());
    setWindowIcon(globeIcon());
    setFixedSize(Twips::toPixels(design.clientWidth), Twips::toPixels(design.clientHeight));
    setColour(this, QPalette::Window, teal);
    setAutoFillBackground(true);
    setFont(gameFont(FontFace::NewSong, 9, {.bold = true}));
    setMouseTracking(true);

    Command3 = makeButton(design.otherSize, design.buttonLeft, design.command3Top, this);
    Command2 = makeButton(quitCaption(), design.buttonLeft, design.command2Top, this);
    Command1 = makeButton(design.ownSize, design.buttonLeft, design.command1Top, this);

    const int surface = Board::surfaceSideFor(side);
    BoardAccess::install();
    Picture1 = new PictureBox(this);
    Picture1->setTwipSize(surface, surface);
    setColour(Picture1, QPalette::Window, teal);
    setColour(Picture1, QPalette::WindowText, Qt::black);
    Picture1->setAccessibleName(boardName());

    auto *template1 = new TileLabel(1, Picture1);
    template1->setText(u" "_s);
    template1->setFont(
        gameFont(FontFace::Song, design.tilePoints, {.bold = true, .italic = true, .numerals = true}));
    setColour(template1, QPalette::WindowText, green);
    template1->setCursor(handCursor());
    template1->setTwipGeometry(0, 0, Board::tileSize, Board::tileSize);
    Label3.load(template1);
    wireTile(template1);

    Label2 = new ClickLabel(linkCaption(), this);
    Label2->setFont(gameFont(FontFace::NewSong, 15, {.bold = true}));
    setColour(Label2, QPalette::WindowText, green);
    Label2->setCursor(handCursor());
    Label2->setTwipPosition(design.linkLeft, design.linkTop);

    mnuabout = new QMenu(menuCaption(), this);
    mnuaboutexplain = mnuabout->addAction(explainCaption());
    mnuaboutgame = mnuabout->addAction(aboutCaption());

    // The focus goes round the board surface, the buttons and the link; the tiles never take it.
    Label2->setFocusPolicy(Qt::TabFocus);
    setTabOrder(Picture1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Label2);
    Picture1->setFocus();

    connect(Command1, &QPushButton::clicked, this, &GameWindow::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &GameWindow::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &GameWindow::Command3_Click);
    connect(Label2, &ClickLabel::clicked, this, &GameWindow::Label2_Click);
    connect(Label2, &ClickLabel::mouseMoved, this, &GameWindow::Label2_MouseMove);
    connect(Label2, &ClickLabel::focusChanged, this, &GameWindow::showLink);
    connect(mnuaboutexplain, &QAction::triggered, this, &GameWindow::mnuaboutexplain_Click);
    connect(mnuaboutgame, &QAction::triggered, this, &GameWindow::mnuaboutgame_Click);
    connect(Picture1, &PictureBox::dragDrop, this, &GameWindow::Picture1_DragDrop);
    // The engine starts no thread and loads no table until the first H; made here, tests can
    // set its budgets before that.
    m_hints = new HintEngine(this);
    m_slide = new MoveSlide(this);
    connect(m_slide, &MoveSlide::winDue, this, &GameWindow::CheckWin);
    connect(m_hints, &HintEngine::moveReady, this, &GameWindow::hintReady);
    connect(m_hints, &HintEngine::failed, this, [](const QString &message) {
        // The game goes on without hints; the player's terminal, if any, hears why.
        tellTerminal(message);
    });
    connect(m_hints, &HintEngine::busyChanged, this, [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::BusyCursor);
        else
            QApplication::restoreOverrideCursor();
    });

    // Seen for the whole application, so that the arrows come here before any button of this
    // window can take them for moving the focus.
    qApp->installEventFilter(this);
}

GameWindow::~GameWindow()
{
    // The link loses the focus as the children go, after this window's part of the object.
    Label2->disconnect(this);
    m_hints->cancel();
    qApp->removeEventFilter(this);
}

bool GameWindow::load(const QList<int> &arrangement)
{
    m_firstArrangement = arrangement;
    Form_Load();
    return m_loaded;
}

void GameWindow::showCentred()
{
    showCentredOnScreen(this);
}

void GameWindow::wireTile(TileLabel *tile)
{
    m_drag->watch(tile);
    connect(tile, &TileLabel::mouseDown, this, &GameWindow::Label3_MouseDown);
    connect(tile, &TileLabel::mouseUp, this, &GameWindow::Label3_MouseUp);
}

void GameWindow::describeBoard(int movedIndex)
{
    const int place = emptyPlace(m_session->board());
    if (place < 0) {
        BoardAccess::say(Picture1, QString());
        return;
    }
    const int row = place / m_side + 1;
    const int column = place % m_side + 1;
    BoardAccess::say(Picture1, movedIndex == 0
                                   ? emptyCellText(row, column)
                                   : movedTileText(Label3(movedIndex)->text(), row, column));
}

void GameWindow::Form_Load()
{
    if (m_program.previousInstance()) {
        showMessage(nullptr, runningText(), runningTitle(), MessageIcon::Information);
        return;
    }

    const int surface = Board::surfaceSideFor(m_side);
    Picture1->setTwipSize(surface, surface);

    QList<Tile *> tiles{&Label3(1)->tile()};
    for (int i = 2; i <= m_side * m_side; ++i) {
        Label3.load(Label3(1)->copy(i));
        wireTile(Label3(i));
        Label3(i)->setVisible(true);
        tiles << &Label3(i)->tile();
    }
    m_session = std::make_unique<GameSession>(m_side, tiles, m_program.random());
    if (m_firstArrangement.isEmpty())
        m_session->deal();
    else
        m_session->arrange(m_firstArrangement);
    showStep({}, Shown::Dealt);
    m_loaded = true;
}

void GameWindow::Command1_Click()
{
    if (m_slide->finish())
        return;
    m_hints->cancel();
    m_session->deal();
    showStep({}, Shown::Dealt);
}

void GameWindow::Command2_Click()
{
    m_program.end();
}

void GameWindow::Command3_Click()
{
    // A press queued behind the one that switched must not switch again from here.
    if (m_switching)
        return;
    m_slide->drop();
    m_hints->cancel();
    m_switching = true;
    close();
    m_program.showWindow(m_side == 4 ? 3 : 4);
}

void GameWindow::closeEvent(QCloseEvent *event)
{
    m_slide->drop();
    m_hints->cancel();
    event->accept();
    // The window is deleted only later; until then presses already queued for its controls
    // would still reach them. Disabled, it takes none.
    setEnabled(false);
    // The close box closes the only window there is, and with it the program.
    if (!m_switching)
        m_program.end();
}

void GameWindow::Label2_Click()
{
    // The contact window is modal: a hint must not move tiles behind it, nor a win box come
    // up over it.
    if (m_slide->finish())
        return;
    m_hints->dropPresses();
    // The 4x4 window owns the contact window; the 3x3 window leaves it to the default owner.
    showContactWindow(m_side == 4 ? this : nullptr);
    BoardAccess::focusBoard(Picture1);
}

void GameWindow::Label2_MouseMove()
{
    showLink(true);
}

void GameWindow::Form_MouseMove()
{
    showLink(false);
}

void GameWindow::showLink(bool hovered)
{
    setColour(Label2, QPalette::WindowText, hovered ? red : green);
    QFont font = Label2->font();
    font.setUnderline(hovered);
    Label2->setFont(font);
}

void GameWindow::mouseMoveEvent(QMouseEvent *event)
{
    // Moves over a child that keeps them to itself never get here; moves that a child lets
    // through do, and only those over the window's own background count.
    if (!childAt(event->position().toPoint()))
        Form_MouseMove();
    QWidget::mouseMoveEvent(event);
}

void GameWindow::mnuaboutexplain_Click()
{
    showMessage(this, rulesText(), rulesTitle(), MessageIcon::Exclamation);
}

void GameWindow::mnuaboutgame_Click()
{
    showMessage(this, versionBoxText(), versionTitle(), MessageIcon::Exclamation);
}

void GameWindow::Label3_MouseDown(int index, int button)
{
    if (m_slide->finish())
        return;
    m_hints->dropPresses();
    m_session->press(index);
    // Modal: the snapshot stays as it is while the menu is open, and the press goes on after.
    if (button == 2)
        showContextMenu(mnuabout);
    m_session->hold(index);
    if (button == 1)
        m_drag->begin(Label3(index));
}

void GameWindow::Label3_MouseUp(int, int)
{
    m_drag->end();
}

void GameWindow::Picture1_DragDrop(TileLabel *source, float x, float y)
{
    showStep(m_session->drop(source->index(), x, y), Shown::ByHand);
}

bool GameWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Opened, switched to or active again: the board has the focus, and a screen reader says so.
    if (watched == this && event->type() == QEvent::WindowActivate)
        BoardAccess::focusBoard(Picture1);
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *target = static_cast<QWidget *>(watched);
        // A window that has started to close (disabled by closeEvent) takes no keys either.
        if (target->window() == this && isEnabled()
            && Form_KeyDown(target, static_cast<QKeyEvent *>(event)))
            return true;
    }
    // The hint key let go (not the release of an auto-repeat pair): a held key stops here.
    if (event->type() == QEvent::KeyRelease && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_H && !key->isAutoRepeat())
            m_hints->release();
    }
    return QWidget::eventFilter(watched, event);
}

bool GameWindow::Form_KeyDown(QWidget *target, const QKeyEvent *event)
{
    // A slide still running ends before the key does anything. A key typed while a winning
    // slide ran was typed before the player saw the win: the box it brings up takes it, as the
    // box would have if it had shown at once.
    if (m_slide->finish())
        return true;
    const KeyCommand key = keyCommand(event);
    // Any other key drops the hints still waiting: the player has moved on.
    if (key.kind != KeyCommand::Hint)
        m_hints->dropPresses();

    // The buttons never become default buttons, so Enter would pass them by.
    if (key.kind == KeyCommand::Enter) {
        auto *button = qobject_cast<QPushButton *>(target);
        if (!button || !button->hasFocus())
            return false;
        button->click();
        return true;
    }
    if (key.kind == KeyCommand::Other || !m_session)
        return key.kind == KeyCommand::Help;
    // These keys belong to the board whatever has the focus. During a drag they do nothing:
    // the drop is judged against the press snapshot, which a move by key would outdate, and a
    // box would cut the drag short.
    if (m_drag->isDragging())
        return true;
    switch (key.kind) {
    case KeyCommand::Help:
        showMessage(this, keysText(), keysTitle(), MessageIcon::Information);
        break;
    case KeyCommand::Hint:
        askHint(event->isAutoRepeat());
        break;
    case KeyCommand::Slide:
        showStep(m_session->slide(key.direction), Shown::ByKey, cannotSlideText());
        break;
    case KeyCommand::Undo:
        showStep(m_session->undo(), Shown::ByKey, nothingToUndoText());
        break;
    case KeyCommand::Redo:
        showStep(m_session->redo(), Shown::ByKey, nothingToRedoText());
        break;
    case KeyCommand::Menu:
        showContextMenu(mnuabout, Picture1);
        break;
    case KeyCommand::Contact:
        Label2_Click();
        break;
    case KeyCommand::Other:
    case KeyCommand::Enter:
        break;
    }
    return true;
}

void GameWindow::askHint(bool autoRepeat)
{
    // A solved board has no hint.
    if (const Cells cells = hintCells(*m_session); !cells.empty() && !m_session->isSolved())
        m_hints->press(cells, autoRepeat);
}

void GameWindow::hintReady(int number)
{
    // Anything that changes the board drops the waiting presses first; this guards once more. A
    // solved board is a win still waiting for its slide to end: no hint may move it away.
    const bool refused = m_drag->isDragging() || m_session->isSolved();
    const SessionStep step = refused ? SessionStep{} : m_session->slideNumber(number);
    if (!step.moved()) {
        m_hints->cancel();
        return;
    }
    showStep(step, Shown::ByKey);
}

void GameWindow::showStep(const SessionStep &step, Shown how, const QString &refusal)
{
    const bool byKey = how == Shown::ByKey;
    if (step.moved() || how == Shown::Dealt) {
        setWindowTitle(countCaption(m_session->state().moveCount));
        describeBoard(step.index);
    } else if (byKey && !refusal.isEmpty()) {
        BoardAccess::say(Picture1, refusal);
    }
    if (step.moved()) {
        m_hints->boardChanged(hintCells(*m_session));
        if (byKey && step.fromPlace >= 0) {
            // Drawn where it stood: the place it left, as far from where it stands now.
            const QPoint from = m_session->board().placeCorner(step.fromPlace);
            const QPoint to = m_session->board().placeCorner(step.toPlace);
            m_slide->start(Label3(step.index),
                           QPoint(Twips::toPixels(from.x()) - Twips::toPixels(to.x()),
                                  Twips::toPixels(from.y()) - Twips::toPixels(to.y())));
        }
    }
    if (step.solved)
        CheckWin();
}

void GameWindow::CheckWin()
{
    if (!m_session->isSolved())
        return;
    // A move by key is still on its way: the player sees the box once the board is whole.
    if (m_slide->isRunning()) {
        m_slide->holdWin();
        return;
    }
    // Modal on purpose: the new deal must follow the player's OK inside this drop.
    showMessage(this, winText(), winTitle(), MessageIcon::Information);
    Command1->click();
}
