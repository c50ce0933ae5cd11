// SPDX-License-Identifier: MIT
// The single-instance lock.
#include "instancelock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceLock::InstanceLock(const QString &folder, const QString &name)
{
    // flock() rather than QLockFile: the lock belongs to the open file, so a second lock in this
    // same process is refused too, and the kernel drops it when its holder is gone. Nothing is
    // written, so nothing waits for the disk at start (QLockFile syncs the pid it writes).
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(name + QStringLiteral(".lock")));
    m_file = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_file < 0)
        return; // a lock that cannot even be opened says nothing about another copy
    if (::flock(m_file, LOCK_EX | LOCK_NB) == 0)
        return;
    m_previousInstance = errno == EWOULDBLOCK;
    ::close(m_file);
    m_file = -1;
}

InstanceLock::~InstanceLock()
{
    // The file stays: removing it would let a copy that opened it just before lock a file no
    // longer in the folder, beside a new one.
    if (m_file >= 0)
        ::close(m_file);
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
