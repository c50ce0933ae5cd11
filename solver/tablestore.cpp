// SPDX-License-Identifier: MIT
#include "tablestore.h"

#include "terminaltext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace TableStore {

QStringList defaultFolders()
{
    QStringList folders;
    if (QCoreApplication::instance()) {
        folders << QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                   + QStringLiteral(PEXILO_BIN_TO_DATADIR));
    }
    // A build tree's own tables, for the tests, the benchmarks and scripts/play.sh, which set
    // this. No folder of the build is compiled in: the package would carry the builder's path,
    // and trust a table anyone could put there once the build is gone.
    const QString buildTables = qEnvironmentVariable("PEXILO_TABLE_FOLDER");
    if (QDir::isAbsolutePath(buildTables))
        folders << buildTables;
    return folders;
}

QString defaultCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A path to an open file or folder itself, whatever has become of its name since: how the
// table file's reader and writer, which take paths, are handed exactly what was checked.
QString pathOf(int fd)
{
    return u"/proc/self/fd/%1"_s.arg(fd);
}

// Why a file or folder is not to be trusted: another account's, or one that another account
// can write; empty when it is the user's own and closed to others.
QString notOwnWhy(const struct stat &status)
{
    if (status.st_uid != ::geteuid())
        return u"it belongs to another account"_s;
    if (status.st_mode & (S_IWGRP | S_IWOTH))
        return u"other accounts can write to it (mode %1)"_s.arg(status.st_mode & 07777, 4, 8,
                                                                 QChar(u'0'));
    return {};
}

QString sizeText(qint64 bytes)
{
    return bytes < 1000000 ? u"%1 kB"_s.arg((bytes + 999) / 1000)
                           : u"%1 MB"_s.arg(double(bytes) / 1e6, 0, 'f', 1);
}

// The bytes of a group's table file, its 64-byte header included.
qint64 fileBytes(const std::vector<int> &group)
{
    return 64
        + qint64(PatternTable::payloadSize(PatternSet::encodingOf(group),
                                           PatternTable::entryCountFor(int(group.size()))));
}

// The cache folder, opened once for a load and checked on what was opened: what is read and
// written below is in that folder, whatever becomes of its path meanwhile.
class CacheFolder
{
public:
    explicit CacheFolder(const QString &path) : m_path(path) {}
    ~CacheFolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CacheFolder(const CacheFolder &) = delete;
    CacheFolder &operator=(const CacheFolder &) = delete;

    // The group's table when a sound copy of it is there, in a file the user's own; otherwise
    // an empty table and, where something stood at its name, why it was not taken.
    PatternTable read(const std::vector<int> &group, QString *why);
    // Whether a file of `bytes` can be kept there, the folder made first when it is missing;
    // if not, why.
    bool canKeep(qint64 bytes, QString *why);
    bool keep(const PatternTable &table, QString *why);

private:
    bool open(bool create, QString *why);

    QString m_path;
    int m_fd = -1;
    QString m_problem; // why the folder is not to be used, once found
};

bool CacheFolder::open(bool create, QString *why)
{
    if (m_fd >= 0)
        return true;
    if (!m_problem.isEmpty()) {
        *why = m_problem;
        return false;
    }
    const QByteArray path = QFile::encodeName(m_path);
    const auto openFolder = [&] {
        return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    };
    int fd = openFolder();
    if (fd < 0 && errno == ENOENT) {
        if (!create) {
            *why = systemError(ENOENT); // nothing to read there yet
            return false;
        }
        // The user's alone from the start; the folders above it as any of the user's.
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        if (::mkdir(path.constData(), 0700) == 0 || errno == EEXIST)
            fd = openFolder();
    }
    if (fd < 0) {
        const int error = errno;
        struct stat status;
        if (::lstat(path.constData(), &status) == 0 && S_ISLNK(status.st_mode))
            m_problem = u"it is a symbolic link"_s;
        else if (error == ENOTDIR)
            m_problem = u"it is not a folder"_s;
        else
            m_problem = systemError(error);
        *why = m_problem;
        return false;
    }
    struct stat status;
    m_problem = ::fstat(fd, &status) == 0 ? notOwnWhy(status) : systemError(errno);
    if (!m_problem.isEmpty()) {
        ::close(fd);
        *why = m_problem;
        return false;
    }
    m_fd = fd;
    return true;
}

PatternTable CacheFolder::read(const std::vector<int> &group, QString *why)
{
    QString folderWhy;
    if (!open(false, &folderWhy))
        return {};
    const QString name = PatternTable::fileName(group);
    // Non-blocking: a FIFO at the name costs nothing. No link is followed.
    const int fd = ::openat(m_fd, QFile::encodeName(name).constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT)
            *why = u"%1: %2"_s.arg(QDir(m_path).filePath(name),
                                   errno == ELOOP ? u"a symbolic link"_s : systemError(errno));
        return {};
    }
    struct stat status;
    QString refused;
    if (::fstat(fd, &status) != 0)
        refused = systemError(errno);
    else if (!S_ISREG(status.st_mode))
        refused = u"not a regular file"_s;
    else
        refused = notOwnWhy(status);
    PatternTable table;
    if (refused.isEmpty()) {
        // The file checked, not whatever may stand at its name by now.
        const QString opened = pathOf(fd);
        table = PatternTable::load(opened, group, PatternSet::encodingOf(group), &refused);
        refused.remove(0, opened.size() + 2); // "<path>: why"
    }
    ::close(fd);
    if (table.isEmpty())
        *why = u"%1: %2"_s.arg(QDir(m_path).filePath(name), refused);
    return table;
}

bool CacheFolder::canKeep(qint64 bytes, QString *why)
{
    if (!open(true, why))
        return false;
    // A folder or file system that cannot be written, or is too full, is found now, before
    // the build, rather than when its work would be saved.
    if (::faccessat(m_fd, ".", W_OK, AT_EACCESS) != 0) {
        *why = systemError(errno);
        return false;
    }
    struct statvfs space;
    if (::fstatvfs(m_fd, &space) == 0) {
        const qint64 free = qint64(space.f_bavail) * qint64(space.f_frsize);
        if (free < bytes) {
            *why = u"not enough room (%1 free, %2 needed)"_s.arg(sizeText(free), sizeText(bytes));
            return false;
        }
    }
    return true;
}

bool CacheFolder::keep(const PatternTable &table, QString *why)
{
    const QString name = PatternTable::fileName(table.tiles());
    // The new file is made here, the user's alone, under a name of this process's; the writer
    // keeps the mode of the file it replaces, so it is never open to others on the way. Then
    // it is renamed over the table's name: whatever stood there (a link, a file of another's)
    // is replaced, never written through.
    const QString partName = u"%1.%2.new"_s.arg(name).arg(::getpid());
    const QByteArray part = QFile::encodeName(partName);
    ::unlinkat(m_fd, part.constData(), 0); // left by an earlier run of the same number
    const int fd = ::openat(m_fd, part.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *why = systemError(errno);
        return false;
    }
    ::close(fd);
    const QString partPath = pathOf(m_fd) + u'/' + partName;
    QString saveWhy;
    bool kept = table.save(partPath, &saveWhy);
    if (!kept) {
        const QString prefix = u"cannot write %1: "_s.arg(partPath);
        *why = saveWhy.startsWith(prefix) ? saveWhy.mid(prefix.size()) : saveWhy;
    } else if (::fchmodat(m_fd, part.constData(), 0600, 0) != 0
               || ::renameat(m_fd, part.constData(), m_fd, QFile::encodeName(name).constData())
                   != 0) {
        *why = systemError(errno);
        kept = false;
    }
    if (!kept)
        ::unlinkat(m_fd, part.constData(), 0);
    return kept;
}

// Why a folder cannot keep the tables is said once a run: every engine loads its own tables,
// and a window of the other size, or the next one, would say it again.
void say(const Notice &notice, const QString &folder, const QString &why)
{
    // Never destroyed: a search thread may still load tables while the program ends.
    static std::mutex *const mutex = new std::mutex;
    static QSet<QString> *const said = new QSet<QString>;
    if (!notice)
        return;
    {
        std::lock_guard lock(*mutex);
        if (said->contains(folder))
            return;
        said->insert(folder);
    }
    notice(u"cannot keep the solver's tables in %1: %2; they are built in memory for this run "
           "only"_s.arg(quoteForTerminal(folder), why));
}

} // namespace

std::unique_ptr<PatternSet> load(const QStringList &folders, const QString &cacheFolder,
                                 QString *error, const std::atomic<bool> *stop,
                                 const Notice &notice)
{
    const std::vector<Partition> partitions = PatternSet::standardPartitions();
    std::vector<PatternTable> tables;
    CacheFolder cache(cacheFolder);
    bool keeping = !cacheFolder.isEmpty(); // till the folder is found unable to keep them
    const auto cannotKeep = [&](const QString &why) {
        keeping = false;
        say(notice, cacheFolder, why);
    };
    for (const std::vector<int> &group : PatternSet::groupsOf(partitions)) {
        const QString name = PatternTable::fileName(group);
        const PatternTable::Encoding encoding = PatternSet::encodingOf(group);
        QString firstError;
        PatternTable table;
        for (const QString &folder : folders) {
            const QString path = QDir(folder).filePath(name);
            if (!QFile::exists(path))
                continue;
            QString why;
            table = PatternTable::load(path, group, encoding, &why);
            if (!table.isEmpty())
                break;
            if (firstError.isEmpty())
                firstError = why;
        }
        if (table.isEmpty() && !cacheFolder.isEmpty()) {
            QString why;
            table = cache.read(group, &why);
            if (table.isEmpty() && firstError.isEmpty())
                firstError = why;
        }
        if (table.isEmpty()) {
            if (cacheFolder.isEmpty()) {
                *error = QStringLiteral("cannot load the solver's tables: %1")
                             .arg(firstError.isEmpty() ? name + QStringLiteral(" not found")
                                                       : firstError);
                return nullptr;
            }
            QString why;
            if (keeping && !cache.canKeep(fileBytes(group), &why))
                cannotKeep(why);
            table = PatternSet::buildTable(group, stop);
            if (table.isEmpty()) {
                *error = QStringLiteral("stopped");
                return nullptr;
            }
            // Kept in memory whatever becomes of the file: the next run builds it again.
            if (keeping && !cache.keep(table, &why))
                cannotKeep(why);
        }
        tables.push_back(std::move(table));
    }
    return PatternSet::make(partitions, std::move(tables)); // every group has its table here
}

} // namespace TableStore
