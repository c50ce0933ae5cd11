// SPDX-License-Identifier: MIT
// Sliding tiles.
#include "tileslide.h"

#include "tilelabel.h"

#include <QDir>
#include <QEasingCurve>
#include <QFileInfo>
#include <QSettings>
#include <QVariantAnimation>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// GTK's own reading of a boolean in its settings file: true, false, 1 or 0, any case.
std::optional<bool> settingsFileSays(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const QSettings settings(path, QSettings::IniFormat);
    const QString value = settings.value(u"Settings/gtk-enable-animations"_s).toString().trimmed();
    if (value.compare(u"false"_s, Qt::CaseInsensitive) == 0 || value == u"0"_s)
        return false;
    if (value.compare(u"true"_s, Qt::CaseInsensitive) == 0 || value == u"1"_s)
        return true;
    return std::nullopt; // not set, or not a boolean: GTK would not take it either
}

} // namespace

TileSlide::TileSlide(QObject *parent) : QObject(parent), m_motion(motionWanted())
{
}

bool TileSlide::motionWanted()
{
    // The user's file first, then the system's folders in their order; the first that sets it
    // decides, as GTK itself reads them.
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + u"/.config"_s;
    QStringList folders{home};
    QString system = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (system.isEmpty())
        system = u"/etc/xdg"_s;
    folders += system.split(u':', Qt::SkipEmptyParts);
    for (const QString &folder : std::as_const(folders)) {
        if (const std::optional<bool> says = settingsFileSays(folder + u"/gtk-3.0/settings.ini"_s))
            return *says;
    }
    return true;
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
