#include "ChorusLine.h"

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
