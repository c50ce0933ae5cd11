// SPDX-License-Identifier: MIT
// The picture of a move by key.
#include "moveslide.h"

#include "tilelabel.h"
#include "tileslide.h"

void MoveSlide::start(TileLabel *tile, QPoint travel)
{
    if (!m_slide) {
        m_slide = new TileSlide(this);
        connect(m_slide, &TileSlide::finished, this, &MoveSlide::ended);
    }
    m_slide->start(tile, tile->pos() + travel);
}

bool MoveSlide::isRunning() const
{
    return m_slide && m_slide->isRunning();
}

bool MoveSlide::finish()
{
    if (!isRunning())
        return false;
    const bool won = m_winHeld;
    m_slide->finish(); // a win waiting for it is announced here
    return won;
}

void MoveSlide::drop()
{
    m_winHeld = false;
    if (m_slide)
        m_slide->finish();
}

void MoveSlide::ended()
{
    if (!m_winHeld)
        return;
    m_winHeld = false;
    Q_EMIT winDue();
}
