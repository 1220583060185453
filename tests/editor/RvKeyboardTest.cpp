/*
 * Checks a scrolling keyboard and the switch that locks its scrolling, both without a window.
 * Synthetic mouse events flip the switch, scrollBy moves the key strip, and the tests read back
 * the strip's x. The two meet in the switch's state: while it is on, scroll requests are dropped.
 * The switch is also tested alone for its hit area, its repaints and its painted plate.
 */
#include "ImageProbes.h"
#include "RvKeyboard.h"
#include "SharedTextStyleScope.h"
#include "SyntheticMouse.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// A keyboard of the given width whose strip stands at x 0 with the given width.
struct Keyboard
{
    Keyboard (int width, int stripWidth)
    {
        // The strip is placed after the keyboard gets its size, so the bounds given here are the
        // ones scrolling starts from.
        keyboard.setSize (width, 80);
        keyboard.getKeyStrip().setBounds (0, 7, stripWidth, 60);
    }

    int stripX() { return keyboard.getKeyStrip().getX(); }

    // Flips the switch with a release alone, since no press is needed. It toggles, so a second
    // call would switch the lock off and fail. A failed assertion leaves only this function, and
    // the calling test goes on.
    void lock()
    {
        auto& lockSwitch = keyboard.getScrollLock();
        lockSwitch.setSize (40, 20);
        SyntheticMouse (lockSwitch).release ({ 10, 10 });
        ASSERT_TRUE (lockSwitch.getIsOn());
    }

    RvKeyboard keyboard;
};
}  // namespace

TEST (RvKeyboard, aNewKeyboardIsInertWithAZeroStyleAndTheRegularEmbeddedFont)
{
    RvKeyboard keyboard;
    EXPECT_EQ (keyboard.getNumChildComponents(), 0);
    EXPECT_EQ (keyboard.getNumKeys(), 0);
    EXPECT_TRUE (keyboard.getBounds().isEmpty());
    EXPECT_FALSE (keyboard.getScrollLock().getIsOn());
    EXPECT_TRUE (keyboard.getKeyStrip().getName().isEmpty());

    const RvKeyStyle style = keyboard.getKeyStyle();
    // Pins the size so that the comparison below covers the whole style with exactly four zero
    // bytes.
    static_assert (sizeof (style) == 4);
    const unsigned char zero[4] = {};
    EXPECT_EQ (std::memcmp (&style, zero, sizeof (style)), 0);

    const auto regular = embeddedFont ("AvenirNextRegular_ttf");
    const auto bold = embeddedFont ("AvenirNextBold_ttf");
    auto& font = keyboard.getKeyFont();
    // Two calls must return the same font object, not a fresh copy each time.
    EXPECT_EQ (&font, &keyboard.getKeyFont());
    EXPECT_EQ (font.getTypefaceName(), regular.getTypefaceName());
    EXPECT_EQ (font.getTypefaceStyle(), regular.getTypefaceStyle());
    EXPECT_NE (font.getTypefaceStyle(), bold.getTypefaceStyle());
    EXPECT_EQ (font.getHeight(), juce::Font().getHeight());
    // The same outlines as the embedded file's.
    EXPECT_EQ (font.getStringWidthFloat ("Veln keys"), regular.getStringWidthFloat ("Veln keys"));

    // Notes reach nobody and change nothing.
    keyboard.noteOn (nullptr, 60, 0.8f);
    keyboard.noteOff (nullptr, 60, 0.0f);
    EXPECT_EQ (keyboard.getNumChildComponents(), 0);
}

TEST (RvKeyboard, scrollingKeepsTheStripCoveringTheKeyboardFromItsLeftEdge)
{
    struct Case
    {
        const char* what;
        int stripWidth;
        std::vector<std::pair<int, int>> steps;  // dx, the strip's x after it
    };
    // With a 500 wide keyboard, a 1200 wide strip may stand from 500 - 1200 = -700 to 0. From
    // -300, a step of -1000 asks for -1300 and gets -700. Each step counts from the limited
    // position, so after the surplus steps to the right, -700 takes effect in full. A strip of 300
    // cannot cover the keyboard; the right-edge limit wins and holds it at 200.
    const Case cases[] = {
        { "a wide strip", 1200, { { -300, -300 }, { -1000, -700 }, { 2000, 0 }, { 1, 0 }, { -700, -700 } } },
        { "a narrow strip stands at the right", 300, { { 0, 200 }, { -50, 200 }, { 400, 200 } } },
        { "as wide as the keyboard", 500, { { -10, 0 }, { 10, 0 } } },
    };
    for (const auto& c : cases)
    {
        Keyboard k (500, c.stripWidth);
        for (const auto& [dx, x] : c.steps)
        {
            k.keyboard.scrollBy (dx);
            EXPECT_EQ (k.stripX(), x) << c.what << " after " << dx;
        }
        // Scrolling may change x only; y, width and height stay as placed.
        EXPECT_EQ (k.keyboard.getKeyStrip().getBounds().withX (0), juce::Rectangle<int> (0, 7, c.stripWidth, 60));
    }
}

TEST (RvKeyboard, whileTheSwitchIsOnScrollingDoesNothing)
{
    Keyboard k (500, 1200);
    k.keyboard.scrollBy (-300);
    k.lock();
    k.keyboard.scrollBy (-200);
    k.keyboard.scrollBy (5000);
    EXPECT_EQ (k.stripX(), -300);

    SyntheticMouse (k.keyboard.getScrollLock()).release ({ 10, 10 });
    // Counts from -300, which shows that the steps refused while locked were not saved up for
    // later.
    k.keyboard.scrollBy (-200);
    EXPECT_EQ (k.stripX(), -500);
}

TEST (RvKSwitch, eachReleaseInsideFlipsItOnceAndAReleaseOutsideLeavesIt)
{
    struct Case
    {
        juce::Point<float> at;
        bool inside;
    };
    // 29.6 rounds to 30, the width: outside.
    for (const Case& c :
         { Case{ { 0, 0 }, true }, Case{ { 29, 19 }, true }, Case{ { 29.4f, 5 }, true }, Case{ { 30, 5 }, false },
           Case{ { 29.6f, 5 }, false }, Case{ { 5, 20 }, false }, Case{ { -1, 5 }, false } })
    {
        RvKSwitch lockSwitch;
        lockSwitch.setSize (30, 20);
        auto& repaints = RepaintCounter::attachTo (lockSwitch);
        SyntheticMouse mouse (lockSwitch);
        mouse.press (c.at);
        EXPECT_FALSE (lockSwitch.getIsOn()) << "a press changes nothing";
        mouse.release (c.at);
        EXPECT_EQ (lockSwitch.getIsOn(), c.inside) << c.at.toString();
        EXPECT_EQ (repaints.count, c.inside ? 1 : 0) << c.at.toString();
        // A second release without a press flips the switch too, so an inside point turns it off
        // again, while an outside point has never turned it on. Both end at off.
        mouse.release (c.at);
        EXPECT_FALSE (lockSwitch.getIsOn()) << c.at.toString();
    }
}

TEST (RvKSwitch, itPaintsAFaintDarkRoundedPlate)
{
    RvKSwitch lockSwitch;
    lockSwitch.setSize (40, 20);
    juce::Image canvas (juce::Image::ARGB, 40, 20, true);
    for (bool on : { false, true })
    {
        // The plate is translucent, so without clearing, the second pass would add up to an alpha
        // of about 161 instead of 100.
        canvas.clear (canvas.getBounds());
        {
            juce::Graphics g (canvas);
            lockSwitch.paint (g);
        }
        // The same colour is expected in both passes: the plate does not show whether the switch
        // is on.
        EXPECT_EQ (canvas.getPixelAt (20, 10), juce::Colours::black.withAlpha (static_cast<juce::uint8> (100)));
        EXPECT_LT (canvas.getPixelAt (0, 0).getAlpha(), 40) << "rounded corners";
        EXPECT_EQ (paintedArea (canvas), canvas.getBounds());
        // Flips the switch for the next pass, so the order off, then on, in the loop matters.
        SyntheticMouse (lockSwitch).release ({ 5, 5 });
        EXPECT_EQ (lockSwitch.getIsOn(), !on);
    }
}
