// SPDX-License-Identifier: MIT
// Starting the real program: the command line (a chosen board, help, version, bad input) and a
// window system that cannot be opened (X11, Wayland, a plugin), each in a child process.
#include "instancelock.h"

#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// How long a start of the program may take before it counts as hung: long enough for the
// sanitizer build on a loaded machine (a start that tries a thousand window systems takes some
// 5 s of CPU there), short of CTest's own timeout.
constexpr int hungAfterMs = 120000;

// What one child process left behind. The defaults are those of a failed run, status -1 and
// CrashExit, so a Run returned early can't pass the tests' check for NormalExit.
struct Run
{
    int status = -1;
    QProcess::ExitStatus exit = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;
};

} // namespace

// Each test pairs a data function, whose rows give the input and the exact text expected, with a
// function that starts a child and compares status, standard output and standard error. The two
// folders belong to the object, not to a row: a lock file or socket left there by one row is still
// there for the next, so a test that needs it gone removes it first.
class tst_Startup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void commandLine_data();
    void commandLine();
    void answersWithoutDisplayOrLock_data();
    void answersWithoutDisplayOrLock();
    void noDisplay_data();
    void noDisplay();
    void answerNotWritten_data();
    void answerNotWritten();

private:
    Run run(const QString &program, const QStringList &arguments,
            const QProcessEnvironment &environment);
    QProcessEnvironment withoutDisplay() const;

    QTemporaryDir m_runtime; // XDG_RUNTIME_DIR of the children, and the helper's lock folder
    QTemporaryDir m_work;    // their working folder, where a core file would land
};

// Runs before each row of each test. QTemporaryDir reports a failed creation only through
// isValid(), and a failure here keeps the row from running without its folders.
void tst_Startup::init()
{
    QVERIFY(m_runtime.isValid());
    QVERIFY(m_work.isValid());
}

// Starts the program, blocks until it ends and returns all it wrote. waitForFinished() collects
// both output channels while it waits, so a child that writes a lot doesn't stall on a full pipe.
// A non-zero status is no failure here; judging the result is left to the caller.
Run tst_Startup::run(const QString &program, const QStringList &arguments,
                     const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    // noDisplay() later lists this folder and expects no plain file in it, so nothing else may
    // write here.
    process.setWorkingDirectory(m_work.path());
    // Allow core files as far as this machine does, so that an abort would leave one.
    process.setChildProcessModifier([] {
        // This runs in the child between fork and exec, so the test's own limit stays as it was.
        // Raising the soft limit up to the hard one needs no privilege.
        rlimit limit{};
        if (getrlimit(RLIMIT_CORE, &limit) == 0) {
            limit.rlim_cur = limit.rlim_max;
            setrlimit(RLIMIT_CORE, &limit);
        }
    });
    process.start();
    Run result;
    // Also false when the program could not be started, so a wrong path takes this branch too,
    // without the long wait.
    if (!process.waitForFinished(hungAfterMs)) {
        process.kill();
        // Reaps the killed child, so that the QProcess isn't destroyed while its process still
        // runs.
        process.waitForFinished();
        result.err = "did not finish";
        qWarning("%s %s did not finish in %d s", qPrintable(program), qPrintable(arguments.join(u' ')),
                 hungAfterMs / 1000);
        // status and exit keep their defaults here: the caller's comparison with NormalExit is
        // what fails the test.
        return result;
    }
    // The exit code means something only after a normal exit, which is why callers compare exit
    // before or along with status.
    result.status = process.exitCode();
    result.exit = process.exitStatus();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// The test's own environment without the variables that choose or name a window system, so that a
// desktop session on the developer's machine can't turn an expected failure into a window. Tests
// add back what a row needs.
QProcessEnvironment tst_Startup::withoutDisplay() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                             "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    // Relative Wayland names are looked up in this folder. With the real one, a row that expects
    // no compositor could find the running one, for example under the default name wayland-0.
    environment.insert(u"XDG_RUNTIME_DIR"_qs, m_runtime.path());
    return environment;
}

// A row's out is compared whole, with two exceptions made in commandLine(): text that starts with
// "Usage" or ends with '|' is only the beginning of what must come.
void tst_Startup::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("locked");     // another copy holds the lock
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");  // standard output, message boxes answered included
    QTest::addColumn<QByteArray>("err");  // standard error

    // Just the option's name. Rows append the value as a separate argument, and the "missing
    // value" row uses the list as it is.
    const QStringList board{u"--board"_qs};
    // A random deal: its board is compared up to the '|'.
    QTest::newRow("no arguments: a 4x4 window") << QStringList{} << false << 0
                                                << QByteArray("shown\nboard|") << QByteArray();
    // The board is printed with '/' between rows and '.' for 0: the second four numbers,
    // 15,14,0,10, come out as "15 14 . 10".
    QTest::newRow("4x4 board")
        << board + QStringList{u"13,6,8,12,15,14,0,10,11,7,4,5,9,1,3,2"_qs} << false << 0
        << QByteArray("shown\nboard|13 6 8 12/15 14 . 10/11 7 4 5/9 1 3 2\n") << QByteArray();
    // Covers the form with '=' as well, and Qt options both before and after --board, one of them
    // with a value of its own that must not be taken for an argument of the program.
    QTest::newRow("3x3 board, with Qt's own options around it")
        << QStringList{u"-reverse"_qs, u"--board=8,1,3,4,0,2,7,6,5"_qs, u"-platform"_qs,
                       u"offscreen"_qs}
        << false << 0 << QByteArray("shown\nboard|8 1 3/4 . 2/7 6 5\n") << QByteArray();
    // A valid board doesn't get past the lock: the message line stands in place of "shown" and the
    // status is still 0. The last row is the counterpart, where a bad board gives status 2
    // although the lock is held.
    QTest::newRow("a chosen board while another copy runs")
        << board + QStringList{u"8,1,3,4,0,2,7,6,5"_qs} << true << 0
        << QByteArray("message|tst_instance_helper|游戏已运行，请检查！\n") << QByteArray();

    // Only the first line of the help is fixed here, so the text below it can change without
    // touching this test.
    const QByteArray help("Usage: pexilo [--board N,N,...]\n");
    QTest::newRow("help, no window") << QStringList{u"--help"_qs} << false << 0 << help
                                     << QByteArray();
    QTest::newRow("version, no window") << QStringList{u"--version"_qs} << false << 0
                                        << QByteArray("pexilo 2.1.269\n") << QByteArray();

    QTest::newRow("wrong count")
        << board + QStringList{u"1,2,3"_qs} << false << 2 << QByteArray()
        << QByteArray("pexilo: --board: 3 numbers; give 16 for the 4x4 board or 9 for the 3x3 board\n");
    // Nine numbers select the 3x3 board, whose tiles end at 8. The 0 is missing too, but only the
    // first complaint is expected.
    QTest::newRow("out of range")
        << board + QStringList{u"1,2,3,4,5,6,7,8,9"_qs} << false << 2 << QByteArray()
        << QByteArray("pexilo: --board: 9 is out of range: 0 to 8 on the 3x3 board\n");
    QTest::newRow("twice") << board + QStringList{u"1,2,3,4,5,6,7,1,0"_qs} << false << 2
                           << QByteArray() << QByteArray("pexilo: --board: 1 is given twice\n");
    QTest::newRow("not a number")
        << board + QStringList{u"1,2,3,4,5,6,7,8,zero"_qs} << false << 2 << QByteArray()
        << QByteArray("pexilo: --board: 'zero' is not a number (plain digits, no sign, no leading zero)\n");
    // The solved board with 7 and 8 exchanged. One exchange with the gap in its home place is an
    // odd permutation, which no series of slides can produce.
    QTest::newRow("unsolvable")
        << board + QStringList{u"1,2,3,4,5,6,8,7,0"_qs} << false << 2 << QByteArray()
        << QByteArray("pexilo: --board: this arrangement can never be solved\n");
    QTest::newRow("missing value") << board << false << 2 << QByteArray()
                                   << QByteArray("pexilo: --board needs 9 or 16 numbers separated by commas\n");
    QTest::newRow("unknown option") << QStringList{u"--hint"_qs} << false << 2 << QByteArray()
                                    << QByteArray("pexilo: unknown option '--hint' (see pexilo --help)\n");
    // Apart from the count, this checks the singular: "1 number", where the row with three says "3
    // numbers".
    QTest::newRow("one number") << board + QStringList{u"5"_qs} << false << 2 << QByteArray()
        << QByteArray("pexilo: --board: 1 number; give 16 for the 4x4 board or 9 for the 3x3 board\n");
    QTest::newRow("solved") << board + QStringList{u"1,2,3,4,5,6,7,8,0"_qs} << false << 2
                            << QByteArray()
                            << QByteArray("pexilo: --board: this arrangement is already solved\n");
    // The same board as in the accepted 3x3 rows but for its last number, so the leading zero
    // alone is the reason for the refusal.
    QTest::newRow("a leading zero") << board + QStringList{u"8,1,3,4,0,2,7,6,05"_qs} << false << 2
        << QByteArray()
        << QByteArray("pexilo: --board: '05' is not a number (plain digits, no sign, no leading zero)\n");
    // What the user typed never reaches the terminal raw: no colours, no second line.
    QTest::newRow("escape sequence") << QStringList{u"--\x1b[31mRED"_qs} << false << 2
        << QByteArray()
        << QByteArray("pexilo: unknown option '--\\e[31mRED' (see pexilo --help)\n");
    QTest::newRow("line break") << QStringList{u"x\ny"_qs} << false << 2 << QByteArray()
        << QByteArray("pexilo: unexpected argument 'x\\ny' (see pexilo --help)\n");
    // The ninth number has 131000 digits, far beyond any integer type, and must still be reported
    // as out of range. The message quotes the first 60 characters and gives the full length. With
    // the 16 characters before it the argument has 131016, just under the 131072 bytes that Linux
    // allows for one argument with 4 KiB pages; a longer one would keep the child from starting.
    QTest::newRow("a 131,000-character value")
        << board + QStringList{u"1,2,3,4,5,6,7,8,"_qs + QString(131000, u'9')} << false << 2
        << QByteArray()
        << "pexilo: --board: '" + QByteArray(60, '9')
            + "'... (131000 characters) is out of range: 0 to 8 on the 3x3 board\n";
    QTest::newRow("-display=") << QStringList{u"-display=:64"_qs} << false << 2 << QByteArray()
        << QByteArray("pexilo: Qt's option '-display=:64' takes its value as the next argument: "
                      "-display VALUE\n");
    // Nothing follows the "--", so the board before it is used as usual. The next row has the same
    // "--" with an argument behind it.
    QTest::newRow("-- ends the options")
        << board + QStringList{u"8,1,3,4,0,2,7,6,5"_qs, u"--"_qs} << false << 0
        << QByteArray("shown\nboard|8 1 3/4 . 2/7 6 5\n") << QByteArray();
    QTest::newRow("after --, an option is an argument")
        << QStringList{u"--"_qs, u"--help"_qs} << false << 2 << QByteArray()
        << QByteArray("pexilo: unexpected argument '--help' (see pexilo --help)\n");
    // Bad input is refused before the lock is looked at.
    QTest::newRow("bad board while another copy runs")
        << board + QStringList{u"1,2,3"_qs} << true << 2 << QByteArray()
        << QByteArray("pexilo: --board: 3 numbers; give 16 for the 4x4 board or 9 for the 3x3 board\n");
}

// Runs a helper program from the test's own folder on the offscreen platform, so that windows and
// message boxes can open without a display.
void tst_Startup::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, locked);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    // Holds the lock until the end of the row, so it is taken for the whole life of the child and
    // free again for the next row.
    std::optional<InstanceLock> other;
    if (locked) {
        other.emplace(m_runtime.path(), u"pexilo"_qs);
        // The row's premise: the lock is held by this test and not by an earlier copy.
        QVERIFY(!other->previousInstance());
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_RUNTIME_DIR"_qs, m_runtime.path());
    environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    // The helper's own options come after the row's, even after a "--". Rows such as "-- ends the
    // options" and "missing value" expect them not to count as arguments of the program.
    const Run result = run(QCoreApplication::applicationDirPath() + u"/tst_instance_helper"_qs,
                           arguments + QStringList{u"--quit-when-shown"_qs, u"--print-board"_qs,
                                                   u"--lock-folder="_qs + m_runtime.path()},
                           environment);
    QCOMPARE(result.exit, QProcess::NormalExit);
    QCOMPARE(result.status, status);
    // A random deal can't be known in advance, so "shown\nboard|" is compared as a prefix, like
    // the help.
    if (out.startsWith("Usage") || out.endsWith('|'))
        QVERIFY2(result.out.startsWith(out), result.out.constData());
    else
        QCOMPARE(result.out, out);
    // The offscreen platform's own remark when a message box opens is no output of ours.
    QByteArray ownErr = result.err;
    // Only this exact line is taken out. Any other warning from Qt stays in the text and fails the
    // comparison below.
    ownErr.replace("This plugin does not support propagateSizeHints()\n", "");
    QCOMPARE(ownErr, err);
}

void tst_Startup::answersWithoutDisplayOrLock_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("firstLine");
    QTest::newRow("--help") << "--help" << QByteArray("Usage: pexilo [--board N,N,...]");
    QTest::newRow("-h") << "-h" << QByteArray("Usage: pexilo [--board N,N,...]");
    QTest::newRow("--version") << "--version" << QByteArray("pexilo 2.1.269");
}

// Uses the real program and not the helper, in an environment where opening a window would fail.
void tst_Startup::answersWithoutDisplayOrLock()
{
    // Over ssh or in a package build: no display, and a copy running or not makes no
    // difference; the real program's lock file is neither taken nor made.
    QFETCH(QString, option);
    QFETCH(QByteArray, firstLine);
    // Both states are tried in one row. The lock is local to the loop's body, so it is released
    // before the next row starts.
    for (bool locked : {false, true}) {
        std::optional<InstanceLock> other;
        if (locked)
            other.emplace(m_runtime.path(), u"pexilo"_qs);
        else // the kernel's lock leaves its file behind when it ends
            QFile::remove(m_runtime.filePath(u"pexilo.lock"_qs));
        const Run result = run(QString::fromUtf8(PEXILO_PROGRAM), {option}, withoutDisplay());
        QCOMPARE(result.exit, QProcess::NormalExit);
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out.left(result.out.indexOf('\n')), firstLine);
        QCOMPARE(result.err, QByteArray());
        // Checked only without the lock, since holding it makes the file anyway.
        if (!locked)
            QVERIFY(!QFile::exists(m_runtime.filePath(u"pexilo.lock"_qs)));
    }
}

void tst_Startup::noDisplay_data()
{
    // The child's environment is withoutDisplay() and these: "NAME=value" sets, "NAME" removes;
    // "%R" stands for its runtime folder, in the environment and in the line expected.
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("wayland"); // needs Qt's Wayland plugin installed
    QTest::addColumn<QByteArray>("err");
    // Without the program's name and the line's end, so that it can stand alone or follow a
    // Wayland complaint after "; ".
    const QByteArray noX("no display to open: DISPLAY is not set");
    QTest::newRow("no display set") << QStringList{} << QStringList{} << false
                                    << "pexilo: " + noX + '\n';
    QTest::newRow("a display nobody serves") << QStringList{u"DISPLAY=:47"_qs} << QStringList{}
        << false << QByteArray("pexilo: cannot open display ':47' (DISPLAY)\n");
    // DISPLAY names :47 and the option :48; the message must name :48, so the option wins, and say
    // where it came from.
    QTest::newRow("given by -display")
        << QStringList{u"DISPLAY=:47"_qs} << QStringList{u"-display"_qs, u":48"_qs} << false
        << QByteArray("pexilo: cannot open display ':48' (-display)\n");
    // ESC is shown as \e and BEL, which has no such short form here, as \x07. The option is named
    // with two dashes, as it was typed.
    QTest::newRow("given by --display, escaped")
        << QStringList{} << QStringList{u"--display"_qs, u"\x1b]0;pwned\a:48"_qs} << false
        << QByteArray("pexilo: cannot open display '\\e]0;pwned\\x07:48' (--display)\n");
    QTest::newRow("with a chosen board")
        << QStringList{} << QStringList{u"--board"_qs, u"8,1,3,4,0,2,7,6,5"_qs} << false
        << "pexilo: " + noX + '\n';

    // Asks for Wayland alone, so the expected line has no X11 part after it.
    const QStringList wayland{u"QT_QPA_PLATFORM=wayland"_qs};
    // Ends the line as well, so it fits only where the Wayland complaint comes last; the row with
    // both window systems spells the text out.
    const QByteArray missing(": No such file or directory\n");
    QTest::newRow("Wayland: no compositor at a relative name")
        << wayland + QStringList{u"WAYLAND_DISPLAY=wayland-47"_qs} << QStringList{} << true
        << "pexilo: cannot connect to the Wayland display 'wayland-47' in '%R' (WAYLAND_DISPLAY)"
            + missing;
    // An absolute name is not looked up in the runtime folder, so the message has no "in '%R'".
    QTest::newRow("Wayland: no compositor at an absolute name")
        << wayland + QStringList{u"WAYLAND_DISPLAY=%R/gone/wayland-47"_qs} << QStringList{} << true
        << "pexilo: cannot connect to the Wayland display '%R/gone/wayland-47' (WAYLAND_DISPLAY)"
            + missing;
    // "dead" is the socket file that noDisplay() leaves in the runtime folder. The file exists but
    // nobody listens, hence "Connection refused" where the other rows have "No such file or
    // directory".
    QTest::newRow("Wayland: a dead socket")
        << wayland + QStringList{u"WAYLAND_DISPLAY=dead"_qs} << QStringList{} << true
        << QByteArray("pexilo: cannot connect to the Wayland display 'dead' in '%R' "
                      "(WAYLAND_DISPLAY): Connection refused\n");
    // A name without '=' removes the variable; the message must then give the default name and say
    // that the variable is not set.
    QTest::newRow("Wayland: the default name")
        << wayland + QStringList{u"WAYLAND_DISPLAY"_qs} << QStringList{} << true
        << "pexilo: cannot connect to the Wayland display 'wayland-0' in '%R' (WAYLAND_DISPLAY not set)"
            + missing;
    // The Wayland library's own line about the runtime folder is not shown either.
    QTest::newRow("Wayland: no runtime folder")
        << wayland + QStringList{u"WAYLAND_DISPLAY=wayland-47"_qs, u"XDG_RUNTIME_DIR"_qs}
        << QStringList{} << true
        << QByteArray("pexilo: cannot connect to the Wayland display 'wayland-47' "
                      "(WAYLAND_DISPLAY): XDG_RUNTIME_DIR is not set\n");
    QTest::newRow("Wayland: a socket name to escape")
        << wayland + QStringList{u"WAYLAND_DISPLAY=\x1b[2J\nwayland-47"_qs} << QStringList{} << true
        << "pexilo: cannot connect to the Wayland display '\\e[2J\\nwayland-47' in '%R' "
           "(WAYLAND_DISPLAY)" + missing;
    // A Wayland session tries the compositor first, then X11: both are named, each with its
    // own variable.
    QTest::newRow("Wayland session, neither display")
        << QStringList{u"XDG_SESSION_TYPE=wayland"_qs, u"WAYLAND_DISPLAY=wayland-47"_qs}
        << QStringList{} << true
        << "pexilo: cannot connect to the Wayland display 'wayland-47' in '%R' (WAYLAND_DISPLAY)"
            ": No such file or directory; " + noX + '\n';
    QTest::newRow("both asked for, the X display named")
        << QStringList{u"QT_QPA_PLATFORM=wayland;xcb"_qs, u"WAYLAND_DISPLAY=%R/w"_qs,
                       u"DISPLAY=:47"_qs}
        << QStringList{} << true
        << QByteArray("pexilo: cannot connect to the Wayland display '%R/w' (WAYLAND_DISPLAY): No "
                      "such file or directory; cannot open display ':47' (DISPLAY)\n");

    // Plugins that are not there: named as given, escaped and cut, with where they came from.
    QTest::newRow("no such plugin")
        << QStringList{} << QStringList{u"-platform"_qs, u"bogus"_qs} << false
        << QByteArray("pexilo: there is no window system 'bogus' (-platform)\n");
    // Split at the ';', the value gives two names, ESC]0 and the rest from "pwned" on, so two
    // complaints are expected, each escaped by itself.
    QTest::newRow("terminal codes in -platform (Qt splits at ';')")
        << QStringList{} << QStringList{u"-platform"_qs, u"\x1b]0;pwned\a\x1b[2Jbogus"_qs} << false
        << QByteArray("pexilo: there is no window system '\\e]0' (-platform); there is no window "
                      "system 'pwned\\x07\\e[2Jbogus' (-platform)\n");
    QTest::newRow("terminal codes in QT_QPA_PLATFORM")
        << QStringList{u"QT_QPA_PLATFORM=\x1b[2Jevil"_qs} << QStringList{} << false
        << QByteArray("pexilo: there is no window system '\\e[2Jevil' (QT_QPA_PLATFORM)\n");
    // x0 to x999. The message names the first three and counts the others: 1000 - 3 = 997.
    QStringList thousand;
    for (int i = 0; i < 1000; ++i)
        thousand << u"x%1"_qs.arg(i);
    QTest::newRow("a thousand plugin names")
        << QStringList{u"QT_QPA_PLATFORM="_qs + thousand.join(u';')} << QStringList{} << false
        << QByteArray("pexilo: there is no window system 'x0' (QT_QPA_PLATFORM); there is no window "
                      "system 'x1' (QT_QPA_PLATFORM); there is no window system 'x2' "
                      "(QT_QPA_PLATFORM); and 997 more window systems that could not be started\n");
    QTest::newRow("a 5000-character plugin name")
        << QStringList{} << QStringList{u"-platform"_qs, QString(5000, u'y')} << false
        << "pexilo: there is no window system '" + QByteArray(60, 'y')
            + "'... (5000 characters) (-platform)\n";
}

// Checks that a failed start gives one line of the program's own, status 1, nothing on standard
// output and no core file.
void tst_Startup::noDisplay()
{
    // Qt's own answer is a line or two per window system tried, then an abort with a core file
    // and advice to reinstall.
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(bool, wayland);
    QFETCH(QByteArray, err);
    // Without the plugin the child would complain about a missing window system and not about the
    // connection, so these rows are skipped, not failed.
    if (wayland) {
        const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
        if (QDir(plugins + u"/platforms"_qs).entryList({u"libqwayland-generic*"_qs}).isEmpty())
            QSKIP("Qt's Wayland plugin is not installed (qt6-wayland)");
    }
    // A socket nobody listens on any more.
    const QByteArray dead = QFile::encodeName(m_runtime.filePath(u"dead"_qs));
    // The folder outlives the row, and bind() fails with "Address already in use" when the path
    // exists.
    QFile::remove(m_runtime.filePath(u"dead"_qs));
    const int socketEnd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QVERIFY(socketEnd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so that a zero byte remains after the name; the empty braces above have
    // already set it.
    QVERIFY(std::size_t(dead.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, dead.constData(), std::size_t(dead.size()));
    // bind() creates the file, and closing the descriptor does not delete it. What remains is a
    // socket that refuses each connection.
    QCOMPARE(::bind(socketEnd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(socketEnd);

    QProcessEnvironment childEnvironment = withoutDisplay();
    // setting is a copy, so the row's own list keeps its "%R".
    for (QString setting : std::as_const(environment)) {
        setting.replace(u"%R"_qs, m_runtime.path());
        const qsizetype equals = setting.indexOf(u'=');
        // Split at the first '=', so a value may contain more of them. "WAYLAND_DISPLAY=%R/w" sets
        // the variable to the runtime folder's path followed by "/w".
        if (equals < 0)
            childEnvironment.remove(setting);
        else
            childEnvironment.insert(setting.left(equals), setting.mid(equals + 1));
    }
    err.replace("%R", QFile::encodeName(m_runtime.path()));
    const Run result = run(QString::fromUtf8(PEXILO_PROGRAM), arguments, childEnvironment);
    QCOMPARE(result.exit, QProcess::NormalExit);
    // Compared before the status, so that a failure shows the text the program really wrote.
    QCOMPARE(result.err, err);
    QCOMPARE(result.status, 1);
    QCOMPARE(result.out, QByteArray());
    // run() raised the core limit, so an abort could have left its file here; an empty list is the
    // sign that there was none.
    QCOMPARE(QDir(m_work.path()).entryList(QDir::Files), QStringList());
}

// output is either a path, known by its leading '/', or one of two words that answerNotWritten()
// acts on itself: "closed" and "broken pipe".
void tst_Startup::answerNotWritten_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("output"); // what standard output is
    QTest::addColumn<QByteArray>("err");
    // Opening /dev/full succeeds and writing to it fails. With buffered output the error may
    // appear only at the flush, so the program has to look at that result too.
    QTest::newRow("help to a full disk") << "--help" << "/dev/full"
        << QByteArray("pexilo: cannot write the help: No space left on device\n");
    QTest::newRow("version to a full disk") << "--version" << "/dev/full"
        << QByteArray("pexilo: cannot write the version: No space left on device\n");
    QTest::newRow("help, standard output closed") << "--help" << "closed"
        << QByteArray("pexilo: cannot write the help: Bad file descriptor\n");
    QTest::newRow("version to a pipe nobody reads") << "--version" << "broken pipe"
        << QByteArray("pexilo: cannot write the version: Broken pipe\n");
}

// Doesn't use run(), because standard output has to be replaced before the program starts;
// standard error is still read through the pipe.
void tst_Startup::answerNotWritten()
{
    // An answer that did not arrive is no success, and a reader gone is no crash either.
    QFETCH(QString, option);
    QFETCH(QString, output);
    QFETCH(QByteArray, err);
    // -1 stands for no pipe, and both the child's modifier and the close at the end test for it.
    int pipeEnds[2] = {-1, -1};
    if (output == u"broken pipe"_qs) {
        // Close-on-exec keeps the pipe's own descriptors out of the program. The copy that dup2()
        // makes on standard output doesn't inherit the flag and stays open. The read end is closed
        // before the start, so no process holds one and a write fails with "Broken pipe".
        QVERIFY(::pipe2(pipeEnds, O_CLOEXEC) == 0);
        ::close(pipeEnds[0]);
    }
    QProcess process;
    process.setProgram(QString::fromUtf8(PEXILO_PROGRAM));
    process.setArguments({option});
    process.setProcessEnvironment(withoutDisplay());
    if (output.startsWith(u'/'))
        process.setStandardOutputFile(output);
    // Run in the child once its channels are set, just before the program starts.
    const int writeEnd = pipeEnds[1];
    // Captures by value; the lambda runs in the forked child, where closing or replacing standard
    // output leaves the test's own untouched.
    process.setChildProcessModifier([output, writeEnd] {
        // As a shell leaves it: SIGPIPE at its default, so that only the program can save itself.
        std::signal(SIGPIPE, SIG_DFL);
        if (output == u"closed"_qs)
            ::close(STDOUT_FILENO);
        else if (writeEnd >= 0)
            ::dup2(writeEnd, STDOUT_FILENO);
    });
    process.start();
    QVERIFY(process.waitForFinished(hungAfterMs));
    // Must stay open until the child has been forked, since the child duplicates it from there.
    if (writeEnd >= 0)
        ::close(writeEnd);
    // A child killed by SIGPIPE would show as CrashExit here, before its exit code is looked at.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(process.readAllStandardError(), err);
}

// Creates a QCoreApplication, so the test itself needs no display while it examines programs that
// do.
QTEST_GUILESS_MAIN(tst_Startup)
#include "tst_startup.moc"
