// SPDX-License-Identifier: MIT
// Link labels.
#include "clicklabel.h"

#include "twips.h"

#include <QAccessibleWidget>
#include <QMouseEvent>

namespace {

// A link named by its text, which Space, Enter or a screen reader's press follows.
class LinkAccessible : public QAccessibleWidget
{
public:
    explicit LinkAccessible(ClickLabel *link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        // An accessible name found by the base class wins; the visible text stands in only when
        // that name is empty.
        const QString own = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && own.isEmpty())
            return static_cast<QLabel *>(widget())->text();
        return own;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        // Emits the same signal as a mouse click or a key, so handlers need no separate path;
        // other action names are ignored.
        if (action == pressAction())
            Q_EMIT static_cast<ClickLabel *>(widget())->clicked();
    }
};

QAccessibleInterface *linkAccessible(const QString &, QObject *object)
{
    // Qt offers the factory objects of other classes too; null leaves those to the remaining
    // factories.
    if (auto *link = qobject_cast<ClickLabel *>(object))
        return new LinkAccessible(link);
    return nullptr;
}

} // namespace

ClickLabel::ClickLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    // A static initialiser runs once per process, so the first label installs the factory and
    // later ones do not add it again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(linkAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // Without tracking, Qt sends moves only while a button is held, and mouseMoved() would stay
    // silent on a plain hover.
    setMouseTracking(true);
    setTextFormat(Qt::PlainText);
}

void ClickLabel::setTwipPosition(double left, double top)
{
    move(Twips::toPixels(left), Twips::toPixels(top));
    adjustSize();
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    // A press of another button clears the flag, so a left release after it does not count as a
    // click.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // The pressed label keeps the mouse, so a release elsewhere still arrives here; the rectangle
    // test lets a player cancel by sliding off.
    const bool click = m_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        Q_EMIT clicked();
}

void ClickLabel::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    Q_EMIT mouseMoved();
}

void ClickLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        Q_EMIT clicked();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void ClickLabel::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    Q_EMIT focusChanged(true);
}

void ClickLabel::focusOutEvent(QFocusEvent *event)
{
    QLabel::focusOutEvent(event);
    Q_EMIT focusChanged(false);
}
