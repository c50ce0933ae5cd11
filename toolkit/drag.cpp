// SPDX-License-Identifier: MIT
// The drag of a tile.
#include "drag.h"

#include "picturebox.h"
#include "tilelabel.h"
#include "twips.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// A dotted frame the size of the tile, drawn above everything and invisible to the mouse.
class Outline : public QWidget
{
public:
    explicit Outline(QWidget *window) : QWidget(window)
    {
        // Lets the pointer's events reach what lies beneath, though the outline is raised above
        // it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        // A one-pixel pen draws one pixel past the rectangle's size, hence the -1: a 56-pixel tile
        // gets a frame on columns 0 to 55. The black frame sits one pixel further in.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
};

} // namespace

DragController::DragController(QWidget *window)
    : QObject(window), m_window(window), m_outline(new Outline(window))
{
}

void DragController::watch(TileLabel *tile)
{
    tile->installEventFilter(this);
}

bool DragController::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees an event before the tile does, so the pointer and offset are current if the
    // tile's handler calls begin() or end(). Returning false lets the tile handle it as well.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_pointer = mouse->globalPosition();
        if (event->type() == QEvent::MouseButtonPress)
            m_pressOffset = mouse->position().toPoint();
        if (event->type() == QEvent::MouseMove && watched == m_source) {
            // Pressed at (10, 12) within the tile, with the pointer now at (200, 150) in the
            // window, the outline goes to (190, 138).
            m_outline->move(m_window->mapFromGlobal(m_pointer).toPoint() - m_pressOffset);
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void DragController::begin(TileLabel *source)
{
    m_source = source;
    m_outline->setGeometry(QRect(source->mapTo(m_window, QPoint(0, 0)), source->size()));
    m_outline->raise();
    m_outline->show();
}

void DragController::end()
{
    if (m_source.isNull())
        return;
    TileLabel *source = m_source;
    // Cleared before the drop is signalled, so a handler finds no drag in progress and a repeated
    // end() returns at once.
    m_source.clear();
    m_outline->hide();

    const QPointF local = m_window->mapFromGlobal(m_pointer);
    if (!m_window->rect().contains(local.toPoint()))
        return;
    auto *surface = qobject_cast<PictureBox *>(m_window->childAt(local.toPoint()));
    if (!surface)
        return;
    // Measures from inside the frame: with a 2-pixel frame, (30, 42) on the surface becomes (28,
    // 40) before the conversion to twips.
    const QPointF inner = surface->mapFrom(m_window, local) - surface->contentsRect().topLeft();
    const QPointF point = Twips::fromPixels(inner);
    Q_EMIT surface->dragDrop(source, float(point.x()), float(point.y()));
}
