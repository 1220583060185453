/*
 * Places the lane arrays in their owner's memory and rearranges voices' state within them. A swap
 * exchanges the lasting state but not the per-frame intermediates, so it belongs between groups of
 * frames. Turning a lane's windows changes where values sit, not their ages or sums.
 */
#include "VoiceLanes.h"

#include "InstrumentVoice.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>

VoiceLanesInPlace::VoiceLanesInPlace() noexcept
{
    void* place = bytes;
    size_t space = sizeof (bytes);
    // std::align moves forward by less than the spare alignof bytes, so the object fits; the empty
    // parentheses zero every array.
    lanes = new (std::align (alignof (VoiceLanes), sizeof (VoiceLanes), place, space)) VoiceLanes();
}

void VoiceLanes::swap (int a, int b) noexcept
{
    if (a == b)
        return;
    const auto exchange = [a, b] (auto& lanes) { std::swap (lanes[a], lanes[b]); };
    exchange (noteFrequency);
    exchange (cutoffVelocityFactor);
    exchange (volumeVelocityFactor);
    exchange (lfoIncrement);
    exchange (lfoPhase);
    exchange (bPhase);
    exchange (aPhase);
    exchange (oscillatorIncrement);
    exchange (grainPosition);
    exchange (grainStep);
    exchange (grainRate);
    exchange (cutoff);
    exchange (damping);
    exchange (filterRate);
    exchange (highestCutoff);
    exchange (x1);
    exchange (x2);
    exchange (y1);
    exchange (y2);
    exchange (leftSum);
    exchange (rightSum);
    exchange (windowIndex);
    for (int i = 0; i < windowLength; ++i)
    {
        exchange (leftWindow[i]);
        exchange (rightWindow[i]);
    }
    exchange (voice);
    // The pointers have already changed places, so each voice learns its new lane; both lanes must
    // hold one.
    voice[a]->lane = a;
    voice[b]->lane = b;
}

void VoiceLanes::moveWindowIndex (int lane, int32_t index) noexcept
{
    const int32_t from = windowIndex[lane];
    if (from == index)
        return;
    float oldLeft[windowLength];
    float oldRight[windowLength];
    for (int i = 0; i < windowLength; ++i)
    {
        oldLeft[i] = leftWindow[i][lane];
        oldRight[i] = rightWindow[i][lane];
    }
    // Adding windowLength keeps the shift positive for %. From 178 to 3 it is 5: slot 178 lands on
    // 3, and the oldest, 179, on 4.
    const int32_t shift = index - from + windowLength;
    for (int i = 0; i < windowLength; ++i)
    {
        const int32_t to = (i + shift) % windowLength;
        leftWindow[to][lane] = oldLeft[i];
        rightWindow[to][lane] = oldRight[i];
    }
    windowIndex[lane] = index;
}
