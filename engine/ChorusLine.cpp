#include "ChorusLine.h"

#include "VectorSine.h"

ChorusLine::ChorusLine (float baseDepthSeconds, float rate, float modulationRateHz)
    : buffer (static_cast<size_t> (length), 0.0f),
      baseDepth (baseDepthSeconds),
      halfDepth (halfDepthFor (baseDepthSeconds, rate)),
      readIndex (length - halfDepth),
      sampleRate (rate),
      modulationRate (static_cast<double> (modulationRateHz))
{
    updatePhaseIncrement();
}

void ChorusLine::setPhase (double newPhase) noexcept
{
    phase = newPhase;
}

void ChorusLine::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    writeIndex = 0;
    halfDepth = halfDepthFor (baseDepth, sampleRate);
    readIndex = length - halfDepth;
    updatePhaseIncrement();
}

void ChorusLine::updatePhaseIncrement() noexcept
{
    constexpr double pi = 3.141592653589793;
    phaseIncrement = modulationRate / static_cast<double> (sampleRate) * pi * 2.0;
    // A zero, tiny or non-finite rate would drive the phase to infinity and then NaN: hold the sweep still.
    if (!(std::fabs (phaseIncrement) < 1.0e30))
        phaseIncrement = 0.0;
}

void ChorusLine::processRun (float* samples, int count, float depth) noexcept
{
    // After setDepth, each process moves the read and write indexes on together, so a further
    // setDepth at the same depth would change nothing: once is enough.
    setDepth (depth);

    constexpr int piece = 64;
    float sines[piece];
    for (int start = 0; start < count; start += piece)
    {
        const int n = count - start < piece ? count - start : piece;
        for (int k = 0; k < n; ++k)
        {
            sines[k] = static_cast<float> (phase);
            phase = nextPhase (phase);
        }
        VectorSine::sinesInPlace (sines, 1, n, n);
        for (int k = 0; k < n; ++k)
        {
            readIndex = wrapIndex (readIndex + 1);
            writeIndex = wrapIndex (writeIndex + 1);
            buffer[static_cast<size_t> (writeIndex)] = samples[start + k];
            samples[start + k] = readSwept (sines[k]);
        }
    }
}
