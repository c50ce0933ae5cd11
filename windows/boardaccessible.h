// SPDX-License-Identifier: MIT
// The board as a screen reader knows boards: a table of its cells in reading order, each named
// by what stands on it and where, the empty cell among them; and what the board says after a
// step, as a change of the focused board's description.
#pragma once

#include <QString>

class QWidget;

namespace BoardAccess {

// Makes every board surface (a PictureBox holding the tiles) a table to assistive technology.
// Nothing is built until a screen reader asks: a game without one pays nothing for it.
void install();

// What the board says now (a step, a refused key, where the empty cell is): its description
// changes, which a screen reader speaks while the board has the focus. The cells whose tile
// changed are told too. The same text twice is said twice.
void say(QWidget *board, const QString &text);

// The board takes the focus of its window (opened, switched to, active again), and a screen
// reader is told even when it had the focus already, so that the board and its empty cell are
// spoken each time.
void focusBoard(QWidget *board);

} // namespace BoardAccess
