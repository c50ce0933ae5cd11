// SPDX-License-Identifier: MIT
// Whether another copy of the program is already running, settled once at start.
#pragma once

#include <QString>

// Takes the kernel's lock on a file in the given folder and holds it for the object's life. The
// folder should be the user's own runtime folder, where no other account can create the file
// first. The lock ends with its holder, however that ends, so a copy that crashed or was killed
// leaves nothing that blocks the next one.
class InstanceLock
{
public:
    InstanceLock(const QString &folder, const QString &name);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    bool previousInstance() const { return m_previousInstance; }

    // The user's runtime folder (XDG_RUNTIME_DIR on Linux), falling back to the user's cache.
    static QString userFolder();

private:
    int m_file = -1;
    bool m_previousInstance = false;
};
