/*
 * Keeps the increment in step with the rate: at 48000 Hz, 375 Hz advances two samples.
 */
#include "WavetableOscillator.h"

WavetableOscillator::WavetableOscillator (double rate) noexcept : sampleRate (rate), increment (incrementFor (rate)) {}

void WavetableOscillator::setSampleRate (double rate) noexcept
{
    sampleRate = rate;
    increment = incrementFor (rate);
}
