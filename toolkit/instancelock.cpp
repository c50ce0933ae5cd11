// SPDX-License-Identifier: MIT
// The single-instance lock.
#include "instancelock.h"

#include <QDir>
#include <QStandardPaths>

InstanceLock::InstanceLock(const QString &folder, const QString &name)
    : m_lock(QDir(folder).filePath(name + QStringLiteral(".lock")))
{
    // A copy that is running holds the lock for good, so staleness must come from the owner's
    // process being gone, never from the lock's age.
    m_lock.setStaleLockTime(0);
    m_previousInstance = !m_lock.tryLock(0)
        && m_lock.error() == QLockFile::LockFailedError;
}

QString InstanceLock::userFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        // Qt gives no runtime folder when it is not the user's own. The shared temporary
        // folder would let another account hold the lock first, so use the user's cache.
        folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QDir().mkpath(folder);
    }
    return folder;
}
