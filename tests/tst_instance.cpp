// SPDX-License-Identifier: MIT
// Only one copy runs at a time: two real processes, and a start after a killed copy. A lock that
// is no lock file (a folder, a link, a fifo) or a runtime folder that cannot be
// written never keeps the player out, and never lets a second copy in.
#include "instancelock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

class tst_Instance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void secondCopyIsRefused();
    void killedCopyDoesNotBlock();
    void lockIsHeldForItsLife();
    void folderWithoutLockNeverBlocks();
    void fallbackFolder_data();
    void fallbackFolder();
    void notALockStartsAndKeepsOneCopy_data();
    void notALockStartsAndKeepsOneCopy();
    void readOnlyRuntimeFolderKeepsOneCopy();
    void userFolder_data();
    void userFolder();
    void oneCopyWhateverTheEnvironment_data();
    void oneCopyWhateverTheEnvironment();
    void oneCopyWhereverTheRuntimeFolderWent_data();
    void oneCopyWhereverTheRuntimeFolderWent();

private:
    QProcess *start(const QStringList &arguments = {});
    void refusedWhileFirstRuns(const std::function<QProcess *()> &startCopy);
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<QTemporaryDir> m_cache;
    // Runs the helper through this program and these arguments first, when set.
    QStringList m_wrapper;
    // The lock where the real program takes it, not in this case's folders.
    bool m_usersOwnLock = false;
    // XDG_RUNTIME_DIR for the next copy: a folder, or empty to leave it unset.
    QString m_runtimeVariable;
};

void tst_Instance::init()
{
    // Fresh folders for every case: a lock that a case leaves behind must not meet the next.
    m_runtime = std::make_unique<QTemporaryDir>();
    m_cache = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
    QVERIFY(m_cache->isValid());
    m_wrapper.clear();
    m_usersOwnLock = false;
    m_runtimeVariable = m_runtime->path();
}

QProcess *tst_Instance::start(const QStringList &arguments)
{
    auto *process = new QProcess(this);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (m_runtimeVariable.isEmpty())
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    else
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeVariable);
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_cache->path());
    // A Wayland socket is looked for in XDG_RUNTIME_DIR unless named by its path: the copies'
    // runtime folder is another, so they are given the path of this test's socket.
    const QString wayland = environment.value(QStringLiteral("WAYLAND_DISPLAY"));
    if (!wayland.isEmpty() && !wayland.startsWith(u'/') && qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"),
                           qEnvironmentVariable("XDG_RUNTIME_DIR") + u'/' + wayland);
    // The copies run on the platform this test runs on: offscreen, or X11 or Wayland in the
    // runs on a display.
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process->setProcessEnvironment(environment);
    const QString helper = QCoreApplication::applicationDirPath()
        + QStringLiteral("/tst_instance_helper");
    // The lock in this case's own folders: the runtime folder, and the cache's pexilo folder.
    const QStringList withLock = m_usersOwnLock ? arguments
        : arguments + QStringList{u"--lock-folder="_qs + m_runtime->path(),
                                  u"--lock-fallback="_qs + m_cache->filePath(u"pexilo"_qs)};
    if (m_wrapper.isEmpty()) {
        process->setProgram(helper);
        process->setArguments(withLock);
    } else {
        process->setProgram(m_wrapper.first());
        process->setArguments(m_wrapper.mid(1) + QStringList{helper} + withLock);
    }
    process->start();
    return process;
}

static bool waitForLine(QProcess *process, const QByteArray &line, QByteArray &seen)
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (seen.contains(line))
            return true;
        process->waitForReadyRead(100);
        seen += process->readAllStandardOutput();
    }
    return seen.contains(line);
}

void tst_Instance::secondCopyIsRefused()
{
    refusedWhileFirstRuns([this] { return start(); });
}

// Starts a copy, then a second one while the first shows its window: the second is refused and
// the first goes on.
void tst_Instance::refusedWhileFirstRuns(const std::function<QProcess *()> &startCopy)
{
    QProcess *first = startCopy();
    QByteArray firstOutput;
    QVERIFY2(waitForLine(first, "shown\n", firstOutput),
             (firstOutput + first->readAllStandardError()).constData());

    QProcess *second = startCopy();
    QVERIFY(second->waitForFinished(10000));
    const QByteArray output = second->readAllStandardOutput();
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(QString::fromUtf8(output),
             QStringLiteral("message|tst_instance_helper|游戏已运行，请检查！\n"));

    // The first copy goes on as it was.
    QCOMPARE(first->state(), QProcess::Running);
    first->terminate();
    first->waitForFinished(5000);
}

void tst_Instance::killedCopyDoesNotBlock()
{
    QProcess *first = start();
    QByteArray firstOutput;
    QVERIFY2(waitForLine(first, "shown\n", firstOutput), firstOutput.constData());
    first->kill();
    QVERIFY(first->waitForFinished(5000));

    QProcess *next = start({QStringLiteral("--quit-when-shown")});
    QVERIFY(next->waitForFinished(10000));
    QCOMPARE(next->readAllStandardOutput(), QByteArray("shown\n"));
    QCOMPARE(next->exitCode(), 0);
}

void tst_Instance::lockIsHeldForItsLife()
{
    auto first = std::make_unique<InstanceLock>(m_runtime->path(), QStringLiteral("held"));
    QVERIFY(!first->previousInstance());
    QVERIFY(InstanceLock(m_runtime->path(), QStringLiteral("held")).previousInstance());
    QVERIFY(!InstanceLock(m_runtime->path(), QStringLiteral("other")).previousInstance());
    first.reset();
    QVERIFY(!InstanceLock(m_runtime->path(), QStringLiteral("held")).previousInstance());
}

void tst_Instance::folderWithoutLockNeverBlocks()
{
    // A lock that cannot even be written says nothing about another copy.
    const InstanceLock lock(m_runtime->filePath(QStringLiteral("missing/folder")),
                            QStringLiteral("pexilo"));
    QVERIFY(!lock.previousInstance());
}

void tst_Instance::fallbackFolder_data()
{
    // Folders below a plain file can be neither made nor written, by root either.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<bool>("locked");        // whether a lock is held, and keeps a second out
    QTest::addColumn<QString>("problem");
    QTest::newRow("runtime folder usable") << u"runtime"_qs << u"cache/pexilo"_qs << true << QString();
    QTest::newRow("runtime folder below a file")
        << u"file/runtime"_qs << u"cache/pexilo"_qs << true
        << u"cannot create %1/file/runtime/pexilo.lock; using %1/cache/pexilo/pexilo.lock instead"_qs;
    QTest::newRow("both below a file")
        << u"file/runtime"_qs << u"file/cache"_qs << false
        << u"cannot create %1/file/runtime/pexilo.lock; cannot create %1/file/cache/pexilo.lock; "
           "starting without the check for a running copy"_qs;
    QTest::newRow("no fallback") << u"file/runtime"_qs << QString() << false
                                 << u"cannot create %1/file/runtime/pexilo.lock; "
                                    "starting without the check for a running copy"_qs;
}

void tst_Instance::fallbackFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, fallback);
    QFETCH(bool, locked);
    QFETCH(QString, problem);
    const QString root = m_runtime->path();
    QFile file(m_runtime->filePath(u"file"_qs));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QDir().mkdir(m_runtime->filePath(u"runtime"_qs)));
    const QString fallbackPath = fallback.isEmpty() ? QString() : m_runtime->filePath(fallback);

    const InstanceLock first(m_runtime->filePath(folder), u"pexilo"_qs, fallbackPath);
    QVERIFY(!first.previousInstance());
    QCOMPARE(first.problem(), problem.isEmpty() ? problem : problem.arg(root));
    const InstanceLock second(m_runtime->filePath(folder), u"pexilo"_qs, fallbackPath);
    QCOMPARE(second.previousInstance(), locked);
    // A fallback folder made for the lock is the user's alone.
    if (locked && !problem.isEmpty()) {
        // Read, write and enter for the user; nothing for group and others.
        QCOMPARE(int(QFileInfo(fallbackPath).permissions() & 0x0777), 0x0700);
    }
}

void tst_Instance::notALockStartsAndKeepsOneCopy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("saysWhy"); // false: the path serves as the lock where it stands
    QTest::newRow("a folder") << u"folder"_qs << true;
    QTest::newRow("a link to a read-only file") << u"link"_qs << true;
    QTest::newRow("a link to nowhere") << u"dangling link"_qs << true;
    QTest::newRow("a fifo") << u"fifo"_qs << true;
    // Any plain file can carry the kernel's lock, and nothing is written into it.
    QTest::newRow("a file of something else") << u"other file"_qs << false;
}

void tst_Instance::notALockStartsAndKeepsOneCopy()
{
    QFETCH(QString, kind);
    QFETCH(bool, saysWhy);
    const QString lockPath = m_runtime->filePath(u"pexilo.lock"_qs);
    const QString target = m_cache->filePath(u"target.txt"_qs);
    const QByteArray targetText = "not for writing\n";
    if (kind == u"folder"_qs) {
        QVERIFY(QDir().mkdir(lockPath));
    } else if (kind == u"other file"_qs) {
        QFile other(lockPath);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("notes\n");
    } else if (kind == u"fifo"_qs) {
        QVERIFY(::mkfifo(QFile::encodeName(lockPath).constData(), 0600) == 0);
    } else {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(targetText);
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(QFile::link(kind == u"link"_qs ? target : m_runtime->filePath(u"nowhere"_qs),
                            lockPath));
    }

    // The game starts, and says why it could not use the lock there.
    QProcess *alone = start({QStringLiteral("--quit-when-shown")});
    QVERIFY(alone->waitForFinished(10000));
    QCOMPARE(alone->readAllStandardOutput(), QByteArray("shown\n"));
    QCOMPARE(alone->exitCode(), 0);
    const QByteArray errors = alone->readAllStandardError();
    if (saysWhy)
        QVERIFY2(errors.contains("pexilo: ") && errors.contains(lockPath.toUtf8()), errors.constData());
    else
        QVERIFY2(!errors.contains(lockPath.toUtf8()), errors.constData());

    // Still only one copy at a time: the lock moves to the user's cache folder.
    refusedWhileFirstRuns([this] { return start(); });

    // Nothing was written through a link, nor into a file that stood there.
    if (kind == u"other file"_qs) {
        QFile file(lockPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("notes\n"));
    }
    if (kind == u"link"_qs) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), targetText);
    }
    QVERIFY(!QFileInfo::exists(m_runtime->filePath(u"nowhere"_qs)));
}

void tst_Instance::readOnlyRuntimeFolderKeepsOneCopy()
{
    // A folder mounted read-only refuses even root, for whom a folder's mode is no obstacle: each
    // copy runs in a user and mount namespace of its own, with its runtime folder bound
    // read-only onto itself.
    QProcess probe;
    probe.start(u"unshare"_qs, {u"--user"_qs, u"--map-root-user"_qs, u"--mount"_qs, u"true"_qs});
    if (!probe.waitForFinished(5000) || probe.exitStatus() != QProcess::NormalExit
        || probe.exitCode() != 0)
        QSKIP("unshare --user --mount is not available here");
    m_wrapper = {u"unshare"_qs, u"--user"_qs,  u"--map-root-user"_qs, u"--mount"_qs,
                 u"sh"_qs,      u"-c"_qs,
                 u"mount --bind -o ro \"$0\" \"$0\" && exec \"$@\""_qs, m_runtime->path()};

    refusedWhileFirstRuns([this] { return start(); });
    QVERIFY(QDir(m_runtime->path()).isEmpty());
}

void tst_Instance::userFolder_data()
{
    QTest::addColumn<QString>("runtime"); // what stands at <root>/<uid>
    QTest::addColumn<bool>("chosen");     // whether it holds the lock, not <home>/.cache/pexilo
    QTest::newRow("the user's own folder") << u"folder 0700"_qs << true;
    QTest::newRow("none") << u"none"_qs << false;
    QTest::newRow("readable by others, written by none") << u"folder 0755"_qs << true;
    QTest::newRow("the group can write") << u"folder 0770"_qs << false;
    QTest::newRow("others can write") << u"folder 0703"_qs << false;
    QTest::newRow("a link to the user's own folder") << u"link"_qs << false;
}

void tst_Instance::userFolder()
{
    QFETCH(QString, runtime);
    QFETCH(bool, chosen);
    const QString root = m_runtime->filePath(u"run-user"_qs);
    const QString home = m_cache->filePath(u"home"_qs);
    QVERIFY(QDir().mkpath(root));
    const QString place = QDir(root).filePath(QString::number(::getuid()));
    const QString target = m_runtime->filePath(u"elsewhere"_qs);
    if (runtime.startsWith(u"folder"_qs)) {
        QVERIFY(QDir().mkdir(place));
        QVERIFY(::chmod(QFile::encodeName(place).constData(), runtime.right(4).toUInt(nullptr, 8))
                == 0);
    } else if (runtime == u"link"_qs) {
        QVERIFY(QDir().mkdir(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QFile::link(target, place));
    }
    const QString folder = InstanceLock::userFolder(root, home);
    QCOMPARE(folder, chosen ? place : home + u"/.cache/pexilo"_qs);
    if (!chosen) // made for the lock, the user's alone
        QCOMPARE(int(QFileInfo(folder).permissions() & 0x0777), 0x0700);
}

void tst_Instance::oneCopyWhateverTheEnvironment_data()
{
    // XDG_RUNTIME_DIR of the first and the second copy: "set" (this case's runtime folder),
    // "other" (another folder of the same user), or unset.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("set, then unset") << u"set"_qs << u"unset"_qs;
    QTest::newRow("unset, then set") << u"unset"_qs << u"set"_qs;
    QTest::newRow("set, then another folder") << u"set"_qs << u"other"_qs;
    QTest::newRow("another folder, then unset") << u"other"_qs << u"unset"_qs;
    QTest::newRow("both unset") << u"unset"_qs << u"unset"_qs;
}

void tst_Instance::oneCopyWhateverTheEnvironment()
{
    // The real lock of this user: a game this user plays meanwhile (or a test run beside this
    // one) holds it, and this case cannot run.
    {
        const InstanceLock probe(InstanceLock::userFolder(), u"pexilo"_qs,
                                 InstanceLock::fallbackFolder());
        if (probe.previousInstance())
            QSKIP("a copy of the game runs for this user already");
    }
    QFETCH(QString, first);
    QFETCH(QString, second);
    m_usersOwnLock = true;
    const auto variable = [this](const QString &kind) {
        return kind == u"set"_qs ? m_runtime->path()
            : kind == u"other"_qs ? m_cache->path() : QString();
    };
    m_runtimeVariable = variable(first);
    QProcess *firstCopy = start();
    QByteArray firstOutput;
    QVERIFY2(waitForLine(firstCopy, "shown\n", firstOutput),
             (firstOutput + firstCopy->readAllStandardError()).constData());

    m_runtimeVariable = variable(second);
    QProcess *secondCopy = start();
    QVERIFY(secondCopy->waitForFinished(10000));
    QCOMPARE(QString::fromUtf8(secondCopy->readAllStandardOutput()),
             QStringLiteral("message|tst_instance_helper|游戏已运行，请检查！\n"));
    QCOMPARE(firstCopy->state(), QProcess::Running);
    firstCopy->terminate();
    QVERIFY(firstCopy->waitForFinished(5000));

    // The lock's place is ours, and says nothing of a runtime folder. Qt's platform code asks
    // for one itself and warns where XDG_RUNTIME_DIR is unset or unusable: once at most.
    for (QProcess *copy : {firstCopy, secondCopy}) {
        const QByteArray errors = copy->readAllStandardError();
        QVERIFY2(errors.count("QStandardPaths:") <= 1, errors.constData());
        QVERIFY2(!errors.contains("pexilo:"), errors.constData());
    }
    // Nothing was made in the runtime folders the copies were given.
    QVERIFY(QDir(m_runtime->path()).isEmpty());
}

void tst_Instance::oneCopyWhereverTheRuntimeFolderWent_data()
{
    // Whether /run/user/<uid> is there at the first copy's start and at the second's; "again":
    // removed after the first start and made anew, empty, before the second.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("made between the starts") << u"none"_qs << u"there"_qs;
    QTest::newRow("removed between the starts") << u"there"_qs << u"none"_qs;
    QTest::newRow("removed and made again") << u"there"_qs << u"again"_qs;
    QTest::newRow("there at both") << u"there"_qs << u"there"_qs;
    QTest::newRow("at neither") << u"none"_qs << u"none"_qs;
}

// The real program, with the lock where it takes it for a player, /run/user/<uid> and the home
// folder of the password database: each copy runs in a user and mount namespace of its own
// where both are this case's folders, so that the runtime folder can come and go between the
// starts as a login or the last logout makes it and removes it.
void tst_Instance::oneCopyWhereverTheRuntimeFolderWent()
{
    QProcess probe;
    probe.start(u"unshare"_qs, {u"--user"_qs, u"--map-root-user"_qs, u"--mount"_qs, u"true"_qs});
    if (!probe.waitForFinished(5000) || probe.exitStatus() != QProcess::NormalExit
        || probe.exitCode() != 0)
        QSKIP("unshare --user --mount is not available here: the runtime folder cannot be made to "
              "come and go for the program alone");
    QFETCH(QString, first);
    QFETCH(QString, second);
    const QString runRoot = m_runtime->filePath(u"run"_qs);
    const QString home = m_runtime->filePath(u"home"_qs);
    QVERIFY(QDir().mkpath(runRoot + u"/user"_qs));
    QVERIFY(QDir().mkpath(home));
    // Inside, this user is uid 0: its runtime folder is user/0, its home root's.
    const QString runtime = runRoot + u"/user/0"_qs;
    const auto makeRuntime = [&] {
        QVERIFY(QDir().mkdir(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    };
    m_usersOwnLock = true;
    m_wrapper = {u"unshare"_qs, u"--user"_qs, u"--map-root-user"_qs, u"--mount"_qs, u"sh"_qs,
                 u"-c"_qs,
                 u"if [ -d /run/user ]; then mount --bind \"$0/user\" /run/user; "
                 "else mount --bind \"$0\" /run; fi && "
                 "mount --bind \"$1\" \"$(getent passwd \"$(id -u)\" | cut -d: -f6)\" && "
                 "shift && exec \"$@\""_qs,
                 runRoot, home};

    if (first == u"there"_qs)
        makeRuntime();
    QProcess *firstCopy = start();
    QByteArray firstOutput;
    QVERIFY2(waitForLine(firstCopy, "shown\n", firstOutput),
             (firstOutput + firstCopy->readAllStandardError()).constData());
    // The lock is held in the home's cache folder in any case.
    QVERIFY(QFileInfo::exists(home + u"/.cache/pexilo/pexilo.lock"_qs));
    QCOMPARE(QFileInfo::exists(runtime + u"/pexilo.lock"_qs), first == u"there"_qs);

    if (second == u"none"_qs || second == u"again"_qs)
        QVERIFY(!QFileInfo::exists(runtime) || QDir(runtime).removeRecursively());
    if ((second == u"there"_qs && first == u"none"_qs) || second == u"again"_qs)
        makeRuntime();
    QProcess *secondCopy = start();
    QVERIFY(secondCopy->waitForFinished(10000));
    const QByteArray secondErrors = secondCopy->readAllStandardError();
    QCOMPARE(QString::fromUtf8(secondCopy->readAllStandardOutput()),
             QStringLiteral("message|tst_instance_helper|游戏已运行，请检查！\n"));
    QVERIFY2(!secondErrors.contains("pexilo:"), secondErrors.constData());
    QCOMPARE(firstCopy->state(), QProcess::Running);
    firstCopy->terminate();
    QVERIFY(firstCopy->waitForFinished(5000));

    // Once the first copy is gone the next starts, wherever the folder went.
    QProcess *next = start({u"--quit-when-shown"_qs});
    QVERIFY(next->waitForFinished(10000));
    QCOMPARE(next->readAllStandardOutput(), QByteArray("shown\n"));
}

QTEST_GUILESS_MAIN(tst_Instance)
#include "tst_instance.moc"
