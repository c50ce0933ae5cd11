// SPDX-License-Identifier: MIT
// A suite run on Qt's offscreen platform with screens of a given size: the platform's
// configuration file, written before the application starts.
#pragma once

#include <QApplication>
#include <QTemporaryFile>
#include <QTest>

// The suite `Test` on the screens `configuration` describes (the offscreen platform's JSON:
// "screens", "windowFrameMargins"); with `keepX11`, a run on an X server (QT_QPA_PLATFORM=xcb)
// keeps its display.
template <typename Test>
int runOnScreens(int argc, char *argv[], const char *configuration, bool keepX11 = false)
{
    QTemporaryFile file;
    if (!file.open() || file.write(configuration) < 0 || !file.flush())
        return 2;
    file.close();
    if (!keepX11 || qgetenv("QT_QPA_PLATFORM") != "xcb")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file.fileName()));
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}
