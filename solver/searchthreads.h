// SPDX-License-Identifier: MIT
// The owner of the process's search threads: every one is started here, stopped and joined
// here, and none runs on once main() is left.
#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

// Searches run on threads of their own, started from the GUI thread and never waited for
// there: a window that closes or a board that changes sets the search's stop flag and goes on,
// and the thread ends by itself at its next look at the flag. Its end is recorded here, and
// whoever starts the next thread joins the ended ones.
//
// At the end of the program every flag is set and every thread joined, within a bound: by
// leaveProgram() (windows/program.cpp) on the ways out of the event loop, from
// QCoreApplication's destructor (a post routine, in a build that returns through it), and from
// an exit handler, for an exit() called from anywhere (Qt calls it when the display goes away).
// The searches look at their flag every few thousand positions, so that wait is a few
// milliseconds; it is bounded all the same (a search thread runs at the lowest priority after
// its answer, and a loaded machine may keep it off the cores). A thread still running past the
// bound ends with the process, and until then reads nothing that has been freed: what the
// searches share (the tables, the pruning machine, the owner of the threads) is never
// destroyed, and a search's own state belongs to its thread. That holds whatever order the
// exit handlers run in.
namespace SearchThreads {

using Stop = std::shared_ptr<std::atomic<bool>>;

// Runs `work` on a new thread owned here; `stop` is the flag it watches. False, with `error`
// set to one line, when the system gives no thread (the work is then not run).
bool start(std::function<void()> work, Stop stop, QString *error);

// Threads started and not yet ended.
int running();

// Sets every flag and joins every thread, waiting at most `bound`; false when some were still
// running then (they are left running: the caller decides). Called at the end of the program,
// and by tests.
bool stopAll(std::chrono::milliseconds bound);

// The bound stopAll() is given at the end of the program.
inline constexpr std::chrono::milliseconds exitBound{700};

} // namespace SearchThreads
