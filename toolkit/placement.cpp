// SPDX-License-Identifier: MIT
// Centring windows by their frames.
#include "placement.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

const char placerName[] = "pexilo_framePlacer";

// How long after showing a window its frame is still watched for, and how often.
constexpr int watchMilliseconds = 2000;
constexpr int checkMilliseconds = 20;

QMargins frameMarginsOf(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

QRect availableFor(const QWidget *window)
{
    const QScreen *screen = window->screen();
    return screen ? screen->availableGeometry() : QRect();
}

void placeFrame(QWidget *window, const QMargins &frame)
{
    const QRect available = availableFor(window);
    if (available.isValid())
        window->move(centredFramePosition(available, window->size(), frame));
}

// Watches a shown window's frame margins for a while and centres the window again whenever
// they differ from those it was last centred with.
class FramePlacer : public QObject
{
public:
    FramePlacer(QWidget *window, const QMargins &used)
        : QObject(window), m_window(window), m_used(used), m_deadline(watchMilliseconds)
    {
        setObjectName(QString::fromLatin1(placerName));
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { check(); });
        m_timer.start(checkMilliseconds);
        check();
    }

private:
    void check()
    {
        if (!m_window || !m_window->isVisible() || m_deadline.hasExpired()) {
            m_timer.stop();
            deleteLater();
            return;
        }
        const QMargins frame = frameMarginsOf(m_window);
        if (frame == m_used)
            return;
        m_used = frame;
        placeFrame(m_window, frame);
    }

    QPointer<QWidget> m_window;
    QMargins m_used;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
};

} // namespace

QPoint centredFramePosition(const QRect &available, const QSize &client, const QMargins &frame)
{
    const QSize outer = client.grownBy(frame);
    const int x = available.x() + (available.width() - outer.width()) / 2;
    const int y = available.y() + (available.height() - outer.height()) / 2;
    return {std::max(x, available.x()), std::max(y, available.y())};
}

void showCentredOnScreen(QWidget *window)
{
    // Only the last showing's watch counts.
    delete window->findChild<QObject *>(QString::fromLatin1(placerName),
                                        Qt::FindDirectChildrenOnly);
    const QMargins frame = frameMarginsOf(window);
    placeFrame(window, frame);
    window->show();
    new FramePlacer(window, frame);
}
