// SPDX-License-Identifier: MIT
// Where windows stand on the screen.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The top-left corner for a window's frame (its client area grown by the frame's margins) that
// centres the frame in the available area of a screen. A frame wider or taller than the area
// starts at the area's left or top edge instead, so that the window's top-left corner, with its
// title bar and close box, stays on the screen.
QPoint centredFramePosition(const QRect &available, const QSize &client, const QMargins &frame);

// Shows the window centred on its screen by its frame. The window manager frames a window only
// once it is shown: until then the frame is taken to be the client area, and once the frame's
// margins are known the window is centred again by its real frame. Where nothing frames the window, its client area stays centred.
void showCentredOnScreen(QWidget *window);
