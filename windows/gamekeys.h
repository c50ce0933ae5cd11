// SPDX-License-Identifier: MIT
// The game window's keys: what a key press asks of the game.
#pragma once

#include "keyboardmove.h"

class QKeyEvent;

struct KeyCommand
{
    enum Kind {
        Other, // not the game's: the control with the focus gets it
        Enter, // Return or Enter: the focused button, if any, is pressed
        Help,  // F1 (the platform's help key)
        Hint,  // H without Ctrl, Alt or Meta
        Slide, // an arrow
        Undo,
        Redo,
        Menu,    // Shift+F10 or the Menu key: the board's context menu, as a right click opens it
        Contact, // I without Ctrl, Alt or Meta: the contact window, as the link opens it
    };
    Kind kind = Other;
    SlideDirection direction = SlideDirection::Up; // for Slide
};

// Undo is the platform's binding; redo answers to Ctrl+Y and Ctrl+Shift+Z everywhere, as the
// help promises, besides whatever the platform's own binding is (the X11 themes bind Redo to
// Ctrl+Shift+Z alone).
KeyCommand keyCommand(const QKeyEvent *event);
