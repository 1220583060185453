/*
 * Checks what an editor shares with others or reaches outside itself: the reference-counted text
 * style, the page opener behind the logo, and the channel that queues keyboard notes under the
 * processor's callback lock. The opener is replaced during static initialisation, before a test
 * runs, and its pages land in one process-wide list, so a test has to clear that list before
 * counting.
 */
#include "EditorRig.h"

#include "InstrumentChannel.h"
#include "SharedTextStyle.h"
#include "editor/ImageProbes.h"
#include "editor/SyntheticMouse.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
// No test here may start a browser: for the whole run the logo's opener only records.
std::vector<juce::String>& openedPages()
{
    // A local static is built at its first use, so the list exists whenever the opener asks for
    // it, whatever the order of static initialisation.
    static std::vector<juce::String> pages;
    return pages;
}

// The bool is there for its initialiser, which runs the call before main starts the tests.
const bool noBrowser = []
{
    VelnAudioProcessorEditor::setDocumentOpener ([] (const juce::String& page) { openedPages().push_back (page); });
    return true;
}();

juce::Image drawn (juce::Component& editor)
{
    return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
}

/** Lays every control out and renders its images anew, through a size change and back. */
void layOutAgain (juce::Component& editor)
{
    // JUCE ignores a setSize to the current size, hence the detour through another one. Ending at
    // 1000 x 320 lets the new picture be compared with one taken earlier.
    editor.setSize (320, 1000);
    editor.setSize (1000, 320);
}
}  // namespace

TEST (EditorSharing, editorsOfTwoInstancesShareOneTextStyleWhichTheLastToCloseDeletes)
{
    // The counts below start from zero, so an editor left open by an earlier test would upset
    // them.
    ASSERT_EQ (SharedTextStyle::getInstance(), nullptr);
    for (const bool firstClosesFirst : { true, false })
    {
        SCOPED_TRACE (firstClosesFirst ? "the first editor closes first" : "the second editor closes first");
        EditorRig first;
        EditorRig second;
        first.open();
        auto* style = SharedTextStyle::getInstance();
        ASSERT_NE (style, nullptr);
        second.open();
        EXPECT_EQ (SharedTextStyle::getInstance(), style) << "the second editor joins the first one's style";
        EXPECT_EQ (SharedTextStyle::getReferenceCount(), 2);

        EditorRig& closing = firstClosesFirst ? first : second;
        EditorRig& staying = firstClosesFirst ? second : first;
        // Taken while both editors are open, as the reference for drawing after one has closed and
        // after a reopening.
        const auto before = drawn (staying.editor());
        closing.close();
        EXPECT_EQ (SharedTextStyle::getInstance(), style);
        EXPECT_EQ (SharedTextStyle::getReferenceCount(), 1);

        // The editor left open still draws its texts, with the same fonts and texture.
        layOutAgain (staying.editor());
        EXPECT_TRUE (samePixels (drawn (staying.editor()), before));

        staying.close();
        EXPECT_EQ (SharedTextStyle::getInstance(), nullptr);
        EXPECT_EQ (SharedTextStyle::getReferenceCount(), 0);

        // Opening again makes a new one.
        staying.open();
        // Asks for a style, not for a different address: a new object may be placed where the
        // deleted one was.
        EXPECT_NE (SharedTextStyle::getInstance(), nullptr);
        EXPECT_EQ (SharedTextStyle::getReferenceCount(), 1);
        EXPECT_TRUE (samePixels (drawn (staying.editor()), before));
        staying.close();
        EXPECT_EQ (SharedTextStyle::getInstance(), nullptr);
    }
}

TEST (EditorLogo, aClickOnTheLogoAsksForTheProductPageAndNothingElse)
{
    EditorRig rig;
    auto& editor = rig.open();
    openedPages().clear();
    auto& logo = editor.getBackground().getLogo();
    ASSERT_FALSE (logo.getBounds().isEmpty());
    SyntheticMouse mouse (logo);
    const auto centre = logo.getLocalBounds().getCentre().toFloat();

    mouse.press (centre);
    mouse.release (centre);
    ASSERT_EQ (openedPages().size(), 1u);
    EXPECT_EQ (openedPages()[0], juce::String (VELN_PRODUCT_PAGE)) << "the build's setting, as it stands";
    EXPECT_TRUE (openedPages()[0].startsWith ("https://"));
    EXPECT_EQ (VelnAudioProcessorEditor::getProductPage(), juce::String (VELN_PRODUCT_PAGE));

    // A release outside the logo opens nothing; nothing reaches the parameters either way.
    mouse.press (centre);
    // Local x -5 lies left of the logo. The count stays at the 1 left by the first click.
    mouse.release ({ -5.0f, centre.y });
    EXPECT_EQ (openedPages().size(), 1u);
    EXPECT_TRUE (rig.host.events.empty());
}

TEST (EditorKeyboard, itsNotesWouldReachTheEnginesQueueOnlyUnderTheCallbackLock)
{
    EditorRig rig;
    auto& editor = rig.open();
    auto& channel = rig.processor.getChannel();
    ASSERT_EQ (channel.getQueuedCount(), 0);

    // While the audio thread holds the callback lock, a note waits for it.
    std::atomic<bool> locked{ false };
    std::atomic<bool> released{ false };
    // The lock has to be held by another thread: a juce::CriticalSection is re-entrant, so the
    // test's own thread would pass straight through it.
    std::thread audio (
        [&]
        {
            const juce::ScopedLock hold (rig.processor.getCallbackLock());
            locked = true;
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
            // Set before the lock's scope ends, so a noteOn that waited for the lock finds it true
            // on return. The 50 ms before it give a noteOn that did not wait time to return while
            // it is still false.
            released = true;
        });
    // Without this wait noteOn could take the lock before the audio thread does, and the test
    // would prove nothing.
    while (!locked)
        std::this_thread::yield();
    editor.noteOn (69, 0.8f);
    EXPECT_TRUE (released.load()) << "the note was queued while the audio thread held the lock";
    audio.join();
    EXPECT_EQ (channel.getQueuedCount(), 1);

    editor.noteOff (69, 0.0f);
    EXPECT_EQ (channel.getQueuedCount(), 2);

    // The queued note sounds in the next block.
    rig.processor.setPlayConfigDetails (0, 2, 44100.0, 512);
    rig.processor.prepareToPlay (44100.0, 512);
    editor.noteOn (60, 1.0f);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    {
        // Takes the lock round the block as a host wrapper does. One block then empties the queue.
        const juce::ScopedLock lock (rig.processor.getCallbackLock());
        rig.processor.processBlock (buffer, midi);
    }
    EXPECT_EQ (channel.getQueuedCount(), 0);
    EXPECT_GT (buffer.getMagnitude (0, 512), 0.0f);
}
