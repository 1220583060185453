/*
 * Holds the instrument's parameters as parallel arrays, from which makeParameterInfo assembles one
 * row. Position is the only link between them, so a new or moved parameter has to change in every
 * array and in the InstrumentParameter indexes together.
 */
#include "ParameterTable.h"

const char* const parameterNames[parameterCount] = {
    "Main Volume",
    "Wave A",
    "Wave B",
    "Wave Morph",
    "Wobble",
    "Noise",
    "Grain",
    "Highcut Frequency",
    "Highcut Resonance",
    "Attack",
    "Release",
    "Chorus",
    "Attack vel mod",
    "High cut vel mod",
    "Volume vel mod",
};

// These are normalized, unlike the bounds below: the resonance default 0.2 becomes 2.97 * 0.2 +
// 0.03 = 0.624 in plain units.
const float parameterDefaults[parameterCount] = {
    0.7f, 0.0f, 0.0f, 0.5f, 0.5f, 0.15f, 0.5f, 0.5f, 0.2f, 0.2f, 0.3f, 0.5f, 1.0f, 1.0f, 1.0f,
};

const float parameterMinimums[parameterCount] = {
    0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.03f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
};

// "Wave A" and "Wave B" span 0 to 5: one of six tables per 0.2 of the normalized value.
const float parameterMaximums[parameterCount] = {
    1.0f, 5.0f, 5.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 3.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
};

// An integer entry would also need its bounds stored with fromInt, since makeParameterInfo writes
// them all as floats.
const ParameterCurve parameterCurves[parameterCount] = {
    ParameterCurve::linear, ParameterCurve::linear, ParameterCurve::linear, ParameterCurve::linear,
    ParameterCurve::linear, ParameterCurve::linear, ParameterCurve::linear, ParameterCurve::linear,
    ParameterCurve::linear, ParameterCurve::linear, ParameterCurve::linear, ParameterCurve::linear,
    ParameterCurve::linear, ParameterCurve::linear, ParameterCurve::linear,
};

// Controller 64 is the sustain pedal and deliberately absent.
const int32_t controllerNumberTable[parameterCount] = {
    7, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
};

// The index is used unchecked, and the name is passed on as a pointer to the table's string.
ParameterInfo makeParameterInfo (int index) noexcept
{
    return ParameterInfo{ parameterNames[index], parameterCurves[index], parameterDefaults[index],
                          ParameterValue::fromFloat (parameterMinimums[index]),
                          ParameterValue::fromFloat (parameterMaximums[index]) };
}
