// SPDX-License-Identifier: MIT
// Whether another copy of the program is already running, settled once at start.
#pragma once

#include <QString>

// Takes the kernel's lock (flock) on a file in the given folder and holds it for the object's
// life. The folder should be the user's own runtime folder, where no other account can create
// the file first. The lock ends with its holder, however that ends, so a copy that crashed or
// was killed leaves nothing that blocks the next one.
//
// Another copy is running only when a live process holds the lock. The lock is taken in the
// fallback folder too, and there first: the first folder may appear or go between two starts
// (a runtime folder made at a later login, or removed at the last logout), and a copy must keep
// out every later one wherever that one would look first. So a copy is refused when the lock
// is held in either place. Where the folder cannot hold the lock (it cannot be written, or
// something that is no plain file stands at the lock's path) the fallback alone keeps copies
// out; where that fails too, no lock is held and no copy is refused. The lock file is never
// opened through a link, and nothing is ever written into it.
class InstanceLock
{
public:
    InstanceLock(const QString &folder, const QString &name, const QString &fallback = {});
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    bool previousInstance() const { return m_previousInstance; }
    // Why the lock is not where it should be, or nowhere: one line for the player's terminal;
    // empty when the lock was taken (or found held) in the first folder, whatever the fallback
    // could do.
    QString problem() const { return m_problem; }

    // The lock's place is the same for every copy of one user, whatever its environment says:
    // copies started with XDG_RUNTIME_DIR set, unset or pointing elsewhere (ssh, sudo -u, a
    // desktop that forgets it), or with another HOME, must find each other's lock. So it is
    // worked out from the user's id and the password database alone.
    //
    // The runtime folder the system makes for the user, /run/user/<uid>, when it is the user's
    // own (a folder, no link, system/ownfolder.h's rule); otherwise the fallback.
    static QString userFolder();
    // <home>/.cache/pexilo, home as the password database names it: held beside the runtime
    // folder, and alone where there is none or it cannot hold the lock. Created (mode 0700) by
    // the lock when missing.
    static QString fallbackFolder();
    // userFolder() with another root than /run/user and another home, to check the rules.
    static QString userFolder(const QString &runtimeRoot, const QString &home);

private:
    enum class Outcome { Taken, HeldByAnother, Unusable };
    Outcome tryFolder(const QString &folder, const QString &name, QString &why);
    void closeLocks();

    int m_files[2] = {-1, -1}; // the fallback's lock and the folder's, as far as taken
    bool m_previousInstance = false;
    QString m_problem;
};
