// SPDX-License-Identifier: MIT
// The command line.
#include "commandline.h"

#include "appfacts.h"
#include "arrangement.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace {

// What a user reads on the terminal.
const QString usageText = uR"(Usage: pexilo [--board N,N,...]
A sliding-tile puzzle with a 4x4 and a 3x3 board.

  --board N,N,...  start on this arrangement instead of a random deal: 16 numbers
                   open the 4x4 window, 9 the 3x3 window; reading order, 0 for
                   the empty cell
  -h, --help       print this help and end
  -v, --version    print the version and end

Keys: the arrows slide a tile into the empty cell, H makes a hint move (one a
press: the first move of a shortest solution, or on a hard 4x4 board of one at
most 1.5 times as long until the exact search finishes), Ctrl+Z takes a move back,
Ctrl+Y or Ctrl+Shift+Z makes it again.
Qt's own options (-platform, -display, -style ...) are passed on to Qt.
Exit status: 0 after playing or answering, 1 when no display could be opened,
2 for a bad command line.
)"_s;
const QString messagePrefix = u"pexilo: "_s;
const QString seeHelp = u" (see pexilo --help)"_s;
const QString unknownOptionText = u"unknown option '%1'"_s;
const QString unexpectedArgumentText = u"unexpected argument '%1'"_s;
const QString missingBoardText = u"--board needs 9 or 16 numbers separated by commas"_s;
const QString boardTwiceText = u"--board given twice"_s;
const QString countText =
    u"--board: %1 numbers; give 16 for the 4x4 board or 9 for the 3x3 board"_s;
const QString notANumberText = u"--board: '%1' is not a number"_s;
const QString outOfRangeText = u"--board: %1 is out of range: 0 to %2 on the %3 board"_s;
const QString twiceText = u"--board: %1 is given twice"_s;
const QString unsolvableText = u"--board: this arrangement can never be solved"_s;

const QString boardOption = u"--board"_s;

// Qt's own options, as QGuiApplication, QApplication and the X11 platform read them; those in
// the first list take the next argument as their value unless written "-option=value".
// Plain arrays: nothing to build at start-up.
constexpr const char *qtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
    "qwindowicon", "icon", "qwindowtitle", "title", "session", "display", "name", "style",
    "stylesheet", "qmljsdebugger"};
constexpr const char *qtOptionsAlone[] = {"reverse", "widgetcount", "testability",
                                          "nograb", "dograb", "sync"};

template <std::size_t count>
bool listed(const char *const (&options)[count], QStringView name)
{
    return std::any_of(std::begin(options), std::end(options),
                       [name](const char *option) { return name == QLatin1StringView(option); });
}

// How many arguments a Qt option takes up, itself included; 0 when it is none of Qt's.
// Qt accepts "--option" for "-option" as well.
int qtOptionLength(const QString &argument, bool hasNext)
{
    const QStringView name = QStringView(argument).mid(argument.startsWith(u"--"_s) ? 2 : 1);
    const qsizetype equals = name.indexOf(u'=');
    if (equals >= 0)
        return listed(qtOptionsWithValue, name.left(equals)) ? 1 : 0;
    if (listed(qtOptionsAlone, name))
        return 1;
    if (listed(qtOptionsWithValue, name))
        return hasNext ? 2 : 1;
    return 0;
}

QString boardProblem(const ArrangementReading &reading)
{
    switch (reading.problem) {
    case ArrangementProblem::None:
        break;
    case ArrangementProblem::Count:
        return countText.arg(reading.count);
    case ArrangementProblem::NotANumber:
        return notANumberText.arg(reading.item);
    case ArrangementProblem::OutOfRange:
        return outOfRangeText.arg(reading.item)
            .arg(reading.count - 1)
            .arg(reading.count == 16 ? u"4x4"_s : u"3x3"_s);
    case ArrangementProblem::Twice:
        return twiceText.arg(reading.item);
    case ArrangementProblem::Unsolvable:
        return unsolvableText;
    }
    return QString();
}

} // namespace

CommandLine readCommandLine(const QStringList &arguments)
{
    CommandLine result;
    bool help = false;
    bool version = false;
    std::optional<QString> board;
    QString problem;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        const bool hasNext = i + 1 < arguments.size();
        if (argument == u"--help"_s || argument == u"-h"_s) {
            help = true;
        } else if (argument == u"--version"_s || argument == u"-v"_s) {
            version = true;
        } else if (argument == boardOption || argument.startsWith(boardOption + u'=')) {
            const bool joined = argument.size() > boardOption.size(); // --board=...
            // No value, or the next option where the value should be.
            if (joined ? argument.size() == boardOption.size() + 1
                       : !hasNext || arguments[i + 1].startsWith(u"--"_s)) {
                if (problem.isEmpty())
                    problem = missingBoardText;
                continue;
            }
            const QString value = joined ? argument.mid(boardOption.size() + 1) : arguments[++i];
            if (board && problem.isEmpty())
                problem = boardTwiceText;
            board = value;
        } else if (const int length = argument.startsWith(u'-') ? qtOptionLength(argument, hasNext)
                                                                : 0) {
            i += length - 1;
        } else if (problem.isEmpty()) {
            problem = argument.startsWith(u'-') && argument.size() > 1
                ? unknownOptionText.arg(argument) + seeHelp
                : unexpectedArgumentText.arg(argument) + seeHelp;
        }
    }

    if (help) {
        result.action = CommandLine::Action::Help;
    } else if (version) {
        result.action = CommandLine::Action::Version;
    } else if (!problem.isEmpty()) {
        result.action = CommandLine::Action::Refuse;
        result.message = messagePrefix + problem;
    } else if (board) {
        const ArrangementReading reading = readArrangement(*board);
        if (reading.problem == ArrangementProblem::None) {
            result.start = reading.cells;
        } else {
            result.action = CommandLine::Action::Refuse;
            result.message = messagePrefix + boardProblem(reading);
        }
    }
    return result;
}

QString helpText()
{
    return usageText;
}

QString versionText()
{
    const VersionNumbers version = programVersion();
    return u"pexilo %1.%2.%3\n"_s.arg(version.major).arg(version.minor).arg(version.revision);
}

std::optional<int> answerCommandLine(int argc, char **argv, QList<int> &start)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine = readCommandLine(arguments);
    switch (commandLine.action) {
    case CommandLine::Action::Play:
        start = commandLine.start;
        return std::nullopt;
    case CommandLine::Action::Help:
        std::fputs(helpText().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::fputs(versionText().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::Refuse:
        std::fputs((commandLine.message + u'\n').toLocal8Bit().constData(), stderr);
        return 2;
    }
    Q_UNREACHABLE();
}
