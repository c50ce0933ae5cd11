// SPDX-License-Identifier: MIT
// Where a deal's random values come from.
#pragma once

#include <cstdint>
#include <random>

// Uniform single-precision values u with 0 <= u < 1. A deal seeds the source from the timer
// twice, once before the shuffle and once before choosing the tile that trades places with the
// blank. Tests replace the source with scripted values.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual void seedFromTimer() = 0;
    virtual float next() = 0;
};

// The game's source: a 64-bit Mersenne twister seeded from the seconds since midnight. Two
// seedings within one timer tick would repeat the same draws, so every seeding also mixes in a
// running count and fresh entropy from the operating system.
class TimerRandomSource : public RandomSource
{
public:
    void seedFromTimer() override;
    float next() override;

private:
    std::mt19937_64 m_engine;
    std::uint64_t m_seedings = 0;
};
