#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** One preset: a name and a full set of normalized parameter values in parameter order. The
    record owns its values (its own copy, made when it was added); moving a record moves them. */
struct Preset
{
    juce::String name;
    /** Its row within its category when it was added; later removals do not renumber it. */
    int index = 0;
    std::vector<float> values;

    int numValues() const noexcept { return static_cast<int> (values.size()); }
};

/** A named group of presets, in the order they were added. */
struct PresetCategory
{
    /** Its position in the category list when it was added. */
    int index = 0;
    juce::String name;
    std::vector<Preset> presets;

    int numPresets() const noexcept { return static_cast<int> (presets.size()); }
};
