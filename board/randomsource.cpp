// SPDX-License-Identifier: MIT
// The timer-seeded random source of the game.
#include "randomsource.h"

#include <QTime>

#include <bit>

void TimerRandomSource::seedFromTimer()
{
    const double secondsSinceMidnight = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    const auto timer = std::bit_cast<std::uint64_t>(secondsSinceMidnight);
    std::random_device entropy;
    ++m_seedings;
    std::seed_seq seed{std::uint32_t(timer), std::uint32_t(timer >> 32),
                       std::uint32_t(m_seedings), std::uint32_t(m_seedings >> 32),
                       entropy(), entropy()};
    m_engine.seed(seed);
}

static float fromTopBits(std::uint64_t bits)
{
    // The top 24 bits fill a float's mantissa exactly, so the value can never round up to 1.
    return float(bits >> 40) * 0x1.0p-24f;
}

float TimerRandomSource::next()
{
    return fromTopBits(m_engine());
}
