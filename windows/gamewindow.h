// SPDX-License-Identifier: MIT
// The game window, one design for both board sizes: Form1 is the 4x4 board, Form3 the 3x3.
#pragma once

#include "board.h"
#include "controlarray.h"
#include "history.h"
#include "keyboardmove.h"
#include "moverule.h"

#include <QWidget>

#include <memory>

class ClickLabel;
class DragController;
class HintEngine;
class PictureBox;
class Program;
class QMenu;
class QAction;
class QKeyEvent;
class QPushButton;
class TileLabel;
class TileSlide;

class GameWindow : public QWidget
{
    Q_OBJECT

public:
    // side: 4 for Form1, 3 for Form3. Builds the window's design; the tiles beyond the
    // template and the first deal come with load().
    GameWindow(int side, Program &program);
    ~GameWindow() override;

    // Runs the load handler. False when another copy of the program is running: the player
    // has been told, and the window must not be shown. A non-empty arrangement (side*side
    // numbers in reading order, 0 on the empty cell, solvable) stands in for the first deal.
    bool load(const QList<int> &arrangement = {});
    // Shows the window centred on the screen, as it is every time it is shown.
    void showCentred();

    int side() const { return m_side; }
    Board &board() { return *m_board; }
    const MoveState &moveState() const { return state; }

    // The controls, by their design names.
    QPushButton *Command3;
    QPushButton *Command2;
    QPushButton *Command1;
    PictureBox *Picture1;
    ControlArray<TileLabel> Label3;
    ClickLabel *Label2;
    QMenu *mnuabout;
    QAction *mnuaboutexplain;
    QAction *mnuaboutgame;

protected:
    // Arrow keys and Enter reach the window before the focused control: see Form_KeyDown.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Label2_Click();
    void Label2_MouseMove();
    void Form_MouseMove();
    void mnuaboutexplain_Click();
    void mnuaboutgame_Click();
    void Label3_MouseDown(int index, int button);
    void Label3_MouseUp(int index, int button);
    void Picture1_DragDrop(TileLabel *source, float x, float y);
    bool Form_KeyDown(QWidget *target, const QKeyEvent *event);
    void MoveAccepted();
    void CheckWin();
    void Deal();

    void wireTile(TileLabel *tile);
    void describeEmptyCell();
    // Moves made by key: a slide in that direction, the last move taken back or made again.
    // Each is counted and recorded like an accepted drop (a redo as it was counted); undo
    // checks no win. False when there was nothing to move.
    bool slideByKey(SlideDirection direction);
    bool undoMove();
    bool redoMove();
    void showCount();
    // The picture of a move by key: the moved tile slides to its new cell while the board is
    // final at once. Anything else the player does ends the slide first; a win found by the
    // move is announced when its slide has ended. finishSlide() returns true when it announced
    // a win, and with it dealt anew: what the player did next belongs to the old deal.
    void slideMovedTile(QPoint drawnBefore);
    bool finishSlide();
    void dropSlide();
    void slideEnded();
    // F1: the keys, in a message box.
    void showKeys();
    // H: each press one move of the line the hint engine works out, in order; the engine
    // queues the presses and runs the searches. The window only passes on what happens.
    void askHint(bool autoRepeat);
    void hintReady(int number);
    void hintFailed(const QString &message);
    void showHintBusy(bool busy);
    void cancelHint();     // the board goes: waiting presses and search dropped
    void dropHintPresses(); // the player does something else: waiting presses dropped
    void tellHintsTheBoard();

    const int m_side;
    Program &m_program;
    DragController *m_drag;
    std::unique_ptr<Board> m_board;
    MoveState state;
    MoveHistory m_history;          // this deal's moves, for undo and redo
    QList<int> m_firstArrangement;  // from the command line, for the first deal only
    bool m_namingMovedTile = false; // a move by key: the board's description names the tile
    HintEngine *m_hints = nullptr;  // idle until the first H: nothing of the solver at start-up
    TileSlide *m_slide = nullptr;   // made at the first move by key: nothing of it at start-up
    bool m_winAfterSlide = false;   // the sliding move won: the box waits for the slide's end
    bool m_loaded = false;
    bool m_switching = false;
};
