// SPDX-License-Identifier: MIT
// The rules of play around one game: what a key, a press on a tile, a drop, a button, a close
// and the hint's answer do while the picture of a move is still moving, a tile is being dragged
// or a win waits for its picture. Runs without a window: a window reports what it draws and
// shows what each operation returns.
#pragma once

#include "gamesession.h"
#include "keycommand.h"

#include <QObject>

#include <memory>
#include <optional>

class HintEngine;

// What the window shows after an operation, in this order.
struct PlayStep
{
    enum class Shown {
        Nothing,
        ByHand, // a move the player pointed at: the board as it is
        ByKey,  // a move by key, undo, redo or hint: the moved tile's picture slides to its cell
        Dealt,  // a new deal: its caption and the whole board
    };
    // What a key leaves to the window once the game has seen it.
    enum class Key {
        Taken,        // done (or refused) here
        PassedOn,     // the control with the focus gets it
        PressButton,  // the focused button, if a button has the focus, is pressed
        ShowKeys,     // the help on the keys
        ShowMenu,     // the board's context menu, as a right click on a tile opens it
        OpenContact,  // the contact window, as the link opens it
    };
    // A key that asked for a change the game could not make: the window tells a screen reader.
    enum class Refused { Nothing, CannotSlide, NothingToUndo, NothingToRedo };

    bool endPicture = false; // the picture still moving is drawn at its end first
    Shown shown = Shown::Nothing;
    SessionStep move;        // for ByHand and ByKey
    // The moved tile (ByKey) is drawn sliding from the place it left; the window reports the
    // picture's end, or that it drew none, with pictureEnded().
    bool slide = false;
    bool win = false;        // the win box now; the player's OK deals anew (deal())
    Key key = Key::Taken;
    Refused refused = Refused::Nothing;
    bool proceed = true;     // a button or a press goes on: no win took it

    bool operator==(const PlayStep &) const = default;
};

// Owns the game session and the hint engine. The window tells it of every input and of the end
// of each picture it draws; the model answers with what to show:
// - The picture of a move still moving ends before anything else the player does. When it
//   ends on a win, the win box comes first and takes what the player did: that belongs to the
//   old deal, which the box's OK replaces. A close of the window alone drops that win.
// - Any key but H drops the hint presses waiting; so does a press on a tile or the contact
//   window; a new deal, a switch of size or a close stops the hint altogether.
// - While a tile is dragged the game's keys do nothing and the hint's answer is refused: the
//   drop is judged against the board of its press, which a move would outdate.
// - A solved board takes no hint: the win waits for its picture, and no hint may move it away.
class PlayModel : public QObject
{
    Q_OBJECT

public:
    // side 3 or 4; the random source serves the deals. The hint engine is made here, idle: no
    // thread, no table until the first H.
    PlayModel(int side, RandomSource &random, QObject *parent = nullptr);
    ~PlayModel() override; // stops the hint; never waits for a search

    // The game begins over `tiles` (tiles[0] is tile 1, side*side of them): `arrangement` (as
    // GameSession::arrange takes it) or, empty, a random deal.
    PlayStep begin(const QList<Tile *> &tiles, const Cells &arrangement = {});
    bool begun() const { return m_session != nullptr; }

    GameSession &session() { return *m_session; }
    const GameSession &session() const { return *m_session; }
    HintEngine &hints() { return *m_hints; }

    // A key press; `autoRepeat` for a press made by a held key.
    PlayStep key(const KeyCommand &key, bool autoRepeat);
    // The hint key let go (not the release of an auto-repeat pair).
    void hintKeyReleased();

    // A press on tile `index`: the snapshot its drop is judged against. Unless a win took it
    // (proceed false), the window opens what the press opens, then calls hold(); `drag` when the
    // press starts a drag of the tile.
    PlayStep press(int index);
    void hold(int index, bool drag);
    // The mouse button let go: a drag in progress ends (its drop, if any, comes next).
    void release();
    // The held tile dropped at (x, y), twips in the board surface.
    PlayStep drop(int index, double x, double y);

    // The new-deal button, and the OK of the win box.
    PlayStep deal();
    // The quit button, the size button, the contact window's link: each goes on (proceed) unless
    // a win waiting for its picture took the click.
    enum class Control { Quit, OtherSize, Contact };
    PlayStep control(Control control);
    // The window closes (a switch of size, the close box, the program's end): the picture
    // stops, a win waiting for it goes with it, the hint stops.
    PlayStep close();

    // The hint's answer: the tile carrying `number` slides into the empty cell, unless a drag
    // is in progress or the board is solved (the presses are then dropped).
    PlayStep hintAnswer(int number);

    // The window's picture of the last move by key has ended (or was never drawn).
    PlayStep pictureEnded();
    // Whether moves by key are drawn moving: by default the desktop's wish, read as GTK reads it
    // at the first move by key (not at start-up); tests set it.
    void setMotion(bool motion) { m_motion = motion; }
    bool pictureMoving() const { return m_pictureMoving; }
    bool dragging() const { return m_dragging; }

Q_SIGNALS:
    // A step that no call of the window's made: the hint's answer. Show it like the others.
    void stepReady(const PlayStep &step);

private:
    PlayStep endPicture();
    PlayStep moved(const SessionStep &move, PlayStep::Shown shown, PlayStep step = {});
    PlayStep gameKey(const KeyCommand &key, bool autoRepeat, PlayStep step);
    // A move by key, undo or redo; one that changed nothing is `refusal`.
    PlayStep keyMove(const SessionStep &move, PlayStep::Refused refusal, PlayStep step);

    const int m_side;
    RandomSource &m_random;
    std::unique_ptr<GameSession> m_session;
    HintEngine *m_hints;
    bool m_pictureMoving = false; // a move by key is still being drawn on its way
    bool m_winWaiting = false;    // that move won: the box comes when its picture ends
    bool m_dragging = false;
    std::optional<bool> m_motion; // read at the first move by key, unless set
};
