// SPDX-License-Identifier: MIT
// Twips, the unit the game is laid out in: 1/1440 inch, 15 to one device-independent pixel.
#pragma once

#include <QPointF>
#include <QRect>
#include <QtMath>

namespace Twips {

inline constexpr int perPixel = 15;

inline int toPixels(double twips)
{
    return qRound(twips / perPixel);
}

inline QPointF fromPixels(QPointF pixels)
{
    return pixels * perPixel;
}

inline QRect rect(double left, double top, double width, double height)
{
    return {toPixels(left), toPixels(top), toPixels(width), toPixels(height)};
}

// Font sizes are given in points; the layout is fixed at 96 dots per inch like the twips.
inline int pointsToPixels(double points)
{
    return qRound(points * 96 / 72);
}

} // namespace Twips
