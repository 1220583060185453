#pragma once

#include "ParameterTable.h"
#include "SynthBase.h"
#include "TestVoice.h"

#include <vector>

/** A lock that counts its nesting; it fails the test if it is ever released more often than taken. */
struct CountingLock
{
    int depth = 0;
    int maxDepth = 0;
    int acquisitions = 0;
    int releases = 0;
    bool releasedUnheld = false;

    static void function (bool lock, void* context)
    {
        auto& self = *static_cast<CountingLock*> (context);
        if (lock)
        {
            ++self.acquisitions;
            if (++self.depth > self.maxDepth)
                self.maxDepth = self.depth;
        }
        else
        {
            ++self.releases;
            if (self.depth == 0)
                self.releasedUnheld = true;
            else
                --self.depth;
        }
    }
};

/** One call of a note, bend or controller operation, as the MIDI parser made it. */
struct RecordedCall
{
    enum Kind
    {
        noteOn,
        noteOff,
        pitchBend,
        controlChange
    };
    Kind kind;
    int midiChannel;
    int number;   ///< note or controller; 0 for a bend
    float value;  ///< velocity, controller value or bend
    int time;
    bool alreadyLocked;
};

/** An event as handleEvent saw it, with the index of the frame that dispatched it. */
struct DispatchedEvent
{
    SynthBase::SynthEvent event;
    int frame;
};

/**
    A channel over the instrument's parameter table that records every call and handles its events the
    way the instrument does: note-on starts the note's voice unless held, note-off stops it, sustain
    sets the pedal, a bend is stored.
*/
class TestChannel : public SynthBase::Channel
{
public:
    explicit TestChannel (int numVoices, SynthBase::LockFunction lock = nullptr, void* context = nullptr,
                          double rate = 44100.0)
        : Channel (lock, context, rate)
    {
        calls.reserve (8192);
        dispatched.reserve (8192);
        std::vector<SynthBase::Voice*> list;
        for (int i = 0; i < numVoices; ++i)
        {
            auto* v = new TestVoice (this, i);
            testVoices.push_back (v);
            list.push_back (v);
        }
        initialise (list);
    }

    void noteOn (int midiChannel, int note, float velocity, int time, bool alreadyLocked) override
    {
        calls.push_back ({ RecordedCall::noteOn, midiChannel, note, velocity, time, alreadyLocked });
        queueEvent ({ SynthBase::noteOn, time, note, static_cast<double> (note), static_cast<double> (velocity) },
                    alreadyLocked);
    }

    void noteOff (int midiChannel, int note, float velocity, int time, bool alreadyLocked) override
    {
        calls.push_back ({ RecordedCall::noteOff, midiChannel, note, velocity, time, alreadyLocked });
        queueEvent ({ SynthBase::noteOff, time, note, static_cast<double> (note), static_cast<double> (velocity) },
                    alreadyLocked);
    }

    void pitchBend (int midiChannel, float value, int time, bool alreadyLocked) override
    {
        calls.push_back ({ RecordedCall::pitchBend, midiChannel, 0, value, time, alreadyLocked });
        queueEvent ({ SynthBase::pitchBend, time, 0, static_cast<double> (value), 0.0 });
    }

    void controlChange (int midiChannel, int controller, float value, int time, bool alreadyLocked) override
    {
        calls.push_back ({ RecordedCall::controlChange, midiChannel, controller, value, time, alreadyLocked });
        if (controller == 64)
            queueEvent ({ SynthBase::sustain, time, 0, static_cast<double> (value), 0.0 });
    }

    int getNumParameters() const noexcept override { return parameterCount; }
    ParameterInfo getParameterInfo (int index) const noexcept override { return makeParameterInfo (index); }

    void parameterChanged (int index, ParameterValue plain) noexcept override
    {
        changeNotices.push_back ({ index, plain.f });
    }

    void handleEvent (const SynthBase::SynthEvent& event) noexcept override
    {
        dispatched.push_back ({ event, framesRendered });
        switch (event.type)
        {
            case SynthBase::noteOn:
                if (SynthBase::Voice* v = voiceForNoteOn (event.note); v != nullptr && !v->isHeld())
                {
                    v->setVoiceParameter (0, static_cast<float> (event.valueA));
                    v->setVoiceParameter (1, static_cast<float> (event.valueB));
                    v->startVoice();
                }
                break;
            case SynthBase::noteOff:
                if (SynthBase::Voice* v = voiceForNoteOff (event.note))
                    v->stopVoice();
                break;
            case SynthBase::sustain:
                setSustain (static_cast<float> (event.valueA));
                break;
            case SynthBase::pitchBend:
                bend = event.valueA;
                break;
        }
    }

    double getPitchBend() const noexcept override { return bend; }

    void postProcess (float* frame) noexcept override
    {
        ++framesRendered;
        Channel::postProcess (frame);
    }

    /** Renders one frame from zero and returns it. */
    std::vector<float> render (int time)
    {
        float frame[2] = { 0.0f, 0.0f };
        renderFrame (time, frame);
        return { frame[0], frame[1] };
    }

    TestVoice& voice (int id) { return *testVoices[static_cast<size_t> (id)]; }

    struct Notice
    {
        int index;
        float plain;
    };

    std::vector<TestVoice*> testVoices;  // in the order given to the pool; owned by the pool
    std::vector<RecordedCall> calls;
    std::vector<DispatchedEvent> dispatched;
    std::vector<Notice> changeNotices;
    int framesRendered = 0;
    double bend = 0.0;
};
