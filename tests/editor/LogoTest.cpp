/*
 * Drives a Logo with presses and releases and checks which of its two layers shows and how often
 * its callback is called. A press swaps the normal layer for the pressed one; the release swaps
 * them back and reports a click only when it falls inside the logo. SyntheticMouse supplies the
 * events for the simpler tests, while the last test sends them through a desktop window.
 */
#include "DisplayScaleFixture.h"
#include "ImageProbes.h"
#include "Logo.h"
#include "SyntheticMouse.h"

namespace
{
using LogoTest = DisplayScaleTest;

struct CountingCallback : Logo::LogoCallback
{
    void logoClicked() override { ++clicks; }
    int clicks = 0;
};

// Members are destroyed in reverse order, so the mouse goes before the logo it was given, and the
// logo before the callback that setup handed to it.
struct SetUpLogo
{
    SetUpLogo() { logo.setup (&owner); }

    bool showsNormal() { return logo.getNormalLayer().isVisible() && !logo.getPressedLayer().isVisible(); }

    CountingCallback owner;
    Logo logo;
    SyntheticMouse mouse{ logo };
};
}  // namespace

TEST_F (LogoTest, setupLoadsTheFaintLayerOverTheFainterOneAndSizesTheLogo)
{
    SetUpLogo s;
    EXPECT_EQ (s.logo.getBounds(), juce::Rectangle<int> (0, 0, 160, 32));
    ASSERT_EQ (s.logo.getNumChildComponents(), 2);
    EXPECT_EQ (s.logo.getChildComponent (0), &s.logo.getNormalLayer());
    EXPECT_EQ (s.logo.getChildComponent (1), &s.logo.getPressedLayer());
    EXPECT_TRUE (s.showsNormal());
    for (auto* layer : { &s.logo.getNormalLayer(), &s.logo.getPressedLayer() })
    {
        EXPECT_TRUE (layer->hasDrawable());
        EXPECT_EQ (layer->getBounds(), juce::Rectangle<int> (0, 0, 160, 32));
    }
    EXPECT_EQ (s.logo.getNormalLayer().getOpacity(), 0.5f);
    EXPECT_EQ (s.logo.getPressedLayer().getOpacity(), 0.2f);
    // The opacity shows in the cached pixels: 0.5 x 255 = 127.5 and 0.2 x 255 = 51, with a
    // tolerance of 2 for rounding.
    EXPECT_NEAR (maximumAlpha (*s.logo.getNormalLayer().getCachedImage()), 128, 2);
    EXPECT_NEAR (maximumAlpha (*s.logo.getPressedLayer().getCachedImage()), 51, 2);
}

TEST_F (LogoTest, aPressShowsTheFainterLayerAndOnlyAReleaseInsideClicks)
{
    struct Case
    {
        juce::Point<float> releaseAt;
        int clicks;
    };
    // 159.6 rounds to 160: the release position counts in whole pixels.
    for (const Case& c : { Case{ { 80, 16 }, 1 }, Case{ { 0, 0 }, 1 }, Case{ { 159, 31 }, 1 }, Case{ { 160, 10 }, 0 },
                           Case{ { 10, 32 }, 0 }, Case{ { 159.6f, 10 }, 0 }, Case{ { -1, 10 }, 0 },
                           Case{ { 10, -3 }, 0 }, Case{ { 400, 400 }, 0 } })
    {
        // A fresh logo for each release point, so that the click count starts at 0.
        SetUpLogo s;
        s.mouse.press ({ 80, 16 });
        EXPECT_FALSE (s.logo.getNormalLayer().isVisible());
        EXPECT_TRUE (s.logo.getPressedLayer().isVisible());
        EXPECT_EQ (s.owner.clicks, 0);

        s.mouse.release (c.releaseAt);
        EXPECT_EQ (s.owner.clicks, c.clicks) << c.releaseAt.toString();
        EXPECT_TRUE (s.showsNormal()) << c.releaseAt.toString();
    }
}

TEST_F (LogoTest, withoutACallbackAClickOnlyRestoresTheNormalLayer)
{
    Logo logo;
    logo.setup (nullptr);
    SyntheticMouse mouse (logo);
    mouse.press ({ 20, 10 });
    mouse.release ({ 20, 10 });
    EXPECT_TRUE (logo.getNormalLayer().isVisible());
    EXPECT_FALSE (logo.getPressedLayer().isVisible());
}

// Through a real window: the press lands on the normal layer, which the logo hides at once, and
// the logo hears its layers as a listener. Each click must still reach it exactly once.
TEST_F (LogoTest, clicksDeliveredByTheWindowReachTheCallbackOncePerClick)
{
    SetUpLogo s;
    s.logo.addToDesktop (0);
    s.logo.setVisible (true);
    auto* peer = s.logo.getPeer();
    ASSERT_NE (peer, nullptr);

    juce::int64 time = juce::Time::currentTimeMillis();
    auto send = [&] (juce::Point<float> at, bool down)
    {
        time += 700;  // apart enough not to make double-clicks
        peer->handleMouseEvent (
            juce::MouseInputSource::InputSourceType::mouse, at,
            down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    };

    for (int click = 1; click <= 3; ++click)
    {
        // With no button down this is a plain move, which brings the pointer over the logo before
        // the press.
        send ({ 40, 12 }, false);
        send ({ 40, 12 }, true);
        EXPECT_TRUE (s.logo.getPressedLayer().isVisible());
        send ({ 42, 14 }, false);
        // The running total must equal the clicks made so far, so a lost click and one counted
        // twice both fail here.
        EXPECT_EQ (s.owner.clicks, click);
        EXPECT_TRUE (s.showsNormal());
    }

    // Dragged off the logo before the release: no click.
    send ({ 40, 12 }, true);
    // The button is still down, so this is a drag, and the release then comes 140 pixels past the
    // logo's right edge.
    send ({ 300, 14 }, true);
    send ({ 300, 14 }, false);
    EXPECT_EQ (s.owner.clicks, 3);
    EXPECT_TRUE (s.showsNormal());
    s.logo.removeFromDesktop();
}
