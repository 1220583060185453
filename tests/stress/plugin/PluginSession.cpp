/*
 * Runs the built plug-in through a VstHost and measures what it renders. The constructor loads and
 * configures it, renderBlock appends its output to two channel vectors of equal length, and the
 * longer renders are split into calls of renderBlock. The measuring methods read those vectors by
 * frame index, so a test can note length() before an event and examine only what follows. The free
 * functions build the MIDI and chunks that go in and estimate the pitch of what comes out.
 */
#include "PluginSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#ifndef VELN_PLUGIN_PATH
#error "VELN_PLUGIN_PATH must name the built Veln.so"
#endif

namespace
{
// Far outside anything the instrument renders; also not finite, so a sample left alone fails.
const float untouched = std::nanf ("");

// Parameter indexes, in the instrument's order.
constexpr int32_t waveA = 1;
constexpr int32_t waveMorph = 3;
constexpr int32_t wobble = 4;
constexpr int32_t noise = 5;
constexpr int32_t grain = 6;
constexpr int32_t highcutFrequency = 7;
constexpr int32_t release = 10;
constexpr int32_t chorus = 11;
}  // namespace

PluginSession::PluginSession (double sampleRate, int32_t blockSize)
{
    // A constructor cannot use a fatal assertion, so a failed load is recorded and the session
    // stays unconfigured; isLoaded() tells the test.
    if (!vst.load (VELN_PLUGIN_PATH))
    {
        ADD_FAILURE() << vst.error();
        return;
    }
    vst.setSampleRate (sampleRate);
    vst.setBlockSize (blockSize);
    vst.resume();
}

PluginSession::~PluginSession()
{
    vst.unload();
}

void PluginSession::renderBlock (int32_t frames, const std::vector<VstHost::MidiMessage>& midi)
{
    const size_t start = left.size();
    left.resize (start + static_cast<size_t> (frames), untouched);
    right.resize (start + static_cast<size_t> (frames), untouched);
    if (!midi.empty())
        vst.sendMidi (midi);
    // A zero-length block still gets real pointers.
    float scratch[2] = { untouched, untouched };
    // Taken after both resizes, because growing a vector can move its storage.
    float* buffers[] = { frames > 0 ? left.data() + start : &scratch[0],
                         frames > 0 ? right.data() + start : &scratch[1] };
    EXPECT_TRUE (vst.process (frames, buffers, 2));
}

void PluginSession::render (int64_t frames, int32_t blockSize, const std::vector<VstHost::MidiMessage>& midi)
{
    // A block size of 0 would never advance the loop below.
    blockSize = std::max<int32_t> (blockSize, 1);
    for (int64_t done = 0; done < frames; done += blockSize)
    {
        // The last block is cut to fit: 600 frames in blocks of 256 give 256, 256 and 88. With no
        // frames at all the loop does not run, so midi is not sent.
        const auto n = static_cast<int32_t> (std::min<int64_t> (blockSize, frames - done));
        renderBlock (n, done == 0 ? midi : std::vector<VstHost::MidiMessage>{});
    }
}

void PluginSession::renderSeconds (double seconds, double rate, int32_t blockSize,
                                   const std::vector<VstHost::MidiMessage>& midi)
{
    render (static_cast<int64_t> (std::ceil (seconds * rate)), blockSize, midi);
}

bool PluginSession::allFinite (size_t from) const
{
    // True as well when from is at or past the end, since no sample is looked at.
    for (size_t i = from; i < left.size(); ++i)
        if (!std::isfinite (left[i]) || !std::isfinite (right[i]))
            return false;
    return true;
}

float PluginSession::peak (size_t from, size_t to) const
{
    float p = 0.0f;
    // A NaN compares false and does not raise the peak, so finiteness needs its own check with
    // allFinite.
    for (size_t i = from; i < std::min (to, left.size()); ++i)
        p = std::max ({ p, std::abs (left[i]), std::abs (right[i]) });
    return p;
}

size_t PluginSession::silentFrom (size_t from) const
{
    // Walks back from the end: if frame 6 of 10 is the last that is not zero, the result is 7.
    size_t i = left.size();
    while (i > from && left[i - 1] == 0.0f && right[i - 1] == 0.0f)
        --i;
    return i;
}

void PluginSession::selectPureSineWithLongestRelease()
{
    vst.setParameter (waveMorph, 1.0f);
    vst.setParameter (waveA, 0.0f);
    vst.setParameter (wobble, 0.0f);
    vst.setParameter (noise, 0.0f);
    vst.setParameter (grain, 0.0f);
    vst.setParameter (chorus, 0.0f);
    vst.setParameter (highcutFrequency, 1.0f);
    vst.setParameter (release, 1.0f);
    renderBlock (64);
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
    // Note and velocity must be 0 to 127, since a set top bit marks a status byte in MIDI.
    // Velocity 0 counts as a note-off.
    return rawMessage ({ 0x90, static_cast<uint8_t> (note), static_cast<uint8_t> (velocity) }, deltaFrames);
}

VstHost::MidiMessage noteOff (int note, int32_t deltaFrames)
{
    return rawMessage ({ 0x80, static_cast<uint8_t> (note), 0 }, deltaFrames);
}

VstHost::MidiMessage controller (int number, int value, int32_t deltaFrames)
{
    return rawMessage ({ 0xB0, static_cast<uint8_t> (number), static_cast<uint8_t> (value) }, deltaFrames);
}

std::vector<VstHost::MidiMessage> everyKeyUp()
{
    std::vector<VstHost::MidiMessage> midi{ controller (64, 0) };
    for (int note = 0; note < 128; ++note)
        midi.push_back (noteOff (note));
    return midi;
}

double zeroCrossingFrequency (const std::vector<float>& samples, size_t from, size_t to, double rate)
{
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    // Starts at 1 at the earliest because each step also reads the sample before.
    for (size_t i = std::max<size_t> (from, 1); i < std::min (to, samples.size()); ++i)
    {
        const double a = samples[i - 1];
        const double b = samples[i];
        if (a < 0.0 && b >= 0.0)
        {
            // With a = -0.25 and b = 0.75 the crossing lies 0.25 of a frame after i - 1. The
            // divisor cannot be 0, as a is negative and b is not.
            const double at = static_cast<double> (i - 1) + a / (a - b);
            if (first < 0.0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    // n crossings enclose n - 1 periods: 11 crossings spanning 441 frames at 44100 Hz give 10 *
    // 44100 / 441 = 1000 Hz.
    return crossings < 2 ? 0.0 : (crossings - 1) * rate / (last - first);
}

std::vector<uint8_t> chunkOf (const std::vector<float>& values)
{
    std::vector<uint8_t> bytes (values.size() * 4);
    for (size_t i = 0; i < values.size(); ++i)
    {
        uint32_t bits = 0;
        std::memcpy (&bits, &values[i], 4);
        // Shifting gives the lowest byte first whatever the machine's own byte order: 1.0f, bits
        // 0x3F800000, becomes 00 00 80 3F.
        for (size_t b = 0; b < 4; ++b)
            bytes[i * 4 + b] = static_cast<uint8_t> (bits >> (8 * b));
    }
    return bytes;
}
