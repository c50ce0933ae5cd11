// SPDX-License-Identifier: MIT
// The contact window's links through the real shell layer, with a stand-in xdg-open.
#include "tst_contact_fixture.h"

#include "contactdetails.h"
#include "shell.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Clicks links in the contact window and checks what reaches a separate opener program.
// initTestCase puts a script named xdg-open at the front of PATH; the script appends its arguments
// to calls.txt, which log reads back. init deletes that file before each row, so an earlier call
// cannot satisfy a later row.
class tst_ContactShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void linkReachesTheDesktopOpener_data();
    void linkReachesTheDesktopOpener();

private:
    QString log() const;

    QTemporaryDir m_dir;
};

// The stand-in records how many arguments it was given and each one between brackets, so that
// a target split into pieces or run through a shell shows.
void tst_ContactShell::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile script(m_dir.filePath(u"xdg-open"_s));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n"
                 "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; }"
                 " >> \"$PEXILO_OPENER_LOG\"\n");
    script.close();
    // A newly written file is not executable, and a PATH search would pass it over.
    QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));

    qputenv("PEXILO_OPENER_LOG", m_dir.filePath(u"calls.txt"_s).toLocal8Bit());
    // Goes in front, so that an installed xdg-open is not found first.
    qputenv("PATH", m_dir.path().toLocal8Bit() + ':' + qgetenv("PATH"));
    setShellOpener({});
}

void tst_ContactShell::init()
{
    QFile::remove(m_dir.filePath(u"calls.txt"_s));
}

QString tst_ContactShell::log() const
{
    QFile file(m_dir.filePath(u"calls.txt"_s));
    // No file yet means no call yet; the empty text keeps the caller polling.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void tst_ContactShell::linkReachesTheDesktopOpener_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("target");
    QTest::newRow("Label1, messenger chat")
        << 1 << ContactDetails::messengerLink(ContactDetails::programmingAccount());
    QTest::newRow("Label2, mail") << 2 << u"mailto:"_s + ContactDetails::mailAddress();
}

void tst_ContactShell::linkReachesTheDesktopOpener()
{
    QFETCH(int, number);
    QFETCH(QString, target);

    ContactFixture::whileOpen(nullptr, [&](FrmAbout *form) {
        QTest::mouseClick(ContactFixture::label(form, number), Qt::LeftButton);
        // The script runs as its own process, so the log is polled for up to five seconds. The
        // leading 1 is the argument count.
        QTRY_COMPARE_WITH_TIMEOUT(log(), u"1\n["_s + target + u"]\n"_s, 5000);
    });
}

QTEST_MAIN(tst_ContactShell)
#include "tst_contact_shell.moc"
