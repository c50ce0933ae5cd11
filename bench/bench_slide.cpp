// SPDX-License-Identifier: MIT
// One slide of a move by key on the real window: the CPU it costs and the longest gap between two
// of its frames, beside the same key with the desktop's animations turned off (the tile jumps).
// Run on offscreen and on an X server (QT_QPA_PLATFORM=xcb) alike. Also a window's start to its
// first move by key (which reads the desktop's setting) beside settings files of every size.
#include "windowfixture.h"

#include "tileslide.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantAnimation>

#include <algorithm>
#include <ctime>

namespace {

qint64 cpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The moments the watched tile is painted, on one clock.
class PaintClock : public QObject
{
public:
    PaintClock(QWidget *tile, const QElapsedTimer &clock) : m_clock(clock)
    {
        tile->installEventFilter(this);
    }
    QList<qint64> paints;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            paints << m_clock.nsecsElapsed();
        return false;
    }

private:
    const QElapsedTimer &m_clock;
};

QByteArray loadAverage()
{
    QFile file(u"/proc/loadavg"_qs);
    return file.open(QIODevice::ReadOnly) ? file.readAll().left(14) : QByteArray("?");
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

} // namespace

class bench_Slide : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void slide_data();
    void slide();
    void firstKeyMove_data();
    void firstKeyMove();
};

void bench_Slide::slide_data()
{
    QTest::addColumn<bool>("motion");
    QTest::newRow("slide") << true;
    QTest::newRow("no motion (reference)") << false;
}

void bench_Slide::slide()
{
    QFETCH(bool, motion);
    QTemporaryDir config;
    if (!motion) {
        QDir().mkpath(config.filePath(u"gtk-3.0"_qs));
        QFile file(config.filePath(u"gtk-3.0/settings.ini"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\ngtk-enable-animations=false\n");
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(config.filePath(u"none"_qs)));

    Game game(4);
    GameWindow *window = game.window();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Tile 15 goes right and left again; 13 and 14 swapped, so that no move wins.
    layBoard(game.board(), u"1 2 3 4/5 6 7 8/9 10 11 12/14 13 15 ."_qs);
    QTest::qWait(200);
    QElapsedTimer clock;
    clock.start();
    PaintClock painted(game.tileWith(15), clock);

    constexpr int slides = 40;
    QList<qint64> cpu;
    QList<qint64> gaps; // key to first paint, paint to paint
    QList<int> frames;
    qint64 firstSlideLongestGap = 0; // the window's first slide makes the slide and reads the setting
    for (int i = -1; i < slides; ++i) {
        painted.paints.clear();
        const qint64 keyAt = clock.nsecsElapsed();
        const qint64 cpuBefore = cpuNanoseconds();
        QTest::keyClick(QApplication::focusWidget(), (i + 1) % 2 ? Qt::Key_Left : Qt::Key_Right);
        if (auto *animation = window->findChild<QVariantAnimation *>();
            animation && animation->state() == QAbstractAnimation::Running) {
            QEventLoop loop;
            connect(animation, &QAbstractAnimation::finished, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // The last frame reaches the screen once the event loop has painted it.
        QCoreApplication::processEvents();
        const qint64 cpuUsed = cpuNanoseconds() - cpuBefore;
        if (i < 0) {
            qint64 last = keyAt;
            for (qint64 at : std::as_const(painted.paints)) {
                firstSlideLongestGap = std::max(firstSlideLongestGap, at - last);
                last = at;
            }
            qInfo("first slide: CPU %.2f ms, %d frames, longest gap %.1f ms", ms(cpuUsed),
                  int(painted.paints.size()), ms(firstSlideLongestGap));
            QTest::qWait(50);
            continue;
        }
        cpu << cpuUsed;
        frames << int(painted.paints.size());
        qint64 last = keyAt;
        for (qint64 at : std::as_const(painted.paints)) {
            gaps << at - last;
            last = at;
        }
        QTest::qWait(50); // the player's pause between two keys, outside the measurement
    }
    std::sort(cpu.begin(), cpu.end());
    std::sort(gaps.begin(), gaps.end());
    std::sort(frames.begin(), frames.end());
    QVERIFY(!gaps.isEmpty());
    const auto late = std::count_if(gaps.cbegin(), gaps.cend(), [](qint64 gap) {
        return gap > 20000000;
    });
    qInfo("%s, %s, %d slides of %d ms: CPU per key median %.2f ms (max %.2f); frames per slide "
          "median %d; gap between frames median %.1f ms, 95th percentile %.1f ms, longest %.1f ms; "
          "%d of %d gaps over 20 ms; load average %s",
          QTest::currentDataTag(), qPrintable(QGuiApplication::platformName()), slides,
          TileSlide::duration, ms(cpu[cpu.size() / 2]), ms(cpu.last()), frames[frames.size() / 2],
          ms(gaps[gaps.size() / 2]), ms(gaps[gaps.size() * 95 / 100]), ms(gaps.last()), int(late),
          int(gaps.size()), loadAverage().constData());
}

void bench_Slide::firstKeyMove_data()
{
    QTest::addColumn<qint64>("size"); // of the user's settings.ini; -1: none
    QTest::newRow("no settings.ini") << qint64(-1);
    QTest::newRow("settings.ini of 3 lines") << qint64(0);
    QTest::newRow("sparse settings.ini of 2 GB") << (qint64(2) << 30);
}

// A new window, shown and given the focus, then its first key, which makes the slide and reads
// the setting: wall time from the window's creation to the key handled, 15 windows a row.
void bench_Slide::firstKeyMove()
{
    QFETCH(qint64, size);
    QTemporaryDir config;
    if (size >= 0) {
        QDir().mkpath(config.filePath(u"gtk-3.0"_qs));
        QFile file(config.filePath(u"gtk-3.0/settings.ini"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\ngtk-theme-name=Adwaita\ngtk-enable-animations=true\n");
        if (size > 0)
            QVERIFY(file.resize(size));
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(config.filePath(u"none"_qs)));

    QList<qint64> toKey, total;
    for (int i = 0; i < 15; ++i) {
        QElapsedTimer clock;
        clock.start();
        Game game(3);
        GameWindow *window = game.window();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        layBoard(game.board(), u"1 2 3/4 . 5/6 7 8"_qs);
        const qint64 keyAt = clock.nsecsElapsed();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        total << clock.nsecsElapsed();
        toKey << total.last() - keyAt;
        QCOMPARE(boardText(game.board()), u"1 2 3/4 5 ./6 7 8"_qs);
    }
    std::sort(toKey.begin(), toKey.end());
    std::sort(total.begin(), total.end());
    qInfo("%s, %s: window to first key handled median %.1f ms (max %.1f); the key itself median "
          "%.2f ms (max %.2f); load average %s",
          QTest::currentDataTag(), qPrintable(QGuiApplication::platformName()),
          ms(total[total.size() / 2]), ms(total.last()), ms(toKey[toKey.size() / 2]),
          ms(toKey.last()), loadAverage().constData());
}

QTEST_MAIN(bench_Slide)
#include "bench_slide.moc"
