// SPDX-License-Identifier: MIT
// The game window, one design for both board sizes: Form1 is the 4x4 board, Form3 the 3x3.
#pragma once

#include "controlarray.h"
#include "playmodel.h"

#include <QWidget>

class ClickLabel;
class DragController;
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
    bool load(const Cells &arrangement = {});
    // Shows the window centred on the screen, as it is every time it is shown.
    void showCentred();

    int side() const { return m_side; }
    // The game on this window's board; made by load().
    GameSession &session() { return m_play->session(); }
    Board &board() { return session().board(); }
    const MoveState &moveState() const { return m_play->session().state(); }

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
    // What the player sees of a step of the game, in one place, as the step says: the picture
    // still moving drawn at its end, the caption, the board's description (which tile moved,
    // where the empty cell is; a key that changed nothing says so to a screen reader), the moved
    // tile's slide and the win. A deal (Dealt) shows the deal's caption and describes the board.
    void showStep(const PlayStep &step);
    void describeBoard(int movedIndex);

    const int m_side;
    Program &m_program;
    DragController *m_drag;
    PlayModel *m_play;             // the rules; its hint is idle until the first H
    Cells m_firstArrangement;      // from the command line, for the first deal only
    TileSlide *m_slide;            // the picture of moves by key
    bool m_loaded = false;
    bool m_switching = false;
};
