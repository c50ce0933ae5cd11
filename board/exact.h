// SPDX-License-Identifier: MIT
// Exact arithmetic of the game's window state: 16-bit integers, rounding half to even.
#pragma once

#include <QtGlobal>
#include <cmath>
#include <limits>

// Stores a floating-point toolkit value in 16-bit window state: nearest integer, an exact half
// going to the even neighbour (427.5 -> 428, 2.5 -> 2). Board values are far inside the range;
// anything outside is clamped rather than wrapped.
inline qint16 roundToInt16(double value)
{
    Q_ASSERT(std::isfinite(value));
    const double rounded = std::nearbyint(value); // default rounding mode: to nearest, ties to even
    constexpr double lowest = std::numeric_limits<qint16>::min();
    constexpr double highest = std::numeric_limits<qint16>::max();
    return qint16(qBound(lowest, rounded, highest));
}

// One more, stopping at the largest 16-bit value instead of wrapping to a negative count.
inline qint16 saturatingIncrement(qint16 value)
{
    return value == std::numeric_limits<qint16>::max() ? value : qint16(value + 1);
}
