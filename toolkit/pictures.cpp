// SPDX-License-Identifier: MIT
// Built-in pictures.
#include "pictures.h"

#include "resources.h"

#include <QGuiApplication>
#include <QtMath>

namespace {

void ensureResources()
{
    static const bool loaded = [] {
        initPexiloResources();
        return true;
    }();
    Q_UNUSED(loaded);
}

} // namespace

QPixmap loadIconResource(int id)
{
    ensureResources();
    switch (id) {
    case HandPointerIcon:
        return QPixmap(QStringLiteral(":/pexilo/hand.ico"));
    default:
        return {};
    }
}

QCursor handCursor()
{
    QPixmap hand = loadIconResource(HandPointerIcon);
    if (hand.isNull())
        return Qt::PointingHandCursor;
    const int hotX = hand.width() / 2;
    const int hotY = hand.height() / 2;
    // On a scaled screen the platform would show the 32x32 hand at half size or blur it while
    // stretching. Doubled pixel for pixel it keeps its size and its hard edges; the hot spot
    // stays in device-independent pixels.
    const int ratio = qGuiApp ? qCeil(qGuiApp->devicePixelRatio()) : 1;
    if (ratio > 1) {
        hand = hand.scaled(hand.size() * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        hand.setDevicePixelRatio(ratio);
    }
    return QCursor(hand, hotX, hotY);
}

QIcon globeIcon()
{
    // One icon for the whole run. Qt caches an icon's pictures under the icon's identity, so a
    // new icon for every game window would leave each closed window's pictures in the cache.
    static const QIcon globe = [] {
        ensureResources();
        return QIcon(QStringLiteral(":/pexilo/globe.ico"));
    }();
    return globe;
}

QPixmap contactBackground()
{
    ensureResources();
    return QPixmap(QStringLiteral(":/pexilo/background.jpg"));
}
