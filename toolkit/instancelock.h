// SPDX-License-Identifier: MIT
// Whether another copy of the program is already running, settled once at start.
#pragma once

#include <QLockFile>
#include <QString>

// Takes a lock file in the given folder and holds it for the object's life. The folder should
// be the user's own runtime folder, where no other account can create the file first. A lock
// left by a copy that crashed or was killed is recognised as stale and taken over.
class InstanceLock
{
public:
    InstanceLock(const QString &folder, const QString &name);

    bool previousInstance() const { return m_previousInstance; }

    // The user's runtime folder (XDG_RUNTIME_DIR on Linux), falling back to the user's cache.
    static QString userFolder();

private:
    QLockFile m_lock;
    bool m_previousInstance;
};
