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
#include "tileslide.h"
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

// What a screen reader hears of a key that changed nothing.
QString refusalText(PlayStep::Refused refused)
{
    switch (refused) {
    case PlayStep::Refused::Nothing:
        break;
    case PlayStep::Refused::CannotSlide:
        return cannotSlideText();
    case PlayStep::Refused::NothingToUndo:
        return nothingToUndoText();
    case PlayStep::Refused::NothingToRedo:
        return nothingToRedoText();
    }
    return {};
}

} // namespace

GameWindow::GameWindow(int side, Program &program)
    : QWidget(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                  | Qt::WindowCloseButtonHint),
      m_side(side),
      m_program(program),
      m_drag(new DragController(this)),
      m_play(new PlayModel(side, program.random(), this)),
      m_slide(new TileSlide(this))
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
    connect(m_play, &PlayModel::stepReady, this, &GameWindow::showStep);
    connect(m_slide, &TileSlide::finished, this, [this] { showStep(m_play->pictureEnded()); });
    connect(&m_play->hints(), &HintEngine::failed, this, [](const QString &message) {
        // The game goes on without hints; the player's terminal, if any, hears why.
        tellTerminal(message);
    });
    connect(&m_play->hints(), &HintEngine::busyChanged, this, [](bool busy) {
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
    qApp->removeEventFilter(this);
}

bool GameWindow::load(const Cells &arrangement)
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
    const int place = emptyPlace(board());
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
    showStep(m_play->begin(tiles, m_firstArrangement));
    m_loaded = true;
}

void GameWindow::Command1_Click()
{
    showStep(m_play->deal());
}

void GameWindow::Command2_Click()
{
    const PlayStep step = m_play->control(PlayModel::Control::Quit);
    showStep(step);
    if (step.proceed)
        m_program.end();
}

void GameWindow::Command3_Click()
{
    // A press queued behind the one that switched must not switch again from here.
    if (m_switching)
        return;
    const PlayStep step = m_play->control(PlayModel::Control::OtherSize);
    showStep(step);
    if (!step.proceed)
        return;
    m_switching = true;
    close();
    m_program.showWindow(m_side == 4 ? 3 : 4);
}

void GameWindow::closeEvent(QCloseEvent *event)
{
    showStep(m_play->close());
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
    const PlayStep step = m_play->control(PlayModel::Control::Contact);
    showStep(step);
    // The 4x4 window owns the contact window; the 3x3 window leaves it to the default owner.
    if (step.proceed) {
        showContactWindow(m_side == 4 ? this : nullptr);
        BoardAccess::focusBoard(Picture1);
    }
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
    const PlayStep step = m_play->press(index);
    showStep(step);
    if (!step.proceed)
        return;
    // Modal: the snapshot stays as it is while the menu is open, and the press goes on after.
    if (button == 2)
        showContextMenu(mnuabout);
    m_play->hold(index, button == 1);
    if (button == 1)
        m_drag->begin(Label3(index));
}

void GameWindow::Label3_MouseUp(int, int)
{
    m_play->release();
    m_drag->end();
}

void GameWindow::Picture1_DragDrop(TileLabel *source, float x, float y)
{
    showStep(m_play->drop(source->index(), x, y));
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
            m_play->hintKeyReleased();
    }
    return QWidget::eventFilter(watched, event);
}

bool GameWindow::Form_KeyDown(QWidget *target, const QKeyEvent *event)
{
    const PlayStep step = m_play->key(keyCommand(event), event->isAutoRepeat());
    showStep(step);
    switch (step.key) {
    case PlayStep::Key::Taken:
        return true;
    case PlayStep::Key::PassedOn:
        return false;
    case PlayStep::Key::PressButton:
        if (auto *button = qobject_cast<QPushButton *>(target); button && button->hasFocus()) {
            button->click();
            return true;
        }
        return false;
    case PlayStep::Key::ShowKeys:
        showMessage(this, keysText(), keysTitle(), MessageIcon::Information);
        return true;
    case PlayStep::Key::ShowMenu:
        showContextMenu(mnuabout, Picture1);
        return true;
    case PlayStep::Key::OpenContact:
        Label2_Click();
        return true;
    }
    return true;
}

void GameWindow::showStep(const PlayStep &step)
{
    if (step.endPicture)
        m_slide->finish();
    if (step.shown != PlayStep::Shown::Nothing) {
        setWindowTitle(countCaption(moveState().moveCount));
        describeBoard(step.shown == PlayStep::Shown::Dealt ? 0 : step.move.index);
    } else if (step.refused != PlayStep::Refused::Nothing) {
        BoardAccess::say(Picture1, refusalText(step.refused));
    }
    if (step.slide) {
        // Drawn where it stood: the place it left, as far from where it stands now.
        const QPoint from = board().placeCorner(step.move.fromPlace);
        const QPoint to = board().placeCorner(step.move.toPlace);
        TileLabel *tile = Label3(step.move.index);
        m_slide->start(tile, tile->pos()
                                 + QPoint(Twips::toPixels(from.x()) - Twips::toPixels(to.x()),
                                          Twips::toPixels(from.y()) - Twips::toPixels(to.y())));
    }
    if (step.win)
        CheckWin();
}

void GameWindow::CheckWin()
{
    // Modal on purpose: the new deal must follow the player's OK inside this drop.
    showMessage(this, winText(), winTitle(), MessageIcon::Information);
    Command1->click();
}
