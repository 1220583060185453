/*
 * Renders buttons off screen through ButtonLookAndFeel and compares the pixels with shapes drawn
 * directly by JUCE, with the expected text areas or with stored snapshots. A button's text decides
 * whether it gets a chevron, a plus or plain text, so the cases are told apart by their strings.
 * Comparisons with drawn shapes allow a small channel difference, and text bounds get one pixel of
 * margin for anti-aliasing.
 */
#include "ButtonLookAndFeel.h"
#include "DisplayScale.h"
#include "DisplayScaleFixture.h"
#include "ImageProbes.h"
#include "SharedTextStyleScope.h"
#include "Snapshot.h"

#include <vector>

namespace
{
using ButtonLook = DisplayScaleTest;

juce::Font demiBold()
{
    return embeddedFont ("AvenirNextDemiBold_ttf");
}

// A button as the preset strip sets one up, with its own look-and-feel.
struct LookedButton
{
    // Declared before the button, so it is destroyed after it.
    ButtonLookAndFeel look{ demiBold() };
    juce::TextButton button;

    LookedButton (const juce::String& text, int w, int h)
    {
        button.setButtonText (text);
        button.setSize (w, h);
        button.setLookAndFeel (&look);
    }
    // JUCE expects a look-and-feel to be out of use when it is deleted, so the button lets go of
    // it first.
    ~LookedButton() { button.setLookAndFeel (nullptr); }
};

// The component drawn at `scale` into a transparent (or background-filled) image.
juce::Image render (juce::Component& component, float scale, juce::Colour background = juce::Colours::transparentBlack)
{
    // A 30 x 25 component at scale 2 gives a 60 x 50 image, which starts out fully transparent.
    juce::Image image (juce::Image::ARGB, static_cast<int> (static_cast<float> (component.getWidth()) * scale),
                       static_cast<int> (static_cast<float> (component.getHeight()) * scale), true);
    juce::Graphics g (image);
    // Filled before the transform is added, in image pixels, so the background covers the whole
    // image at any scale.
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (scale));
    // Paints without a window or a peer; false keeps the component's own alpha in effect.
    component.paintEntireComponent (g, false);
    return image;
}

// Gives the largest difference in one channel at one pixel, so a single wrong pixel counts in full
// instead of being averaged away. It walks the size of a; where b is smaller, JUCE reads
// transparent black.
int largestChannelDifference (const juce::Image& a, const juce::Image& b)
{
    int worst = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y);
            const auto q = b.getPixelAt (x, y);
            worst = std::max ({ worst, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()) });
        }
    return worst;
}

bool hasReddishPixel (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            // Greys and blacks have equal red and green and fail the margin of 40, while pure red
            // passes with 255 against 0. Transparent pixels are skipped because their colour isn't
            // seen.
            if (c.getAlpha() > 0 && c.getRed() > c.getGreen() + 40)
                return true;
        }
    return false;
}

struct Line
{
    float x1, y1, x2, y2;
};

juce::Image linesImage (int w, int h, juce::Colour colour, const std::vector<Line>& lines, float thickness)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.setColour (colour);
    for (const auto& l : lines)
        g.drawLine (l.x1, l.y1, l.x2, l.y2, thickness);
    return image;
}

juce::Colour grey (float level)
{
    return juce::Colour::fromFloatRGBA (level, level, level, 1.0f);
}

// Chevrons of a 30 x 25 button: k = 13, d = 3.9, tip at x 11.1 ("<") or 18.9 (">").
const std::vector<Line> previousChevron{ { 18.9f, 6.0f, 11.1f, 13.0f }, { 11.1f, 12.0f, 18.9f, 19.0f } };
// The tips are the middle 15 minus or plus 3.9. The two strokes together span y 6 to 19, which is
// k, and both run half a pixel past the middle 12.5, so they overlap between 12 and 13 at the tip.
const std::vector<Line> nextChevron{ { 11.1f, 6.0f, 18.9f, 13.0f }, { 18.9f, 12.0f, 11.1f, 19.0f } };
}  // namespace

TEST_F (ButtonLook, chevronsAreTwoGreyStrokesMeetingAtTheTipAndLighterWhenDisabled)
{
    enum class Disabled
    {
        no,
        itself,
        parent
    };
    struct Case
    {
        const char* text;
        Disabled disabled;
        const std::vector<Line>* lines;
        float grey;
    };
    for (const Case& c :
         { Case{ "<", Disabled::no, &previousChevron, 0.6f }, Case{ ">", Disabled::no, &nextChevron, 0.6f },
           Case{ "<", Disabled::itself, &previousChevron, 0.81f }, Case{ ">", Disabled::parent, &nextChevron, 0.81f } })
    {
        LookedButton b (c.text, 30, 25);
        juce::Component parent;
        parent.addAndMakeVisible (b.button);
        // In the parent case the button's own flag stays on, so the lighter grey can come only
        // from the state it inherits.
        b.button.setEnabled (c.disabled != Disabled::itself);
        parent.setEnabled (c.disabled != Disabled::parent);

        // Grey 0.6 is about 153 of 255 and 0.81 about 207, so the tolerance of 2 can't confuse the
        // enabled and disabled strokes.
        const auto expected = linesImage (30, 25, grey (c.grey), *c.lines, 2.0f);
        EXPECT_LE (largestChannelDifference (render (b.button, 1.0f), expected), 2)
            << c.text << " disabled " << static_cast<int> (c.disabled);
    }
}

TEST_F (ButtonLook, thePlusIsBlackOnAFaintRoundedRectangleEvenWhenDisabled)
{
    for (bool enabled : { true, false })
    {
        LookedButton b ("+", 28, 25);
        b.button.setEnabled (enabled);

        juce::Image expected (juce::Image::ARGB, 28, 25, true);
        {
            // The block ends the Graphics object before the image is read. The rectangle is drawn
            // first because the cross lies on top of it.
            juce::Graphics g (expected);
            g.setColour (juce::Colour::fromFloatRGBA (0.0f, 0.0f, 0.0f, 0.1f));
            g.fillRoundedRectangle (0.0f, 0.0f, 28.0f, 25.0f, 2.0f);
            g.setColour (juce::Colours::black);
            // The cross is centred at (14, 12.5) with arms of 6.5, so both strokes are 13 long: 6
            // to 19 down and 7.5 to 20.5 across.
            g.drawLine (14.0f, 6.0f, 14.0f, 19.0f, 3.0f);
            g.drawLine (7.5f, 12.5f, 20.5f, 12.5f, 3.0f);
        }
        EXPECT_LE (largestChannelDifference (render (b.button, 1.0f), expected), 2) << enabled;
    }
}

TEST_F (ButtonLook, glyphButtonsNeverShowTheirTextAndTextButtonsNoBackground)
{
    for (const char* text : { "<", ">", "+", "A" })
    {
        LookedButton b (text, 30, 25);
        // With text and background colours alike set to red, whichever of them leaks into a glyph
        // button shows up as a reddish pixel.
        for (auto id : { juce::TextButton::textColourOffId, juce::TextButton::textColourOnId,
                         juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId })
            b.button.setColour (id, juce::Colours::red);
        const auto image = render (b.button, 1.0f);
        // Only the text button's red text is red; the glyphs keep their own grey and black.
        EXPECT_EQ (hasReddishPixel (image), juce::String (text) == "A") << text;
        if (juce::String (text) == "A")
        {
            // A red background would pass the pixel test above as well, so the painted area has to
            // stay within the text's. 13.2 is the font height of a 25 high button, as in the table
            // of the next test.
            EXPECT_TRUE (ButtonLookAndFeel::textAreaFor (b.button, 13.2f).expanded (1).contains (paintedArea (image)))
                << text;
        }
    }
}

TEST_F (ButtonLook, textButtonsAskForNineTenthsOfTheirHeightAndFitTheTextBetweenTheIndents)
{
    // Notes the height asked for and the font height given, then hands on the base class's font,
    // so the button is drawn as usual.
    struct RecordingLook : ButtonLookAndFeel
    {
        using ButtonLookAndFeel::ButtonLookAndFeel;
        std::vector<int> asked;
        std::vector<float> given;

        juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override
        {
            asked.push_back (buttonHeight);
            auto result = ButtonLookAndFeel::getTextButtonFont (button, buttonHeight);
            given.push_back (result.getHeight());
            return result;
        }
    };
    struct Case
    {
        int w, h;
        bool connected;
        int askedHeight;
        float fontHeight;
        juce::Rectangle<int> area;
    };
    // Nine tenths are cut to whole pixels: 25 gives 22 and 34 gives 30. Font heights stop at 15.
    // The areas leave 4 above and below, 25 - 8 = 17. At the sides the 90 wide button leaves 8, so
    // 90 - 16 = 74, or 5 where both edges are connected, so 90 - 10 = 80.
    for (const Case& c :
         { Case{ 90, 25, false, 22, 13.2f, { 8, 4, 74, 17 } }, Case{ 60, 40, false, 36, 15.0f, { 9, 4, 42, 32 } },
           Case{ 90, 25, true, 22, 13.2f, { 5, 4, 80, 17 } }, Case{ 80, 34, false, 30, 15.0f, { 9, 4, 62, 26 } } })
    {
        RecordingLook look (demiBold());
        juce::TextButton button ("Save As");
        button.setSize (c.w, c.h);
        if (c.connected)
            button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        button.setLookAndFeel (&look);
        // The image is dropped; painting is what makes the button ask for its font.
        render (button, 1.0f);
        button.setLookAndFeel (nullptr);

        // One entry means one request per paint. It is an ASSERT because the next lines read
        // given[0].
        ASSERT_EQ (look.asked, std::vector<int>{ c.askedHeight }) << c.w << " x " << c.h;
        EXPECT_FLOAT_EQ (look.given[0], c.fontHeight);
        EXPECT_EQ (ButtonLookAndFeel::textAreaFor (button, look.given[0]), c.area) << c.w << " x " << c.h;
    }
}

TEST_F (ButtonLook, aLongNameStaysInsideTheNameButtonsTextArea)
{
    LookedButton b ("TONEWHEEL CAPUTT", 90, 25);
    b.button.setColour (juce::TextButton::textColourOffId, juce::Colours::black);
    const auto painted = paintedArea (render (b.button, 1.0f));
    // Makes sure that text was drawn at all before its bounds are judged.
    EXPECT_FALSE (painted.isEmpty());
    // Anti-aliased glyph edges may touch the pixel next to the area.
    EXPECT_TRUE (juce::Rectangle<int> (8, 4, 74, 17).expanded (1).contains (painted)) << painted.toString();
}

TEST_F (ButtonLook, aDisabledTextButtonDrawsItsTextAtHalfAlpha)
{
    for (bool enabled : { true, false })
    {
        LookedButton b ("ESCAPE", 90, 25);
        b.button.setColour (juce::TextButton::textColourOffId, juce::Colours::black);
        b.button.setEnabled (enabled);
        // The strongest pixel lies inside a stroke, where anti-aliasing doesn't thin it, so it
        // shows the text's own alpha: 255, or about 128 at half.
        const int strongest = maximumAlpha (render (b.button, 1.0f));
        EXPECT_NEAR (strongest, enabled ? 255 : 128, 2) << enabled;
    }
}

TEST_F (ButtonLook, eachButtonKindMatchesItsSnapshotAtScalesOneAndTwo)
{
    struct Case
    {
        const char* name;
        const char* text;
        int w;
        juce::Colour textColour;
    };
    const auto black = juce::Colours::black;
    const auto white = juce::Colours::white;
    for (float scale : { 1.0f, 2.0f })
    {
        // Set before the button is made and drawn, because the render below takes its scale from
        // getDisplayScale().
        setScale (scale);
        for (const Case& c : { Case{ "previous", "<", 30, white }, Case{ "next", ">", 30, white },
                               Case{ "plus", "+", 28, black }, Case{ "name", "LIONHEART SYNTH", 90, black } })
        {
            LookedButton b (c.text, c.w, 25);
            b.button.setColour (juce::TextButton::textColourOffId, c.textColour);
            // Over a pale lilac like the editor's background, so the snapshot shows what a user sees.
            const auto image = render (b.button, getDisplayScale(), juce::Colour (0xffd9cfe8));
            // The plus at scale 2 becomes "button_plus_x2", so the two scales have snapshots of
            // their own.
            const auto name = std::string ("button_") + c.name + (scale > 1.0f ? "_x2" : "_x1");
            EXPECT_EQ (compareWithSnapshot (image, name), "") << name;
        }
    }
}
