// SPDX-License-Identifier: MIT
// The real program for the start-up tests, with its message boxes answered and reported on
// standard output, and "shown" printed once a game window is on screen. Its own options, taken
// out before the program reads the rest: --quit-when-shown ends it there, --print-board prints
// the board as "board|1 2 3/4 5 6/7 8 ." after "shown", --lock-folder=DIR and
// --lock-fallback=DIR put the single-instance lock in folders of the test's own instead of the
// user's (which a test running beside others would share with them).
#include "boardtext.h"
#include "commandline.h"
#include "displayguard.h"
#include "gamewindow.h"
#include "program.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char *argv[])
{
    bool quitWhenShown = false;
    bool printBoard = false;
    LockPlaces lockPlaces;
    std::vector<char *> arguments;
    const auto valueOf = [](const char *argument, const char *option) -> const char * {
        const std::size_t length = std::strlen(option);
        return std::strncmp(argument, option, length) == 0 ? argument + length : nullptr;
    };
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quit-when-shown") == 0)
            quitWhenShown = true;
        else if (std::strcmp(argv[i], "--print-board") == 0)
            printBoard = true;
        else if (const char *folder = valueOf(argv[i], "--lock-folder="))
            lockPlaces.folder = QString::fromLocal8Bit(folder);
        else if (const char *fallback = valueOf(argv[i], "--lock-fallback="))
            lockPlaces.fallback = QString::fromLocal8Bit(fallback);
        else
            arguments.push_back(argv[i]);
    }
    int count = int(arguments.size());
    arguments.push_back(nullptr);

    // From here on as main() does it.
    QList<int> start;
    if (const std::optional<int> status = answerCommandLine(count, arguments.data(), start))
        return *status;
    std::optional<DisplayGuard> display{std::in_place, count, arguments.data()};
    QApplication app(count, arguments.data());
    display.reset();

    QTimer watcher;
    bool reportedShown = false;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            std::printf("message|%s|%s\n", qPrintable(box->windowTitle()), qPrintable(box->text()));
            std::fflush(stdout);
            box->accept();
            return;
        }
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *window = qobject_cast<GameWindow *>(widget);
            if (window && widget->isVisible() && !reportedShown) {
                reportedShown = true;
                std::printf("shown\n");
                if (printBoard)
                    std::printf("board|%s\n", qPrintable(boardText(window->board())));
                std::fflush(stdout);
                if (quitWhenShown)
                    QCoreApplication::exit(0);
            }
        }
    });
    watcher.start(10);
    return leaveProgram(runPexilo(start, lockPlaces));
}
