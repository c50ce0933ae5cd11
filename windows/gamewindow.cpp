// SPDX-License-Identifier: MIT
// The game window.
#include "gamewindow.h"

#include "appfacts.h"
#include "arrangement.h"
#include "clicklabel.h"
#include "commandbutton.h"
#include "deal.h"
#include "dialogs.h"
#include "drag.h"
#include "fonts.h"
#include "frmabout.h"
#include "hintengine.h"
#include "picturebox.h"
#include "pictures.h"
#include "placement.h"
#include "program.h"
#include "tilelabel.h"
#include "tileslide.h"
#include "twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

#include <cstdio>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the player reads.
const QString designCaption = u"Pexilo"_s;
const QString movedCaption = u"Pexilo-"_s;
const QString movedPrefix = u"已走 "_s;
const QString movedSuffix = u" 步"_s;
const QString runningText = u"游戏已运行，请检查！"_s;
const QString winText = u" 恭喜您，您过关了"_s;
const QString winTitle = u"提示"_s;
const QString creditsLine = u"Pexilo 作者：示例作者　创作于 2008年1月1日　最后修订于 2026年12月13日"_s;
const QString versionPrefix = u"版本 "_s;
const QString versionTitle = u"版权"_s;
const QString rulesText = u"将数字从1至8依次排列,\r\n\r\n每过一局得1分."_s;
const QString rulesTitle = u"说明"_s;
const QString linkCaption = u"作者信息"_s;
const QString menuCaption = u"主菜单"_s;
const QString explainCaption = u"Pexilo说明"_s;
const QString aboutCaption = u"关于Pexilo"_s;
const QString quitCaption = u"退  出"_s;
const QString boardName = u"棋盘"_s;
const QString emptyCellText = u"空格在第 %1 行第 %2 列"_s;
const QString movedTileText = u"移动了 %1，"_s; // before emptyCellText, after a move by key
const QString keysTitle = u"按键"_s;
const QString keysText = u"方向键：把空格旁边的方块滑进空格\r\n"
                         u"H：提示一步，走最短解法的第一步\r\n"
                         u"Ctrl+Z：撤销上一步\r\n"
                         u"Ctrl+Y 或 Ctrl+Shift+Z：重做刚撤销的一步\r\n"
                         u"F1：显示这些按键"_s;

const QColor teal(0, 64, 64);
const QColor green(0, 255, 0);
const QColor red(255, 0, 0);

// Everything in which the two board sizes differ; twips.
struct Design
{
    int clientWidth;
    int clientHeight;
    double tilePoints;
    int buttonLeft;
    int command1Top;
    int command3Top;
    int command2Top;
    QString ownSize;
    QString otherSize;
    int linkLeft;
    int linkTop;
};

const Design &designFor(int side)
{
    static const Design form1{5535, 3360, 26.25, 3720, 1440, 2040, 2640,
                              u"4X4 布局"_s, u"3X3 布局"_s, 3840, 600};
    static const Design form3{4215, 2535, 42, 2640, 720, 1320, 1920,
                              u"3X3 布局"_s, u"4X4 布局"_s, 2760, 240};
    return side == 4 ? form1 : form3;
}

QPushButton *makeButton(const QString &caption, int left, int top, QWidget *window)
{
    auto *button = new CommandButton(caption, window);
    button->setGeometry(Twips::rect(left, top, 1455, 495));
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

std::optional<SlideDirection> slideFor(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return SlideDirection::Up;
    case Qt::Key_Down:
        return SlideDirection::Down;
    case Qt::Key_Left:
        return SlideDirection::Left;
    case Qt::Key_Right:
        return SlideDirection::Right;
    default:
        return std::nullopt;
    }
}

// Redo answers to Ctrl+Y and Ctrl+Shift+Z everywhere, as the help promises, besides whatever the
// platform's own binding is: the X11 themes bind Redo to Ctrl+Shift+Z alone.
bool isRedo(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::Redo))
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Y && modifiers == Qt::ControlModifier)
        || (event->key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier));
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
    setWindowTitle(designCaption);
    setWindowIcon(globeIcon());
    setFixedSize(Twips::toPixels(design.clientWidth), Twips::toPixels(design.clientHeight));
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, teal);
    setPalette(windowPalette);
    setAutoFillBackground(true);
    setFont(gameFont(FontFace::NewSong, 9, {.bold = true}));
    setMouseTracking(true);

    Command3 = makeButton(design.otherSize, design.buttonLeft, design.command3Top, this);
    Command2 = makeButton(quitCaption, design.buttonLeft, design.command2Top, this);
    Command1 = makeButton(design.ownSize, design.buttonLeft, design.command1Top, this);

    const int surface = Board::surfaceSideFor(side);
    Picture1 = new PictureBox(this);
    Picture1->setTwipSize(surface, surface);
    QPalette surfacePalette = Picture1->palette();
    surfacePalette.setColor(QPalette::Window, teal);
    surfacePalette.setColor(QPalette::WindowText, Qt::black);
    Picture1->setPalette(surfacePalette);
    Picture1->setAccessibleName(boardName);

    auto *template1 = new TileLabel(1, Picture1);
    template1->setText(u" "_s);
    template1->setFont(gameFont(FontFace::Song, design.tilePoints, {.bold = true, .italic = true}));
    QPalette tilePalette = template1->palette();
    tilePalette.setColor(QPalette::WindowText, green);
    template1->setPalette(tilePalette);
    template1->setCursor(handCursor());
    template1->setTwipGeometry(0, 0, Board::tileSize, Board::tileSize);
    Label3.load(template1);
    wireTile(template1);

    Label2 = new ClickLabel(linkCaption, this);
    Label2->setFont(gameFont(FontFace::NewSong, 15, {.bold = true}));
    QPalette linkPalette = Label2->palette();
    linkPalette.setColor(QPalette::WindowText, green);
    Label2->setPalette(linkPalette);
    Label2->setCursor(handCursor());
    Label2->setTwipPosition(design.linkLeft, design.linkTop);

    mnuabout = new QMenu(menuCaption, this);
    mnuaboutexplain = mnuabout->addAction(explainCaption);
    mnuaboutgame = mnuabout->addAction(aboutCaption);

    // The focus goes round the board surface and the buttons; labels never take it.
    Label2->setFocusPolicy(Qt::NoFocus);
    setTabOrder(Picture1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    Picture1->setFocus();

    connect(Command1, &QPushButton::clicked, this, &GameWindow::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &GameWindow::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &GameWindow::Command3_Click);
    connect(Label2, &ClickLabel::clicked, this, &GameWindow::Label2_Click);
    connect(Label2, &ClickLabel::mouseMoved, this, &GameWindow::Label2_MouseMove);
    connect(mnuaboutexplain, &QAction::triggered, this, &GameWindow::mnuaboutexplain_Click);
    connect(mnuaboutgame, &QAction::triggered, this, &GameWindow::mnuaboutgame_Click);
    connect(Picture1, &PictureBox::dragDrop, this, &GameWindow::Picture1_DragDrop);
    // The engine starts no thread and loads no table until the first H; made here, tests can
    // set its budgets before that.
    m_hints = new HintEngine(this);
    connect(m_hints, &HintEngine::moveReady, this, &GameWindow::hintReady);
    connect(m_hints, &HintEngine::failed, this, &GameWindow::hintFailed);
    connect(m_hints, &HintEngine::busyChanged, this, &GameWindow::showHintBusy);

    // Seen for the whole application, so that the arrows come here before any button of this
    // window can take them for moving the focus.
    qApp->installEventFilter(this);
}

GameWindow::~GameWindow()
{
    cancelHint();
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
    connect(tile, &TileLabel::placed, this, &GameWindow::describeEmptyCell);
    connect(tile, &TileLabel::placed, this, &GameWindow::slideMovedTile);
}

void GameWindow::describeEmptyCell()
{
    // Tiles are placed one at a time during a deal; only the last placement tells the truth.
    if (!m_board)
        return;
    const int place = emptyPlace(*m_board);
    if (place < 0) {
        Picture1->setAccessibleDescription(QString());
        return;
    }
    QString text = emptyCellText.arg(place / m_side + 1).arg(place % m_side + 1);
    // A player at the keyboard, or one asking for a hint, did not point at the tile: say which.
    if (m_namingMovedTile) {
        if (auto *moved = qobject_cast<TileLabel *>(sender()))
            text.prepend(movedTileText.arg(moved->text()));
    }
    Picture1->setAccessibleDescription(text);
}

void GameWindow::Form_Load()
{
    if (m_program.previousInstance()) {
        showMessage(nullptr, runningText, executableName(), MessageIcon::Information);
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
    m_board = std::make_unique<Board>(m_side, tiles);

    state.moveCount = 0;
    if (m_firstArrangement.isEmpty())
        Deal();
    else
        dealArrangement(*m_board, m_firstArrangement);
    m_loaded = true;
}

void GameWindow::Deal()
{
    dealSolvable(*m_board, m_program.random());
}

void GameWindow::Command1_Click()
{
    if (finishSlide())
        return;
    cancelHint();
    m_history.clear();
    state.moveCount = 0;
    setWindowTitle(designCaption);
    Deal();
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
    dropSlide();
    cancelHint();
    m_switching = true;
    close();
    m_program.showWindow(m_side == 4 ? 3 : 4);
}

void GameWindow::closeEvent(QCloseEvent *event)
{
    dropSlide();
    cancelHint();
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
    if (finishSlide())
        return;
    dropHintPresses();
    // The 4x4 window owns the contact window; the 3x3 window leaves it to the default owner.
    showContactWindow(m_side == 4 ? this : nullptr);
}

void GameWindow::Label2_MouseMove()
{
    QPalette linkPalette = Label2->palette();
    linkPalette.setColor(QPalette::WindowText, red);
    Label2->setPalette(linkPalette);
    QFont font = Label2->font();
    font.setUnderline(true);
    Label2->setFont(font);
}

void GameWindow::Form_MouseMove()
{
    QPalette linkPalette = Label2->palette();
    linkPalette.setColor(QPalette::WindowText, green);
    Label2->setPalette(linkPalette);
    QFont font = Label2->font();
    font.setUnderline(false);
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
    showMessage(this, rulesText, rulesTitle, MessageIcon::Exclamation);
}

void GameWindow::mnuaboutgame_Click()
{
    const VersionNumbers version = programVersion();
    const QString text = creditsLine + u"\r\n\r\n"_s + versionPrefix
        + QString::number(version.major) + u'.' + QString::number(version.minor) + u'.'
        + QString::number(version.revision);
    showMessage(this, text, versionTitle, MessageIcon::Exclamation);
}

void GameWindow::Label3_MouseDown(int index, int button)
{
    if (finishSlide())
        return;
    dropHintPresses();
    recordPress(state, Label3(index)->tile());
    // Modal: the snapshot stays as it is while the menu is open, and the press goes on after.
    if (button == 2)
        showContextMenu(mnuabout);
    state.pressedIndex = qint16(index);
    if (button == 1)
        m_drag->begin(Label3(index));
}

void GameWindow::Label3_MouseUp(int, int)
{
    m_drag->end();
}

void GameWindow::Picture1_DragDrop(TileLabel *source, float x, float y)
{
    // The tile stays where it was pressed until the drop moves it.
    const int fromPlace = m_board->placeAt(source->tile().left(), source->tile().top());
    const qint16 countBefore = state.moveCount;
    const DropOutcome outcome = applyDrop(*m_board, state, source->tile(), x, y);
    if (outcome == DropOutcome::OutsideCross)
        return;
    if (outcome == DropOutcome::Accepted) {
        if (fromPlace >= 0)
            m_history.record(*m_board, source->index(), fromPlace, countBefore);
        MoveAccepted();
    } else {
        CheckWin();
    }
}

bool GameWindow::eventFilter(QObject *watched, QEvent *event)
{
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
    if (finishSlide())
        return true;
    const bool hint = event->key() == Qt::Key_H
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Any other key drops the hints still waiting: the player has moved on.
    if (!hint)
        dropHintPresses();

    // The buttons never become default buttons, so Enter would pass them by.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto *button = qobject_cast<QPushButton *>(target);
        if (!button || !button->hasFocus())
            return false;
        button->click();
        return true;
    }

    if (event->matches(QKeySequence::HelpContents)) {
        // Like the board's keys, it does nothing during a drag: the box would cut the drag short.
        if (m_board && !m_drag->isDragging())
            showKeys();
        return true;
    }

    const std::optional<SlideDirection> direction = slideFor(event->key());
    const bool undo = event->matches(QKeySequence::Undo);
    const bool redo = !undo && isRedo(event);
    if ((!direction && !undo && !redo && !hint) || !m_board)
        return false;
    // These keys belong to the board whatever has the focus. During a drag they do nothing:
    // the drop is judged against the press snapshot, which a move by key would outdate.
    if (m_drag->isDragging())
        return true;
    if (hint)
        askHint(event->isAutoRepeat());
    else if (direction)
        slideByKey(*direction);
    else if (undo)
        undoMove();
    else
        redoMove();
    return true;
}

bool GameWindow::slideByKey(SlideDirection direction)
{
    const int index = tileToSlide(*m_board, direction);
    if (index == 0)
        return false;
    const Tile &tile = m_board->tile(index);
    const int fromPlace = m_board->placeAt(tile.left(), tile.top());
    const qint16 countBefore = state.moveCount;
    m_namingMovedTile = true;
    applyKeyboardMove(*m_board, state, direction);
    m_namingMovedTile = false;
    m_history.record(*m_board, index, fromPlace, countBefore);
    MoveAccepted();
    return true;
}

bool GameWindow::undoMove()
{
    m_namingMovedTile = true;
    const int index = m_history.undo(*m_board, state);
    m_namingMovedTile = false;
    if (index == 0)
        return false;
    // Back to the board of before the move, and never a win: a deal or a won board is not
    // in the history.
    showCount();
    tellHintsTheBoard();
    return true;
}

bool GameWindow::redoMove()
{
    m_namingMovedTile = true;
    const int index = m_history.redo(*m_board, state);
    m_namingMovedTile = false;
    if (index == 0)
        return false;
    MoveAccepted();
    return true;
}

void GameWindow::askHint(bool autoRepeat)
{
    const QList<int> cells = arrangementOf(*m_board);
    // A solved board has no hint.
    if (cells.isEmpty() || isSolved(*m_board))
        return;
    m_hints->press(Cells(cells.cbegin(), cells.cend()), autoRepeat);
}

void GameWindow::hintReady(int number)
{
    // Anything that changes the board drops the waiting presses first; this guards once more.
    const std::optional<SlideDirection> direction = slideOfNumber(*m_board, number);
    if (!direction || m_drag->isDragging()) {
        m_hints->cancel();
        return;
    }
    slideByKey(*direction);
}

void GameWindow::hintFailed(const QString &message)
{
    // The game goes on without hints; the player's terminal, if any, hears why.
    std::fprintf(stderr, "pexilo: %s\n", message.toLocal8Bit().constData());
}

void GameWindow::showHintBusy(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void GameWindow::cancelHint()
{
    m_hints->cancel();
}

void GameWindow::dropHintPresses()
{
    m_hints->dropPresses();
}

void GameWindow::tellHintsTheBoard()
{
    const QList<int> cells = arrangementOf(*m_board);
    m_hints->boardChanged(Cells(cells.cbegin(), cells.cend()));
}

void GameWindow::showCount()
{
    // No move yet in this deal: the caption the deal gave.
    setWindowTitle(state.moveCount == 0 ? designCaption
                                        : movedCaption + movedPrefix
                                              + QString::number(state.moveCount) + movedSuffix);
}

void GameWindow::MoveAccepted()
{
    showCount();
    tellHintsTheBoard();
    CheckWin();
}

void GameWindow::CheckWin()
{
    if (!isSolved(*m_board))
        return;
    // A move by key is still on its way: the player sees the box once the board is whole.
    if (m_slide && m_slide->isRunning()) {
        m_winAfterSlide = true;
        return;
    }
    // Modal on purpose: the new deal must follow the player's OK inside this drop.
    showMessage(this, winText, winTitle, MessageIcon::Information);
    Command1->click();
}

void GameWindow::slideMovedTile(QPoint drawnBefore)
{
    // Only a move by key slides: a drop puts the tile where the player's hand brought it, and a
    // deal or a start places tiles without moving them.
    auto *tile = qobject_cast<TileLabel *>(sender());
    if (!m_namingMovedTile || !tile)
        return;
    if (!m_slide) {
        m_slide = new TileSlide(this);
        connect(m_slide, &TileSlide::finished, this, &GameWindow::slideEnded);
    }
    m_slide->start(tile, drawnBefore);
}

bool GameWindow::finishSlide()
{
    if (!m_slide || !m_slide->isRunning())
        return false;
    const bool won = m_winAfterSlide;
    m_slide->finish(); // a win waiting for it is announced here, and the board dealt anew
    return won;
}

void GameWindow::dropSlide()
{
    // The window goes: a win still waiting for its slide goes with it.
    m_winAfterSlide = false;
    if (m_slide)
        m_slide->finish();
}

void GameWindow::slideEnded()
{
    if (!m_winAfterSlide)
        return;
    m_winAfterSlide = false;
    CheckWin();
}

void GameWindow::showKeys()
{
    showMessage(this, keysText, keysTitle, MessageIcon::Information);
}
