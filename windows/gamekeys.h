// SPDX-License-Identifier: MIT
// The game window's keys: what a key press asks of the game.
#pragma once

#include "keycommand.h"

class QKeyEvent;

// Undo is the platform's binding; redo answers to Ctrl+Y and Ctrl+Shift+Z everywhere, as the
// help promises, besides whatever the platform's own binding is (the X11 themes bind Redo to
// Ctrl+Shift+Z alone).
KeyCommand keyCommand(const QKeyEvent *event);
