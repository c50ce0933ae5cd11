// SPDX-License-Identifier: MIT
// The command line: a chosen start position, help and version. Read before any window exists,
// and before Qt's application object, so that nothing here needs a display.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct CommandLine
{
    enum class Action {
        Play,    // start the game
        Help,    // print helpText() and end with 0
        Version, // print versionAnswer() and end with 0
        Refuse,  // print the message on standard error and end with 2
    };
    Action action = Action::Play;
    QList<int> start; // Play: the arrangement to start on (9 or 16 numbers); empty: a random deal
    QString message;  // Refuse: one line naming the problem, without the line break
};

// arguments: the program's arguments without the program itself. Qt's own options (-platform,
// -display, -style ... with their values) are let through for QApplication, which takes them
// itself; anything else unknown is refused. --help and --version win over everything else.
CommandLine readCommandLine(const QStringList &arguments);

QString helpText();
QString versionAnswer(); // "pexilo 2.1.269" and a line break

// For main(): reads argv and answers what ends the program at once (help, version, a bad
// command line) on standard output or error. Returns the exit status in that case; otherwise
// nothing, and `start` holds the arrangement to start on.
std::optional<int> answerCommandLine(int argc, char **argv, QList<int> &start);
