// SPDX-License-Identifier: MIT
// Pexilo, a sliding-tile puzzle.
#include "program.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return runPexilo();
}
