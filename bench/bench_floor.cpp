// SPDX-License-Identifier: MIT
// The floor for the game's start-up: a bare Qt Widgets window of the 4x4 window's size and
// controls (plainwindow.h), shown, then idle until it is closed or sent SIGTERM's default.
#include "plainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PlainWindow window;
    window.show();
    return app.exec();
}
