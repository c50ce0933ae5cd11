// SPDX-License-Identifier: MIT
// Sliding tiles.
#include "tileslide.h"

#include "tilelabel.h"

#include <QEasingCurve>
#include <QVariantAnimation>

// Slides a tile's picture by animating its drawn offset down to zero while its twip place stays
// put. start() ends a running slide and reuses one animation; arrive() closes a slide whether it
// runs out or is cut short.
TileSlide::TileSlide(QObject *parent) : QObject(parent) {}

void TileSlide::start(TileLabel *tile, QPoint drawnFrom)
{
    // Goes first: pos() includes the drawn offset, so one left on this tile would falsify the
    // travel.
    finish();
    // Drawn from x 0 with the tile now at x 100, the travel is -100.
    const QPoint travel = drawnFrom - tile->pos();
    if (travel.isNull() || !tile->isVisible()) {
        Q_EMIT finished();
        return;
    }
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(duration);
        // Fast away, slow in: the eye finds the tile where it settles.
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        m_animation->setEndValue(QPoint(0, 0));
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            // Null once the tile is deleted mid-slide.
            if (m_tile)
                m_tile->setDrawnOffset(value.toPoint());
        });
        connect(m_animation, &QVariantAnimation::finished, this, [this] {
            arrive();
            Q_EMIT finished();
        });
    }
    m_tile = tile;
    tile->setDrawnOffset(travel);
    m_animation->setStartValue(travel);
    m_animation->start();
}

bool TileSlide::isRunning() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

bool TileSlide::finish()
{
    if (!isRunning())
        return false;
    // Stopped by hand, the animation says nothing of it.
    m_animation->stop();
    arrive();
    return true;
}

void TileSlide::arrive()
{
    if (TileLabel *tile = m_tile) {
        m_tile.clear();
        tile->setDrawnOffset({});
    }
}
