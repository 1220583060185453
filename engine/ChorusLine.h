#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

/**
    A delay line whose read point a sine sweeps between 0 and 2 x half depth samples behind the
    newest sample; fully wet. The buffer is allocated at construction; everything else is audio-thread
    only and allocates nothing.
*/
class ChorusLine
{
public:
    static constexpr int32_t length = 200000;  // samples of delay memory
    /** The largest half depth: the whole swing stays inside the buffer. */
    static constexpr int32_t maximumHalfDepth = (length - 1) / 2;

    /** Zeroed buffer; base depth in seconds (the depth until the first setDepth and after every
        sample-rate change), sample rate and modulation rate in Hz; phase 0. */
    ChorusLine (float baseDepth, float sampleRate, float modulationRate);

    /** Sets the sweep's phase (radians). */
    void setPhase (double newPhase) noexcept;

    /** Sets the sample rate (Hz): restarts the write index and returns to the base depth; the buffer
        keeps its content. */
    void setSampleRate (float newSampleRate) noexcept;

    /** Sets the depth (seconds): the read point swings half of it times the sample rate each way. */
    void setDepth (float depth) noexcept
    {
        halfDepth = halfDepthFor (depth, sampleRate);
        // (write index - half depth + length) mod length: the sum lies in 1 .. 2 x length - 1.
        readIndex = wrapIndex (writeIndex - halfDepth + length);
    }

    /** Writes one sample and returns the swept delay's output. */
    float process (float input) noexcept
    {
        // The indexes stay within 0..length, so one comparison does the modulo.
        readIndex = wrapIndex (readIndex + 1);
        writeIndex = wrapIndex (writeIndex + 1);
        buffer[static_cast<size_t> (writeIndex)] = input;

        const float s = std::sin (static_cast<float> (phase));
        phase = nextPhase (phase);
        return readSwept (s);
    }

    /** setDepth (depth) and process, sample by sample, over `count` samples in place; the same
        outputs, with the sweep's sines taken in one go. */
    void processRun (float* samples, int count, float depth) noexcept;

    int32_t getHalfDepth() const noexcept { return halfDepth; }
    int32_t getWriteIndex() const noexcept { return writeIndex; }
    int32_t getReadIndex() const noexcept { return readIndex; }
    /** Sweep phase in radians, kept below 2 pi. */
    double getPhase() const noexcept { return phase; }

private:
    static constexpr float twoPi = 6.2831855f;  // 2 pi in single precision

    /** depth x rate x 0.5 truncated, held within 0..maximumHalfDepth so no read leaves the buffer. */
    static int32_t halfDepthFor (float depth, float rate) noexcept
    {
        const float h = depth * rate * 0.5f;
        if (!(h > 0.0f))
            return 0;
        if (h >= static_cast<float> (maximumHalfDepth))
            return maximumHalfDepth;
        return static_cast<int32_t> (h);
    }

    void updatePhaseIncrement() noexcept;

    /** The phase (radians) one sample on. */
    double nextPhase (double from) const noexcept
    {
        return static_cast<double> (remainderOfTwoPi (static_cast<float> (phaseIncrement + from)));
    }

    /** The delay line read at the point the sweep's sine s puts it, interpolated. */
    float readSwept (float s) const noexcept
    {
        const float p =
            s * static_cast<float> (halfDepth) + static_cast<float> (length) + static_cast<float> (readIndex);

        // p lies between length - half depth and 2.5 x length, so truncation is floor and the
        // remainder is at most two subtractions.
        const int32_t whole = static_cast<int32_t> (p);
        const int32_t i = wrapIndex (whole >= length ? whole - length : whole);
        const float frac = static_cast<float> (static_cast<double> (p) - static_cast<double> (whole));
        const int32_t following = i + 1 == length ? 0 : i + 1;
        return (1.0f - frac) * buffer[static_cast<size_t> (i)] + frac * buffer[static_cast<size_t> (following)];
    }

    /** index mod length for an index in 0 .. 2 x length - 1. */
    static int32_t wrapIndex (int32_t index) noexcept { return index >= length ? index - length : index; }

    /** fmodf (x, 2 pi). The sweep's phase stays below 2 pi + its increment, where the remainder is
        x itself or x - 2 pi, which is exact there (and so equal to the library's exact remainder). */
    static float remainderOfTwoPi (float x) noexcept
    {
        if (x >= 0.0f && x < twoPi)
            return x;
        if (x >= twoPi && x < 2.0f * twoPi)
            return x - twoPi;
        return std::fmod (x, twoPi);
    }

    std::vector<float> buffer;
    float baseDepth;    // seconds: the depth restored by a sample-rate change
    int32_t halfDepth;  // samples
    int32_t writeIndex = 0;
    int32_t readIndex;
    float sampleRate;
    double modulationRate;        // Hz
    double phase = 0.0;           // radians
    double phaseIncrement = 0.0;  // radians per sample: modulation rate / sample rate x 2 pi
};
