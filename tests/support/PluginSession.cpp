/*
 * Plays the built plug-in through a VstHost and keeps what it renders in two parallel vectors,
 * left and right, which only grow. The render functions note the length, let appendBlock extend
 * both vectors and have the plug-in write into the new tail, then return a copy of that tail
 * through since(). The measures read the same vectors by frame index, so an index taken earlier
 * stays valid for the rest of the session. The free functions at the end build the raw MIDI bytes
 * that go in with a block.
 */
#include "PluginSession.h"

#include "ParameterTable.h"
#include "TestParameters.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#ifndef VELN_PLUGIN_PATH
#error "VELN_PLUGIN_PATH must name the built Veln.so"
#endif

const char* PluginSession::modulePath() noexcept
{
    return VELN_PLUGIN_PATH;
}

PluginSession::PluginSession (double sampleRate, int32_t blockSize)
{
    // A constructor has no result to return, and ADD_FAILURE does not end the test: the test body
    // goes on after a failed load and has to ask isLoaded() itself.
    if (!vst.load (modulePath()))
    {
        ADD_FAILURE() << vst.error();
        return;
    }
    vst.setSampleRate (sampleRate);
    vst.setBlockSize (blockSize);
    vst.resume();
    // Calls the plug-in made while loading and resuming are dropped, so automation() starts from
    // nothing.
    vst.clearCallbackLog();
}

PluginSession::~PluginSession()
{
    vst.unload();
}

void PluginSession::appendBlock (int32_t frames, const std::vector<VstHost::MidiMessage>& midi)
{
    const size_t start = left.size();
    // Growing may move the samples, so the pointers for the plug-in are taken afresh below, after
    // both vectors have their new size.
    left.resize (start + static_cast<size_t> (frames), untouched);
    right.resize (start + static_cast<size_t> (frames), untouched);
    if (!midi.empty())
        vst.sendMidi (midi);
    // A zero-length block still gets real pointers.
    float scratch[2] = { untouched, untouched };
    float* buffers[] = { frames > 0 ? left.data() + start : &scratch[0],
                         frames > 0 ? right.data() + start : &scratch[1] };
    EXPECT_TRUE (vst.process (frames, buffers, 2));
}

StereoRender PluginSession::since (size_t from) const
{
    const auto at = static_cast<std::ptrdiff_t> (from);
    // `from` may equal length(), which gives two empty channels, but must not exceed it.
    return { { left.begin() + at, left.end() }, { right.begin() + at, right.end() } };
}

StereoRender PluginSession::renderBlock (int32_t frames, const std::vector<VstHost::MidiMessage>& midi)
{
    const size_t from = length();
    appendBlock (frames, midi);
    return since (from);
}

StereoRender PluginSession::render (int64_t frames, const std::vector<VstHost::MidiMessage>& midi)
{
    return renderInBlocks (frames, vst.blockSize(), midi);
}

StereoRender PluginSession::renderInBlocks (int64_t frames, int32_t blockSize,
                                            const std::vector<VstHost::MidiMessage>& midi)
{
    const size_t from = length();
    // A step of 0 or less would keep the loop below from ever ending.
    blockSize = std::max<int32_t> (blockSize, 1);
    for (int64_t done = 0; done < frames; done += blockSize)
    {
        // The last block takes what is left: 1000 frames in blocks of 512 become 512 and 488.
        const auto n = static_cast<int32_t> (std::min<int64_t> (blockSize, frames - done));
        // With no frames to render the loop does not run, so `midi` is not sent either;
        // renderBlock with 0 frames does send it.
        appendBlock (n, done == 0 ? midi : std::vector<VstHost::MidiMessage>{});
    }
    return since (from);
}

StereoRender PluginSession::renderSeconds (double seconds, double rate, int32_t blockSize,
                                           const std::vector<VstHost::MidiMessage>& midi)
{
    // Rounded up, so the render is never shorter than asked: 0.0001 s at 44100 Hz is 4.41 frames
    // and renders 5.
    return renderInBlocks (static_cast<int64_t> (std::ceil (seconds * rate)), blockSize, midi);
}

bool PluginSession::allFinite (size_t from) const
{
    for (size_t i = from; i < left.size(); ++i)
        if (!std::isfinite (left[i]) || !std::isfinite (right[i]))
            return false;
    return true;
}

float PluginSession::peak (size_t from, size_t to) const
{
    // The `::` is needed: inside the class the member peak hides the free function of that name.
    return std::max (::peak (left, from, to), ::peak (right, from, to));
}

size_t PluginSession::silentFrom (size_t from) const
{
    // Walks back from the end. A NaN is not equal to 0, so a sample the plug-in left untouched
    // stops the walk like a sounding one.
    size_t i = left.size();
    while (i > from && left[i - 1] == 0.0f && right[i - 1] == 0.0f)
        --i;
    return i;
}

void PluginSession::setAndSettle (const std::vector<std::pair<int, float>>& values)
{
    for (const auto& v : values)
        vst.setParameter (v.first, v.second);
    // This block is kept like the others, so a test that measures what follows must take length()
    // after settling. The log is cleared last, to drop whatever the changes caused.
    render (vst.blockSize());
    vst.clearCallbackLog();
}

void PluginSession::selectPureSine()
{
    setAndSettle (pureSineSettings());
}

void PluginSession::selectPureSineWithLongestRelease()
{
    // Set first, so that the block rendered by selectPureSine and its clearing of the log cover
    // this change too; the sine settings leave the release alone.
    vst.setParameter (InstrumentParameter::release, 1.0f);
    selectPureSine();
}

std::vector<VstHost::CallbackRecord> PluginSession::automation() const
{
    std::vector<VstHost::CallbackRecord> records;
    for (const auto& r : vst.callbackLog())
        if (r.opcode == 0)  // audioMasterAutomate
            records.push_back (r);
    return records;
}

VstHost::MidiMessage rawMessage (std::vector<uint8_t> bytes, int32_t deltaFrames)
{
    VstHost::MidiMessage m;
    m.deltaFrames = deltaFrames;
    m.bytes = std::move (bytes);
    return m;
}

VstHost::MidiMessage noteOn (int note, int velocity, int32_t deltaFrames)
{
    return rawMessage ({ 0x90, static_cast<uint8_t> (note), static_cast<uint8_t> (velocity) }, deltaFrames);
}

VstHost::MidiMessage noteOff (int note, int32_t deltaFrames)
{
    return rawMessage ({ 0x80, static_cast<uint8_t> (note), 0 }, deltaFrames);
}

VstHost::MidiMessage controller (int number, int value, int32_t deltaFrames, int midiChannel)
{
    // The channel fills the low four bits of the status byte, so 1 gives 0xB1; a value above 15
    // would change the kind of message.
    return rawMessage (
        { static_cast<uint8_t> (0xB0 | midiChannel), static_cast<uint8_t> (number), static_cast<uint8_t> (value) },
        deltaFrames);
}

VstHost::MidiMessage pitchBend (int value14, int32_t deltaFrames)
{
    // The low seven bits go first: 8192, the centre, becomes 0x00 0x40, and 16383 becomes 0x7F
    // 0x7F.
    return rawMessage ({ 0xE0, static_cast<uint8_t> (value14 & 0x7F), static_cast<uint8_t> (value14 >> 7) },
                       deltaFrames);
}

std::vector<VstHost::MidiMessage> everyKeyUp()
{
    // The pedal (controller 64) goes up before the note-offs, so that it does not hold the notes
    // they end.
    std::vector<VstHost::MidiMessage> midi{ controller (64, 0) };
    for (int note = 0; note < 128; ++note)
        midi.push_back (noteOff (note));
    return midi;
}
