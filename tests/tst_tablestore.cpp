// SPDX-License-Identifier: MIT
// The cache folder the solver's tables are built into is another account's to attack: folders
// of every owner and mode, links at the folder and at a table's name, tables of another's. For
// each: where the table was built, where it was read from, and which file changed (none outside
// the player's own folder). A cache that cannot be written is said once, and the hints go on.
#include "hintengine.h"
#include "tablefile.h"
#include "tablestore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// An account other than the player's, for folders and files that are not the player's.
constexpr uid_t otherAccount = 65534;

// The group whose table the cases leave out of the data folder: it builds in no time.
const std::vector<int> smallGroup = {4};

// What stands in a folder, as lstat sees it (no link followed): the name, the kind, the inode,
// the owner, the mode and a digest of a file's bytes.
QStringList listing(const QString &folder)
{
    QStringList entries;
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                     | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        const QString path = QDir(folder).filePath(name);
        struct stat status;
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
            entries << name + u" gone"_s;
            continue;
        }
        QByteArray digest;
        if (S_ISREG(status.st_mode)) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        } else if (S_ISLNK(status.st_mode)) {
            digest = QFile::encodeName(QFile::symLinkTarget(path));
        }
        entries << u"%1 %2 ino %3 uid %4 mode %5 %6"_s.arg(name)
                       .arg(S_ISREG(status.st_mode) ? u"file"_s
                                : S_ISDIR(status.st_mode) ? u"folder"_s
                                : S_ISLNK(status.st_mode) ? u"link"_s
                                                          : u"other"_s)
                       .arg(status.st_ino)
                       .arg(status.st_uid)
                       .arg(status.st_mode & 07777, 4, 8, QChar(u'0'))
                       .arg(QString::fromLatin1(digest));
    }
    return entries;
}

QStringList without(QStringList entries, const QString &name)
{
    entries.removeIf([&](const QString &entry) { return entry.startsWith(name + u' '); });
    return entries;
}

// Sets a file's last change `age` back from now, no link followed.
bool makeOlder(const QString &path, std::chrono::seconds age)
{
    const struct timespec when[2] = {{0, UTIME_OMIT},
                                     {std::time(nullptr) - time_t(age.count()), 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), when,
                       AT_SYMLINK_NOFOLLOW) == 0;
}

// A process number that no process has now: one of a process that has ended.
qint64 deadProcess()
{
    QProcess ended;
    ended.start(u"true"_s, {});
    const qint64 number = ended.waitForStarted() ? ended.processId() : 0;
    ended.waitForFinished();
    return number > 0 ? number : 999999999;
}

bool setOwnerAndMode(const QString &path, uid_t owner, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return ::lchown(name.constData(), owner, gid_t(-1)) == 0
        && ::chmod(name.constData(), mode) == 0;
}

} // namespace

class tst_TableStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cacheFolder_data();
    void cacheFolder();
    void noticeSaidOncePerFolder();
    void noticeComesWithTheFirstHint();
    void saveKilledAtEachStep_data();
    void saveKilledAtEachStep();
    void saveOnFullDisk_data();
    void saveOnFullDisk();
    void partFilesOfOtherRuns_data();
    void partFilesOfOtherRuns();

private:
    // The true table of smallGroup, and a sound file of it whose values are wrong: a table
    // taken from it shows where it was read.
    void writeTable(const QString &path, bool wrongValues) const;
    std::unique_ptr<PatternSet> load(const QString &cacheFolder, QStringList *notices);

    std::unique_ptr<PatternSet> m_tables;
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_data; // every table of the build but smallGroup's
};

void tst_TableStore::initTestCase()
{
    QString error;
    m_tables = TableStore::load(TableStore::defaultFolders(), QString(), &error);
    QVERIFY2(m_tables, qPrintable(error));
}

void tst_TableStore::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    m_data = m_root->filePath(u"data"_s);
    QVERIFY(QDir().mkdir(m_data));
    for (const std::vector<int> &group : PatternSet::groupsOf(PatternSet::standardPartitions())) {
        if (group == smallGroup)
            continue;
        const QString name = PatternTable::fileName(group);
        QString found;
        for (const QString &folder : TableStore::defaultFolders()) {
            if (QFileInfo::exists(QDir(folder).filePath(name)))
                found = QDir(folder).filePath(name);
        }
        QVERIFY2(!found.isEmpty(), qPrintable(name));
        QVERIFY(QFile::link(found, QDir(m_data).filePath(name)));
    }
}

void tst_TableStore::writeTable(const QString &path, bool wrongValues) const
{
    QVERIFY(saveTable(*m_tables->table(smallGroup), path));
    if (!wrongValues)
        return;
    // Other values with their checksums made right: a table any reader takes for sound.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    auto *data = reinterpret_cast<std::uint8_t *>(bytes.data());
    data[64] ^= 0x11;
    const std::uint64_t payload = PatternTable::checksum(data + 64, std::size_t(bytes.size() - 64));
    std::memcpy(data + 48, &payload, 8);
    const std::uint64_t header = PatternTable::checksum(data, 56);
    std::memcpy(data + 56, &header, 8);
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
}

std::unique_ptr<PatternSet> tst_TableStore::load(const QString &cacheFolder, QStringList *notices)
{
    QString error;
    auto tables = TableStore::load({m_data}, cacheFolder, &error, nullptr,
                                   [notices](const QString &line) { *notices << line; });
    if (!tables)
        qWarning("%s", qPrintable(error));
    return tables;
}

void tst_TableStore::cacheFolder_data()
{
    QTest::addColumn<QString>("folder"); // what stands at the cache folder's path
    QTest::addColumn<QString>("atName"); // what stands at the table's name in it
    QTest::addColumn<bool>("read");      // the table found there was taken
    QTest::addColumn<bool>("kept");      // the built table now stands at its name, the player's
    QTest::addColumn<QString>("notice"); // why the folder cannot keep it; empty: nothing said

    const QString anothers = u"it belongs to another account"_s;
    QTest::newRow("own 0700, empty") << u"own 0700"_s << u"nothing"_s << false << true << QString();
    QTest::newRow("own 0755, empty") << u"own 0755"_s << u"nothing"_s << false << true << QString();
    QTest::newRow("missing: made 0700") << u"missing"_s << u"nothing"_s << false << true
                                        << QString();
    QTest::newRow("own 0700, a table") << u"own 0700"_s << u"table"_s << true << false << QString();
    QTest::newRow("own 0755, a table") << u"own 0755"_s << u"table"_s << true << false << QString();
    QTest::newRow("another account's, empty")
        << u"another's 0755"_s << u"nothing"_s << false << false << anothers;
    QTest::newRow("another account's, a table")
        << u"another's 0755"_s << u"table"_s << false << false << anothers;
    QTest::newRow("another account's 0777, a table")
        << u"another's 0777"_s << u"table"_s << false << false << anothers;
    QTest::newRow("own 0777, a table") << u"own 0777"_s << u"table"_s << false << false
                                       << u"other accounts can write to it (mode 0777)"_s;
    QTest::newRow("own 1777, empty") << u"own 1777"_s << u"nothing"_s << false << false
                                     << u"other accounts can write to it (mode 1777)"_s;
    QTest::newRow("own 0775, empty") << u"own 0775"_s << u"nothing"_s << false << false
                                     << u"other accounts can write to it (mode 0775)"_s;
    QTest::newRow("a link to an own folder, a table")
        << u"link"_s << u"table"_s << false << false << u"it is a symbolic link"_s;
    QTest::newRow("a plain file") << u"file"_s << u"nothing"_s << false << false
                                  << u"it is not a folder"_s;
    QTest::newRow("a link at the table's name to a file of the player's")
        << u"own 0700"_s << u"link to the victim"_s << false << true << QString();
    QTest::newRow("a link at the table's name to a sound table")
        << u"own 0700"_s << u"link to a table"_s << false << true << QString();
    QTest::newRow("another account's table") << u"own 0700"_s << u"another's table"_s << false
                                              << true << QString();
    QTest::newRow("own table that others can write")
        << u"own 0700"_s << u"table 0666"_s << false << true << QString();
    QTest::newRow("a FIFO at the table's name")
        << u"own 0700"_s << u"fifo"_s << false << true << QString();
    QTest::newRow("a folder at the table's name")
        << u"own 0700"_s << u"folder"_s << false << false << QString(u"Is a directory"_s);
}

void tst_TableStore::cacheFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, atName);
    QFETCH(bool, read);
    QFETCH(bool, kept);
    QFETCH(QString, notice);
    const bool asRoot = ::geteuid() == 0;
    if (!asRoot && (folder.startsWith(u"another's"_s) || atName == u"another's table"_s))
        QSKIP("only root can give a folder or a file to another account");

    // The player's file outside the cache, and an own folder holding a sound table.
    const QString victim = m_root->filePath(u"victim.txt"_s);
    QFile victimFile(victim);
    QVERIFY(victimFile.open(QIODevice::WriteOnly));
    victimFile.write("the player's own notes\n");
    victimFile.close();
    const QString elsewhere = m_root->filePath(u"elsewhere"_s);
    QVERIFY(QDir().mkdir(elsewhere));
    QVERIFY(setOwnerAndMode(elsewhere, ::geteuid(), 0700));
    const QString name = PatternTable::fileName(smallGroup);
    writeTable(QDir(elsewhere).filePath(name), true);

    const QString cache = m_root->filePath(u"cache/pexilo"_s);
    QVERIFY(QDir().mkpath(m_root->filePath(u"cache"_s)));
    if (folder == u"link"_s) {
        QVERIFY(QFile::link(elsewhere, cache));
    } else if (folder == u"file"_s) {
        QFile file(cache);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (folder != u"missing"_s) {
        QVERIFY(QDir().mkdir(cache));
    }
    const QString atPath = QDir(cache).filePath(name);
    QByteArray anothersTable; // its bytes, checked through a second name kept outside
    if (atName == u"table"_s || atName == u"table 0666"_s || atName == u"another's table"_s) {
        writeTable(atPath, true);
        if (atName == u"table 0666"_s)
            QVERIFY(setOwnerAndMode(atPath, ::geteuid(), 0666));
        if (atName == u"another's table"_s) {
            QVERIFY(setOwnerAndMode(atPath, otherAccount, 0644));
            // A second name for the file, outside the cache: what becomes of the file itself.
            QCOMPARE(::link(QFile::encodeName(atPath).constData(),
                            QFile::encodeName(m_root->filePath(u"another's table"_s)).constData()),
                     0);
        }
    } else if (atName == u"link to the victim"_s) {
        QVERIFY(QFile::link(victim, atPath));
    } else if (atName == u"link to a table"_s) {
        QVERIFY(QFile::link(QDir(elsewhere).filePath(name), atPath));
    } else if (atName == u"fifo"_s) {
        QCOMPARE(::mkfifo(QFile::encodeName(atPath).constData(), 0600), 0);
    } else if (atName == u"folder"_s) {
        QVERIFY(QDir().mkdir(atPath));
    }
    if (folder.startsWith(u"own"_s)) {
        QVERIFY(setOwnerAndMode(cache, ::geteuid(), folder.right(4).toUInt(nullptr, 8)));
    } else if (folder.startsWith(u"another's"_s)) {
        QVERIFY(setOwnerAndMode(cache, otherAccount, folder.right(4).toUInt(nullptr, 8)));
    }
    const QStringList cacheBefore = listing(cache);
    const QStringList elsewhereBefore = listing(elsewhere);
    const QStringList rootBefore = listing(m_root->path());

    QStringList notices;
    const std::unique_ptr<PatternSet> tables = load(cache, &notices);
    QVERIFY(tables);

    // Read from where: the wrong values of the table found there, or the true ones.
    const PatternTable &table = *tables->table(smallGroup);
    const std::size_t payload = table.payloadBytes();
    const auto &truth = m_tables->table(smallGroup)->bytes();
    QCOMPARE(std::memcmp(table.bytes().data(), truth.data(), payload) != 0, read);

    // Built where, and which file changed: outside the cache folder nothing, ever (another
    // account's table replaced in it included: its second name shows it as it was).
    QCOMPARE(listing(elsewhere), elsewhereBefore);
    QCOMPARE(without(listing(m_root->path()), u"cache"_s), without(rootBefore, u"cache"_s));
    QFile victimAfter(victim);
    QVERIFY(victimAfter.open(QIODevice::ReadOnly));
    QCOMPARE(victimAfter.readAll(), QByteArray("the player's own notes\n"));
    if (kept) {
        // The built table stands at its name, a file of the player's alone; nothing else in
        // the folder changed, and nothing was left on the way.
        struct stat status;
        QCOMPARE(::lstat(QFile::encodeName(atPath).constData(), &status), 0);
        QVERIFY(S_ISREG(status.st_mode));
        QCOMPARE(status.st_uid, ::geteuid());
        QCOMPARE(int(status.st_mode & 0777), 0600);
        QString why;
        const PatternTable saved = loadTable(atPath, smallGroup,
                                             PatternSet::encodingOf(smallGroup), &why);
        QVERIFY2(!saved.isEmpty(), qPrintable(why));
        QVERIFY(saved.bytes() == truth);
        QCOMPARE(without(listing(cache), name), without(cacheBefore, name));
        if (folder == u"missing"_s)
            QCOMPARE(int(QFileInfo(cache).permissions() & 0x0777), 0x0700);
    } else {
        QCOMPARE(listing(cache), cacheBefore);
    }

    // Said in one line, naming the folder quoted, or nothing said.
    if (notice.isEmpty()) {
        QCOMPARE(notices, QStringList());
    } else {
        QCOMPARE(notices.size(), 1);
        const QString line = notices.first();
        QVERIFY2(line.startsWith(u"cannot keep the solver's tables in '%1': "_s.arg(cache)),
                 qPrintable(line));
        QVERIFY2(line.contains(notice), qPrintable(line));
        QVERIFY(line.endsWith(u"; they are built in memory for this run only"_s));
        QVERIFY(!line.contains(u'\n'));
    }
}

// A second load into the same folder says nothing more; another folder is said again. Its
// name is quoted: control characters escaped.
void tst_TableStore::noticeSaidOncePerFolder()
{
    const QString cache = m_root->filePath(u"cache\x1b[2J"_s);
    QVERIFY(QDir().mkdir(cache));
    QVERIFY(setOwnerAndMode(cache, ::geteuid(), 0777));
    QStringList notices;
    QVERIFY(load(cache, &notices));
    QVERIFY(load(cache, &notices));
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices.first().contains(u"cache\\e[2J'"_s), qPrintable(notices.first()));
    QVERIFY(!notices.first().contains(u'\x1b'));
    const QString other = m_root->filePath(u"other"_s);
    QVERIFY(QDir().mkdir(other));
    QVERIFY(setOwnerAndMode(other, ::geteuid(), 0777));
    QVERIFY(load(other, &notices));
    QCOMPARE(notices.size(), 2);
}

// At the first hint on the 4x4 board the player hears, once, why the table being built will not
// be kept; the hint is answered all the same, and the engine of a later window says nothing.
void tst_TableStore::noticeComesWithTheFirstHint()
{
    const QString cache = m_root->filePath(u"open"_s);
    QVERIFY(QDir().mkdir(cache));
    QVERIFY(setOwnerAndMode(cache, ::geteuid(), 0757));
    const Cells oneMove = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15};
    for (int window = 0; window < 2; ++window) {
        HintEngine engine;
        engine.setBudgets({300ms, 0ms, 1s});
        engine.setTableFolders({m_data}, cache);
        QSignalSpy ready(&engine, &HintEngine::moveReady);
        QSignalSpy failed(&engine, &HintEngine::failed);
        engine.press(oneMove);
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 1, 60000);
        QCOMPARE(ready.at(0).at(0).toInt(), 15);
        // The search goes on to the tables and ends.
        QTRY_COMPARE_WITH_TIMEOUT(HintEngine::threadsRunning(), 0, 60000);
        QCoreApplication::processEvents();
        if (window == 0) {
            QCOMPARE(failed.size(), 1);
            QVERIFY2(failed.at(0).at(0).toString().contains(u"(mode 0757)"_s),
                     qPrintable(failed.at(0).at(0).toString()));
        } else {
            QCOMPARE(failed.size(), 0);
        }
    }
    QCOMPARE(listing(cache), QStringList());
}

void tst_TableStore::saveKilledAtEachStep_data()
{
    QTest::addColumn<QString>("step"); // where the save was killed
    QTest::addColumn<bool>("old");     // its part file left longer than a save takes
    for (const char *step : {"made", "written", "renamed"}) {
        QTest::addRow("killed once %s, at once", step) << QString::fromLatin1(step) << false;
        QTest::addRow("killed once %s, long ago", step) << QString::fromLatin1(step) << true;
    }
}

// A game killed while it saves a built table (SIGKILL, or SIGTERM at a logout): the next run
// takes no part of that save for a table, builds what is not there whole, and removes the part
// file once it is older than a save could take. Nothing of it stays.
void tst_TableStore::saveKilledAtEachStep()
{
    QFETCH(QString, step);
    QFETCH(bool, old);
    const QString cache = m_root->filePath(u"cache"_s);
    const QString name = PatternTable::fileName(smallGroup);
    QProcess killed;
    killed.setProcessChannelMode(QProcess::ForwardedChannels);
    killed.start(QStringLiteral(PEXILO_TABLESTORE_HELPER), {m_data, cache, step});
    QVERIFY(killed.waitForStarted());
    const qint64 number = killed.processId();
    QVERIFY(killed.waitForFinished(120000));
    QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
    const QString part = u"%1.%2.new"_s.arg(name).arg(number);
    const QStringList left = QDir(cache).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    if (step == u"renamed"_s) {
        QCOMPARE(left, QStringList{name});
    } else {
        QCOMPARE(left, QStringList{part});
        if (old)
            QVERIFY(makeOlder(QDir(cache).filePath(part),
                              TableStore::partFileWriting + std::chrono::minutes(1)));
    }

    QStringList notices;
    const std::unique_ptr<PatternSet> tables = load(cache, &notices);
    QVERIFY(tables);
    QCOMPARE(notices, QStringList());
    QVERIFY(tables->table(smallGroup)->bytes() == m_tables->table(smallGroup)->bytes());
    QString why;
    const PatternTable kept = loadTable(QDir(cache).filePath(name), smallGroup,
                                        PatternSet::encodingOf(smallGroup), &why);
    QVERIFY2(!kept.isEmpty(), qPrintable(why));
    QVERIFY(kept.bytes() == m_tables->table(smallGroup)->bytes());
    QStringList expected{name};
    if (step != u"renamed"_s && !old)
        expected << part; // another run's save could still be writing it
    expected.sort();
    QCOMPARE(QDir(cache).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
             expected);
}

void tst_TableStore::saveOnFullDisk_data()
{
    QTest::addColumn<QString>("before"); // what stands at the table's name: nothing, damaged
    QTest::addColumn<int>("room");       // the bytes a write may reach: -1, all but half the entries
    for (const char *before : {"nothing", "damaged"}) {
        const QString stands = QString::fromLatin1(before);
        QTest::addRow("%s there, no room at all", before) << stands << 0;
        QTest::addRow("%s there, room for the header", before) << stands << 64;
        QTest::addRow("%s there, room for half the entries", before) << stands << -1;
    }
}

// The disk fills while a built table is saved: the write fails part-way (EFBIG here, as ENOSPC
// on a full disk). The player is told once that the tables are built in memory for this run;
// the run has its tables all the same, nothing of the save stays, what stood in the folder
// stands as it was, and a later run with room keeps the table.
void tst_TableStore::saveOnFullDisk()
{
    QFETCH(QString, before);
    QFETCH(int, room);
    const QString cache = m_root->filePath(u"cache"_s);
    const QString name = PatternTable::fileName(smallGroup);
    QVERIFY(QDir().mkdir(cache));
    QVERIFY(setOwnerAndMode(cache, ::geteuid(), 0700));
    // A file the cache holds beside it, and what stands at the name of the table to build.
    writeTable(QDir(cache).filePath(PatternTable::fileName({1, 2})), false);
    if (before == u"damaged"_s) {
        QFile damaged(QDir(cache).filePath(name));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        QVERIFY(damaged.write(QByteArray(100, 'x')) == 100);
    }
    const qint64 payload = qint64(m_tables->table(smallGroup)->payloadBytes());
    const qint64 limit = room >= 0 ? room : 64 + payload / 2;
    QVERIFY(limit < 64 + payload);
    const QStringList cacheBefore = listing(cache);

    QProcess full;
    full.start(QStringLiteral(PEXILO_TABLESTORE_HELPER),
               {m_data, cache, u"full"_s, QString::number(limit)});
    QVERIFY(full.waitForFinished(120000));
    const QString said = QString::fromLocal8Bit(full.readAllStandardError());
    QCOMPARE(full.exitStatus(), QProcess::NormalExit);
    QVERIFY2(full.exitCode() == 0, qPrintable(said));
    const QStringList lines = said.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(u"cannot keep the solver's tables in '%1': %2"_s
                                          .arg(cache, QString::fromLocal8Bit(std::strerror(EFBIG)))),
             qPrintable(lines.first()));
    QVERIFY(lines.first().endsWith(u"; they are built in memory for this run only"_s));
    QCOMPARE(listing(cache), cacheBefore);

    QStringList notices;
    const std::unique_ptr<PatternSet> tables = load(cache, &notices);
    QVERIFY(tables);
    QCOMPARE(notices, QStringList());
    QString why;
    const PatternTable kept = loadTable(QDir(cache).filePath(name), smallGroup,
                                        PatternSet::encodingOf(smallGroup), &why);
    QVERIFY2(!kept.isEmpty(), qPrintable(why));
    QVERIFY(kept.bytes() == m_tables->table(smallGroup)->bytes());
    QCOMPARE(without(listing(cache), name), without(cacheBefore, name));
}

void tst_TableStore::partFilesOfOtherRuns_data()
{
    // What stands in the cache folder beside the tables, whose process, how old; whether a
    // run that uses the folder removes it.
    QTest::addColumn<QString>("entry");   // its name; PID: a process that has ended
    QTest::addColumn<QString>("kind");    // file, folder or link
    QTest::addColumn<int>("minutes");     // since its last change
    QTest::addColumn<bool>("removed");
    const int save = int(TableStore::partFileWriting.count());
    const QString part = PatternTable::fileName({1, 2, 3}) + u".PID.new"_s;
    QTest::newRow("an ended run's, older than a save") << part << u"file"_s << save + 1 << true;
    QTest::newRow("an ended run's, fresh") << part << u"file"_s << 1 << false;
    QTest::newRow("the earlier way's temporary file")
        << part + u".aB3xYz"_s << u"file"_s << save + 1 << true;
    const QString running = PatternTable::fileName({4}) + u".1.new"_s;
    QTest::newRow("a running process's, an hour old") << running << u"file"_s << 60 << false;
    QTest::newRow("a running process's, two days old") << running << u"file"_s << 2880 << true;
    QTest::newRow("a folder of that name") << part << u"folder"_s << save + 1 << false;
    QTest::newRow("a link of that name") << part << u"link"_s << save + 1 << false;
    QTest::newRow("a file of the player's") << u"notes.txt"_s << u"file"_s << 2880 << false;
    QTest::newRow("no number") << PatternTable::fileName({4}) + u".new"_s << u"file"_s << 2880
                               << false;
}

void tst_TableStore::partFilesOfOtherRuns()
{
    QFETCH(QString, entry);
    QFETCH(QString, kind);
    QFETCH(int, minutes);
    QFETCH(bool, removed);
    const QString cache = m_root->filePath(u"cache"_s);
    QVERIFY(QDir().mkdir(cache));
    QVERIFY(setOwnerAndMode(cache, ::geteuid(), 0700));
    const QString path = QDir(cache).filePath(
        QString(entry).replace(u"PID"_s, QString::number(deadProcess())));
    if (kind == u"folder"_s) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == u"link"_s) {
        QVERIFY(QFile::link(m_root->filePath(u"victim"_s), path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("a part of a table"), qint64(17));
    }
    QVERIFY(makeOlder(path, std::chrono::minutes(minutes)));
    QStringList notices;
    QVERIFY(load(cache, &notices));
    QCOMPARE(notices, QStringList());
    struct stat status;
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &status) != 0, removed);
}

QTEST_GUILESS_MAIN(tst_TableStore)
#include "tst_tablestore.moc"
