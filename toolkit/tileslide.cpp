// SPDX-License-Identifier: MIT
// Sliding tiles.
#include "tileslide.h"

#include "gtksettings.h"
#include "tilelabel.h"

#include <QEasingCurve>
#include <QVariantAnimation>

TileSlide::TileSlide(QObject *parent)
    : QObject(parent), m_motion(GtkSettings::animationsEnabled())
{
}

void TileSlide::start(TileLabel *tile, QPoint drawnFrom)
{
    finish();
    const QPoint travel = drawnFrom - tile->pos();
    if (!m_motion || travel.isNull() || !tile->isVisible())
        return;
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(duration);
        // Fast away, slow in: the eye finds the tile where it settles.
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        m_animation->setEndValue(QPoint(0, 0));
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            if (m_tile)
                m_tile->setDrawnOffset(value.toPoint());
        });
        connect(m_animation, &QVariantAnimation::finished, this, &TileSlide::arrive);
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
    Q_EMIT finished();
}
