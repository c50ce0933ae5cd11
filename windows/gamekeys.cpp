// SPDX-License-Identifier: MIT
// The game window's keys.
#include "gamekeys.h"

#include <QKeyEvent>

// Maps a key press to the command that GameWindow::Form_KeyDown passes to PlayModel::key, keeping
// no state between calls; the first match wins.
KeyCommand keyCommand(const QKeyEvent *event)
{
    // Redo and Shift+F10 below compare the modifiers exactly, so a keypad flag left in would make
    // them fail.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Modifiers are not looked at here: Ctrl+Left slides just as Left does.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {KeyCommand::Enter};
    case Qt::Key_Up:
        return {KeyCommand::Slide, SlideDirection::Up};
    case Qt::Key_Down:
        return {KeyCommand::Slide, SlideDirection::Down};
    case Qt::Key_Left:
        return {KeyCommand::Slide, SlideDirection::Left};
    case Qt::Key_Right:
        return {KeyCommand::Slide, SlideDirection::Right};
    case Qt::Key_Menu:
        return {KeyCommand::Menu};
    default:
        break;
    }
    if (event->matches(QKeySequence::HelpContents))
        return {KeyCommand::Help};
    if (event->matches(QKeySequence::Undo))
        return {KeyCommand::Undo};
    if (event->matches(QKeySequence::Redo)
        || (event->key() == Qt::Key_Y && modifiers == Qt::ControlModifier)
        || (event->key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)))
        return {KeyCommand::Redo};
    if (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)
        return {KeyCommand::Menu};
    // Shift is left out of the mask, so Shift+H still asks for a hint, while Ctrl+H does not.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (event->key() == Qt::Key_H && plain)
        return {KeyCommand::Hint};
    if (event->key() == Qt::Key_I && plain)
        return {KeyCommand::Contact};
    // Any other key yields a value-initialised command.
    return {};
}
