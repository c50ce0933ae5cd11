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

// The icon's pixels are compiled in as they are kept in a pixmap; nothing to decode.
QPixmap iconPixmap(const IconImage &image)
{
    const QImage pixels(reinterpret_cast<const uchar *>(image.pixels), image.width, image.height,
                        QImage::Format_ARGB32_Premultiplied);
    return QPixmap::fromImage(pixels);
}

} // namespace

QPixmap loadIconResource(int id)
{
    switch (id) {
    case HandPointerIcon:
        return iconPixmap(handIconImages.images[0]);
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
        QIcon icon;
        for (int i = 0; i < globeIconImages.count; ++i)
            icon.addPixmap(iconPixmap(globeIconImages.images[i]));
        return icon;
    }();
    return globe;
}

QPixmap contactBackground()
{
    ensureResources();
    return QPixmap(QStringLiteral(":/pexilo/background.jpg"));
}
