/*
 * Feeds hand-written window measurements to EditorLayout::compute and compares the rectangles it
 * returns with pixel values. The first tests pin a landscape window at several scales; the later
 * ones change the content area, alone or with the window size, so that a chosen limit decides the
 * result. Expected values are either literals or a recomputation in the test that truncates to
 * whole pixels at the same steps. The last test does this for a window taller than wide, whose
 * parts are placed by different steps.
 */
#include "EditorLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Rect = juce::Rectangle<int>;

// The 1000 x 320 window: the background leaves (109, 21, 824, 287) between title and logo.
EditorLayout::Inputs window (float scale)
{
    // Only the scale varies between calls. With these inputs one slider unit is 824 / 16 = 51.5
    // and the row is 287 / 2 = 143.5 high, which give the 51 x 143 sliders of the table below.
    EditorLayout::Inputs in;
    in.width = 1000;
    in.height = 320;
    in.scale = scale;
    in.contentArea = { 109, 21, 824, 287 };
    in.secondaryArea = { 5, 122, 56, 193 };
    in.titleHeight = 112;
    in.stripWidth = 150;
    in.stripHeight = 25;
    return in;
}

// One control's expected rectangle at both scales, with a pointer to the EditorLayout member that
// holds it, so that one loop can check differently named members.
struct Placement
{
    std::string control;
    Rect EditorLayout::*member;
    Rect atScale1;
    Rect atScale2;
};

const std::vector<Placement>& windowPlacements()
{
    // Built once, on the first call. Only the first three rows differ between the scales: the two
    // selectors move 18 pixels left and the morph slider 24.
    static const std::vector<Placement> table{
        { "waveASelector", &EditorLayout::waveASelector, { 112, 42, 80, 50 }, { 94, 42, 80, 50 } },
        { "waveBSelector", &EditorLayout::waveBSelector, { 112, 246, 80, 50 }, { 94, 246, 80, 50 } },
        { "morphSlider", &EditorLayout::morphSlider, { 127, 92, 51, 143 }, { 103, 92, 51, 143 } },
        { "wobbleSlider", &EditorLayout::wobbleSlider, { 186, 92, 51, 143 }, { 186, 92, 51, 143 } },
        { "noiseGrainPad", &EditorLayout::noiseGrainPad, { 253, 82, 143, 153 }, { 253, 82, 143, 153 } },
        { "hiCutKnob", &EditorLayout::hiCutKnob, { 438, 87, 68, 68 }, { 438, 87, 68, 68 } },
        { "resoKnob", &EditorLayout::resoKnob, { 438, 172, 68, 68 }, { 438, 172, 68, 68 } },
        { "attackSlider", &EditorLayout::attackSlider, { 551, 92, 51, 143 }, { 551, 92, 51, 143 } },
        { "releaseSlider", &EditorLayout::releaseSlider, { 608, 92, 51, 143 }, { 608, 92, 51, 143 } },
        { "chorusSlider", &EditorLayout::chorusSlider, { 665, 92, 51, 143 }, { 665, 92, 51, 143 } },
        { "volumeKnob", &EditorLayout::volumeKnob, { 721, 92, 143, 143 }, { 721, 92, 143, 143 } },
        { "volumeVelModSwitch", &EditorLayout::volumeVelModSwitch, { 761, 214, 70, 30 }, { 761, 214, 70, 30 } },
        { "hiCutVelModSwitch", &EditorLayout::hiCutVelModSwitch, { 442, 147, 70, 30 }, { 442, 147, 70, 30 } },
        { "attackVelModSwitch", &EditorLayout::attackVelModSwitch, { 551, 61, 70, 30 }, { 551, 61, 70, 30 } },
        { "presetButton", &EditorLayout::presetButton, { 845, 5, 150, 25 }, { 845, 5, 150, 25 } },
        { "presetManager", &EditorLayout::presetManager, { 0, 0, 1000, 320 }, { 0, 0, 1000, 320 } },
        { "background", &EditorLayout::background, { 0, 0, 1000, 320 }, { 0, 0, 1000, 320 } },
    };
    return table;
}
}  // namespace

TEST (EditorLayout, theWindowPlacesEveryPartWhereItsTableSaysAtScalesOneAndTwo)
{
    const auto one = EditorLayout::compute (window (1.0f));
    const auto two = EditorLayout::compute (window (2.0f));
    for (const auto& p : windowPlacements())
    {
        // p.member is read first and then applied to the layout, since the dot binds tighter than
        // .* does.
        EXPECT_EQ (one.*p.member, p.atScale1) << p.control << " at scale 1";
        EXPECT_EQ (two.*p.member, p.atScale2) << p.control << " at scale 2";
    }
}

TEST (EditorLayout, atScaleOneAndAHalfTheRadioGroupsAndMorphMoveLeftAsAboveOne)
{
    // Morph is at 127 for scale 1, 109 here and 103 for scale 2, so it still moves between 1.5 and
    // 2, while the selectors already stand at their scale 2 position.
    const auto layout = EditorLayout::compute (window (1.5f));
    EXPECT_EQ (layout.waveASelector.getX(), 94);
    EXPECT_EQ (layout.waveBSelector.getX(), 94);
    EXPECT_EQ (layout.morphSlider.getX(), 109);
    EXPECT_EQ (layout.wobbleSlider.getX(), 186);
}

TEST (EditorLayout, theSliderUnitIsHeldBetweenThirtyAndSixtyAndTheRowStaysCentred)
{
    struct Case
    {
        int contentWidth;
        float unit;
    };
    // The unit is a sixteenth of the content width, held to 30..60: 1200 gives 75 and 961 gives
    // 60.06, both cut to 60; 824 gives 51.5 unchanged; 479 gives 29.94 and 300 gives 18.75, both
    // raised to 30.
    for (const Case& c :
         { Case{ 1200, 60.0f }, Case{ 961, 60.0f }, Case{ 824, 51.5f }, Case{ 479, 30.0f }, Case{ 300, 30.0f } })
    {
        auto in = window (1.0f);
        in.contentArea = { 100, 20, c.contentWidth, 287 };
        const auto layout = EditorLayout::compute (in);
        // The width is truncated, so 51.5 gives 51, but the x below comes from the untruncated
        // unit: 51.5 x 1.5 + 100 = 177.25, so 177.
        EXPECT_EQ (layout.wobbleSlider.getWidth(), static_cast<int> (c.unit)) << c.contentWidth;
        // The row is 16 units wide and centred: it reaches past both sides of a narrow area by
        // the same amount.
        const float left = 100.0f + (static_cast<float> (c.contentWidth) - c.unit * 16.0f) * 0.5f;
        const float rowEnd = left + c.unit * 16.0f;
        EXPECT_FLOAT_EQ (100.0f - left, rowEnd - static_cast<float> (100 + c.contentWidth)) << c.contentWidth;
        EXPECT_EQ (layout.wobbleSlider.getX(), static_cast<int> (c.unit * 1.5f + left)) << c.contentWidth;
        // At the smallest unit the row is 30 x 16 = 480 wide, so a content width of 479 already
        // starts it at 99.5, left of the area.
        EXPECT_EQ (left < 100.0f, c.contentWidth < 480) << c.contentWidth;
    }
}

TEST (EditorLayout, aTallContentAreaHoldsTheRowAtOneHundredSeventyPixels)
{
    auto in = window (1.0f);
    in.height = 700;
    in.width = 1400;
    in.contentArea = { 109, 21, 824, 400 };
    const auto layout = EditorLayout::compute (in);
    // Half of 400 would be 200, above the limit of 170. The pad is 10 pixels higher than the row,
    // and the knob's 81.6 truncates to 81.
    EXPECT_EQ (layout.morphSlider.getHeight(), 170);
    EXPECT_EQ (layout.noiseGrainPad.getHeight(), 180);
    EXPECT_EQ (layout.hiCutKnob.getWidth(), static_cast<int> (170.0 * 0.48));
}

TEST (EditorLayout, aPadThatWouldReachPastItsZoneEndsThereAndTheKnobsStartThere)
{
    // A narrow, tall area: px + Hh passes R = cw x 0.4 + cx.
    auto in = window (1.0f);
    in.contentArea = { 0, 0, 500, 300 };
    const auto layout = EditorLayout::compute (in);
    const float right = 500.0f * 0.4f;
    const float unit = 500.0f * 0.0625f;
    const float left = (500.0f - unit * 16.0f) * 0.5f;
    const float padX = unit * 2.8f + left;
    // Makes sure this area really reaches the limit: the pad starts at 87.5 and would end at
    // 237.5, past 200.
    ASSERT_GT (padX + 150.0f, right);
    EXPECT_EQ (layout.noiseGrainPad.getX(), static_cast<int> (padX));
    // The difference is truncated, not its terms: 200 - 87.5 = 112.5 gives 112, where 200 less the
    // truncated 87 would give 113.
    EXPECT_EQ (layout.noiseGrainPad.getWidth(), static_cast<int> (right - padX));
    EXPECT_EQ (layout.hiCutKnob.getX(), static_cast<int> (right));
    EXPECT_EQ (layout.resoKnob.getX(), static_cast<int> (right));
}

TEST (EditorLayout, theVolumeKnobIsAtLeastEightyUnlessTheRowIsLower)
{
    struct Case
    {
        juce::Rectangle<int> content;
        int expectedSize;
    };
    // In the second case 600 x 0.4 + 109 = 349 and four units of 37.5 make 150, which leaves 600 -
    // 499 = 101. In the last, 179.4 is left, more than the row's 143.5, so the row's height
    // decides.
    for (const Case& c : {
             // Little room on the right (11 pixels), a row of 143.5: 80.
             Case{ { 109, 21, 400, 287 }, 80 },
             // What is left (cw - (S x 4 + R2) = 101) when it lies between 80 and the row's height.
             Case{ { 109, 21, 600, 287 }, 101 },
             // A row of 60 (content 120 high): the row's height wins over 80.
             Case{ { 109, 21, 600, 120 }, 60 },
             // Plenty of room: the row's height.
             Case{ { 109, 21, 824, 287 }, 143 },
         })
    {
        auto in = window (1.0f);
        in.contentArea = c.content;
        const auto layout = EditorLayout::compute (in);
        EXPECT_EQ (layout.volumeKnob.getWidth(), c.expectedSize) << c.content.toString();
        EXPECT_EQ (layout.volumeKnob.getHeight(), c.expectedSize) << c.content.toString();
    }
}

TEST (EditorLayout, aWindowTallerThanWideTakesThePortraitBranch)
{
    // 320 x 1000: the background's title is (5, 5, 185, 64), content (30, 99, 253, 834) and
    // secondary area (5, 74, 56, 921).
    EditorLayout::Inputs in;
    in.width = 320;
    in.height = 1000;
    in.scale = 1.0f;
    in.contentArea = { 30, 99, 253, 834 };
    in.secondaryArea = { 5, 74, 56, 921 };
    in.titleHeight = 64;
    in.stripWidth = 150;
    in.stripHeight = 25;
    const auto layout = EditorLayout::compute (in);

    EXPECT_EQ (layout.presetButton, Rect (165, 5, 150, 25));
    EXPECT_EQ (layout.waveASelector.getWidth(), 75);
    EXPECT_EQ (layout.waveBSelector.getWidth(), 75);
    EXPECT_EQ (layout.volumeKnob, Rect (246, 50, 64, 64));

    // The intermediate values of the portrait steps for this area.
    const float p = 834.0f * 0.333f;
    const float column = 253.0f / 6.0f;
    const float hp = 170.0f;  // 834 x 0.3 = 250.2, held at 170
    const float sliderWidth = 42.166668f;
    // Six columns fill the 253 pixels, so the centring term is about zero and l6 is 90.
    const double l6 = (30.0f + (253.0f - column * 6.0f) * 0.5f) + 60.0f;
    const float top = static_cast<float> (99.0 + static_cast<double> (p) * 0.5) - hp * 0.5f;
    const double x = static_cast<double> (5.0f + 3.0f) + 56 * 0.4;
    EXPECT_EQ (layout.waveASelector, Rect (static_cast<int> (x - 20.0), static_cast<int> (top), 75, 50));
    EXPECT_EQ (layout.waveBSelector.getY(), static_cast<int> (top + hp + 60.0f));
    // my builds on the truncated top, 152 + 50 = 202, and ky below adds to it: 388.81 + 202 =
    // 590.81 gives 590. From the untruncated 202.86 it would be 591.
    const int my = static_cast<int> (top) + 50;
    EXPECT_EQ (layout.morphSlider,
               Rect (static_cast<int> (5 + 56 * 0.4 - static_cast<double> (sliderWidth) * 0.5 + 16.0), my, 42, 170));
    EXPECT_EQ (layout.noiseGrainPad, Rect (static_cast<int> (static_cast<double> (column) * 0.5 + l6), my,
                                           static_cast<int> (static_cast<double> (column) * 2.5), 170));
    EXPECT_EQ (layout.attackSlider.getX(), static_cast<int> (static_cast<double> (column) * 3.3 + l6));
    EXPECT_EQ (layout.attackVelModSwitch.getY(), my - 30);
    const auto ky = static_cast<float> (static_cast<double> (p) * 1.4 + my);
    const float right = 253.0f * 0.4f + 30.0f;
    EXPECT_EQ (layout.hiCutKnob, Rect (static_cast<int> (right), static_cast<int> (ky), static_cast<int> (p * 0.5f),
                                       static_cast<int> (p * 0.5f)));
    EXPECT_EQ (layout.volumeVelModSwitch, Rect (246 + 32 - 32, static_cast<int> (50 + 64 * 0.85), 70, 30));
}
