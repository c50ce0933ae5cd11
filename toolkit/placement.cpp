// SPDX-License-Identifier: MIT
// Centring windows by their frames.
#include "placement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

const char placerName[] = "pexilo_framePlacer";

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

// Waits for the window manager to frame a shown window and centres it again by its real frame.
// Framing moves the client area (it is reparented into the frame), so the window's move events
// are the moments to look; nothing runs while the window sits still. Once a frame has been
// placed by, the watch ends, so a player's own moves of the window are never undone.
class FramePlacer : public QObject
{
public:
    FramePlacer(QWidget *window, const QMargins &used) : QObject(window), m_used(used)
    {
        setObjectName(QString::fromLatin1(placerName));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Show) {
            auto *window = static_cast<QWidget *>(watched);
            const QMargins frame = frameMarginsOf(window);
            if (frame != m_used) {
                m_used = frame;
                placeFrame(window, frame);
                if (!frame.isNull())
                    deleteLater();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMargins m_used;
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
    const QMargins before = frameMarginsOf(window);
    placeFrame(window, before);
    window->show();
    // Some platforms frame the window as it is shown; a window manager does it a moment later.
    const QMargins frame = frameMarginsOf(window);
    if (frame != before)
        placeFrame(window, frame);
    if (frame.isNull())
        new FramePlacer(window, frame);
}
