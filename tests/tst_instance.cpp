// SPDX-License-Identifier: MIT
// Only one copy runs at a time: two real processes, and a start after a killed copy.
#include "instancelock.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class tst_Instance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void secondCopyIsRefused();
    void killedCopyDoesNotBlock();
    void lockIsHeldForItsLife();
    void folderWithoutLockNeverBlocks();

private:
    QProcess *start(const QStringList &arguments = {});
    QTemporaryDir m_runtime;
};

void tst_Instance::init()
{
    QVERIFY(m_runtime.isValid());
}

QProcess *tst_Instance::start(const QStringList &arguments)
{
    auto *process = new QProcess(this);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process->setProcessEnvironment(environment);
    process->setProgram(QCoreApplication::applicationDirPath()
                        + QStringLiteral("/tst_instance_helper"));
    process->setArguments(arguments);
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
    QProcess *first = start();
    QByteArray firstOutput;
    QVERIFY2(waitForLine(first, "shown\n", firstOutput), firstOutput.constData());

    QProcess *second = start();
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
    auto first = std::make_unique<InstanceLock>(m_runtime.path(), QStringLiteral("held"));
    QVERIFY(!first->previousInstance());
    QVERIFY(InstanceLock(m_runtime.path(), QStringLiteral("held")).previousInstance());
    QVERIFY(!InstanceLock(m_runtime.path(), QStringLiteral("other")).previousInstance());
    first.reset();
    QVERIFY(!InstanceLock(m_runtime.path(), QStringLiteral("held")).previousInstance());
}

void tst_Instance::folderWithoutLockNeverBlocks()
{
    // A lock that cannot even be written says nothing about another copy.
    const InstanceLock lock(m_runtime.filePath(QStringLiteral("missing/folder")),
                            QStringLiteral("pexilo"));
    QVERIFY(!lock.previousInstance());
}

QTEST_GUILESS_MAIN(tst_Instance)
#include "tst_instance.moc"
