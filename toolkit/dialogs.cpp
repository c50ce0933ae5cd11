// SPDX-License-Identifier: MIT
// Message boxes and context menus.
#include "dialogs.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QWidget>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// QMessageBox wraps any text wider than half the screen (at most 500 px), which breaks a long
// line of ours in its middle. A label at least as wide as the widest line keeps every line
// whole; the box grows to that, up to the widest it allows itself on a large screen.
void keepLinesWhole(QMessageBox &box, const QString &text)
{
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    const QFontMetricsF metrics(label->font());
    qreal widest = 0;
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    const QMargins margins = label->contentsMargins();
    int width = int(std::ceil(widest)) + margins.left() + margins.right() + 1;
    if (const QScreen *screen = box.screen())
        width = std::min({width, screen->availableGeometry().width() * 3 / 4, 900});
    label->setMinimumWidth(width);
}

} // namespace

void showMessage(QWidget *parent, const QString &text, const QString &title, MessageIcon icon)
{
    QMessageBox box(icon == MessageIcon::Information ? QMessageBox::Information
                                                     : QMessageBox::Warning,
                    title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    keepLinesWhole(box, text);
    box.exec();
}

void showContextMenu(QMenu *menu)
{
    menu->exec(QCursor::pos());
}

void showContextMenu(QMenu *menu, QWidget *at)
{
    menu->exec(at->mapToGlobal(at->rect().center()));
}
