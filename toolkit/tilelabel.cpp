// SPDX-License-Identifier: MIT
// Tiles as labels.
#include "tilelabel.h"

#include "fonts.h"
#include "twips.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

namespace {

int gameButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// A label's own accessible interface falls back to its text when the name is empty, and the
// blank's text is a space; a tile is named by its accessible name alone, so the blank says nothing.
QAccessibleInterface *tileAccessible(const QString &, QObject *object)
{
    if (auto *tile = qobject_cast<TileLabel *>(object))
        return new QAccessibleWidget(tile, QAccessible::StaticText);
    return nullptr;
}

} // namespace

TileLabel::TileLabel(int index, QWidget *boardSurface) : QLabel(boardSurface), m_index(index)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(tileAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
}

TileLabel *TileLabel::copy(int index) const
{
    auto *element = new TileLabel(index, parentWidget());
    element->hide();
    element->setFont(font());
    element->setPalette(palette());
    element->setCursor(cursor());
    element->setCaption(text());
    element->setTwipGeometry(m_left, m_top, m_width, m_height);
    return element;
}

void TileLabel::setTwipGeometry(float left, float top, float width, float height)
{
    const QPoint drawnBefore = pos();
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    m_drawnOffset = {};
    placeInParent();
    Q_EMIT placed(drawnBefore);
}

void TileLabel::setDrawnOffset(QPoint pixels)
{
    if (pixels == m_drawnOffset)
        return;
    m_drawnOffset = pixels;
    placeInParent();
}

void TileLabel::setCaption(const QString &text)
{
    setText(text);
    updateAccessibleName();
}

void TileLabel::setVisible(bool visible)
{
    QLabel::setVisible(visible);
    updateAccessibleName();
}

void TileLabel::updateAccessibleName()
{
    // A hidden tile is no part of the board a player sees, and a blank caption names nothing.
    const QString caption = text();
    setAccessibleName(isHidden() || caption.trimmed().isEmpty() ? QString() : caption);
}

void TileLabel::placeInParent()
{
    QRect geometry = Twips::rect(m_left, m_top, m_width, m_height);
    if (auto *surface = qobject_cast<QFrame *>(parentWidget()))
        geometry.translate(surface->contentsRect().topLeft());
    setGeometry(geometry.translated(m_drawnOffset));
}

void TileLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Filled, not stroked: a stroked line is centred on the pixel edge, and on a screen scaled by
    // two it would come out one device pixel wide at the left and top and two at the far sides.
    const int w = width();
    const int h = height();
    for (const QRect &line : {QRect(0, 0, w, 1), QRect(0, h - 1, w, 1), QRect(0, 0, 1, h),
                              QRect(w - 1, 0, 1, h)})
        painter.fillRect(line, Qt::black);

    // From the top edge, no vertical centring, with the baseline where the named face puts
    // it: stand-in faces with a taller ascent would otherwise push big digits out at the bottom.
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetricsF metrics(font());
    const double baseline = namedFaceAscent * font().pixelSize();
    const double x = (width() - metrics.horizontalAdvance(text())) / 2;
    painter.drawText(QPointF(x, baseline), text());
}

void TileLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    Q_EMIT mouseDown(m_index, gameButton(event->button()));
}

void TileLabel::mouseMoveEvent(QMouseEvent *event)
{
    // Moves during a drag belong to the drag; they must not reach the window as hovering.
    event->accept();
}

void TileLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    Q_EMIT mouseUp(m_index, gameButton(event->button()));
}
