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
    The voice's signal path for one sample, step by step, on one lane of VoiceLanes or, as
    VoiceSteps::step<4>, on four neighbouring lanes at once (see LaneMath). A voice renders itself by
    running the steps in order on its own lane; the channel runs each step over all its sounding
    voices before the next, four lanes at a time where it can. Either way every lane sees the same
    operations in the same order, so the samples are the same.

    sines, read, settle and tangent work one lane at a time: library calls, memory reads at
    positions that differ from lane to lane, and the rare exact wraps of an oscillator phase or a
    grain position far outside its range, which advance leaves to settle.
*/
namespace VoiceSteps
{
/** The LFO's phase one sample on, and the arguments (radians) of its three sines. */
template <int W>
[[gnu::always_inline]] inline void lfo (VoiceLanes& v, int l) noexcept
{
    using P = LaneMath::Pack<W>;
    const typename P::D phase = P::load (v.lfoPhase + l) + P::toDouble (P::load (v.lfoIncrement + l));
    P::store (v.lfoPhase + l, phase);
    P::store (v.vibratoSine + l, P::toFloat (phase * 0.5));
    P::store (v.levelSine + l, P::toFloat (phase * static_cast<double> (0.2f)));
    P::store (v.cutoffSine + l, P::toFloat (phase * 0.74));
}

/** The three single-precision sines of lfo's arguments. */
inline void sines (VoiceLanes& v, int l) noexcept
{
    v.vibratoSine[l] = std::sin (v.vibratoSine[l]);
    v.levelSine[l] = std::sin (v.levelSine[l]);
    v.cutoffSine[l] = std::sin (v.cutoffSine[l]);
}

/** The pitch f of this sample (Hz): two semitones of bend each way. */
template <int W>
[[gnu::always_inline]] inline typename LaneMath::Pack<W>::F pitch (const VoiceLanes& v, int l,
                                                                   const InstrumentFrame& in) noexcept
{
    return in.pitchFactor * LaneMath::Pack<W>::load (v.noteFrequency + l);
}

template <class P>
[[gnu::always_inline]] inline typename P::DMask isPhase (typename P::D phase) noexcept
{
    return phase >= 0.0 && phase < static_cast<double> (WavetableOscillator::tableSize);
}

template <class P>
[[gnu::always_inline]] inline typename P::DMask isGrainPosition (typename P::D position) noexcept
{
    return position >= 0.0 && position < static_cast<double> (GrainPlayer::length);
}

/**
    Both oscillator phases and the grain position one sample on, the vibrato and the level wobble.
    A phase that passes the table's end once is wrapped here, a grain position by wrapNear; true
    when any of them (or the position 90 seconds ahead) needs settle.
*/
template <int W>
[[gnu::always_inline]] inline bool advance (VoiceLanes& v, int l, const InstrumentFrame& in) noexcept
{
    using P = LaneMath::Pack<W>;
    using D = typename P::D;
    using F = typename P::F;
    constexpr double tableSize = static_cast<double> (WavetableOscillator::tableSize);

    const D fWide = P::toDouble (pitch<W> (v, l, in));
    const F vib = P::toFloat (P::toDouble (P::load (v.vibratoSine + l)) * 0.006 * static_cast<double> (in.wobble));
    P::store (v.levelWobble + l, P::load (v.levelSine + l) * 0.09f * in.wobble);

    const D increment = P::load (v.oscillatorIncrement + l);
    const D b = P::load (v.bPhase + l) + P::toDouble (1.0f + vib) * fWide * increment;
    const D a = P::load (v.aPhase + l) + P::toDouble (1.0f - vib) * fWide * increment;
    const D bOnce = b - tableSize;
    const D aOnce = a - tableSize;
    const D bPhase = b >= tableSize ? bOnce : b;
    const D aPhase = a >= tableSize ? aOnce : a;
    P::store (v.bPhase + l, bPhase);
    P::store (v.aPhase + l, aPhase);

    const D position = GrainPlayer::wrapNear<P> (P::load (v.grainPosition + l) + P::load (v.grainStep + l));
    const D ahead = GrainPlayer::wrapNear<P> (P::load (v.grainRate + l) * 90.0 + position);
    P::store (v.grainPosition + l, position);
    P::store (v.ahead + l, ahead);

    return !P::all (isPhase<P> (bPhase) && isPhase<P> (aPhase) && isGrainPosition<P> (position) &&
                    isGrainPosition<P> (ahead));
}

/** The exact wraps that advance left undone. Each subtraction is exact, so finishing from where
    advance stopped gives what wrapping from the start would. */
inline void settle (VoiceLanes& v, int l) noexcept
{
    using P = LaneMath::Pack<1>;
    if (!isPhase<P> (v.bPhase[l]))
        v.bPhase[l] = WavetableOscillator::wrap (v.bPhase[l]);
    if (!isPhase<P> (v.aPhase[l]))
        v.aPhase[l] = WavetableOscillator::wrap (v.aPhase[l]);
    const bool moved = !isGrainPosition<P> (v.grainPosition[l]);
    if (moved)
        v.grainPosition[l] = GrainPlayer::wrap (v.grainPosition[l]);
    if (moved || !isGrainPosition<P> (v.ahead[l]))
        v.ahead[l] = GrainPlayer::wrap (v.grainRate[l] * 90.0 + v.grainPosition[l]);
}

/** The table samples at and after both phases, and the magnitudes of the grain samples at the
    position and 90 seconds ahead. */
inline void read (VoiceLanes& v, int l, const float* __restrict bTable, const float* __restrict aTable,
                  const float* __restrict grainSamples) noexcept
{
    constexpr int32_t last = WavetableOscillator::tableSize - 1;
    const auto b = static_cast<int32_t> (v.bPhase[l]);
    const auto a = static_cast<int32_t> (v.aPhase[l]);
    v.bSample[l] = bTable[b];
    v.bNext[l] = bTable[(b + 1) & last];
    v.aSample[l] = aTable[a];
    v.aNext[l] = aTable[(a + 1) & last];
    v.leftGrain[l] = std::fabs (GrainPlayer::read (grainSamples, v.grainPosition[l]));
    v.rightGrain[l] = std::fabs (GrainPlayer::read (grainSamples, v.ahead[l]));
}

/** Oscillators (interpolated between read's samples), morph, noise (the lane's noise value) and
    envelope: the filter's input. */
template <int W>
[[gnu::always_inline]] inline void shape (VoiceLanes& v, int l, const InstrumentFrame& in) noexcept
{
    using P = LaneMath::Pack<W>;
    using F = typename P::F;
    const F am = P::load (v.levelWobble + l);
    const F sb =
        WavetableOscillator::interpolate<P> (P::load (v.bPhase + l), P::load (v.bSample + l), P::load (v.bNext + l)) *
        (1.0f - am);
    const F sa =
        WavetableOscillator::interpolate<P> (P::load (v.aPhase + l), P::load (v.aSample + l), P::load (v.aNext + l)) *
        (1.0f + am);
    const F m = (sa - sb) * in.morph + sb;

    // (q mod 64000) / 32000 - 1: uniform over [-1, 1) in steps of 1/32000.
    const F w = P::toFloat (P::load (v.noise + l)) / 32000.0f - 1.0f;
    const F s = (w - m) * in.noiseAmount + m;
    P::store (v.filterInput + l, s * P::load (v.envelope + l));
}

/** The two grain magnitudes into the running sums of the last 180 of each: `next` is the window
    position after the lane's last written one (the same for all the lanes stepped together). */
template <int W>
[[gnu::always_inline]] inline void windows (VoiceLanes& v, int l, int32_t next) noexcept
{
    using P = LaneMath::Pack<W>;
    using F = typename P::F;
    const F g1 = P::load (v.leftGrain + l);
    const F g2 = P::load (v.rightGrain + l);
    P::store (v.leftSum + l, (P::load (v.leftSum + l) + g1) - P::load (v.leftWindow[next] + l));
    P::store (v.rightSum + l, (P::load (v.rightSum + l) + g2) - P::load (v.rightWindow[next] + l));
    P::store (v.leftWindow[next] + l, g1);
    P::store (v.rightWindow[next] + l, g2);
    P::store (v.windowIndex + l, P::splat (next));
}

/** The window position after a given one. */
inline int32_t nextWindowIndex (int32_t index) noexcept
{
    return index + 1 == VoiceLanes::windowLength ? 0 : index + 1;
}

/** The stereo gains from the grain window sums, the damping, and the cutoff: its glide, and the
    argument whose tangent the filter needs. */
template <int W>
[[gnu::always_inline]] inline void cutoff (VoiceLanes& v, int l, const InstrumentFrame& in) noexcept
{
    using P = LaneMath::Pack<W>;
    using D = typename P::D;
    using F = typename P::F;
    P::store (v.leftGain + l, 1.0f - (P::load (v.leftSum + l) / 180.0f) * in.grain);
    P::store (v.rightGain + l, 1.0f - (P::load (v.rightSum + l) / 180.0f) * in.grain);

    const F velocityFactor = P::load (v.cutoffVelocityFactor + l);
    const F k = (3.0f - in.resonance) * velocityFactor;
    const F floored = P::toFloatMask (P::toDouble (k) < 0.04) ? P::splat (0.04f) : k;
    P::store (v.damping + l, P::toDouble (floored));

    const D fWide = P::toDouble (pitch<W> (v, l, in));
    const F wob = P::toFloat (P::toDouble (P::load (v.cutoffSine + l)) * fWide * 2.4 * static_cast<double> (in.wobble) *
                              static_cast<double> (in.highcut));
    const F base = P::toFloat ((static_cast<double> (in.highcutSquared) * (20000.0 - fWide) + fWide) *
                               P::toDouble (velocityFactor));
    const D smoothed = ResonantLowPass::glide<P> (
        P::load (v.cutoff + l), ResonantLowPass::limit<P> (wob + base, P::load (v.highestCutoff + l)));
    P::store (v.cutoff + l, smoothed);
    P::store (v.tangent + l, ResonantLowPass::tangentArgument<P> (smoothed, P::load (v.filterRate + l)));
}

/** The tangent (a double-precision library call) of cutoff's argument. */
inline void tangent (VoiceLanes& v, int l) noexcept
{
    v.tangent[l] = std::tan (v.tangent[l]);
}

/** The filter, the volume velocity factor and the gains: the voice's stereo frame. */
template <int W>
[[gnu::always_inline]] inline void filter (VoiceLanes& v, int l) noexcept
{
    using P = LaneMath::Pack<W>;
    using D = typename P::D;
    using F = typename P::F;
    const auto k = ResonantLowPass::coefficients<P> (P::load (v.tangent + l), P::load (v.damping + l));
    D x1 = P::load (v.x1 + l);
    D x2 = P::load (v.x2 + l);
    D y1 = P::load (v.y1 + l);
    D y2 = P::load (v.y2 + l);
    const F y = ResonantLowPass::filter<P> (P::load (v.filterInput + l), k, x1, x2, y1, y2);
    P::store (v.x1 + l, x1);
    P::store (v.x2 + l, x2);
    P::store (v.y1 + l, y1);
    P::store (v.y2 + l, y2);
    const F out = y * P::load (v.volumeVelocityFactor + l);
    P::store (v.left + l, P::load (v.leftGain + l) * out);
    P::store (v.right + l, P::load (v.rightGain + l) * out);
}
}  // namespace VoiceSteps
