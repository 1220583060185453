#pragma once

#include "InstrumentChannel.h"
#include "TestChannel.h"
#include "TestParameters.h"
#include "TestSignals.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

/** An instrument channel with a counting lock, rendered block by block as the processor does. */
struct Instrument
{
    explicit Instrument (float sampleRate = 44100.0f)
        : channel (std::make_unique<InstrumentChannel> (&CountingLock::function, &lock, sampleRate))
    {
    }

    /** Sets normalized values at once, as a fresh state would. */
    void set (std::initializer_list<std::pair<int, float>> values)
    {
        for (const auto& v : values)
            channel->setParameterImmediate (v.first, v.second);
    }

    /** A clean test tone: the pure sine at full "Main Volume". */
    void setPlainTone()
    {
        for (const auto& v : pureSineSettings())
            channel->setParameterImmediate (v.first, v.second);
        channel->setParameterImmediate (InstrumentParameter::mainVolume, 1.0f);
    }

    /** Renders `frames` stereo frames in blocks of `blockSize`, frame by frame; events queued
        before go in the first block. */
    std::vector<float> render (int frames, int blockSize = 512)
    {
        std::vector<float> out (static_cast<size_t> (frames) * 2);
        for (int start = 0; start < frames; start += blockSize)
        {
            channel->beginBlock (0);
            for (int i = 0; i < blockSize && start + i < frames; ++i)
            {
                float frame[2] = { 0.0f, 0.0f };
                channel->renderFrame (i, frame);
                out[static_cast<size_t> (start + i) * 2] = frame[0];
                out[static_cast<size_t> (start + i) * 2 + 1] = frame[1];
            }
        }
        return out;
    }

    /** As render, each block's frames rendered together (renderFrames), as the processor does. */
    std::vector<float> renderBlocks (int frames, int blockSize = 512)
    {
        std::vector<float> out (static_cast<size_t> (frames) * 2);
        std::vector<float> left (static_cast<size_t> (blockSize));
        std::vector<float> right (left.size());
        for (int start = 0; start < frames; start += blockSize)
        {
            const int count = std::min (blockSize, frames - start);
            channel->beginBlock (0);
            channel->renderFrames (0, count, left.data(), right.data());
            for (int i = 0; i < count; ++i)
            {
                out[static_cast<size_t> (start + i) * 2] = left[static_cast<size_t> (i)];
                out[static_cast<size_t> (start + i) * 2 + 1] = right[static_cast<size_t> (i)];
            }
        }
        return out;
    }

    InstrumentVoice* voiceFor (int note) const
    {
        return static_cast<InstrumentVoice*> (channel->getVoiceForNote (note));
    }

    int activeVoices() const
    {
        int n = 0;
        for (auto* v = channel->getVoicePool().getActiveHead(); v != nullptr; v = v->getNext())
            ++n;
        return n;
    }

    CountingLock lock;
    std::unique_ptr<InstrumentChannel> channel;
};
