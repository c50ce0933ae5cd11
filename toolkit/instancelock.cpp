// SPDX-License-Identifier: MIT
// The single-instance lock.
#include "instancelock.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace {

// A copy starting at this very moment creates its lock file empty and writes its process id a
// moment later; give it that long before calling the file no lock.
constexpr int settleAttempts = 10;
constexpr int settleMilliseconds = 30;

// Makes the folder, as the user's own (0700), unless it is there already.
void makePrivateFolder(const QString &folder)
{
    if (QFileInfo::exists(folder))
        return;
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString lockPath(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name + u".lock"_s);
}

} // namespace

InstanceLock::InstanceLock(const QString &folder, const QString &name, const QString &fallback)
{
    QString why;
    Outcome outcome = tryFolder(folder, name, why);
    if (outcome != Outcome::Unusable) {
        m_previousInstance = outcome == Outcome::HeldByAnother;
        return;
    }
    m_problem = why;
    if (!fallback.isEmpty() && QDir(fallback) != QDir(folder)) {
        makePrivateFolder(fallback);
        QString fallbackWhy;
        outcome = tryFolder(fallback, name, fallbackWhy);
        if (outcome != Outcome::Unusable) {
            m_previousInstance = outcome == Outcome::HeldByAnother;
            m_problem += u"; using %1 instead"_s.arg(lockPath(fallback, name));
            return;
        }
        m_problem += u"; "_s + fallbackWhy;
    }
    m_problem += u"; starting without the check for a running copy"_s;
}

InstanceLock::Outcome InstanceLock::tryFolder(const QString &folder, const QString &name,
                                              QString &why)
{
    const QString path = lockPath(folder, name);
    auto lock = std::make_unique<QLockFile>(path);
    // A copy that is running holds the lock for good, so staleness must come from the owner's
    // process being gone, never from the lock's age.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return Outcome::Taken;
    }
    switch (lock->error()) {
    case QLockFile::LockFailedError:
        break;
    case QLockFile::PermissionError:
        why = u"cannot create %1: the folder cannot be written"_s.arg(path);
        return Outcome::Unusable;
    default:
        why = u"cannot create %1"_s.arg(path);
        return Outcome::Unusable;
    }

    // Something stands at the path. QLockFile only ever makes plain files, so anything else
    // is no copy's lock, whatever it contains.
    const QFileInfo found(path);
    if (found.isSymLink()) {
        why = u"%1 is a symbolic link, not a lock file"_s.arg(path);
        return Outcome::Unusable;
    }
    if (!found.isFile()) {
        why = found.isDir() ? u"%1 is a folder, not a lock file"_s.arg(path)
                            : u"%1 is not a lock file"_s.arg(path);
        return Outcome::Unusable;
    }
    // A plain file: a running copy's lock when it names that copy. A lock of a copy that is gone
    // has already been taken over by tryLock().
    for (int attempt = 0; attempt < settleAttempts; ++attempt) {
        qint64 pid = 0;
        QString host;
        QString application;
        if (lock->getLockInfo(&pid, &host, &application))
            return Outcome::HeldByAnother;
        QThread::msleep(settleMilliseconds);
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            return Outcome::Taken;
        }
    }
    why = u"%1 is not a lock file"_s.arg(path);
    return Outcome::Unusable;
}

QString InstanceLock::userFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        // Qt gives no runtime folder when it is not the user's own. The shared temporary
        // folder would let another account hold the lock first, so use the user's cache.
        folder = fallbackFolder();
        makePrivateFolder(folder);
    }
    return folder;
}

QString InstanceLock::fallbackFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}
