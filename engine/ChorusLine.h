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
        readIndex = (writeIndex - halfDepth + length) % length;
    }

    /** Writes one sample and returns the swept delay's output. */
    float process (float input) noexcept
    {
        readIndex = (readIndex + 1) % length;
        writeIndex = (writeIndex + 1) % length;
        buffer[static_cast<size_t> (writeIndex)] = input;

        const float s = std::sin (static_cast<float> (phase));
        const float p =
            s * static_cast<float> (halfDepth) + static_cast<float> (length) + static_cast<float> (readIndex);

        phase = static_cast<double> (std::fmod (static_cast<float> (phaseIncrement + phase), twoPi));

        const int32_t i = static_cast<int32_t> (p) % length;
        const float frac = static_cast<float> (static_cast<double> (p) - std::floor (static_cast<double> (p)));
        return (1.0f - frac) * buffer[static_cast<size_t> (i)] + frac * buffer[static_cast<size_t> ((i + 1) % length)];
    }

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
