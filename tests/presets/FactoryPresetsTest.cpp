/*
 * Compares the presets that FactoryPresets::addTo puts into a PresetManager with a second copy of
 * the table, kept here as decimal text. A row's text goes through parse to floats, its category
 * name becomes a category index, and a running count per category gives the position at which the
 * browser must hold it, so the order of the rows matters as much as their contents. The values are
 * compared exactly. The last test uses no factory data: it builds two small categories by hand to
 * settle naming, copying and ownership.
 */
#include "PresetTestSupport.h"

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

namespace
{
struct Row
{
    const char* name;
    // Must spell an entry of FactoryPresets::categoryNames exactly, because the row test looks it
    // up by text and stops at a name it can't find.
    const char* category;
    const char* values;  // the table's 15 decimals, in parameter order
};

// The factory table as published, row by row.
const Row factoryTable[] = {
    { "ORVASK", "SOFT", "0.7 0 0 0.5 0.5 0.15 0.5 0.5 0.2 0.2 0.3 0.5 1 1 1" },
    { "BROKEN BELLS 1", "NOISY", "0.552316 0 0.4 0.411347 0 0.239716 0.15894 1 0.438806 0 0.695035 1 1 0 1" },
    { "BROKEN BELLS 2", "NOISY",
      "0.51289 0 0.4 0.439453 0.405469 0 0.810547 0.973437 0.102734 0 0.871874 0.179297 0 1 1" },
    { "BROKEN MARBLE", "NOISY", "0.56383 0 0.2 0.822695 0.680851 0.390071 0.940398 1 0 0 0.815603 0.524823 1 1 1" },
    { "CMYK", "HARD", "0.413381 0.2 1 0.758866 0.007092 0.439716 0.192053 1 0.050747 0 0.099291 0 0 1 1" },
    { "ESCAPE", "SOFT",
      "0.51211 1 0.4 0.767973 0.621875 0.259045 0.252462 0.160156 0.448827 0.194532 0.252735 0.18125 1 0 0" },
    { "HAPPY DIRT", "HARD", "0.552316 0.2 0.8 0.460993 0 0.319149 0.2649 1 0 0 0 1 1 1 1" },
    { "I NEVER LEARN", "HARD", "0.283303 0.2 1 0.964539 0.007092 0.035461 0 1 0.185075 0 0.099291 0.085106 0 1 1" },
    { "JUST BASS 1", "HARD", "0.512767 0.6 0.8 0.007092 0 0 0 1 0.61194 0 0 0.595745 1 1 1" },
    { "JUST BASS 2", "HARD", "0.335423 0.6 0.8 0 0 0 0.02649 0.404478 1 0 0 0.985816 1 1 1" },
    { "VREEN 1", "SOFT", "0.375939 0.6 0.4 0 0.177305 0.950354 0.013246 0.022388 1 0 0.87234 0.893617 0 0 1" },
    { "VREEN 2", "SOFT", "0.346252 0 0 0.602837 0.177305 0.794326 0.000001 0.022388 1 0 0.87234 0.51773 0 0 1" },
    { "LIONHEART SYNTH", "SOFT",
      "0.320728 0.2 0.8 0 0 0.411349 0.192053 0.458209 0.710449 0.432624 0.255319 0.702128 1 1 0" },
    { "MYSTERIOUS LUSH", "SOFT",
      "0.474609 1 0.4 0.020312 0 0.146486 0.437495 0.363281 0.33711 0.158203 0.287891 0.228906 1 1 0" },
    { "ORGAN BITE", "NOISY", "0.434766 0.2 0 0.165625 0.311719 0.151562 0.950782 0.388281 0.79336 0 0 0.535156 0 1 0" },
    { "ORGAN DONOR 1", "SOFT",
      "0.56383 0.8 0 0.347518 0.787234 0.141844 0.450331 0.691045 0.229851 0 0.170213 0.120567 1 1 1" },
    { "ORGAN DONOR 2", "SOFT",
      "0.56383 0.6 0 0.191489 0.680851 0.092199 0.231788 0.479104 0.17612 0 0.170213 0.120567 1 1 1" },
    { "ROUNDED CORNERS", "SOFT",
      "0.508203 0.8 0.4 0.340625 0.159375 0.247658 0.110937 0.317187 0.722266 0.2 0.369141 0.5 1 1 1" },
    { "SCULPTURE 1", "NOISY",
      "0.443127 0.6 0.6 0.992908 0.375888 0.16312 0.834438 1 0.58209 0.134752 1 0.893617 0 0 1" },
    { "SCULPTURE 2", "NOISY",
      "0.56383 0.6 0.4 0.574468 0.60993 0.248227 0.788081 1 0.58209 0.843972 1 0.893617 0 0 1" },
    { "SLEEPY HOLLOW", "SOFT",
      "0.35674 1 1 0.12766 0.914893 0.099291 0.178808 0.877612 0.404478 0.319149 0.269504 0.588652 0 1 1" },
    { "SOFTISCH 1", "SOFT",
      "0.732304 0 0.8 0.652481 0.567376 0.070922 0 0.053731 0.785074 0.829787 0.652482 0.858156 0 0 1" },
    { "SOFTISCH 2", "SOFT",
      "0.763554 0.8 0.8 0.347517 0.567376 0.319149 0.072848 0.152239 0.485074 0.64539 0.390071 1 0 0 1" },
    { "STRINGS", "SOFT", "0.487268 0.2 0.8 0.666666 0 0 0 0.81194 0 0.432624 0.063829 0.524823 1 0 1" },
    { "TIGHT SAW 1", "HARD", "0.360206 0.2 0.8 0.163121 0.347518 0.049645 0 0.67015 0.217911 0 0 0.085106 1 1 0" },
    { "TIGHT SAW 2", "HARD",
      "0.413671 0.2 0.8 0.473828 0.398438 0.349218 0.084885 0.972655 0.102734 0 0.017969 0.404297 0 1 0" },
    { "TINES", "SOFT", "0.254006 0.2 0.8 0.12766 0 0 0.245033 0.107463 0.852239 0 0.042187 0.588652 0 1 1" },
    { "TONEWHEEL CAPUTT", "NOISY",
      "0.670703 0.8 0.2 0.935937 0.140234 0.261328 0.999609 0.148828 0.848226 0.044922 0.740234 0.699218 0 1 0" },
    { "TWIN TWEAKS", "SOFT", "0.436719 0.2 0 0.888672 0.5 0.15 0.5 0.5 0.2 0.2 0.369141 0.5 1 1 1" },
    { "VELO RESO", "NOISY", "0.218722 1 0 0.716312 0.014184 0.304964 0 0.325373 1 0 0.425532 0.361702 1 1 1" },
};

// The parameters' normalized defaults, in parameter order.
const char* const parameterDefaults = "0.7 0 0 0.5 0.5 0.15 0.5 0.5 0.2 0.2 0.3 0.5 1 1 1";

// Splits at white space and converts each word with strtof, which goes straight from decimal to
// float; reading a double first and narrowing it would round twice and could miss the nearest
// float. The number of words isn't checked here: a row with 14 would fail later, when whole
// vectors are compared.
std::vector<float> parse (const char* decimals)
{
    std::vector<float> values;
    std::istringstream words (decimals);
    std::string word;
    while (words >> word)
        values.push_back (std::strtof (word.c_str(), nullptr));
    return values;
}

struct Loaded
{
    // Declared before browser, which takes a reference to it: members are built in this order and
    // destroyed in reverse, so the delegate outlives its user.
    RecordingPresetDelegate delegate;
    PresetManager browser{ delegate };
    Loaded() { FactoryPresets::addTo (browser); }
};
}  // namespace

TEST (FactoryPresets, everyRowHoldsItsNameCategoryAndTheFifteenNearestFloats)
{
    Loaded loaded;
    const auto& categories = loaded.browser.getCategories();
    ASSERT_EQ (categories.size(), 3u);
    // The next expected position in each category. "ORVASK" takes 0 in category 0, the two "BROKEN
    // BELLS" rows take 0 and 1 in category 2, and "ESCAPE" then takes 1 in category 0.
    std::vector<int> seen (3, 0);
    for (const Row& row : factoryTable)
    {
        // Searching for a std::string compares text, not pointers. An unknown name gives the
        // distance to the end, one past the last valid index, which the check below stops before
        // it can index seen.
        const auto c =
            static_cast<size_t> (std::find (std::begin (FactoryPresets::categoryNames),
                                            std::end (FactoryPresets::categoryNames), std::string (row.category)) -
                                 std::begin (FactoryPresets::categoryNames));
        ASSERT_LT (c, 3u) << row.name;
        // Ends the test before presets is read past its end, should the browser hold fewer presets
        // than the table.
        ASSERT_LT (seen[c], categories[c].numPresets()) << row.name;
        // A category's order is the table's row order filtered by category.
        const auto& preset = categories[c].presets[static_cast<size_t> (seen[c])];
        EXPECT_EQ (preset.name, juce::String (row.name));
        EXPECT_EQ (preset.index, seen[c]) << row.name;
        // Equality covers the length and every float without tolerance, so a difference in the
        // last bit is a failure.
        EXPECT_EQ (preset.values, parse (row.values)) << row.name;
        EXPECT_EQ (preset.numValues(), 15) << row.name;
        ++seen[c];
    }
    // 15 + 7 + 8 are the table's 30 rows. The loop above visits only those rows, so a surplus
    // preset in the browser would show up only in the count comparison below.
    EXPECT_EQ (seen, (std::vector<int>{ 15, 7, 8 }));
    for (size_t c = 0; c < 3; ++c)
    {
        EXPECT_EQ (categories[c].index, static_cast<int> (c));
        EXPECT_EQ (categories[c].numPresets(), seen[c]);
    }
    // Literal names, because the loop above finds its categories through categoryNames and would
    // follow if both changed their order together.
    EXPECT_EQ (categories[0].name, "SOFT");
    EXPECT_EQ (categories[1].name, "HARD");
    EXPECT_EQ (categories[2].name, "NOISY");
    EXPECT_EQ (categories[1].presets[0].name, "CMYK");
    EXPECT_EQ (categories[2].presets[0].name, "BROKEN BELLS 1");
}

TEST (FactoryPresets, theFirstPresetIsTheDefaultsAndWavesAndSwitchesHoldOnlyTheirSteps)
{
    Loaded loaded;
    const auto& categories = loaded.browser.getCategories();
    EXPECT_EQ (categories[0].presets[0].name, "ORVASK");
    EXPECT_EQ (categories[0].presets[0].values, parse (parameterDefaults));

    // Exact lookup works because 0.2 in the table and the literal 0.2f round to the same float;
    // 0.199999 would be refused.
    const std::set<float> waves{ 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f };
    for (const auto& category : categories)
        for (const auto& preset : category.presets)
        {
            // Columns count from 0. "CMYK", for example, has 0.2 and 1 here.
            for (size_t wave : { 1u, 2u })
                EXPECT_EQ (waves.count (preset.values[wave]), 1u) << preset.name << " column " << wave;
            for (size_t velocitySwitch : { 12u, 13u, 14u })
                EXPECT_TRUE (preset.values[velocitySwitch] == 0.0f || preset.values[velocitySwitch] == 1.0f)
                    << preset.name << " column " << velocitySwitch;
        }

    const auto& vreen2 = categories[0].presets[3];
    EXPECT_EQ (vreen2.name, "VREEN 2");
    // The table's smallest value above zero; data written with five decimals would have turned it
    // into 0.
    EXPECT_EQ (vreen2.values[6], 0.000001f);
    EXPECT_NE (vreen2.values[6], 0.0f);
}

TEST (PresetModel, presetsOwnACopyOfTheirValuesAndCategoriesAreNeverMergedByName)
{
    RecordingPresetDelegate delegate;
    PresetManager browser{ delegate };
    EXPECT_EQ (browser.addCategory ("SOFT"), 0);
    // The equal name gets a new index instead of the first one's 0, which is why presets are added
    // by index and not by name.
    EXPECT_EQ (browser.addCategory ("SOFT"), 1);

    // 2 and -1 lie outside 0 to 1, so a clamp on the way in would be noticed.
    std::vector<float> source{ 0.25f, 2.0f, -1.0f };
    browser.addPreset ("A", 1, source.data(), 3);
    browser.addPreset ("B", 1, source.data(), 2);
    // Changed only after both additions: a preset that kept the pointer would now read 0.75.
    source[0] = 0.75f;

    const auto& presets = browser.getCategories()[1].presets;
    ASSERT_EQ (presets.size(), 2u);
    EXPECT_TRUE (browser.getCategories()[0].presets.empty());
    // Copied as they were, unclamped, and not following the caller's array.
    EXPECT_EQ (presets[0].values, (std::vector<float>{ 0.25f, 2.0f, -1.0f }));
    // The count argument decides the length, so the third float of the array is left out.
    EXPECT_EQ (presets[1].values, (std::vector<float>{ 0.25f, 2.0f }));
    EXPECT_EQ (presets[1].index, 1);
    EXPECT_NE (presets[0].values.data(), presets[1].values.data());
}
