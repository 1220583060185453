/*
 * Supplies parameter values to tests: a fresh copy of the engine's defaults, and one shared list
 * of index and value pairs.
 */
#include "TestParameters.h"

#include "ParameterTable.h"

namespace P = InstrumentParameter;

std::vector<float> defaultParameterValues()
{
    return { parameterDefaults, parameterDefaults + parameterCount };
}

const std::vector<std::pair<int, float>>& pureSineSettings()
{
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const std::vector<std::pair<int, float>> settings{
        { P::waveA, 0.0f }, { P::waveB, 0.0f }, { P::waveMorph, 1.0f }, { P::wobble, 0.0f },
        { P::noise, 0.0f }, { P::grain, 0.0f }, { P::chorus, 0.0f },    { P::highcutFrequency, 1.0f },
    };
    return settings;
}
