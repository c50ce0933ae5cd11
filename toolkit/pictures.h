// SPDX-License-Identifier: MIT
// The program's built-in pictures: icons by number, the hand pointer, the globe.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

// Icon resources by the numbers the game uses for them.
enum IconResource {
    HandPointerIcon = 103,
};

// Loads the icon resource afresh, as a picture; a null pixmap for an unknown number.
QPixmap loadIconResource(int id);

// The pointing hand, active at the centre of its 32x32 image.
QCursor handCursor();

// The globe: window icon of the game windows and the program's icon; the same icon every time.
QIcon globeIcon();

// The contact window's background, decoded on first use only.
QPixmap contactBackground();
