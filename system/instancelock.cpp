// SPDX-License-Identifier: MIT
// The single-instance lock.
#include "instancelock.h"

#include "ownfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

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
    // The lock is held in the fallback folder as well, whenever it can be, and taken there
    // first: a copy that started when the first folder was missing or unusable (a runtime
    // folder made later, or gone since) holds it there alone, and every copy meets it there.
    // Both copies take the places in the same order, so two starting together cannot each hold
    // one place and be refused by the other.
    const bool both = !fallback.isEmpty() && QDir(fallback) != QDir(folder);
    QString fallbackWhy;
    Outcome fallbackOutcome = Outcome::Unusable;
    if (both) {
        makePrivateFolder(fallback);
        fallbackOutcome = tryFolder(fallback, name, fallbackWhy);
        if (fallbackOutcome == Outcome::HeldByAnother) {
            m_previousInstance = true;
            return;
        }
    }
    QString why;
    const Outcome outcome = tryFolder(folder, name, why);
    if (outcome == Outcome::HeldByAnother) {
        m_previousInstance = true;
        closeLocks();
        return;
    }
    if (outcome == Outcome::Taken)
        return;
    m_problem = why;
    if (fallbackOutcome == Outcome::Taken) {
        m_problem += u"; using %1 instead"_s.arg(lockPath(fallback, name));
        return;
    }
    if (both)
        m_problem += u"; "_s + fallbackWhy;
    m_problem += u"; starting without the check for a running copy"_s;
}

void InstanceLock::closeLocks()
{
    for (int &file : m_files) {
        if (file >= 0)
            ::close(file);
        file = -1;
    }
}

InstanceLock::~InstanceLock()
{
    // The files stay: removing one would let a copy that opened it just before lock a file no
    // longer in the folder, beside a new one.
    closeLocks();
}

InstanceLock::Outcome InstanceLock::tryFolder(const QString &folder, const QString &name,
                                              QString &why)
{
    // flock() rather than QLockFile: the lock belongs to the open file, so a second lock in this
    // same process is refused too, and the kernel drops it when its holder is gone. Nothing is
    // written, so nothing waits for the disk at start (QLockFile syncs the pid it writes).
    const QString path = lockPath(folder, name);
    const int file = ::open(QFile::encodeName(path).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (file < 0) {
        switch (errno) {
        case ELOOP:
            why = u"%1 is a symbolic link, not a lock file"_s.arg(path);
            break;
        case EISDIR:
            why = u"%1 is a folder, not a lock file"_s.arg(path);
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            why = u"cannot create %1: the folder cannot be written"_s.arg(path);
            break;
        default:
            why = u"cannot create %1"_s.arg(path);
        }
        return Outcome::Unusable;
    }
    struct stat status;
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(file);
        why = u"%1 is not a lock file"_s.arg(path);
        return Outcome::Unusable;
    }
    if (::flock(file, LOCK_EX | LOCK_NB) == 0) {
        m_files[m_files[0] < 0 ? 0 : 1] = file;
        return Outcome::Taken;
    }
    const bool held = errno == EWOULDBLOCK;
    ::close(file);
    if (held)
        return Outcome::HeldByAnother;
    why = u"cannot lock %1"_s.arg(path);
    return Outcome::Unusable;
}

namespace {

// The home folder the password database gives the user; HOME only where it has none.
QString passwordHome()
{
    // getpwuid_r with a buffer of our own: the program may have threads by the time it asks.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    QByteArray buffer(size > 0 ? qsizetype(size) : 16384, Qt::Uninitialized);
    struct passwd entry;
    struct passwd *found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), std::size_t(buffer.size()), &found) == 0
        && found && found->pw_dir && found->pw_dir[0] == '/')
        return QFile::decodeName(found->pw_dir);
    return QDir::homePath();
}

// A folder where no other account can have made the lock first: a real folder (no link), the
// user's own (system/ownfolder.h).
bool isUsersOwn(const QString &folder)
{
    struct stat status;
    return ::lstat(QFile::encodeName(folder).constData(), &status) == 0
        && S_ISDIR(status.st_mode) && isOwn(status);
}

} // namespace

QString InstanceLock::userFolder()
{
    return userFolder(u"/run/user"_s, passwordHome());
}

QString InstanceLock::userFolder(const QString &runtimeRoot, const QString &home)
{
    // Not QStandardPaths::RuntimeLocation: that follows XDG_RUNTIME_DIR, and without it Qt
    // makes a folder in /tmp of its own and warns.
    const QString runtime = QDir(runtimeRoot).filePath(QString::number(::getuid()));
    if (isUsersOwn(runtime))
        return runtime;
    // The shared temporary folder would let another account hold the lock first, so the
    // user's cache.
    const QString folder = QDir(home).filePath(u".cache/pexilo"_s);
    makePrivateFolder(folder);
    return folder;
}

QString InstanceLock::fallbackFolder()
{
    return QDir(passwordHome()).filePath(u".cache/pexilo"_s);
}
