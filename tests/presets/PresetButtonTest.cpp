/*
 * Places a PresetButton inside a parent component and checks its look, the routes of its presses
 * and its painted background. Presses are given in strip coordinates, shifted by the strip's place
 * in the parent, and end as words in the recording delegate, whose list keeps both their number
 * and their order. Two of the tests run the strip with and without the save button.
 */
#include "PresetTestSupport.h"

#include <string>

namespace
{
struct RecordingStripDelegate : PresetButtonDelegate
{
    std::vector<std::string> calls;
    void nextPreset() override { calls.push_back ("next"); }
    void previousPreset() override { calls.push_back ("previous"); }
    void showPresetBrowser() override { calls.push_back ("browser"); }
    void openSaveDialogue() override { calls.push_back ("save"); }
};

struct Strip
{
    juce::Component parent;
    RecordingStripDelegate delegate;
    // Declared last and so destroyed first, while the parent that contains it and the delegate it
    // calls still exist.
    PresetButton strip;

    explicit Strip (bool withSave)
    {
        parent.setSize (400, 100);
        parent.setVisible (true);
        parent.addAndMakeVisible (strip);
        strip.setTopLeftPosition (10, 20);
        // The line before only moves the strip; its width depends on withSave, which the strip
        // first learns here.
        strip.setup (withSave, &delegate, std::make_unique<ButtonLookAndFeel> (juce::Font (14.0f)));
    }

    // With the strip at (10, 20), pressAt (15, 12) reaches the parent at (25, 32), the middle of
    // "<".
    void pressAt (int x, int y) { press (parent, { 10 + x, 20 + y }); }
};
}  // namespace

TEST (PresetStrip, theButtonsHaveTheirTextsBoundsAndColoursAndThePlusOnlyWithSave)
{
    struct Case
    {
        const char* text;
        juce::Rectangle<int> bounds;
        juce::Colour button, text_;
    };
    const auto c = [] (float r, float g, float b, float a) { return juce::Colour::fromFloatRGBA (r, g, b, a); };
    for (bool withSave : { false, true })
    {
        Strip s (withSave);
        // 30 + 90 + 30 make the 150; a gap of 2 and the 28 wide "+" bring it to 180.
        EXPECT_EQ (s.strip.getBounds(), juce::Rectangle<int> (10, 20, withSave ? 180 : 150, 25));
        const std::vector<std::pair<juce::TextButton*, Case>> buttons{
            { &s.strip.getPrevButton(), { "<", { 0, 0, 30, 25 }, c (0, 0, 0, 1), c (1, 1, 1, 1) } },
            { &s.strip.getNameButton(), { "---", { 30, 0, 90, 25 }, c (0.2f, 0.2f, 0.2f, 1), c (0, 0, 0, 1) } },
            { &s.strip.getNextButton(), { ">", { 120, 0, 30, 25 }, c (0.2f, 0.2f, 0.2f, 1), c (1, 1, 1, 1) } },
            { &s.strip.getPlusButton(), { "+", { 152, 0, 28, 25 }, c (0, 0, 0, 0), c (0, 0, 0, 1) } },
        };
        for (const auto& [button, expected] : buttons)
        {
            const bool shown = button != &s.strip.getPlusButton() || withSave;
            // A shown button must be both a child of the strip and visible; for a hidden "+" it is
            // enough that one of the two is missing.
            EXPECT_EQ (button->getParentComponent() == &s.strip && button->isVisible(), shown) << expected.text;
            if (!shown)
            {
                EXPECT_EQ (button->getButtonText(), "");
                continue;
            }
            EXPECT_EQ (button->getButtonText(), expected.text);
            EXPECT_EQ (button->getBounds(), expected.bounds) << expected.text;
            EXPECT_EQ (button->findColour (juce::TextButton::buttonColourId), expected.button) << expected.text;
            // The on and off colours are equal, so a button looks the same in either toggle state.
            EXPECT_EQ (button->findColour (juce::TextButton::buttonOnColourId), expected.button) << expected.text;
            EXPECT_EQ (button->findColour (juce::TextButton::textColourOnId), expected.text_) << expected.text;
            EXPECT_EQ (button->findColour (juce::TextButton::textColourOffId), expected.text_) << expected.text;
            // getLookAndFeel climbs to the parents when a button has none of its own, so this
            // holds whether it was set on the button or on the strip.
            EXPECT_NE (dynamic_cast<ButtonLookAndFeel*> (&button->getLookAndFeel()), nullptr) << expected.text;
            EXPECT_FALSE (button->getWantsKeyboardFocus()) << expected.text;
        }
    }
}

TEST (PresetStrip, eachButtonCallsItsOwnRouteAndPressesElsewhereOrOnADisabledButtonDoNothing)
{
    Strip s (true);
    // The buttons' middles: 166, for example, is halfway through the "+" from 152 to 180.
    for (int x : { 15, 75, 135, 166 })
        s.pressAt (x, 12);
    EXPECT_EQ (s.delegate.calls, (std::vector<std::string>{ "previous", "browser", "next", "save" }));

    // The 2 px gap before "+" is the strip itself.
    s.delegate.calls.clear();
    s.pressAt (151, 12);
    s.strip.getPrevButton().setEnabled (false);
    s.strip.getNextButton().setEnabled (false);
    s.pressAt (15, 12);
    s.pressAt (135, 12);
    EXPECT_TRUE (s.delegate.calls.empty());
    // The name button still answers, so the silence before it came from the disabled buttons and
    // the gap, not from a dead strip.
    s.pressAt (75, 12);
    EXPECT_EQ (s.delegate.calls, (std::vector<std::string>{ "browser" }));
}

TEST (PresetStrip, theBackgroundIs150WideWhateverTheStripsWidth)
{
    for (bool withSave : { false, true })
    {
        Strip s (withSave);
        // Cleared to transparent, so any alpha found later was painted by the strip.
        juce::Image image (juce::Image::ARGB, s.strip.getWidth(), 25, true);
        {
            juce::Graphics g (image);
            // Calling paint directly leaves out the child buttons, which would otherwise cover the
            // background.
            s.strip.paint (g);
        }
        // Black at alpha 0.1 inside, nothing beyond x 150; the corners are rounded.
        EXPECT_EQ (image.getPixelAt (75, 12).getAlpha(), 26);
        // x 149 is the last column of the background, so edge smoothing may shift its alpha by
        // one. The 26 is 0.1 * 255 = 25.5, rounded up.
        EXPECT_NEAR (image.getPixelAt (149, 12).getAlpha(), 26, 1);
        EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 26);
        if (withSave)
        {
            // Without save the image ends at x 149, so only the wider strip has pixels to look at
            // here.
            EXPECT_EQ (image.getPixelAt (150, 12).getAlpha(), 0);
            EXPECT_EQ (image.getPixelAt (151, 12).getAlpha(), 0);
        }
    }
}
