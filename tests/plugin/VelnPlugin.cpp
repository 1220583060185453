/*
 * Runs the built plug-in inside a test host, feeds it MIDI, renders audio in blocks and measures
 * what comes out. SetUp has to load and resume the plug-in before anything is rendered. The render
 * calls share that one running host, so a note started in one call can sound on in the next. The
 * free functions build the MIDI messages going in, and measure pitch, level and silence in the
 * samples coming out.
 */
#include "VelnPlugin.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifndef VELN_PLUGIN_PATH
#error "VELN_PLUGIN_PATH must name the built Veln.so"
#endif

namespace
{
VstHost::MidiMessage message (int32_t deltaFrames, std::vector<uint8_t> bytes)
{
    VstHost::MidiMessage m;
    m.deltaFrames = deltaFrames;
    m.bytes = std::move (bytes);
    return m;
}
}  // namespace

void VelnPlugin::SetUp()
{
    // A failed load leaves SetUp at once, and GoogleTest then skips the test body but still runs
    // TearDown.
    ASSERT_TRUE (host.load (VELN_PLUGIN_PATH)) << host.error();
    host.setSampleRate (sampleRate);
    host.setBlockSize (blockSize);
    host.resume();
    // Cleared last, so that a test sees only the callbacks that follow its setup.
    host.clearCallbackLog();
}

void VelnPlugin::TearDown()
{
    host.unload();
}

StereoRender VelnPlugin::renderBlock (int32_t frames, const std::vector<VstHost::MidiMessage>& midi)
{
    StereoRender out;
    // Both channels start out filled with a marker, so frames the plug-in does not write keep it
    // and can be noticed.
    out.left.assign (static_cast<size_t> (frames), untouched);
    out.right.assign (static_cast<size_t> (frames), untouched);
    float* buffers[] = { out.left.data(), out.right.data() };
    if (!midi.empty())
        host.sendMidi (midi);
    EXPECT_TRUE (host.process (frames, buffers, 2));
    return out;
}

StereoRender VelnPlugin::render (int frames, const std::vector<VstHost::MidiMessage>& midi)
{
    StereoRender all;
    for (int done = 0; done < frames; done += blockSize)
    {
        // The last block may be shorter: 1200 frames in blocks of 512 become 512, 512 and 176.
        const int32_t n = std::min (blockSize, frames - done);
        // All the events go in with the first block, so their deltaFrames count from the start of
        // the render. With frames at 0 the loop does not run and the events are not sent.
        const StereoRender block = renderBlock (n, done == 0 ? midi : std::vector<VstHost::MidiMessage>{});
        all.left.insert (all.left.end(), block.left.begin(), block.left.end());
        all.right.insert (all.right.end(), block.right.begin(), block.right.end());
    }
    return all;
}

void VelnPlugin::selectPureSine()
{
    host.setParameter (waveMorph, 1.0f);
    host.setParameter (waveA, 0.0f);
    host.setParameter (wobble, 0.0f);
    host.setParameter (noise, 0.0f);
    host.setParameter (grain, 0.0f);
    host.setParameter (chorus, 0.0f);
    host.setParameter (highcutFrequency, 1.0f);
    // One block is rendered and thrown away, so the caller's first frame comes after the new
    // settings have been through a process call.
    render (blockSize);
    host.clearCallbackLog();
}

std::vector<VstHost::CallbackRecord> VelnPlugin::automation() const
{
    std::vector<VstHost::CallbackRecord> records;
    for (const auto& r : host.callbackLog())
        if (r.opcode == 0)  // audioMasterAutomate
            records.push_back (r);
    return records;
}

VstHost::MidiMessage noteOn (int note, int velocity, int32_t deltaFrames)
{
    return message (deltaFrames, { 0x90, static_cast<uint8_t> (note), static_cast<uint8_t> (velocity) });
}

VstHost::MidiMessage noteOff (int note, int32_t deltaFrames)
{
    return message (deltaFrames, { 0x80, static_cast<uint8_t> (note), 0 });
}

// midiChannel counts from 0 and fills the low four bits of the status byte: channel 3 gives 0xB3.
VstHost::MidiMessage controller (int number, int value, int32_t deltaFrames, int midiChannel)
{
    return message (deltaFrames, { static_cast<uint8_t> (0xB0 | midiChannel), static_cast<uint8_t> (number),
                                   static_cast<uint8_t> (value) });
}

// Takes 0 to 0x3FFF with 0x2000 as the centre, and sends the low seven bits first: 0x2000 becomes
// 0x00, 0x40.
VstHost::MidiMessage pitchBend (int value14, int32_t deltaFrames)
{
    return message (deltaFrames, { 0xE0, static_cast<uint8_t> (value14 & 0x7F), static_cast<uint8_t> (value14 >> 7) });
}

// Counts rising zero crossings only, so neighbouring ones lie one period apart for a simple wave.
// Fewer than two enclose no period and give 0.
double zeroCrossingFrequency (const std::vector<float>& samples, size_t from, size_t to, double rate)
{
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (size_t i = std::max<size_t> (from, 1); i < to && i < samples.size(); ++i)
    {
        const double a = static_cast<double> (samples[i - 1]);
        const double b = static_cast<double> (samples[i]);
        if (a < 0.0 && b >= 0.0)
        {
            // Places the crossing between the two samples by linear interpolation: a = -0.25 and b
            // = 0.75 give 0.25 of a sample past i - 1. The divisor is never zero, because a is
            // negative and b is not.
            const double t = static_cast<double> (i - 1) + a / (a - b);
            if (crossings == 0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0.0;
    // Three crossings spanning 200 samples at 44100 Hz enclose two periods: 2 * 44100 / 200 = 441
    // Hz.
    return static_cast<double> (crossings - 1) * rate / (last - first);
}

float peak (const std::vector<float>& samples, size_t from, size_t to)
{
    float m = 0.0f;
    for (size_t i = from; i < to && i < samples.size(); ++i)
        m = std::max (m, std::fabs (samples[i]));
    return m;
}

// Returns the size of the vector when no such sample exists, which is how a test recognises
// silence.
size_t firstNonZero (const std::vector<float>& samples, size_t from)
{
    for (size_t i = from; i < samples.size(); ++i)
        if (samples[i] != 0.0f)
            return i;
    return samples.size();
}

size_t lastNonZero (const std::vector<float>& samples)
{
    // The index runs one ahead of the sample it tests, since an unsigned counter could not step
    // below zero to end the loop.
    for (size_t i = samples.size(); i > 0; --i)
        if (samples[i - 1] != 0.0f)
            return i - 1;
    return samples.size();
}

std::vector<uint8_t> chunkOf (const std::vector<float>& values)
{
    std::vector<uint8_t> bytes (values.size() * 4);
    for (size_t i = 0; i < values.size(); ++i)
    {
        uint32_t bits = 0;
        std::memcpy (&bits, &values[i], 4);
        // Shifting puts the low byte first whatever the machine's byte order: 0.7f, with bits
        // 0x3F333333, becomes 33 33 33 3F.
        for (size_t b = 0; b < 4; ++b)
            bytes[i * 4 + b] = static_cast<uint8_t> (bits >> (8 * b));
    }
    return bytes;
}
