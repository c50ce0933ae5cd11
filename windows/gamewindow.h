// SPDX-License-Identifier: MIT
// The game window, one design for both board sizes: Form1 is the 4x4 board, Form3 the 3x3.
#pragma once

#include "controlarray.h"
#include "gamesession.h"

#include <QWidget>

#include <memory>

class ClickLabel;
class DragController;
class HintEngine;
class MoveSlide;
class PictureBox;
class Program;
class QMenu;
class QAction;
class QKeyEvent;
class QPushButton;
class TileLabel;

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
    // The game on this window's board; made by load().
    GameSession &session() { return *m_session; }
    Board &board() { return m_session->board(); }
    const MoveState &moveState() const { return m_session->state(); }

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
    void showLink(bool hovered); // the link's look with the pointer over it or not
    void mnuaboutexplain_Click();
    void mnuaboutgame_Click();
    void Label3_MouseDown(int index, int button);
    void Label3_MouseUp(int index, int button);
    void Picture1_DragDrop(TileLabel *source, float x, float y);
    bool Form_KeyDown(QWidget *target, const QKeyEvent *event);
    void CheckWin();

    void wireTile(TileLabel *tile);
    // What the player sees of a step of the game, in one place: the caption, the hint engine,
    // the board's description (which tile moved, where the empty cell is) and the win. A move
    // by key, undo, redo or hint (ByKey) also slides the moved tile.
    // A deal (Dealt) shows the deal's caption and describes the board.
    enum class Shown { ByHand, ByKey, Dealt };
    // A slide still running ends before anything else the player does (m_slide->finish());
    // when that announced a win, and with it dealt anew, what the player did belongs to the
    // old deal and is dropped.
    // A key that changed nothing says so (refusal) to a screen reader.
    void showStep(const SessionStep &step, Shown how, const QString &refusal = {});
    void describeBoard(int movedIndex);
    // H: each press one move of the line the hint engine works out, in order; the engine
    // queues the presses and runs the searches. The window only passes on what happens.
    void askHint(bool autoRepeat);
    void hintReady(int number);

    const int m_side;
    Program &m_program;
    DragController *m_drag;
    std::unique_ptr<GameSession> m_session;
    QList<int> m_firstArrangement;  // from the command line, for the first deal only
    HintEngine *m_hints = nullptr;  // idle until the first H: nothing of the solver at start-up
    MoveSlide *m_slide = nullptr;   // the picture of moves by key
    bool m_loaded = false;
    bool m_switching = false;
};
