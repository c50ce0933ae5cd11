// SPDX-License-Identifier: MIT
// The picture of a move by key in a game window, and a win that waits for it.
#pragma once

#include <QObject>
#include <QPoint>

class TileLabel;
class TileSlide;

// The moved tile slides to its new cell while the board is final at once. Anything else the
// player does ends the slide first; a win found by the move is announced when its slide has
// ended. The slide itself (and the desktop's motion setting it reads) is made at the first move
// by key: nothing of it at start-up.
class MoveSlide : public QObject
{
    Q_OBJECT

public:
    explicit MoveSlide(QObject *parent) : QObject(parent) {}

    // The tile has just moved; its picture slides in from `travel` pixels away.
    void start(TileLabel *tile, QPoint travel);
    bool isRunning() const;
    // The sliding move won: winDue() comes once the slide has ended.
    void holdWin() { m_winHeld = true; }
    // Ends the slide at once. True when a win waited for it: winDue() has been emitted (and,
    // in the window, the box answered and the board dealt anew).
    bool finish();
    // Ends the slide; a win still waiting for it goes with it (the window goes).
    void drop();

Q_SIGNALS:
    void winDue();

private:
    void ended();

    TileSlide *m_slide = nullptr;
    bool m_winHeld = false;
};
