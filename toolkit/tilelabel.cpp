// Tiles as labels.
#include "tilelabel.h"

#include "fonts.h"
#include "twips.h"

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

} // namespace

TileLabel::TileLabel(int index, QWidget *boardSurface) : QLabel(boardSurface), m_index(index)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

TileLabel *TileLabel::copy(int index) const
{
    auto *element = new TileLabel(index, parentWidget());
    element->hide();
    element->setFont(font());
    element->setPalette(palette());
    element->setCursor(cursor());
    element->setText(text());
    element->setTwipGeometry(m_left, m_top, m_width, m_height);
    return element;
}

void TileLabel::setTwipGeometry(float left, float top, float width, float height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    placeInParent();
}

void TileLabel::placeInParent()
{
    QRect geometry = Twips::rect(m_left, m_top, m_width, m_height);
    if (auto *surface = qobject_cast<QFrame *>(parentWidget()))
        geometry.translate(surface->contentsRect().topLeft());
    setGeometry(geometry);
}

void TileLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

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
