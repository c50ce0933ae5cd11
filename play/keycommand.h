// SPDX-License-Identifier: MIT
// What a key press asks of the game, whatever the key that asked it.
#pragma once

#include "keyboardmove.h"

struct KeyCommand
{
    // Every kind is handled by name wherever keys are handled (no default case): the compiler
    // names a kind that one of them forgets.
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
