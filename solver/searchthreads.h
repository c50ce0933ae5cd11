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
// At the end of the program every flag is set and every thread joined, before any static object
// is destroyed: from QCoreApplication's destructor (a post routine, so still inside main()),
// or, with no application object, from an exit handler registered before the first thread
// starts. The searches look at their flag every few thousand positions, so that wait is
// a few milliseconds; it is bounded all the same (a search thread runs at the lowest priority
// after its answer, and a loaded machine may keep it off the cores): past the bound the
// process leaves at once through _Exit, which runs no static destructor either, rather than
// freeing what a thread still reads.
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
