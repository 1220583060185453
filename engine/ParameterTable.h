#pragma once

#include <cstdint>

/** How a normalized value (0 to 1) maps onto a parameter's plain range. */
enum class ParameterCurve : int32_t
{
    linear = 0,   ///< minimum + (maximum - minimum) * normalized
    integer = 1,  ///< the linear mapping truncated toward zero, held as an integer
    squared = 2   ///< minimum + (maximum - minimum) * normalized * normalized
};

/** A plain parameter value: `f` for the linear and squared curves, `i` for the integer curve. */
union ParameterValue
{
    float f;
    int32_t i;

    static ParameterValue fromFloat (float value) noexcept
    {
        ParameterValue v;
        v.f = value;
        return v;
    }

    static ParameterValue fromInt (int32_t value) noexcept
    {
        ParameterValue v;
        v.i = value;
        return v;
    }
};

static_assert (sizeof (ParameterValue) == 4, "a plain value travels as four bytes");

/** Description of one engine parameter; the processor builds its host parameters from it. */
struct ParameterInfo
{
    const char* name;  ///< the table's own string, never freed
    ParameterCurve curve;
    float defaultValue;      ///< normalized
    ParameterValue minimum;  ///< plain
    ParameterValue maximum;  ///< plain
};

/** Number of parameters of the instrument; indexes run from 0 to parameterCount - 1. */
constexpr int parameterCount = 15;

/** Parameter indexes of the instrument's table, in the table's order. */
namespace InstrumentParameter
{
enum : int
{
    mainVolume = 0,
    waveA = 1,
    waveB = 2,
    waveMorph = 3,
    wobble = 4,
    noise = 5,
    grain = 6,
    highcutFrequency = 7,
    highcutResonance = 8,
    attack = 9,
    release = 10,
    chorus = 11,
    attackVelMod = 12,
    highCutVelMod = 13,
    volumeVelMod = 14
};
}  // namespace InstrumentParameter

/** The instrument's parameter table as parallel arrays indexed by parameter index. */
extern const char* const parameterNames[parameterCount];
extern const float parameterDefaults[parameterCount];  ///< normalized
extern const float parameterMinimums[parameterCount];  ///< plain
extern const float parameterMaximums[parameterCount];  ///< plain
extern const ParameterCurve parameterCurves[parameterCount];

/** MIDI controller number that drives each parameter index (7, then 14 to 27). */
extern const int32_t controllerNumberTable[parameterCount];

/** The table row of `index` (0 to parameterCount - 1) assembled into one description. */
ParameterInfo makeParameterInfo (int index) noexcept;
