/*
 * Keeps each parameter as a normalized target and a smoothed value, with plain images of both for
 * the engine to read. A setter either jumps, writing all four, or stores a per-sample step that
 * advanceRamps applies until the target is reached. Whatever alters an entry must call unsettle
 * first, or advanceRamps may go on skipping it as still. The changed list is separate: setRamped
 * and setImmediate add to it, and takeChanged empties it.
 */
#include "ParameterBank.h"

#include <cmath>

void SmoothedParameter::updatePlainTarget() noexcept
{
    switch (curve)
    {
        case ParameterCurve::linear:
            plainTarget.f = (maximum.f - minimum.f) * target + minimum.f;
            break;
        case ParameterCurve::squared:
            plainTarget.f = (maximum.f - minimum.f) * (target * target) + minimum.f;
            break;
        // Integer entries do not glide, so the smoothed image follows at once. The cast truncates:
        // over a range of 0 to 5, 0.5 gives 2.5 and is stored as 2.
        case ParameterCurve::integer:
            plainTarget.i = integerPlain (target);
            plainCurrent = plainTarget;
            break;
    }
}

// Inverts the curve, so the bounds must differ, as their distance is the divisor. On a squared
// range of 0 to 4, plain 1 gives sqrt (0.25) = 0.5.
float SmoothedParameter::normalize (ParameterValue plain) const noexcept
{
    switch (curve)
    {
        case ParameterCurve::linear:
            return (plain.f - minimum.f) / (maximum.f - minimum.f);
        case ParameterCurve::integer:
            return (static_cast<float> (plain.i) - static_cast<float> (minimum.i)) /
                   static_cast<float> (maximum.i - minimum.i);
        case ParameterCurve::squared:
            return std::sqrt ((plain.f - minimum.f) / (maximum.f - minimum.f));
    }
    return 0.0f;
}

// The arrays are sized from the argument and not from `count`, which is declared, and so
// initialised, after the first of them.
ParameterBank::ParameterBank (uint32_t entryCount, float rate)
    : entries (new SmoothedParameter[entryCount]()),
      changedList (new int32_t[entryCount]()),
      rampList (new int32_t[entryCount]()),
      sampleRate (rate),
      count (entryCount),
      targets (new float[entryCount]()),
      takenList (new int32_t[entryCount]()),
      still (new uint8_t[entryCount]())
{
}

ParameterBank::~ParameterBank()
{
    delete[] still;
    delete[] takenList;
    delete[] targets;
    delete[] rampList;
    delete[] changedList;
    delete[] entries;
}

void ParameterBank::define (int index, const ParameterInfo& info) noexcept
{
    unsettle (index);
    SmoothedParameter& e = entries[index];
    e.minimum = info.minimum;
    e.maximum = info.maximum;
    e.curve = info.curve;
    e.name = info.name;
    e.target = info.defaultValue;
    e.current = info.defaultValue;
    e.step = 0.0f;
    e.rampSeconds = 0.0f;
    e.rampActive = 0;
    // Clears the flags but leaves the lists themselves alone, so define an entry before it is put
    // on either list.
    e.inRampList = 0;
    e.inChangedList = 0;
    e.updatePlainTarget();
    e.plainCurrent = e.plainTarget;
}

void ParameterBank::setNormalized (int index, float value, bool ramp) noexcept
{
    unsettle (index);
    SmoothedParameter& e = entries[index];
    e.target = value;
    if (ramp && e.inRampList != 0)
    {
        // Starts from the present value, so a new target in mid-glide causes no jump. From 0.2 to
        // 0.7 over 0.01 s at 48000 Hz is 480 samples, a step of about 0.00104.
        e.step = (value - e.current) / (e.rampSeconds * sampleRate);
        // A zero-length ramp gives an infinite step, which the first advance clamps onto the target,
        // or 0 / 0 when the value is already held: that ramp has nowhere to go.
        if (std::isnan (e.step))
            e.step = 0.0f;
        e.rampActive = 1;
        // On the float curves plainCurrent is left as it is here; advanceRamps moves it from the
        // next frame on.
        e.updatePlainTarget();
    }
    else
    {
        e.current = value;
        e.step = 0.0f;
        e.rampActive = 0;
        e.updatePlainTarget();
        e.plainCurrent = e.plainTarget;
    }
}

void ParameterBank::setAllImmediate (const float* values) noexcept
{
    for (uint32_t i = 0; i < count; ++i)
    {
        unsettle (static_cast<int> (i));
        SmoothedParameter& e = entries[i];
        e.target = values[i];
        e.current = values[i];
        e.step = 0.0f;
        e.rampActive = 0;
        e.updatePlainTarget();
        e.plainCurrent = e.plainTarget;
    }
}

void ParameterBank::enableRamp (int index, float seconds) noexcept
{
    unsettle (index);
    SmoothedParameter& e = entries[index];
    // The flag keeps an index from being listed twice, which is what keeps rampList within its
    // `count` elements.
    if (e.inRampList == 0)
    {
        e.inRampList = 1;
        rampList[rampCount++] = index;
    }
    e.rampSeconds = seconds;
}

const float* ParameterBank::collectTargets() noexcept
{
    for (uint32_t i = 0; i < count; ++i)
        targets[i] = entries[i].target;
    return targets;
}

void ParameterBank::setRange (int index, ParameterValue minimum, ParameterValue maximum) noexcept
{
    // Also lets an active ramp with a step of 0 be advanced once more, which remaps its smoothed
    // value to the new bounds.
    unsettle (index);
    SmoothedParameter& e = entries[index];
    e.minimum = minimum;
    e.maximum = maximum;
    e.updatePlainTarget();
}

void ParameterBank::setRamped (int index, float normalized, float seconds) noexcept
{
    if (!canRamp (index))
    {
        setAtOnce (index, normalized);
        return;
    }
    // Must precede setNormalized, which jumps if the entry is not on the ramp list and divides by
    // the length stored here.
    enableRamp (index, seconds);
    setNormalized (index, normalized, true);
    addChanged (index);
}

void ParameterBank::setImmediate (int index, float normalized) noexcept
{
    setAtOnce (index, normalized);
    addChanged (index);
}

void ParameterBank::setAtOnce (int index, float normalized) noexcept
{
    unsettle (index);
    SmoothedParameter& e = entries[index];
    e.target = normalized;
    e.current = normalized;
    e.step = 0.0f;
    e.rampActive = 0;
    e.updatePlainTarget();
    e.plainCurrent = e.plainTarget;
}

void ParameterBank::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    // Steps were worked out for the old rate, so the ramps are ended rather than left to run at
    // the wrong speed.
    setAllImmediate (collectTargets());
}

ParameterBank::IndexList ParameterBank::takeChanged() noexcept
{
    const uint32_t taken = changedCount;
    for (uint32_t n = 0; n < taken; ++n)
        takenList[n] = changedList[n];
    // Clears the flags after the copy, so an entry marked while the caller walks the returned list
    // goes onto the emptied list and leaves that copy intact.
    clearChanged();
    return { takenList, taken };
}
