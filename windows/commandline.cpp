// SPDX-License-Identifier: MIT
// The command line.
#include "commandline.h"

#include "appfacts.h"
#include "arrangement.h"
#include "terminaltext.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace {

// What a user reads on the terminal.
const QString usageText = uR"(Usage: pexilo [--board N,N,...]
A sliding-tile puzzle with a 4x4 and a 3x3 board.

  --board N,N,...  start from this arrangement instead of a random one: 16
                   numbers open the 4x4 window, 9 the 3x3 window, in reading
                   order with 0 for the empty space; each number in plain
                   digits (no sign, no leading zero)
  -h, --help       show this help and exit
  -v, --version    show the version and exit

Keys: the arrow keys slide a tile into the empty space; H makes one move toward
the solution for you; Ctrl+Z undoes a move and Ctrl+Y or Ctrl+Shift+Z redoes it;
F1 lists these keys in the game.
Qt's own options (-platform, -display, -style ...) are passed on to Qt, each
with its value as the next argument. -- ends the options.
Exit status: 0 after playing or answering, 1 when no display could be opened or
the answer could not be written, 2 for a bad command line.
)"_s;
const QString seeHelp = u" (see pexilo --help)"_s;
const QString unknownOptionText = u"unknown option %1"_s;
const QString unexpectedArgumentText = u"unexpected argument %1"_s;
const QString missingBoardText = u"--board needs 9 or 16 numbers separated by commas"_s;
const QString boardTwiceText = u"--board given twice"_s;
const QString countText =
    u"--board: %1 %2; give 16 for the 4x4 board or 9 for the 3x3 board"_s;
const QString notANumberText =
    u"--board: %1 is not a number (plain digits, no sign, no leading zero)"_s;
const QString outOfRangeText = u"--board: %1 is out of range: 0 to %2 on the %3 board"_s;
const QString twiceText = u"--board: %1 is given twice"_s;
const QString unsolvableText = u"--board: this arrangement can never be solved"_s;
const QString solvedText = u"--board: this arrangement is already solved"_s;
const QString joinedQtOptionText =
    u"Qt's option %1 takes its value as the next argument: -%2 VALUE"_s;
const QString missingQtValueText =
    u"Qt's option %1 needs a value as the next argument: -%2 VALUE"_s;

const QString boardOption = u"--board"_s;

// Qt's own options, as QGuiApplication, QApplication and the X11 platform read them; those in
// the first list take the next argument as their value. Most of them ignore "-option=value"
// (the game would open on the default display for "-display=:1"), so that form is refused.
// Plain arrays: nothing to build at start-up.
constexpr const char *qtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
    "qwindowicon", "icon", "qwindowtitle", "title", "session", "display", "name", "style",
    "stylesheet"};
constexpr const char *qtOptionsAlone[] = {"reverse", "widgetcount", "testability",
                                          "nograb", "dograb", "sync"};

template <std::size_t count>
bool listed(const char *const (&options)[count], QStringView name)
{
    return std::any_of(std::begin(options), std::end(options),
                       [name](const char *option) { return name == QLatin1StringView(option); });
}

// A Qt option's name without its dash or dashes: Qt accepts "--option" for "-option".
QStringView qtOptionName(const QString &argument)
{
    return QStringView(argument).mid(argument.startsWith(u"--"_s) ? 2 : 1);
}

// The name of a Qt option that takes a value written as "-option=value", or nothing.
std::optional<QString> joinedQtOption(const QString &argument)
{
    const QStringView name = qtOptionName(argument);
    const qsizetype equals = name.indexOf(u'=');
    if (equals < 0 || !listed(qtOptionsWithValue, name.left(equals)))
        return std::nullopt;
    return name.left(equals).toString();
}

// How many arguments a Qt option takes up, itself included; 0 when it is none of Qt's.
int qtOptionLength(const QString &argument)
{
    const QStringView name = qtOptionName(argument);
    if (listed(qtOptionsAlone, name))
        return 1;
    if (listed(qtOptionsWithValue, name))
        return 2;
    return 0;
}

// Whether `next`, where a Qt option's value should be, is an option instead: Qt would take it
// as the value (the game would start on a display named "--board") and what was meant would be
// lost. Anything starting with "--" counts, as after --board; after a single dash only -h, -v
// and Qt's own names do, since a real value may start so (an X geometry such as -0+0).
bool isOptionNotValue(const QString &next)
{
    if (next.startsWith(u"--"_s) || next == u"-h"_s || next == u"-v"_s)
        return true;
    return next.startsWith(u'-') && qtOptionLength(next) > 0;
}

QString boardProblem(const ArrangementReading &reading)
{
    switch (reading.problem) {
    case ArrangementProblem::None:
        break;
    case ArrangementProblem::Count:
        return countText.arg(reading.count).arg(reading.count == 1 ? u"number"_s : u"numbers"_s);
    case ArrangementProblem::NotANumber:
        return notANumberText.arg(quoteForTerminal(reading.item));
    case ArrangementProblem::OutOfRange:
        // Digits alone: quoted only when too long to show whole.
        return outOfRangeText
            .arg(reading.item.size() <= quotedLength ? reading.item : quoteForTerminal(reading.item))
            .arg(reading.count - 1)
            .arg(reading.count == 16 ? u"4x4"_s : u"3x3"_s);
    case ArrangementProblem::Twice:
        return twiceText.arg(reading.item);
    case ArrangementProblem::Unsolvable:
        return unsolvableText;
    case ArrangementProblem::Solved:
        return solvedText;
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
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        const bool hasNext = i + 1 < arguments.size();
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-"_s) {
            if (problem.isEmpty())
                problem = unexpectedArgumentText.arg(quoteForTerminal(argument)) + seeHelp;
        } else if (argument == u"--"_s) {
            optionsEnded = true;
        } else if (argument == u"--help"_s || argument == u"-h"_s) {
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
        } else if (const std::optional<QString> name = joinedQtOption(argument)) {
            if (problem.isEmpty())
                problem = joinedQtOptionText.arg(quoteForTerminal(argument), *name);
        } else if (const int length = qtOptionLength(argument)) {
            if (length == 2 && (!hasNext || isOptionNotValue(arguments[i + 1]))) {
                // Qt would start without it, or with the next option as its value.
                if (problem.isEmpty())
                    problem = missingQtValueText.arg(quoteForTerminal(argument),
                                                     qtOptionName(argument));
                continue;
            }
            i += length - 1;
        } else if (problem.isEmpty()) {
            problem = unknownOptionText.arg(quoteForTerminal(argument)) + seeHelp;
        }
    }

    if (help) {
        result.action = CommandLine::Action::Help;
    } else if (version) {
        result.action = CommandLine::Action::Version;
    } else if (!problem.isEmpty()) {
        result.action = CommandLine::Action::Refuse;
        result.message = terminalLine(problem);
    } else if (board) {
        const ArrangementReading reading = readArrangement(*board);
        if (reading.problem == ArrangementProblem::None) {
            result.start = reading.cells;
        } else {
            result.action = CommandLine::Action::Refuse;
            result.message = terminalLine(boardProblem(reading));
        }
    }
    return result;
}

QString helpText()
{
    return usageText;
}

QString versionAnswer()
{
    return u"pexilo "_s + versionText(programVersion(), VersionDigits::AsTheyAre) + u'\n';
}

namespace {

// Writes an answer on standard output: 0, or 1 with one line on standard error when it could
// not be written whole (a full disk, a closed standard output, a reader that went away).
int answer(const QString &text, const char *what)
{
    // A reader that went away would otherwise end the program with SIGPIPE, half-written.
    std::signal(SIGPIPE, SIG_IGN);
    const QByteArray bytes = text.toUtf8();
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout)
            == std::size_t(bytes.size())
        && std::fflush(stdout) == 0) {
        return 0;
    }
    const int error = errno != 0 ? errno : EIO;
    tellTerminal(u"cannot write the %1: %2"_s.arg(QLatin1StringView(what),
                                                   QString::fromLocal8Bit(std::strerror(error))));
    return 1;
}

} // namespace

std::optional<int> answerCommandLine(int argc, char **argv, QList<int> &start)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << argumentText(argv[i]);
    const CommandLine commandLine = readCommandLine(arguments);
    switch (commandLine.action) {
    case CommandLine::Action::Play:
        start = commandLine.start;
        return std::nullopt;
    case CommandLine::Action::Help:
        return answer(helpText(), "help");
    case CommandLine::Action::Version:
        return answer(versionAnswer(), "version");
    case CommandLine::Action::Refuse:
        std::fputs((commandLine.message + u'\n').toUtf8().constData(), stderr);
        return 2;
    }
    Q_UNREACHABLE();
}
