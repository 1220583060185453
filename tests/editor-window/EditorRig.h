#pragma once

#include "VelnAudioProcessor.h"
#include "editor/DisplayScaleFixture.h"
#include "VelnAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <vector>

/** One thing the host heard from the processor: a notified change or a gesture's begin or end. */
struct HostEvent
{
    enum class Kind
    {
        change,
        begin,
        end
    };

    Kind kind;
    int index;
    float value;  // 0 for begin and end

    bool operator== (const HostEvent& other) const
    {
        return kind == other.kind && index == other.index && value == other.value;
    }
};

inline HostEvent changed (int index, float value)
{
    return { HostEvent::Kind::change, index, value };
}
inline HostEvent began (int index)
{
    return { HostEvent::Kind::begin, index, 0.0f };
}
inline HostEvent ended (int index)
{
    return { HostEvent::Kind::end, index, 0.0f };
}

// GoogleTest prints mismatching sequences with this.
inline void PrintTo (const HostEvent& e, std::ostream* out)
{
    static const char* const names[] = { "change", "begin", "end" };
    *out << names[static_cast<int> (e.kind)] << "(" << e.index;
    if (e.kind == HostEvent::Kind::change)
        *out << ", " << e.value;
    *out << ")";
}

/** Stands where JUCE's VST 2 wrapper stands: a listener on the processor, which the wrapper turns
    into audioMasterAutomate, audioMasterBeginEdit and audioMasterEndEdit. */
class RecordingHost final : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        events.push_back (changed (index, value));
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back (began (index));
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back (ended (index));
    }

    std::vector<HostEvent> events;
};

/** A processor and the editor its host opened, made the way the wrapper makes it
    (createEditorIfNeeded through the factory the plug-in module installs), with the host's
    listener attached. The logo never starts a browser here: see NoBrowser. */
class EditorRig
{
public:
    EditorRig()
    {
        VelnAudioProcessor::setEditorFactory (&makeEditor);
        processor.addListener (&host);
    }

    ~EditorRig()
    {
        close();
        processor.removeListener (&host);
    }

    EditorRig (const EditorRig&) = delete;
    EditorRig& operator= (const EditorRig&) = delete;

    VelnAudioProcessorEditor& open()
    {
        close();
        editorComponent.reset (dynamic_cast<VelnAudioProcessorEditor*> (processor.createEditorIfNeeded()));
        if (editorComponent == nullptr)
            throw std::runtime_error ("the processor made no VelnAudioProcessorEditor");
        return *editorComponent;
    }

    void close() { editorComponent.reset(); }

    VelnAudioProcessorEditor& editor() const { return *editorComponent; }
    bool isOpen() const noexcept { return editorComponent != nullptr; }

    juce::AudioProcessorParameter& parameter (int index) const
    {
        return *processor.getParameters().getUnchecked (index);
    }
    /** The control that shows a parameter. */
    EComponent& control (int index) const { return *editorComponent->getControlForParameter (index); }
    /** One poll, as the 16 ms timer makes it. */
    void tick() const { editorComponent->timerCallback(); }

    /** A host's own write (automation, a generic view): the value, and no notification back. */
    void automate (int index, float value) const { parameter (index).setValue (value); }

    static juce::AudioProcessorEditor* makeEditor (VelnAudioProcessor& p) { return new VelnAudioProcessorEditor (p); }

    mutable VelnAudioProcessor processor;
    RecordingHost host;

private:
    std::unique_ptr<VelnAudioProcessorEditor> editorComponent;
};

/** A rig with the editor open at display scale 1, for TEST_F; the scale is 1 again after the test. */
struct OpenEditor : DisplayScaleTest
{
    EditorRig rig;
    VelnAudioProcessorEditor& editor = rig.open();
};
