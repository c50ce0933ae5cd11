// Built-in pictures.
#include "pictures.h"

#include "resources.h"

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
    const QPixmap hand = loadIconResource(HandPointerIcon);
    if (hand.isNull())
        return Qt::PointingHandCursor;
    return QCursor(hand, hand.width() / 2, hand.height() / 2);
}

QIcon globeIcon()
{
    ensureResources();
    return QIcon(QStringLiteral(":/pexilo/globe.ico"));
}

QPixmap contactBackground()
{
    ensureResources();
    return QPixmap(QStringLiteral(":/pexilo/background.jpg"));
}
