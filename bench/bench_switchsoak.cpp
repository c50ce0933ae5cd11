// SPDX-License-Identifier: MIT
// Memory over a long run of size switches. The real program switches 4x4 <-> 3x3 by clicks on
// "3X3 布局" / "4X4 布局" and reports its resident memory (VmRSS) after 100 and after 3,000
// switches, and the growth per switch between the two. Each closed window is deleted before the
// next click, as the event loop does between two clicks of a player.
//
// With --plain the same run replaces a plain Qt window (bench/plainwindow.h) by a new one at
// every "switch": the floor, what Qt itself keeps per window.
//
//   bench_switchsoak [--plain] [switches]     (default 3000)
#include "gamewindow.h"
#include "plainwindow.h"
#include "program.h"
#include "randomsource.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Resident memory of this process in KiB, from /proc/self/status.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Shows the window and lets it draw, as a switch does.
void settle(QWidget *window)
{
    if (!QTest::qWaitForWindowExposed(window))
        std::fprintf(stderr, "window not exposed\n");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

int run(const char *name, int total, const std::function<void()> &switchOnce)
{
    const int early = qMin(100, total);
    const long start = residentKiB();
    long afterEarly = 0;
    for (int done = 1; done <= total; ++done) {
        switchOnce();
        if (done == early)
            afterEarly = residentKiB();
        if (done % 500 == 0)
            std::printf("%s: after %5d switches  VmRSS %ld KiB\n", name, done, residentKiB());
    }
    const long afterAll = residentKiB();
    std::printf("%s: VmRSS at start %ld KiB, after %d switches %ld KiB, after %d switches %ld KiB\n",
                name, start, early, afterEarly, total, afterAll);
    std::printf("%s: growth from %d to %d switches %+.2f %% (target: within 1 %%), %.2f KiB a switch\n",
                name, early, total, 100.0 * double(afterAll - afterEarly) / double(afterEarly),
                double(afterAll - afterEarly) / double(total - early));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QStringList arguments = app.arguments().mid(1);
    const bool plain = arguments.removeAll(QStringLiteral("--plain")) > 0;
    const int total = arguments.isEmpty() ? 3000 : arguments.first().toInt();

    if (plain) {
        auto window = std::make_unique<PlainWindow>();
        window->show();
        settle(window.get());
        return run("plain window", total, [&] {
            QTest::mouseClick(window->buttons[1], Qt::LeftButton);
            auto next = std::make_unique<PlainWindow>();
            next->show();
            window.reset();
            window = std::move(next);
            settle(window.get());
        });
    }

    TimerRandomSource random;
    Program program(false, random);
    if (!program.start())
        return 1;
    settle(program.currentWindow());
    return run("pexilo", total, [&] {
        QTest::mouseClick(program.currentWindow()->Command3, Qt::LeftButton);
        settle(program.currentWindow());
    });
}
