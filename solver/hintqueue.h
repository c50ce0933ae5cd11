// SPDX-License-Identifier: MIT
// The hint key's presses in order: which press is being answered, which wait behind it, and
// what a release, another key or a new deal does to them. Runs on the GUI thread alone and knows
// nothing of threads or tables: the moves come from a searcher behind an interface, so that the
// tests can answer with a script.
#pragma once

#include "cells.h"

#include <QString>
#include <QtGlobal>

#include <functional>

// Where the moves come from. Every ask() is answered later, never from inside the call, by one
// call of HintQueue::answer() or HintQueue::fail() with the ask's serial, or not at all once it
// is dropped: the queue ignores whatever carries a serial it no longer waits for.
class HintSearcher
{
public:
    virtual ~HintSearcher() = default;
    // The move from `cells` for the press numbered `serial`.
    virtual void ask(quint64 serial, const Cells &cells) = 0;
    // The press being answered is dropped: a search that has not answered yet stops. One that
    // has answered may go on for the board on screen.
    virtual void dropUnanswered() = 0;
    // A new deal, a switch, closing: every search stops.
    virtual void stop() = 0;
};

class HintQueue
{
public:
    struct Listener
    {
        std::function<void(int tile, bool optimal)> moveReady;
        std::function<void(const QString &message)> failed;
        std::function<void(bool busy)> busyChanged;
    };

    HintQueue(HintSearcher &searcher, Listener listener);

    // The same operations as HintEngine's, which forwards them here.
    void press(const Cells &cells, bool autoRepeat);
    void release();
    void dropPresses();
    void cancel();

    // From the searcher: the answer to the press numbered `serial`. Emits moveReady: the
    // receiver makes the move and, before it returns, shows the board after it (boardShown),
    // from which the next waiting press is asked, or cancels. A receiver that does neither
    // made no move, and the presses waiting are dropped.
    void answer(quint64 serial, int tile, bool optimal);
    // The board on screen after any move; after a hint's move, the board the next press waiting
    // is asked from. Any other time it changes nothing here.
    void boardShown(const Cells &cells);
    void fail(quint64 serial, const QString &message);

    bool busy() const { return m_busy; }
    int waiting() const { return m_waiting; }

private:
    void ask(const Cells &cells, bool autoRepeat);
    void stopWaiting();

    HintSearcher &m_searcher;
    Listener m_listener;
    quint64 m_serial = 0;   // of the press being answered; anything else is stale
    bool m_busy = false;    // a press is being answered
    bool m_byRepeat = false; // it came from auto-repeat
    int m_waiting = 0;      // presses behind it
    bool m_moveDue = false; // its answer is out, and presses wait for the board after the move
};
