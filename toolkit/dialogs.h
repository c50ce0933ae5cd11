// SPDX-License-Identifier: MIT
// Modal message boxes and context menus: both return only once they have closed.
#pragma once

#include <QString>

class QMenu;
class QWidget;

enum class MessageIcon { Information, Exclamation };

// A modal box with the text, the title, the icon and a single OK button; returns when the
// player has closed it. Line breaks in the text are "\r\n".
void showMessage(QWidget *parent, const QString &text, const QString &title, MessageIcon icon);

// Shows the menu at the pointer; returns after the chosen item's handler has run, or after the
// menu was dismissed.
void showContextMenu(QMenu *menu);
// The same from the keyboard: the menu opens over the middle of the control with the focus.
void showContextMenu(QMenu *menu, QWidget *at);
