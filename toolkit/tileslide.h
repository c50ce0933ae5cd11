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
// slide has ended nothing of it runs, no timer included. Whether a move is drawn moving at all
// (the desktop's wish for motion) is the caller's to decide.
class TileSlide : public QObject
{
    Q_OBJECT

public:
    static constexpr int duration = 120; // milliseconds

    explicit TileSlide(QObject *parent);

    // Slides the tile's picture from `drawnFrom` (its parent's pixels) to its place, ending a
    // slide still running first, without a word. With nothing to travel, or the tile not shown,
    // there is no slide: the tile is drawn on its place already, and finished() comes at once.
    void start(TileLabel *tile, QPoint drawnFrom);
    // Ends the running slide at once, the tile drawn on its place, without a word: the caller
    // knows. False when none ran.
    bool finish();
    bool isRunning() const;

Q_SIGNALS:
    // A slide has arrived on its own, or start() had nothing to draw; the tile is drawn on its
    // place.
    void finished();

private:
    void arrive();

    QVariantAnimation *m_animation = nullptr; // made at the first slide
    QPointer<TileLabel> m_tile;               // the tile on its way
};
