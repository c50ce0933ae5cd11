// SPDX-License-Identifier: MIT
// The program's start in the locale tst_language gives it: loads the catalogue as the program
// does, shows the 4x4 window on a fixed board, makes one move by key and prints what the
// player reads, a line each: "catalogue|en" (empty: none), "caption|Pexilo-1 move" and
// "ok|OK", the button of a message box (Qt's own text).
#include "gamewindow.h"
#include "language.h"
#include "program.h"
#include "randomsource.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString catalogue = Language::install();

    TimerRandomSource random;
    Program program(false, random);
    // The empty cell at the bottom left: a key slides a tile into it, and no one move solves it.
    if (!program.start({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 13, 14, 15}))
        return 2;
    GameWindow *window = program.currentWindow();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return 3;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    // The slide's end is not waited for: the caption counts the move at once.
    QMessageBox box(QMessageBox::Information, QString(), QString(), QMessageBox::Ok);

    std::printf("catalogue|%s\ncaption|%s\nok|%s\n", qPrintable(catalogue),
                qPrintable(window->windowTitle()), qPrintable(box.button(QMessageBox::Ok)->text()));
    return std::fflush(stdout) == 0 ? 0 : 4;
}
