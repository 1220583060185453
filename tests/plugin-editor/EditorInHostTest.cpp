#include "EditorWindow.h"
#include "PluginSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

namespace
{
constexpr int32_t effEditGetRect = 13;
constexpr int pollPeriodMs = 16;

struct Size
{
    int width = 0;
    int height = 0;
    bool operator== (const Size& other) const { return width == other.width && height == other.height; }
};

void PrintTo (const Size& s, std::ostream* out)
{
    *out << s.width << " x " << s.height;
}

/** effEditGetRect as a host sends it: the plug-in writes a pointer to its rectangle. */
Size editorSize (VstHost& host)
{
    vst2::ERect* rect = nullptr;
    if (host.dispatch (effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
        return {};
    return { rect->right - rect->left, rect->bottom - rect->top };
}

// The MORPH slider at (127, 92, 51, 143): its thumb is a short stroke across the track at x 152,
// from the bottom of the track (value 0) to its top (value 1), above the title.
constexpr int morphTrackX = 152;
constexpr int morphTop = 88;
constexpr int morphAboveTitle = 226;

/** The row where the MORPH thumb's arms are darkest: the two short pieces of stroke left and
    right of the track. */
int morphThumbRow (const EditorWindow::Capture& capture)
{
    int bestRow = -1;
    int bestDarkness = -1;
    for (int y = morphTop; y < morphAboveTitle; ++y)
    {
        int darkness = 0;
        for (int dx = 5; dx <= 11; ++dx)
            for (const int x : { morphTrackX - dx, morphTrackX + dx })
            {
                const uint32_t p = capture.pixel (x, y);
                darkness += 3 * 255 - static_cast<int> ((p >> 16) & 0xFF) - static_cast<int> ((p >> 8) & 0xFF) -
                            static_cast<int> (p & 0xFF);
            }
        if (darkness > bestDarkness)
        {
            bestDarkness = darkness;
            bestRow = y;
        }
    }
    return bestRow;
}

/** How many different colours a capture holds: a window left black or blank has one or two. */
size_t colourCount (const EditorWindow::Capture& capture)
{
    std::set<uint32_t> colours;
    for (int y = 0; y < capture.height; y += 3)
        for (int x = 0; x < capture.width; x += 3)
            colours.insert (capture.pixel (x, y));
    return colours.size();
}

/** The built Veln.so in our host with its editor window; every test ends with no X error. */
class EditorInHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (session.isLoaded());
        errorsBefore = EditorWindow::errorCount();
    }

    void TearDown() override
    {
        window.close();
        EXPECT_EQ (EditorWindow::errorCount(), errorsBefore) << "X errors";
    }

    /** Idles the open editor as a host would until the screen shows it painted and still: two
        captures a host period apart alike, with more colours than a blank window. A first paint
        takes tens of milliseconds, and seconds in a sanitizer build on a loaded machine; after
        twenty seconds this gives up and returns what the screen shows. */
    EditorWindow::Capture idleUntilPainted()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);
        auto last = window.capture();
        while (std::chrono::steady_clock::now() < deadline)
        {
            window.idle (EditorWindow::idlePeriodMs);
            auto shown = window.capture();
            const bool still = shown.width == last.width && shown.height == last.height && shown.rgb == last.rgb;
            if (still && colourCount (shown) > 500)
                return shown;
            last = std::move (shown);
        }
        return last;
    }

    PluginSession session;
    VstHost& host = session.host();
    EditorWindow window{ host };
    int errorsBefore = 0;
};
}  // namespace

TEST_F (EditorInHost, theEditorIsOneThousandByThreeHundredTwentyAndOpensIdlesAndClosesInARealWindow)
{
    EXPECT_NE (host.flags() & vst2::effFlagsHasEditor, 0);
    EXPECT_EQ (editorSize (host), (Size{ 1000, 320 })) << "asked before the editor opens";

    ASSERT_TRUE (window.open()) << window.error();
    EXPECT_EQ (window.width(), 1000);
    EXPECT_EQ (window.height(), 320);
    EXPECT_EQ (editorSize (host), (Size{ 1000, 320 })) << "asked while it is open";
    const auto shown = idleUntilPainted();
    ASSERT_FALSE (shown.empty());
    EXPECT_GT (colourCount (shown), 500u) << "the editor painted its window";

    window.close();
    EXPECT_EQ (editorSize (host), (Size{ 1000, 320 })) << "asked after it closed";

    // A second time in the same instance, with a rendering block in between.
    session.render (512);
    ASSERT_TRUE (window.open()) << window.error();
    EXPECT_GT (colourCount (idleUntilPainted()), 500u);
    window.close();
    EXPECT_TRUE (session.allFinite());
}

// While the editor is open, JUCE's VST 2 wrapper on Linux stops its own message thread and the
// host's idle calls run the message loop: the poll, the repaint it asks for and the flush of the
// painted pixels to the X server each happen in one of them. The host idles every 33 ms, about
// two poll periods, so the first idle call after the change finds the poll due and moves the
// control; two more put it on the screen.
TEST_F (EditorInHost, hostAutomationReachesTheMorphSliderAtTheFirstIdleAfterTwoPollPeriods)
{
    const auto idleCalls = [this] (int calls)
    {
        for (int i = 0; i < calls; ++i)
            window.idle (2 * pollPeriodMs);
    };
    host.setParameter (3, 0.0f);
    ASSERT_TRUE (window.open()) << window.error();
    const int bottom = morphThumbRow (idleUntilPainted());
    host.setParameter (3, 1.0f);
    idleCalls (10);
    const int top = morphThumbRow (window.capture());
    ASSERT_GT (bottom - top, 100) << "the thumb travels the track";

    for (const float value : { 0.25f, 0.8f, 0.5f, 0.0f, 1.0f })
    {
        SCOPED_TRACE (testing::Message() << "Wave Morph " << value);
        host.setParameter (3, value);
        idleCalls (3);
        const int expected = bottom + static_cast<int> (static_cast<float> (top - bottom) * value);
        EXPECT_NEAR (morphThumbRow (window.capture()), expected, 3);
    }
}

// Open and close the editor again and again while the audio thread renders and mapped
// controllers move parameters from it, as a host does when a musician opens and closes the window
// during playback. Under ThreadSanitizer any data race between the poll and the audio thread fails
// it; under AddressSanitizer any leak shows at the end of the process.
TEST_F (EditorInHost, openingAndClosingFiftyTimesWhileAudioRendersAndControllersMoveParameters)
{
    std::atomic<bool> running{ true };
    std::atomic<int> blocks{ 0 };
    std::thread audio (
        [&]
        {
            for (int block = 0; running.load() || block < 20; ++block)
            {
                std::vector<VstHost::MidiMessage> midi{
                    controller (16, (block * 5) % 128, 0),   // Wave Morph
                    controller (20, (block * 3) % 128, 64),  // Highcut Frequency
                    controller (7, 90 + block % 30, 128),    // Main Volume
                    controller (18, (block * 7) % 128, 200)  // Noise
                };
                if (block % 16 == 0)
                    midi.push_back (noteOn (48 + block % 24, 100, 10));
                if (block % 16 == 8)
                    midi.push_back (noteOff (48 + (block - 8) % 24, 10));
                session.renderBlock (256, midi);
                blocks.store (block + 1);
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        });

    int opened = 0;
    for (int round = 0; round < 50; ++round)
    {
        // Most rounds as a host that remembers the editor's size; every fifth asks it first.
        const auto sizeRequest =
            round % 5 == 0 ? EditorWindow::SizeRequest::ask : EditorWindow::SizeRequest::rememberFromBefore;
        if (!window.open (EditorWindow::idlePeriodMs, sizeRequest))
        {
            ADD_FAILURE() << "round " << round << ": " << window.error();
            break;
        }
        ++opened;
        window.idle (round % 5 == 0 ? 3 * pollPeriodMs : 1);
        window.close();
    }
    running.store (false);
    audio.join();

    EXPECT_EQ (opened, 50);
    EXPECT_GT (blocks.load(), 20);
    EXPECT_TRUE (session.allFinite());
    EXPECT_FALSE (session.automation().empty()) << "the controllers reached the host as automation";
    EXPECT_EQ (editorSize (host), (Size{ 1000, 320 }));
}

TEST_F (EditorInHost, controllersStreamingFromTheAudioThreadShowInTheOpenEditor)
{
    ASSERT_TRUE (window.open()) << window.error();
    ASSERT_GT (colourCount (idleUntilPainted()), 500u);
    std::atomic<bool> running{ true };
    std::thread audio (
        [&]
        {
            for (int block = 0; running.load(); ++block)
            {
                session.renderBlock (128, { controller (16, (block * 9) % 128, 0) });
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
            // Hold still at the top for the check below.
            session.renderBlock (128, { controller (16, 127, 0) });
        });
    window.idle (1000);
    running.store (false);
    audio.join();
    window.idle (300);

    EXPECT_EQ (host.getParameter (3), 1.0f);
    // The thumb stands at the top, where a host's value of 1 puts it.
    const int row = morphThumbRow (window.capture());
    host.setParameter (3, 1.0f);
    window.idle (100);
    EXPECT_EQ (row, morphThumbRow (window.capture()));
    EXPECT_LT (row, 110);
    EXPECT_TRUE (session.allFinite());
}
