// SPDX-License-Identifier: MIT
// Message boxes and context menus.
#include "dialogs.h"

#include <QCursor>
#include <QMenu>
#include <QMessageBox>

void showMessage(QWidget *parent, const QString &text, const QString &title, MessageIcon icon)
{
    QMessageBox box(icon == MessageIcon::Information ? QMessageBox::Information
                                                     : QMessageBox::Warning,
                    title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void showContextMenu(QMenu *menu)
{
    menu->exec(QCursor::pos());
}
