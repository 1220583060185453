#pragma once

#include <cstdint>

class InstrumentVoice;

/**
    The sample-to-sample state of a channel's voices side by side, one element ("lane") per voice in
    each array, so that the channel can run each step of the signal path over all its voices in
    vector arithmetic (several voices per instruction, each voice's own order of operations and
    roundings unchanged), for up to maxFrames frames at a time.

    Every voice owns one lane for its lifetime, though not always the same one: the channel keeps its
    sounding voices in the lowest lanes and swaps lanes to do so, and a swap carries all of a
    voice's state. Allocated with the channel; audio thread only, apart from construction and the
    sample-rate changes of the voices.
*/
struct VoiceLanes
{
    static constexpr int size = 32;

    // ---- A voice's state: what a lane swap carries ----
    alignas (64) float noteFrequency[size];         // Hz
    alignas (64) float cutoffVelocityFactor[size];  // set at note start
    alignas (64) float volumeVelocityFactor[size];  // set at note start
    alignas (64) float lfoIncrement[size];          // radians per sample, set at note start
    alignas (64) double lfoPhase[size];             // radians, never wrapped
    // The two wavetable oscillators.
    alignas (64) double bPhase[size];               // table samples, [0, 256)
    alignas (64) double aPhase[size];               // table samples, [0, 256)
    alignas (64) double oscillatorIncrement[size];  // table samples per Hz per sample
    // The grain player.
    alignas (64) double grainPosition[size];  // source samples, [0, length)
    alignas (64) double grainStep[size];      // source samples per host sample
    alignas (64) double grainRate[size];      // host rate, Hz
    // The resonant low-pass.
    alignas (64) double cutoff[size];      // Hz, smoothed; negative while unset
    alignas (64) double damping[size];     // d, the lower the more resonant
    alignas (64) double filterRate[size];  // Hz
    alignas (64) float highestCutoff[size];
    alignas (64) double x1[size];  // the filter's memory: inputs and 32-bit outputs
    alignas (64) double x2[size];
    alignas (64) double y1[size];
    alignas (64) double y2[size];
    // The running sums of the last 180 grain magnitudes on each side, and the windows they come
    // from: window[i][lane], with i running 0..179 round and round.
    static constexpr int windowLength = 180;
    alignas (64) float leftSum[size];
    alignas (64) float rightSum[size];
    alignas (64) int32_t windowIndex[size];  // the window position written last
    alignas (64) float leftWindow[windowLength][size];
    alignas (64) float rightWindow[windowLength][size];

    // ---- The intermediate values of frames rendered together: [frame][lane] ----
    static constexpr int maxFrames = 16;
    template <typename T>
    using PerFrame = T[maxFrames][size];
    alignas (64) PerFrame<float> envelope;  // the envelope's level, squared in attack and release
    alignas (64) PerFrame<int32_t> noise;   // a noise value mod 64000, drawn in the order of the active list
    // The LFO's three sines (vibrato, level, cutoff), their arguments (radians) until the sines
    // replace them; the frames' three rows follow one another, so that all take their sines in one go.
    static constexpr int vibratoRow = 0;
    static constexpr int levelRow = 1;
    static constexpr int cutoffRow = 2;
    alignas (64) float lfoSines[maxFrames][3][size];
    alignas (64) PerFrame<float> levelWobble;  // am
    alignas (64) PerFrame<int32_t> bIndex;     // the oscillators' table positions, whole and fraction
    alignas (64) PerFrame<float> bFraction;
    alignas (64) PerFrame<int32_t> aIndex;
    alignas (64) PerFrame<float> aFraction;
    alignas (64) PerFrame<int32_t> grainIndex;  // the grain samples at the position and 90 seconds ahead
    alignas (64) PerFrame<int32_t> aheadIndex;
    alignas (64) PerFrame<float> bSample;  // the tables' samples at and after the positions
    alignas (64) PerFrame<float> bNext;
    alignas (64) PerFrame<float> aSample;
    alignas (64) PerFrame<float> aNext;
    alignas (64) PerFrame<float> leftGrain;  // the grain magnitudes
    alignas (64) PerFrame<float> rightGrain;
    alignas (64) PerFrame<float> filterInput;
    alignas (64) PerFrame<float> leftGain;
    alignas (64) PerFrame<float> rightGain;
    alignas (64) PerFrame<float> floorDamping;  // the damping, in single precision
    alignas (64) PerFrame<double> tangent;      // the tangent argument until the tangent replaces it
    alignas (64) PerFrame<float> left;          // the voices' stereo frames
    alignas (64) PerFrame<float> right;

    /** The window position that the lanes rendered together wrote last. */
    int32_t sharedWindowIndex = 0;

    /** The voice in each lane. */
    InstrumentVoice* voice[size];
    int voiceCount = 0;

    /** Gives a new voice the next lane; called once per voice as the channel builds them. */
    int add (InstrumentVoice* v) noexcept
    {
        voice[voiceCount] = v;
        return voiceCount++;
    }

    /** Exchanges the state of two lanes and tells both voices their new lanes. */
    void swap (int a, int b) noexcept;

    /** Turns a lane's two windows round so that their last written position becomes `index`:
        every value keeps its age, so the sums and everything that follows stay the same. The
        channel does it so that all its sounding voices write the same window position. */
    void moveWindowIndex (int lane, int32_t index) noexcept;
};

/**
    A zeroed VoiceLanes inside its owner's own memory, aligned by hand for the vector loads: the
    owner needs no aligned allocation (which leaves small split-off fragments with the allocator)
    and no allocation of its own.
*/
class VoiceLanesInPlace
{
public:
    VoiceLanesInPlace() noexcept;
    VoiceLanesInPlace (const VoiceLanesInPlace&) = delete;
    VoiceLanesInPlace& operator= (const VoiceLanesInPlace&) = delete;

    VoiceLanes& operator*() const noexcept { return *lanes; }
    VoiceLanes* operator->() const noexcept { return lanes; }

private:
    unsigned char bytes[sizeof (VoiceLanes) + alignof (VoiceLanes)];
    VoiceLanes* lanes;
};
