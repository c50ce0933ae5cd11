// SPDX-License-Identifier: MIT
// Where the hint engine's moves come from (HintSearcher), and its own searcher: the line of
// moves found last, and a search job on a thread of its own (SearchThreads owns it) for a board
// not on that line.
#pragma once

#include "cells.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <chrono>
#include <memory>

class HintEngine;

// Where the engine's moves come from. Every ask() is answered later, never from inside the
// call, by one call of HintEngine::answer() or HintEngine::fail() with the ask's serial, or not
// at all once it is dropped: the engine ignores whatever carries a serial it no longer waits for.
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

// How long the engine may take. The game uses the defaults; tests set their own, so that what
// they check does not depend on how busy the machine is.
struct HintBudgets
{
    // Every press is answered within `answer` of the moment it is its turn; the exact search
    // has the first `exactAlone` of that to itself before the bounded-suboptimal one is asked.
    // An `exactAlone` at or beyond `answer` leaves the bounded-suboptimal searches no time of
    // their own: when the exact search has not finished by then, the answer is the one greedy
    // move, at once.
    std::chrono::milliseconds answer{300};
    std::chrono::milliseconds exactAlone{200};
    // The exact search that runs on after a fallback answer gives up after this much CPU time,
    // summed over its threads. The hardest 4x4 positions need a fraction of it.
    std::chrono::milliseconds backgroundCpu{std::chrono::seconds{60}};
};

struct HintMailbox;
struct HintJob;

// The engine's own searcher. Its answers, and the line for the player that answers no press
// (why the tables built cannot be kept, said through the engine's failed()), are delivered to
// the engine on its thread, through its event queue.
class HintSearch : public HintSearcher
{
public:
    explicit HintSearch(HintEngine &engine);
    ~HintSearch() override; // stops the search; never waits for its thread

    void ask(quint64 serial, const Cells &cells) override;
    void dropUnanswered() override;
    void stop() override;

    // The board on screen is now `cells`. A search whose line does not hold it, or a solved
    // board, stops it.
    void boardChanged(const Cells &cells);
    // A search for the board on screen is wanted and not finished.
    bool searching() const;

    void setBudgets(const HintBudgets &budgets) { m_budgets = budgets; }
    void setTableFolders(const QStringList &folders, const QString &cacheFolder);

private:
    void stopJob();

    std::shared_ptr<HintMailbox> m_mailbox;
    std::shared_ptr<HintJob> m_job; // the search for the board on screen, if any
    HintBudgets m_budgets;
    QStringList m_folders;
    QString m_cacheFolder;
    bool m_foldersSet = false;
};
