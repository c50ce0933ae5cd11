// SPDX-License-Identifier: MIT
// The manual drag of a tile: an outline follows the pointer and the release drops it.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QPointF>

class TileLabel;
class QWidget;

// One per game window. The tile itself never moves during a drag; its outline follows the
// pointer at the offset of the press. Ending the drag drops the tile on the topmost visible
// control under the pointer; only a board surface does anything with it.
//
// Qt's own drag and drop runs a nested event loop with MIME data; a tile never leaves its
// window, so press, move and release on the tile are all this needs.
class DragController : public QObject
{
    Q_OBJECT

public:
    explicit DragController(QWidget *window);

    // Starts following the pointer with the tile's outline; watches the tile's mouse events.
    void begin(TileLabel *source);
    // Drops at the pointer when a drag is in progress; does nothing otherwise.
    void end();
    bool isDragging() const { return !m_source.isNull(); }

    // Every tile of the window reports its pointer positions here.
    void watch(TileLabel *tile);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QWidget *m_outline;
    QPointer<TileLabel> m_source;
    QPointF m_pointer;    // last known pointer position, global
    QPoint m_pressOffset; // pointer within the tile at the press
};
