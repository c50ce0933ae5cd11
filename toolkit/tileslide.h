// SPDX-License-Identifier: MIT
// The picture of a move by key: a tile drawn sliding from its old cell to its new one.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QVariantAnimation;
class TileLabel;

// A tile is placed on its new cell at once (the board, the count and the win check see it there
// straight away); a slide only draws it on its way there, for `duration` milliseconds, eased so
// that it slows down as it arrives. One slide at a time: a new one ends the last at once. Once a
// slide has ended nothing of it runs, no timer included.
//
// A player who wants no motion says so with GTK's desktop setting gtk-enable-animations, read
// as GTK reads it (system/gtksettings.h) when the slide is made, at a window's first move by
// key, not at start-up.
class TileSlide : public QObject
{
    Q_OBJECT

public:
    static constexpr int duration = 120; // milliseconds

    explicit TileSlide(QObject *parent);

    // Slides the tile's picture from `drawnFrom` (its parent's pixels) to its place, ending a
    // slide still running first. Without motion, or with nothing to travel, there is no slide:
    // the tile is drawn on its place already.
    void start(TileLabel *tile, QPoint drawnFrom);
    // Ends the running slide at once, the tile drawn on its place. False when none ran.
    bool finish();
    bool isRunning() const;

Q_SIGNALS:
    // A slide has ended, by arriving or by finish(); the tile is drawn on its place.
    void finished();

private:
    void arrive();

    const bool m_motion;
    QVariantAnimation *m_animation = nullptr; // made at the first slide
    QPointer<TileLabel> m_tile;               // the tile on its way
};
