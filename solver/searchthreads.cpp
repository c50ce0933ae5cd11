// SPDX-License-Identifier: MIT
#include "searchthreads.h"

#include "terminaltext.h"

#include <QCoreApplication>

#include <condition_variable>
#include <cstdlib>
#include <list>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace {

struct Entry
{
    std::thread thread;
    SearchThreads::Stop stop;
    bool ended = false;
};

// Built on the first start() and never destroyed: the exit routine joins what it holds, and a
// thread's last step (recording its end) must find it whatever the order of static destructors.
struct Owner
{
    std::mutex mutex;
    std::condition_variable endedOne;
    std::list<Entry> entries; // a list: a thread's entry stays where it is while others come and go
    int running = 0;
    bool exitRoutineSet = false;

    // Joins the threads that have ended. Called with the mutex held; the joins return at once.
    void reap()
    {
        for (auto it = entries.begin(); it != entries.end();) {
            if (it->ended) {
                it->thread.join();
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
    }
};

Owner &owner()
{
    static Owner *const instance = new Owner;
    return *instance;
}

// At the end of the program, however it ends: every flag set, every thread joined within the
// bound. One that does not stop in time is left to the process's end; nothing it reads is freed
// before then (the tables, the pruning machine and this owner are never destroyed; a job and its
// mailbox belong to their thread).
void stopAtExit()
{
    if (SearchThreads::stopAll(SearchThreads::exitBound))
        return;
    tellTerminalFromExit("a hint search did not stop in time; leaving without waiting for it");
}

} // namespace

namespace SearchThreads {

bool start(std::function<void()> work, Stop stop, QString *error)
{
    Owner &o = owner();
    std::lock_guard lock(o.mutex);
    o.reap();
    if (!o.exitRoutineSet) {
        // The application's end (its destructor, still inside main()), and exit(), wherever it
        // is called from: Qt calls it when the display goes away.
        if (QCoreApplication::instance())
            qAddPostRoutine(stopAtExit);
        std::atexit(stopAtExit);
        o.exitRoutineSet = true;
    }
    try {
        o.entries.emplace_back();
    } catch (const std::bad_alloc &) {
        if (error)
            *error = QStringLiteral("cannot start the hint search: out of memory");
        return false;
    }
    Entry &entry = o.entries.back();
    entry.stop = std::move(stop);
    try {
        entry.thread = std::thread([&o, &entry, work = std::move(work)] {
            work();
            std::lock_guard done(o.mutex);
            entry.ended = true;
            --o.running;
            o.endedOne.notify_all();
        });
    } catch (const std::exception &e) { // std::system_error, or no memory for the closure
        o.entries.pop_back();
        if (error)
            *error = QStringLiteral("cannot start the hint search: %1")
                         .arg(QString::fromLocal8Bit(e.what()));
        return false;
    }
    ++o.running;
    return true;
}

int running()
{
    Owner &o = owner();
    std::lock_guard lock(o.mutex);
    return o.running;
}

bool stopAll(std::chrono::milliseconds bound)
{
    Owner &o = owner();
    std::unique_lock lock(o.mutex);
    for (Entry &entry : o.entries)
        entry.stop->store(true);
    const bool all = o.endedOne.wait_for(lock, bound, [&] { return o.running == 0; });
    o.reap();
    return all;
}

} // namespace SearchThreads
