// SPDX-License-Identifier: MIT
#include "hintengine.h"

#include "grid.h"
#include "searchthreads.h"

HintEngine::HintEngine(QObject *parent) : HintEngine(m_search, parent) {}

HintEngine::HintEngine(HintSearcher &searcher, QObject *parent)
    : QObject(parent), m_search(*this), m_searcher(searcher)
{
}

HintEngine::~HintEngine() = default;

void HintEngine::press(const Cells &cells, bool autoRepeat)
{
    if (m_busy) {
        // A held key's repeats stand for the press already waiting; a distinct press queues.
        if (!autoRepeat)
            ++m_waiting;
        return;
    }
    ask(cells, autoRepeat);
}

void HintEngine::release()
{
    // Let go before the answer of a press that auto-repeat made: the key is no longer held.
    if (m_busy && m_byRepeat && m_waiting == 0)
        dropPresses();
}

void HintEngine::dropPresses()
{
    if (!m_busy)
        return;
    stopWaiting();
    m_searcher.dropUnanswered();
}

void HintEngine::cancel()
{
    stopWaiting();
    m_searcher.stop();
}

void HintEngine::boardChanged(const Cells &cells)
{
    m_search.boardChanged(cells);
    if (!m_moveDue)
        return;
    // The board after the hint's own move: the next press waiting is asked from it. The goal
    // has no hint: the presses left are dropped.
    m_moveDue = false;
    if (Grid::isGoal(cells)) {
        stopWaiting();
        return;
    }
    --m_waiting;
    ask(cells, false);
}

void HintEngine::request(const Cells &cells)
{
    dropPresses();
    boardChanged(cells);
    press(cells);
}

void HintEngine::answer(quint64 serial, int tile, bool optimal)
{
    if (serial != m_serial || !m_busy || m_moveDue)
        return;
    if (m_waiting == 0)
        setBusy(false);
    else
        m_moveDue = true;
    Q_EMIT moveReady(tile, optimal);
    // The receiver showed the board after the move (boardChanged: the next press is asked from
    // it) or cancelled. One that did neither made no move: the presses behind have no board.
    if (m_moveDue)
        stopWaiting();
}

void HintEngine::fail(quint64 serial, const QString &message)
{
    if (serial != m_serial || !m_busy)
        return;
    stopWaiting();
    Q_EMIT failed(message);
}

int HintEngine::threadsRunning()
{
    return SearchThreads::running();
}

void HintEngine::ask(const Cells &cells, bool autoRepeat)
{
    ++m_serial;
    m_byRepeat = autoRepeat;
    setBusy(true);
    m_searcher.ask(m_serial, cells);
}

// The press being answered and those behind it are forgotten: an answer on its way is stale.
void HintEngine::stopWaiting()
{
    ++m_serial;
    m_waiting = 0;
    m_moveDue = false;
    setBusy(false);
}

void HintEngine::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged(busy);
}
