// SPDX-License-Identifier: MIT
// The real program for the single-instance test, with its message boxes answered and reported
// on standard output, and "shown" printed once a game window is on screen.
#include "gamewindow.h"
#include "program.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool quitWhenShown = app.arguments().contains(QStringLiteral("--quit-when-shown"));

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
            if (qobject_cast<GameWindow *>(widget) && widget->isVisible() && !reportedShown) {
                reportedShown = true;
                std::printf("shown\n");
                std::fflush(stdout);
                if (quitWhenShown)
                    QCoreApplication::exit(0);
            }
        }
    });
    watcher.start(10);
    return runPexilo();
}
