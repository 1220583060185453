/*
 * Holds the built-in sounds as constant parallel tables and hands them to a PresetManager. Index i
 * selects the same preset in the names, the category numbers and the value rows, so adding,
 * removing or moving a preset means changing all three at the same place, together with
 * presetCount. addTo passes on the categories first and then the presets in table order. Nothing
 * is computed or converted on the way: the manager receives the numbers as they are written here.
 */
#include "FactoryPresets.h"

#include "PresetManager.h"

namespace FactoryPresets
{
// The order carries meaning, because presetCategories stores positions in this array: 0 is SOFT, 1
// is HARD and 2 is NOISY. Reordering the names would silently move presets to another category.
// CMYK, at index 4, has category number 1 and so belongs to HARD.
const char* const categoryNames[categoryCount] = { "SOFT", "HARD", "NOISY" };

// Columns: Main Volume, Wave A, Wave B, Wave Morph, Wobble, Noise, Grain, Highcut Frequency,
// Highcut Resonance, Attack, Release, Chorus, Attack vel mod, High cut vel mod, Volume vel mod.
const char* const presetNames[presetCount] = {
    "ORVASK",          "BROKEN BELLS 1",  "BROKEN BELLS 2", "BROKEN MARBLE",    "CMYK",          "ESCAPE",
    "HAPPY DIRT",      "I NEVER LEARN",   "JUST BASS 1",    "JUST BASS 2",      "VREEN 1",       "VREEN 2",
    "LIONHEART SYNTH", "MYSTERIOUS LUSH", "ORGAN BITE",     "ORGAN DONOR 1",    "ORGAN DONOR 2", "ROUNDED CORNERS",
    "SCULPTURE 1",     "SCULPTURE 2",     "SLEEPY HOLLOW",  "SOFTISCH 1",       "SOFTISCH 2",    "STRINGS",
    "TIGHT SAW 1",     "TIGHT SAW 2",     "TINES",          "TONEWHEEL CAPUTT", "TWIN TWEAKS",   "VELO RESO",
};
// One row of the table per line.
// clang-format off
const int presetCategories[presetCount] = { 0, 2, 2, 2, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0, 2, 0, 0, 0, 2, 2, 0, 0, 0, 0, 1, 1, 0, 2, 0, 2 };
// Values are matched to parameters by position alone, and all lie in 0 to 1. A row that is too
// short still compiles, with zeros at its end, so a value dropped in the middle shifts the later
// ones unnoticed. Wave A and Wave B use multiples of 0.2, six levels for the six tables, and the
// three velocity columns hold just 0 or 1. Values are not in final units: the voice squares Noise,
// so 0.15 gives a mix of 0.0225, and a highcut of 0.5 puts a 440 Hz note's cutoff at 0.25 x (20000
// - 440) + 440 = 5330 Hz before velocity and wobble.
const float presetValues[presetCount][valuesPerPreset] = {
    { 0.7f, 0.0f, 0.0f, 0.5f, 0.5f, 0.15f, 0.5f, 0.5f, 0.2f, 0.2f, 0.3f, 0.5f, 1.0f, 1.0f, 1.0f },  // ORVASK
    { 0.552316f, 0.0f, 0.4f, 0.411347f, 0.0f, 0.239716f, 0.15894f, 1.0f, 0.438806f, 0.0f, 0.695035f, 1.0f, 1.0f, 0.0f, 1.0f },  // BROKEN BELLS 1
    { 0.51289f, 0.0f, 0.4f, 0.439453f, 0.405469f, 0.0f, 0.810547f, 0.973437f, 0.102734f, 0.0f, 0.871874f, 0.179297f, 0.0f, 1.0f, 1.0f },  // BROKEN BELLS 2
    { 0.56383f, 0.0f, 0.2f, 0.822695f, 0.680851f, 0.390071f, 0.940398f, 1.0f, 0.0f, 0.0f, 0.815603f, 0.524823f, 1.0f, 1.0f, 1.0f },  // BROKEN MARBLE
    { 0.413381f, 0.2f, 1.0f, 0.758866f, 0.007092f, 0.439716f, 0.192053f, 1.0f, 0.050747f, 0.0f, 0.099291f, 0.0f, 0.0f, 1.0f, 1.0f },  // CMYK
    { 0.51211f, 1.0f, 0.4f, 0.767973f, 0.621875f, 0.259045f, 0.252462f, 0.160156f, 0.448827f, 0.194532f, 0.252735f, 0.18125f, 1.0f, 0.0f, 0.0f },  // ESCAPE
    { 0.552316f, 0.2f, 0.8f, 0.460993f, 0.0f, 0.319149f, 0.2649f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f },  // HAPPY DIRT
    { 0.283303f, 0.2f, 1.0f, 0.964539f, 0.007092f, 0.035461f, 0.0f, 1.0f, 0.185075f, 0.0f, 0.099291f, 0.085106f, 0.0f, 1.0f, 1.0f },  // I NEVER LEARN
    { 0.512767f, 0.6f, 0.8f, 0.007092f, 0.0f, 0.0f, 0.0f, 1.0f, 0.61194f, 0.0f, 0.0f, 0.595745f, 1.0f, 1.0f, 1.0f },  // JUST BASS 1
    { 0.335423f, 0.6f, 0.8f, 0.0f, 0.0f, 0.0f, 0.02649f, 0.404478f, 1.0f, 0.0f, 0.0f, 0.985816f, 1.0f, 1.0f, 1.0f },  // JUST BASS 2
    { 0.375939f, 0.6f, 0.4f, 0.0f, 0.177305f, 0.950354f, 0.013246f, 0.022388f, 1.0f, 0.0f, 0.87234f, 0.893617f, 0.0f, 0.0f, 1.0f },  // VREEN 1
    { 0.346252f, 0.0f, 0.0f, 0.602837f, 0.177305f, 0.794326f, 0.000001f, 0.022388f, 1.0f, 0.0f, 0.87234f, 0.51773f, 0.0f, 0.0f, 1.0f },  // VREEN 2
    { 0.320728f, 0.2f, 0.8f, 0.0f, 0.0f, 0.411349f, 0.192053f, 0.458209f, 0.710449f, 0.432624f, 0.255319f, 0.702128f, 1.0f, 1.0f, 0.0f },  // LIONHEART SYNTH
    { 0.474609f, 1.0f, 0.4f, 0.020312f, 0.0f, 0.146486f, 0.437495f, 0.363281f, 0.33711f, 0.158203f, 0.287891f, 0.228906f, 1.0f, 1.0f, 0.0f },  // MYSTERIOUS LUSH
    { 0.434766f, 0.2f, 0.0f, 0.165625f, 0.311719f, 0.151562f, 0.950782f, 0.388281f, 0.79336f, 0.0f, 0.0f, 0.535156f, 0.0f, 1.0f, 0.0f },  // ORGAN BITE
    { 0.56383f, 0.8f, 0.0f, 0.347518f, 0.787234f, 0.141844f, 0.450331f, 0.691045f, 0.229851f, 0.0f, 0.170213f, 0.120567f, 1.0f, 1.0f, 1.0f },  // ORGAN DONOR 1
    { 0.56383f, 0.6f, 0.0f, 0.191489f, 0.680851f, 0.092199f, 0.231788f, 0.479104f, 0.17612f, 0.0f, 0.170213f, 0.120567f, 1.0f, 1.0f, 1.0f },  // ORGAN DONOR 2
    { 0.508203f, 0.8f, 0.4f, 0.340625f, 0.159375f, 0.247658f, 0.110937f, 0.317187f, 0.722266f, 0.2f, 0.369141f, 0.5f, 1.0f, 1.0f, 1.0f },  // ROUNDED CORNERS
    { 0.443127f, 0.6f, 0.6f, 0.992908f, 0.375888f, 0.16312f, 0.834438f, 1.0f, 0.58209f, 0.134752f, 1.0f, 0.893617f, 0.0f, 0.0f, 1.0f },  // SCULPTURE 1
    { 0.56383f, 0.6f, 0.4f, 0.574468f, 0.60993f, 0.248227f, 0.788081f, 1.0f, 0.58209f, 0.843972f, 1.0f, 0.893617f, 0.0f, 0.0f, 1.0f },  // SCULPTURE 2
    { 0.35674f, 1.0f, 1.0f, 0.12766f, 0.914893f, 0.099291f, 0.178808f, 0.877612f, 0.404478f, 0.319149f, 0.269504f, 0.588652f, 0.0f, 1.0f, 1.0f },  // SLEEPY HOLLOW
    { 0.732304f, 0.0f, 0.8f, 0.652481f, 0.567376f, 0.070922f, 0.0f, 0.053731f, 0.785074f, 0.829787f, 0.652482f, 0.858156f, 0.0f, 0.0f, 1.0f },  // SOFTISCH 1
    { 0.763554f, 0.8f, 0.8f, 0.347517f, 0.567376f, 0.319149f, 0.072848f, 0.152239f, 0.485074f, 0.64539f, 0.390071f, 1.0f, 0.0f, 0.0f, 1.0f },  // SOFTISCH 2
    { 0.487268f, 0.2f, 0.8f, 0.666666f, 0.0f, 0.0f, 0.0f, 0.81194f, 0.0f, 0.432624f, 0.063829f, 0.524823f, 1.0f, 0.0f, 1.0f },  // STRINGS
    { 0.360206f, 0.2f, 0.8f, 0.163121f, 0.347518f, 0.049645f, 0.0f, 0.67015f, 0.217911f, 0.0f, 0.0f, 0.085106f, 1.0f, 1.0f, 0.0f },  // TIGHT SAW 1
    { 0.413671f, 0.2f, 0.8f, 0.473828f, 0.398438f, 0.349218f, 0.084885f, 0.972655f, 0.102734f, 0.0f, 0.017969f, 0.404297f, 0.0f, 1.0f, 0.0f },  // TIGHT SAW 2
    { 0.254006f, 0.2f, 0.8f, 0.12766f, 0.0f, 0.0f, 0.245033f, 0.107463f, 0.852239f, 0.0f, 0.042187f, 0.588652f, 0.0f, 1.0f, 1.0f },  // TINES
    { 0.670703f, 0.8f, 0.2f, 0.935937f, 0.140234f, 0.261328f, 0.999609f, 0.148828f, 0.848226f, 0.044922f, 0.740234f, 0.699218f, 0.0f, 1.0f, 0.0f },  // TONEWHEEL CAPUTT
    { 0.436719f, 0.2f, 0.0f, 0.888672f, 0.5f, 0.15f, 0.5f, 0.5f, 0.2f, 0.2f, 0.369141f, 0.5f, 1.0f, 1.0f, 1.0f },  // TWIN TWEAKS
    { 0.218722f, 1.0f, 0.0f, 0.716312f, 0.014184f, 0.304964f, 0.0f, 0.325373f, 1.0f, 0.0f, 0.425532f, 0.361702f, 1.0f, 1.0f, 1.0f },  // VELO RESO
};
// clang-format on

void addTo (PresetManager& manager)
{
    // Categories go in before any preset and in array order, so that the category numbers passed
    // below refer to entries the manager has already been given.
    for (const char* name : categoryNames)
        manager.addCategory (name);
    // Joins the three tables by index: i = 4 passes CMYK, category 1 and the fifth row. The row
    // length goes along with the values, so the manager is told how many to expect. The presets
    // arrive in table order, with ORVASK first.
    for (int i = 0; i < presetCount; ++i)
        manager.addPreset (presetNames[i], presetCategories[i], presetValues[i], valuesPerPreset);
}
}  // namespace FactoryPresets
