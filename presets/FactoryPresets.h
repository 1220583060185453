#pragma once

class PresetManager;

/** The 30 factory presets as constant data, in table order. They live only in memory: the editor
    hands them to its preset browser each time it is built. */
namespace FactoryPresets
{
constexpr int categoryCount = 3;
constexpr int presetCount = 30;
/** Normalized values per preset: one for each of the instrument's parameters, in their order. */
constexpr int valuesPerPreset = 15;

/** "SOFT", "HARD", "NOISY": the category positions 0, 1 and 2. */
extern const char* const categoryNames[categoryCount];
/** The names as stored and shown, in capitals. */
extern const char* const presetNames[presetCount];
/** Each preset's category position. */
extern const int presetCategories[presetCount];
extern const float presetValues[presetCount][valuesPerPreset];

/** Adds the three categories, then the 30 presets in table order, to a browser that holds none
    yet (so that the positions are 0, 1 and 2). */
void addTo (PresetManager& manager);
}  // namespace FactoryPresets
