// SPDX-License-Identifier: MIT
// Pexilo, a sliding-tile puzzle.
#include "commandline.h"
#include "displayguard.h"
#include "program.h"

#include <QApplication>

#include <optional>

int main(int argc, char *argv[])
{
    // Help, version and a bad command line are answered before Qt needs a display.
    QList<int> start;
    if (const std::optional<int> status = answerCommandLine(argc, argv, start))
        return *status;
    std::optional<DisplayGuard> display{std::in_place, argc, argv};
    QApplication app(argc, argv);
    display.reset();
    return leaveProgram(runPexilo(start));
}
