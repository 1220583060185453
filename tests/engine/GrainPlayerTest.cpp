#include "GrainPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Sample i holds the value i (exact in single precision below 2^24), so a read shows its index.
const std::vector<float>& rampSource()
{
    static const std::vector<float> source = []
    {
        std::vector<float> s (static_cast<size_t> (GrainPlayer::length));
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<float> (i);
        return s;
    }();
    return source;
}

// Moves a player at 44100 Hz (one source sample per step) to a whole position.
GrainPlayer playerAt (int position, double sampleRate)
{
    GrainPlayer player (rampSource().data(), 44100.0);
    for (int n = 0; n < position; ++n)
        player.next();
    player.setSampleRate (sampleRate);
    return player;
}

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
}  // namespace

TEST (GrainPlayer, AtTheSourceRateEachStepReadsTheNextSampleAndWrapsAfter786432)
{
    GrainPlayer player (rampSource().data(), 44100.0);
    EXPECT_EQ (player.getStep(), 1.0);
    for (int n = 1; n < GrainPlayer::length; ++n)
        ASSERT_EQ (player.next(), static_cast<float> (n));
    EXPECT_EQ (player.next(), 0.0f);
    EXPECT_EQ (player.getPosition(), 0.0);
    EXPECT_EQ (player.next(), 1.0f);
}

TEST (GrainPlayer, AtAnotherHostRateTheStepIsSourceRateOverHostRate)
{
    GrainPlayer player (rampSource().data(), 48000.0);
    const double step = 44100.0 / 48000.0;
    EXPECT_EQ (player.getStep(), step);

    double position = 0.0;
    for (int n = 0; n < 1000; ++n)
    {
        position = position + step;
        ASSERT_EQ (player.next(), static_cast<float> (static_cast<int> (position))) << n;
    }
    EXPECT_EQ (player.getPosition(), position);
}

struct AheadCase
{
    double sampleRate;
    int position;
    double seconds;
    int index;  // the source index read
};

class GrainPlayerAhead : public ::testing::TestWithParam<AheadCase>
{
};

TEST_P (GrainPlayerAhead, ReadsOffsetTimesHostRateAheadWrappedWithoutMovingThePosition)
{
    const AheadCase c = GetParam();
    GrainPlayer player = playerAt (c.position, c.sampleRate);
    EXPECT_EQ (player.sampleAhead (c.seconds), static_cast<float> (c.index));
    EXPECT_EQ (player.getPosition(), static_cast<double> (c.position));
}

INSTANTIATE_TEST_SUITE_P (Offsets, GrainPlayerAhead,
                          ::testing::Values (
                              // 90 s at 44100 Hz: 3969000 samples, five lengths and 36840 ahead.
                              AheadCase{ 44100.0, 0, 90.0, 36840 }, AheadCase{ 44100.0, 1000, 90.0, 37840 },
                              AheadCase{ 44100.0, 780000, 90.0, 780000 + 36840 - 786432 },
                              // 90 s at 48000 Hz: 4320000 samples, five lengths and 387840 ahead.
                              AheadCase{ 48000.0, 0, 90.0, 387840 },
                              AheadCase{ 48000.0, 500000, 90.0, 500000 + 387840 - 786432 },
                              // 90 s at 96000 Hz: 8640000 samples, ten lengths and 775680 ahead.
                              AheadCase{ 96000.0, 5000, 90.0, 5000 + 775680 },
                              AheadCase{ 96000.0, 20000, 90.0, 20000 + 775680 - 786432 },
                              AheadCase{ 44100.0, 100, 0.0, 100 },
                              // Negative offsets wrap from below.
                              AheadCase{ 44100.0, 100, -1.0, 100 - 44100 + 786432 },
                              AheadCase{ 44100.0, 100, -100.0, 100 - 4410000 + 6 * 786432 },
                              // Far beyond the loop: the exact remainder.
                              AheadCase{ 44100.0, 0, 1.0e6, static_cast<int> (44100000000LL % 786432) },
                              // Offsets that are no number at all read the start of the recording.
                              AheadCase{ 44100.0, 100, notANumber, 0 }, AheadCase{ 44100.0, 100, infinity, 0 },
                              AheadCase{ 44100.0, 100, -infinity, 0 }));

class GrainPlayerOddRate : public ::testing::TestWithParam<double>
{
};

TEST_P (GrainPlayerOddRate, StaysInsideTheRecordingWhateverTheRate)
{
    GrainPlayer player = playerAt (0, GetParam());
    for (int n = 0; n < 1000; ++n)
    {
        const float a = player.next();
        const float b = player.sampleAhead (90.0);
        ASSERT_TRUE (a >= 0.0f && a < static_cast<float> (GrainPlayer::length)) << n;
        ASSERT_TRUE (b >= 0.0f && b < static_cast<float> (GrainPlayer::length)) << n;
        const double position = player.getPosition();
        ASSERT_TRUE (position >= 0.0 && position < static_cast<double> (GrainPlayer::length)) << n;
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, GrainPlayerOddRate,
                          ::testing::Values (0.0, -44100.0, 1.0e-300, -1.0e-300, 1.0, notANumber, infinity, -infinity,
                                             -4.41e304));

TEST (GrainPlayer, AStepTooSmallToMoveBelowZeroWrapsToTheStartNotPastTheEnd)
{
    // A step of -1e-300 from position 0: adding the length back rounds to the length itself.
    GrainPlayer player (rampSource().data(), -4.41e304);
    EXPECT_EQ (player.next(), 0.0f);
    EXPECT_EQ (player.getPosition(), 0.0);
}

TEST (GrainPlayer, ANegativeStepWrapsFromTheStartToTheLastSample)
{
    GrainPlayer player (rampSource().data(), -44100.0);
    EXPECT_EQ (player.next(), static_cast<float> (GrainPlayer::length - 1));
    EXPECT_EQ (player.next(), static_cast<float> (GrainPlayer::length - 2));
}
