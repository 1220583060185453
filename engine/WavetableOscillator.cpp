#include "WavetableOscillator.h"

WavetableOscillator::WavetableOscillator (double rate) noexcept
    : sampleRate (rate), increment (static_cast<double> (tableSize) / rate)
{
}

void WavetableOscillator::setSampleRate (double rate) noexcept
{
    sampleRate = rate;
    increment = static_cast<double> (tableSize) / rate;
}
