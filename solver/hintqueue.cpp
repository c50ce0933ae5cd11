// SPDX-License-Identifier: MIT
#include "hintqueue.h"

#include "grid.h"

HintQueue::HintQueue(HintSearcher &searcher, Listener listener)
    : m_searcher(searcher), m_listener(std::move(listener))
{
}

void HintQueue::press(const Cells &cells, bool autoRepeat)
{
    if (m_busy) {
        // A held key's repeats stand for the press already waiting; a distinct press queues.
        if (!autoRepeat)
            ++m_waiting;
        return;
    }
    ask(cells, autoRepeat);
}

void HintQueue::release()
{
    // Let go before the answer of a press that auto-repeat made: the key is no longer held.
    if (m_busy && m_byRepeat && m_waiting == 0)
        dropPresses();
}

void HintQueue::dropPresses()
{
    if (!m_busy)
        return;
    stopWaiting();
    m_searcher.dropUnanswered();
}

void HintQueue::cancel()
{
    stopWaiting();
    m_searcher.stop();
}

void HintQueue::answer(quint64 serial, int tile, bool optimal)
{
    if (serial != m_serial || !m_busy || m_moveDue)
        return;
    if (m_waiting == 0) {
        m_busy = false;
        m_listener.busyChanged(false);
    } else {
        m_moveDue = true;
    }
    m_listener.moveReady(tile, optimal);
    // The receiver showed the board after the move (boardShown: the next press is asked from
    // it) or cancelled. One that did neither made no move: the presses behind have no board.
    if (m_moveDue)
        stopWaiting();
}

void HintQueue::boardShown(const Cells &cells)
{
    if (!m_moveDue)
        return;
    m_moveDue = false;
    // The goal has no hint: the presses left are dropped.
    if (Grid::isGoal(cells)) {
        stopWaiting();
        return;
    }
    --m_waiting;
    ask(cells, false);
}

void HintQueue::fail(quint64 serial, const QString &message)
{
    if (serial != m_serial || !m_busy)
        return;
    stopWaiting();
    m_listener.failed(message);
}

void HintQueue::ask(const Cells &cells, bool autoRepeat)
{
    ++m_serial;
    m_byRepeat = autoRepeat;
    if (!m_busy) {
        m_busy = true;
        m_listener.busyChanged(true);
    }
    m_searcher.ask(m_serial, cells);
}

// The press being answered and those behind it are forgotten: an answer on its way is stale.
void HintQueue::stopWaiting()
{
    ++m_serial;
    m_waiting = 0;
    m_moveDue = false;
    if (m_busy) {
        m_busy = false;
        m_listener.busyChanged(false);
    }
}
