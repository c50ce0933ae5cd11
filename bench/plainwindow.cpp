// SPDX-License-Identifier: MIT
// The plain window as a program, started beside Pexilo by compare-startup.sh.
#include "plainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PlainWindow window;
    window.show();
    return QApplication::exec();
}
