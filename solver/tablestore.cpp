// SPDX-License-Identifier: MIT
#include "tablestore.h"

#include "datafolders.h"
#include "ownfolder.h"
#include "regularfile.h"
#include "terminaltext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace TableStore {

QStringList defaultFolders()
{
    return dataFolders(DataKind::Tables);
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

QString sizeText(qint64 bytes)
{
    return bytes < 1000000 ? u"%1 kB"_s.arg((bytes + 999) / 1000)
                           : u"%1 MB"_s.arg(double(bytes) / 1e6, 0, 'f', 1);
}

// The name a save of this process writes before it renames it: <table>.<pid>.new.
QString partFileName(const QString &table, qint64 pid)
{
    return u"%1.%2.new"_s.arg(table).arg(pid);
}

// The process that wrote a part file of a save, by its name: one of ours, or the temporary
// file of the earlier way of saving (<part>.XXXXXX); 0 for any other name.
qint64 partFileWriter(QStringView name)
{
    // pattern-<tile>[-<tile>...].pdb.<pid>.new[.XXXXXX]; no static object: a search thread may
    // still look while the program ends.
    const auto digits = [](QStringView text) {
        return !text.isEmpty()
            && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    };
    const qsizetype table = name.indexOf(u".pdb."_s);
    if (table < 0 || !name.startsWith(u"pattern-"_s))
        return 0;
    const QList<QStringView> tiles = name.first(table).sliced(8).split(u'-');
    if (!std::all_of(tiles.begin(), tiles.end(), digits))
        return 0;
    const QList<QStringView> rest = name.sliced(table + 5).split(u'.');
    if (rest.size() < 2 || rest.size() > 3 || !digits(rest[0]) || rest[0].size() > 9
        || rest[1] != u"new"_s)
        return 0;
    if (rest.size() == 3
        && (rest[2].size() != 6
            || !std::all_of(rest[2].begin(), rest[2].end(), [](QChar c) {
                   return c.isLetterOrNumber() && c.unicode() < 128;
               })))
        return 0;
    return rest[0].toLongLong();
}

std::atomic<SaveWatcher> saveWatcher{nullptr};

void step(SaveStep reached)
{
    if (const SaveWatcher watcher = saveWatcher.load())
        watcher(reached);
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
    void removeDeadParts();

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
    removeDeadParts();
    return true;
}

void CacheFolder::removeDeadParts()
{
    // Another copy of the game may be saving into this folder right now; its part file is
    // written from the moment it is made, renamed within seconds, and named by its process.
    // So a part file is dead when its writer is (no such process here) and it is older than a
    // save takes, or, whoever has its number now, when it has not changed for a day.
    const int listed = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *folder = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!folder) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    const auto now = std::chrono::system_clock::now();
    while (const struct dirent *entry = ::readdir(folder)) {
        const qint64 writer = partFileWriter(QFile::decodeName(entry->d_name));
        if (writer <= 0)
            continue;
        struct stat status;
        if (::fstatat(m_fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(status.st_mode))
            continue;
        const auto changed = std::chrono::system_clock::time_point(
            std::chrono::seconds(status.st_mtim.tv_sec));
        const auto age = now - changed;
        const bool writerGone = ::kill(pid_t(writer), 0) != 0 && errno == ESRCH;
        if ((writerGone && age > partFileWriting) || age > std::chrono::hours(24))
            ::unlinkat(m_fd, entry->d_name, 0);
    }
    ::closedir(folder);
}

PatternTable CacheFolder::read(const std::vector<int> &group, QString *why)
{
    QString folderWhy;
    if (!open(false, &folderWhy))
        return {};
    const QString name = PatternTable::fileName(group);
    // No link is followed; a FIFO at the name costs nothing.
    QString refused;
    int error = 0;
    const int fd = openRegular(m_fd, name, Links::Refuse, &refused, &error);
    if (fd < 0) {
        if (error != ENOENT)
            *why = u"%1: %2"_s.arg(QDir(m_path).filePath(name), refused);
        return {};
    }
    struct stat status;
    refused = ::fstat(fd, &status) == 0 ? notOwnWhy(status) : systemError(errno);
    PatternTable table;
    QFile file;
    if (refused.isEmpty()) {
        // The file checked, not whatever may stand at its name by now.
        if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            table = PatternTable::load(file, group, PatternSet::encodingOf(group), &refused);
        else
            refused = file.errorString();
    }
    if (!file.isOpen())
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
    // One new file, made here under a name of this process's, the user's alone from the
    // start, written whole and only then renamed over the table's name: whatever stood there
    // (a link, a file of another's) is replaced, never written through, and the name never
    // holds a part of a table. A save cut short leaves only the part file, which no reader
    // takes and a later run removes (removeDeadParts()).
    const QByteArray part = QFile::encodeName(partFileName(name, ::getpid()));
    ::unlinkat(m_fd, part.constData(), 0); // left by an earlier run of the same number
    const int fd = ::openat(m_fd, part.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *why = systemError(errno);
        return false;
    }
    step(SaveStep::Made);
    bool kept = false;
    {
        QFile file;
        if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                       QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            *why = file.errorString();
        } else if (table.save(file, why)) {
            step(SaveStep::Written);
            // On the disk before it has the table's name: a crash of the system keeps either
            // the old file or the whole new one.
            if (::fsync(fd) == 0)
                kept = true;
            else
                *why = systemError(errno);
        }
    }
    if (kept && ::renameat(m_fd, part.constData(), m_fd, QFile::encodeName(name).constData()) != 0) {
        *why = systemError(errno);
        kept = false;
    }
    if (!kept)
        ::unlinkat(m_fd, part.constData(), 0);
    else
        step(SaveStep::Renamed);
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
            QFile file;
            QString why;
            int notOpened = 0;
            if (openRegularFile(file, path, &why, &notOpened)) {
                table = PatternTable::load(file, group, encoding, &why);
                if (!table.isEmpty())
                    break;
            } else if (notOpened == ENOENT) {
                continue;
            }
            if (firstError.isEmpty())
                firstError = u"%1: %2"_s.arg(path, why);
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

void setSaveWatcher(SaveWatcher watcher)
{
    saveWatcher = watcher;
}

} // namespace TableStore
