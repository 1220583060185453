/*
 * Stands in for a real voice so that tests can follow and steer its life. Starting and stopping
 * flip one held flag and bump counters, and renderVoice reads that flag to decide whether the
 * voice is finished. The fields are public, so a test can also set them directly, for example to
 * shorten the release.
 */
#pragma once

#include "SynthBase.h"

/**
    A voice that records what the pool and the channel do to it. It renders (id, -id) per frame and
    finishes `releaseFrames` frames after being stopped (0: the first frame after the stop finishes it).
*/
class TestVoice : public SynthBase::Voice
{
public:
    TestVoice (SynthBase::Channel* owner, int voiceId) noexcept : Voice (owner), id (voiceId) {}

    ~TestVoice() override
    {
        if (deletionCounter != nullptr)
            ++*deletionCounter;
    }

    void setParameter (int index, float value) noexcept override { setVoiceParameter (index, value); }

    void setVoiceParameter (int index, float value) noexcept override
    {
        if (index == 0)
            frequency = value;
        else if (index == 1)
            velocity = value;
    }

    float getVoiceParameter (int index) const noexcept override
    {
        return index == 0 ? frequency : index == 1 ? velocity : 0.0f;
    }

    void setSampleRate (double rate) noexcept override
    {
        ++sampleRateCalls;
        Voice::setSampleRate (rate);
    }

    /* This reads the channel, so it must not be called on a voice built with a null owner. */
    bool isSustained() const noexcept override { return channel->getSustain() >= 0.5f; }

    void startVoice() noexcept override
    {
        held = true;
        ++starts;
        framesSinceStop = 0;
    }

    void stopVoice() noexcept override
    {
        held = false;
        ++stops;
        framesSinceStop = 0;
    }

    bool isHeld() const noexcept override { return held; }

    bool renderVoice (int numChannels, float* frame) noexcept override
    {
        ++framesRendered;
        frame[0] = static_cast<float> (id);
        if (numChannels > 1)
            frame[1] = -static_cast<float> (id);
        if (held)
            return false;
        /* True means the voice has finished. The count is compared before it rises: with
           releaseFrames at 2, the first two frames after a stop return false and the third returns
           true. */
        return framesSinceStop++ >= releaseFrames;
    }

    const int id;
    bool held = false;
    float frequency = 0.0f;
    float velocity = 0.0f;
    int starts = 0;
    int stops = 0;
    int sampleRateCalls = 0;
    int framesRendered = 0;
    int releaseFrames = 1000000;
    int framesSinceStop = 0;
    int* deletionCounter = nullptr;
};
