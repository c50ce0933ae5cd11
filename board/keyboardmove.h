// SPDX-License-Identifier: MIT
// Play from the keyboard: an arrow key slides the tile beside the empty cell into it.
#pragma once

#include "moverule.h"

#include <optional>

// Named for the way the tile travels: Up slides the tile below the empty cell up into it.
enum class SlideDirection {
    Up,
    Down,
    Left,
    Right,
};

// The place (0-based, reading order) that no numbered tile stands on, or -1 unless exactly one
// place is free. The blank is never looked at: after the first move it no longer marks the
// empty cell. A tile off the cell corners, or two tiles on one place, leaves no single free place.
int emptyPlace(const Board &board);

// The index of the numbered tile that slides into the empty cell in that direction: the one
// beside the empty cell on the side the arrow points away from. 0 when there is none, as with
// the empty cell on that edge of the board.
int tileToSlide(const Board &board, SlideDirection direction);

// The direction that slides the tile carrying `number` into the empty cell; none when that
// tile does not stand beside the empty cell. How a hint, which names a number, becomes a move.
std::optional<SlideDirection> slideOfNumber(const Board &board, int number);

// Slides that tile one cell into the empty cell and counts the move like an accepted drop.
// False, with nothing changed, when there is no tile to slide. The press snapshot is left
// alone: it belongs to the mouse.
bool applyKeyboardMove(const Board &board, MoveState &state, SlideDirection direction);
