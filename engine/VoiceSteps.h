#pragma once

#include "GrainPlayer.h"
#include "ResonantLowPass.h"
#include "VoiceLanes.h"
#include "WavetableOscillator.h"

#include <cmath>
#include <cstdint>

/** What every voice reads in one frame, read once for all of them: the smoothed plain parameters,
    the bend's pitch factor and the two table numbers. */
struct InstrumentFrame
{
    float pitchFactor;  // 2^(bend x 2 / 12)
    float noiseAmount;  // "Noise" squared
    float wobble;
    float highcut;
    float highcutSquared;
    float morph;
    float grain;
    float resonance;
    int bTable;  // 0..5, from "Wave B"
    int aTable;  // 0..5, from "Wave A"
};

/**
    The voice's signal path, step by step, over `frames` frames (up to VoiceLanes::maxFrames) of one
    lane or, as step<W>, of W neighbouring lanes at once (see LaneMath). Each step keeps the
    voices' state in registers from frame to frame and leaves its results for the next step in the
    lanes' per-frame arrays. A voice renders a frame by itself by running the steps in order on its
    own lane; the channel runs each step over all its sounding voices and frames before the next.
    Either way every lane sees the same operations in the same order, so the samples are the same.

    sines, read and tangent work one frame and lane at a time: library calls (the channel may take
    the sines four at a time with VectorSine instead), and memory reads at positions that differ
    from lane to lane. Where an oscillator phase or a grain position lands far outside its range,
    advance wraps it exactly with a branch that is almost never taken.
*/
namespace VoiceSteps
{
/** The LFO's phase, frame by frame, and the arguments (radians) of its three sines. */
template <int W>
[[gnu::always_inline]] inline void lfo (VoiceLanes& v, int l, int frames) noexcept
{
    using P = LaneMath::Pack<W>;
    using D = typename P::D;
    D phase = P::load (v.lfoPhase + l);
    const D increment = P::toDouble (P::load (v.lfoIncrement + l));
    for (int n = 0; n < frames; ++n)
    {
        phase = phase + increment;
        P::store (v.lfoSines[n][VoiceLanes::vibratoRow] + l, P::toFloat (phase * 0.5));
        P::store (v.lfoSines[n][VoiceLanes::levelRow] + l, P::toFloat (phase * static_cast<double> (0.2f)));
        P::store (v.lfoSines[n][VoiceLanes::cutoffRow] + l, P::toFloat (phase * 0.74));
    }
    P::store (v.lfoPhase + l, phase);
}

/** The three single-precision sines of lfo's arguments for frame n of lane l. */
inline void sines (VoiceLanes& v, int n, int l) noexcept
{
    for (float* row : v.lfoSines[n])
        row[l] = std::sin (row[l]);
}

// Conditions are combined with & (masks of all ones or zeros per lane), never with &&, which on
// vectors would compare every lane with 0 again.

template <class P>
[[gnu::always_inline]] inline auto isPhase (typename P::D phase) noexcept
{
    return (phase >= 0.0) & (phase < static_cast<double> (WavetableOscillator::tableSize));
}

template <class P>
[[gnu::always_inline]] inline auto isGrainPosition (typename P::D position) noexcept
{
    return (position >= 0.0) & (position < static_cast<double> (GrainPlayer::length));
}

/** The exact wraps of a lane's sums (oscillator phases and grain position before any wrap), as the
    oscillator and the grain player take them: for a lane the arithmetic of advance did not bring
    into range. */
inline void settle (double& bPhase, double& aPhase, double& position, double& ahead, double rate) noexcept
{
    bPhase = WavetableOscillator::wrap (bPhase);
    aPhase = WavetableOscillator::wrap (aPhase);
    position = GrainPlayer::wrap (position);
    ahead = GrainPlayer::wrap (rate * 90.0 + position);
}

/**
    Both oscillator phases and the grain position, frame by frame, with the vibrato and the level
    wobble: the table positions (whole and fraction) and the grain positions (whole) of every frame.
    A phase or position that passes its end once is wrapped by one subtraction (exact, and the same
    as the wrap's), the read-ahead by wrapNear; anything further out by settle. The position's
    frame-to-frame chain stays short that way.
*/
template <int W>
[[gnu::always_inline]] inline void advance (VoiceLanes& v, int l, int frames, const InstrumentFrame* in) noexcept
{
    using P = LaneMath::Pack<W>;
    using D = typename P::D;
    using F = typename P::F;
    constexpr double tableSize = static_cast<double> (WavetableOscillator::tableSize);
    constexpr double grainLength = static_cast<double> (GrainPlayer::length);

    D bPhase = P::load (v.bPhase + l);
    D aPhase = P::load (v.aPhase + l);
    D position = P::load (v.grainPosition + l);
    const D increment = P::load (v.oscillatorIncrement + l);
    const D step = P::load (v.grainStep + l);
    const D rate = P::load (v.grainRate + l);
    const F note = P::load (v.noteFrequency + l);
    for (int n = 0; n < frames; ++n)
    {
        const InstrumentFrame& f = in[n];
        const D fWide = P::toDouble (f.pitchFactor * note);  // two semitones of bend each way
        const F vib = P::toFloat (P::toDouble (P::load (v.lfoSines[n][VoiceLanes::vibratoRow] + l)) * 0.006 *
                                  static_cast<double> (f.wobble));
        P::store (v.levelWobble[n] + l, P::load (v.lfoSines[n][VoiceLanes::levelRow] + l) * 0.09f * f.wobble);

        const D b = bPhase + P::toDouble (1.0f + vib) * fWide * increment;
        const D a = aPhase + P::toDouble (1.0f - vib) * fWide * increment;
        const D p = position + step;
        const D bOnce = b - tableSize;
        const D aOnce = a - tableSize;
        const D pOnce = p - grainLength;
        bPhase = b >= tableSize ? bOnce : b;
        aPhase = a >= tableSize ? aOnce : a;
        position = p >= grainLength ? pOnce : p;
        D ahead = GrainPlayer::wrapNear<P> (rate * 90.0 + position);

        const bool inRange = P::all (isPhase<P> (bPhase) & isPhase<P> (aPhase) & isGrainPosition<P> (position) &
                                     isGrainPosition<P> (ahead));
        if (__builtin_expect (!inRange, 0))
        {
            constexpr auto width = static_cast<size_t> (W);
            double bs[width], as[width], ps[width], hs[width], rs[width];
            P::store (bs, b);
            P::store (as, a);
            P::store (ps, p);
            P::store (rs, rate);
            for (int j = 0; j < W; ++j)
                settle (bs[j], as[j], ps[j], hs[j], rs[j]);
            bPhase = P::load (bs);
            aPhase = P::load (as);
            position = P::load (ps);
            ahead = P::load (hs);
        }

        P::store (v.bIndex[n] + l, P::truncate (bPhase));
        P::store (v.bFraction[n] + l, WavetableOscillator::fraction<P> (bPhase));
        P::store (v.aIndex[n] + l, P::truncate (aPhase));
        P::store (v.aFraction[n] + l, WavetableOscillator::fraction<P> (aPhase));
        P::store (v.grainIndex[n] + l, GrainPlayer::channelCount * P::truncate (position));
        P::store (v.aheadIndex[n] + l, GrainPlayer::channelCount * P::truncate (ahead));
    }
    P::store (v.bPhase + l, bPhase);
    P::store (v.aPhase + l, aPhase);
    P::store (v.grainPosition + l, position);
}

/** The table samples at and after both table positions, and the magnitudes of the two grain
    samples, for frame n of lane l. */
inline void read (VoiceLanes& v, int n, int l, const float* __restrict bTable, const float* __restrict aTable,
                  const float* __restrict grainSamples) noexcept
{
    constexpr int32_t last = WavetableOscillator::tableSize - 1;
    const int32_t b = v.bIndex[n][l];
    const int32_t a = v.aIndex[n][l];
    v.bSample[n][l] = bTable[b];
    v.bNext[n][l] = bTable[(b + 1) & last];
    v.aSample[n][l] = aTable[a];
    v.aNext[n][l] = aTable[(a + 1) & last];
    v.leftGrain[n][l] = std::fabs (grainSamples[v.grainIndex[n][l]]);
    v.rightGrain[n][l] = std::fabs (grainSamples[v.aheadIndex[n][l]]);
}

/** The window position after a given one. */
inline int32_t nextWindowIndex (int32_t index) noexcept
{
    return index + 1 == VoiceLanes::windowLength ? 0 : index + 1;
}

/**
    Frame by frame: the oscillators (between read's samples), the morph, the noise (the lane's noise
    value) and the envelope, which make the filter's input; the grain magnitudes into the running
    sums of the last 180 of each, which make the stereo gains; the damping; the cutoff's glide and
    the argument whose tangent the filter needs. windowIndex is the window position written last
    (the same for all the lanes stepped together).
*/
template <int W>
[[gnu::always_inline]] inline void shape (VoiceLanes& v, int l, int frames, const InstrumentFrame* in,
                                          int32_t windowIndex) noexcept
{
    using P = LaneMath::Pack<W>;
    using D = typename P::D;
    using F = typename P::F;

    F leftSum = P::load (v.leftSum + l);
    F rightSum = P::load (v.rightSum + l);
    D cutoff = P::load (v.cutoff + l);
    const F highest = P::load (v.highestCutoff + l);
    const D rate = P::load (v.filterRate + l);
    const F velocityFactor = P::load (v.cutoffVelocityFactor + l);
    const F note = P::load (v.noteFrequency + l);
    F floored = P::toFloat (P::load (v.damping + l));
    int32_t index = windowIndex;
    for (int n = 0; n < frames; ++n)
    {
        const InstrumentFrame& f = in[n];
        const F am = P::load (v.levelWobble[n] + l);
        const F sb = WavetableOscillator::interpolate<P> (P::load (v.bFraction[n] + l), P::load (v.bSample[n] + l),
                                                          P::load (v.bNext[n] + l)) *
                     (1.0f - am);
        const F sa = WavetableOscillator::interpolate<P> (P::load (v.aFraction[n] + l), P::load (v.aSample[n] + l),
                                                          P::load (v.aNext[n] + l)) *
                     (1.0f + am);
        const F m = (sa - sb) * f.morph + sb;

        // (q mod 64000) / 32000 - 1: uniform over [-1, 1) in steps of 1/32000.
        const F w = P::toFloat (P::load (v.noise[n] + l)) / 32000.0f - 1.0f;
        const F s = (w - m) * f.noiseAmount + m;
        P::store (v.filterInput[n] + l, s * P::load (v.envelope[n] + l));

        index = nextWindowIndex (index);
        const F g1 = P::load (v.leftGrain[n] + l);
        const F g2 = P::load (v.rightGrain[n] + l);
        leftSum = (leftSum + g1) - P::load (v.leftWindow[index] + l);
        rightSum = (rightSum + g2) - P::load (v.rightWindow[index] + l);
        P::store (v.leftWindow[index] + l, g1);
        P::store (v.rightWindow[index] + l, g2);
        P::store (v.leftGain[n] + l, 1.0f - (leftSum / 180.0f) * f.grain);
        P::store (v.rightGain[n] + l, 1.0f - (rightSum / 180.0f) * f.grain);

        const F k = (3.0f - f.resonance) * velocityFactor;
        floored = P::toFloatMask (P::toDouble (k) < 0.04) ? P::splat (0.04f) : k;
        P::store (v.floorDamping[n] + l, floored);

        const D fWide = P::toDouble (f.pitchFactor * note);
        const F wob = P::toFloat (P::toDouble (P::load (v.lfoSines[n][VoiceLanes::cutoffRow] + l)) * fWide * 2.4 *
                                  static_cast<double> (f.wobble) * static_cast<double> (f.highcut));
        const F base = P::toFloat ((static_cast<double> (f.highcutSquared) * (20000.0 - fWide) + fWide) *
                                   P::toDouble (velocityFactor));
        cutoff = ResonantLowPass::glide<P> (cutoff, ResonantLowPass::limit<P> (wob + base, highest));
        P::store (v.tangent[n] + l, ResonantLowPass::tangentArgument<P> (cutoff, rate));
    }
    P::store (v.leftSum + l, leftSum);
    P::store (v.rightSum + l, rightSum);
    P::store (v.cutoff + l, cutoff);
    P::store (v.damping + l, P::toDouble (floored));
    P::store (v.windowIndex + l, P::splat (index));
}

/** The tangent (a double-precision library call) of shape's argument for frame n of lane l. */
inline void tangent (VoiceLanes& v, int n, int l) noexcept
{
    v.tangent[n][l] = std::tan (v.tangent[n][l]);
}

/** Frame by frame: the filter, the volume velocity factor and the gains, the voices' stereo frames. */
template <int W>
[[gnu::always_inline]] inline void filter (VoiceLanes& v, int l, int frames) noexcept
{
    using P = LaneMath::Pack<W>;
    using D = typename P::D;
    using F = typename P::F;
    D x1 = P::load (v.x1 + l);
    D x2 = P::load (v.x2 + l);
    D y1 = P::load (v.y1 + l);
    D y2 = P::load (v.y2 + l);
    const F volumeFactor = P::load (v.volumeVelocityFactor + l);
    for (int n = 0; n < frames; ++n)
    {
        const auto k = ResonantLowPass::coefficients<P> (P::load (v.tangent[n] + l),
                                                         P::toDouble (P::load (v.floorDamping[n] + l)));
        const F y = ResonantLowPass::filter<P> (P::load (v.filterInput[n] + l), k, x1, x2, y1, y2);
        const F out = y * volumeFactor;
        P::store (v.left[n] + l, P::load (v.leftGain[n] + l) * out);
        P::store (v.right[n] + l, P::load (v.rightGain[n] + l) * out);
    }
    P::store (v.x1 + l, x1);
    P::store (v.x2 + l, x2);
    P::store (v.y1 + l, y1);
    P::store (v.y2 + l, y2);
}
}  // namespace VoiceSteps
