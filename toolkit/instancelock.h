// SPDX-License-Identifier: MIT
// Whether another copy of the program is already running, settled once at start.
#pragma once

#include <QString>

// Takes the kernel's lock (flock) on a file in the given folder and holds it for the object's
// life. The folder should be the user's own runtime folder, where no other account can create
// the file first. The lock ends with its holder, however that ends, so a copy that crashed or
// was killed leaves nothing that blocks the next one.
//
// Another copy is running only when a live process holds the lock. Where the folder cannot hold
// the lock (it cannot be written, or something that is no plain file stands at the lock's path)
// the lock goes to the fallback folder instead, so that copies still keep each other out; where
// that fails too, no lock is held and no copy is refused. The lock file is never opened through
// a link, and nothing is ever written into it.
class InstanceLock
{
public:
    InstanceLock(const QString &folder, const QString &name, const QString &fallback = {});
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    bool previousInstance() const { return m_previousInstance; }
    // Why the lock is not where it should be, or nowhere: one line for the player's terminal;
    // empty when the lock was taken (or found held) in the first folder.
    QString problem() const { return m_problem; }

    // The lock's place is the same for every copy of one user, whatever its environment says:
    // copies started with XDG_RUNTIME_DIR set, unset or pointing elsewhere (ssh, sudo -u, a
    // desktop that forgets it), or with another HOME, must find each other's lock. So it is
    // worked out from the user's id and the password database alone.
    //
    // The runtime folder the system makes for the user, /run/user/<uid>, when it is the user's
    // own (a folder, no link, owned by the user, closed to others); otherwise the fallback.
    static QString userFolder();
    // <home>/.cache/pexilo, home as the password database names it: for a user without a
    // runtime folder, or one that cannot hold the lock. Created (mode 0700) only once needed.
    static QString fallbackFolder();
    // userFolder() with another root than /run/user and another home, to check the rules.
    static QString userFolder(const QString &runtimeRoot, const QString &home);

private:
    enum class Outcome { Taken, HeldByAnother, Unusable };
    Outcome tryFolder(const QString &folder, const QString &name, QString &why);

    int m_file = -1;
    bool m_previousInstance = false;
    QString m_problem;
};
