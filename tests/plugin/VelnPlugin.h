#pragma once

#include "VstHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

/** Two rendered channels of equal length. */
struct StereoRender
{
    std::vector<float> left;
    std::vector<float> right;
};

/**
    The built Veln.so, loaded through our own host (never linked into the test) at 44100 Hz in
    blocks of 512 frames and resumed, the way a host prepares an instrument for playing.
    Opcodes that Debian's FST does not know are sent by their literal numbers here, so that a
    number the plug-in and a host header might share wrongly cannot hide.
*/
class VelnPlugin : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 44100.0;
    static constexpr int32_t blockSize = 512;
    /** What output buffers hold before a block: far outside anything the instrument renders, so
        a sample the plug-in leaves alone shows. */
    static constexpr float untouched = -7.25f;

    // Parameter indexes, in the instrument's order.
    static constexpr int32_t mainVolume = 0;
    static constexpr int32_t waveA = 1;
    static constexpr int32_t waveMorph = 3;
    static constexpr int32_t wobble = 4;
    static constexpr int32_t noise = 5;
    static constexpr int32_t grain = 6;
    static constexpr int32_t highcutFrequency = 7;
    static constexpr int32_t release = 10;
    static constexpr int32_t chorus = 11;

    void SetUp() override;
    void TearDown() override;

    /** Renders `frames` frames in blocks of at most blockSize; `midi` goes into the first block. */
    StereoRender render (int frames, const std::vector<VstHost::MidiMessage>& midi = {});

    /** One block of `frames` (at most blockSize) into buffers prefilled with `untouched`. */
    StereoRender renderBlock (int32_t frames, const std::vector<VstHost::MidiMessage>& midi = {});

    /** Oscillator A alone on its first table (a sine), no wobble, noise, grain or chorus and the
        low-pass wide open, then one silent block so that every glide has arrived. */
    void selectPureSine();

    /** The audioMasterAutomate calls recorded since the log was last cleared. */
    std::vector<VstHost::CallbackRecord> automation() const;

    VstHost host;
};

/** Note-on, note-off, controller and pitch-bend messages (MIDI channel 1 unless given). */
VstHost::MidiMessage noteOn (int note, int velocity, int32_t deltaFrames = 0);
VstHost::MidiMessage noteOff (int note, int32_t deltaFrames = 0);
VstHost::MidiMessage controller (int number, int value, int32_t deltaFrames = 0, int midiChannel = 0);
/** Pitch bend from the 14-bit value 0 to 16383 (0x3FFF gives +1). */
VstHost::MidiMessage pitchBend (int value14, int32_t deltaFrames = 0);

/** The frequency in Hz of a periodic signal from its upward zero crossings between `from` and
    `to` (frame indexes), each crossing placed by linear interpolation. 0 when fewer than two. */
double zeroCrossingFrequency (const std::vector<float>& samples, size_t from, size_t to, double rate);

/** The largest magnitude of samples[from, to). */
float peak (const std::vector<float>& samples, size_t from, size_t to);

/** The index of the first sample that is not exactly 0, or samples.size(). */
size_t firstNonZero (const std::vector<float>& samples, size_t from = 0);
/** The index of the last sample that is not exactly 0, or samples.size() when all are 0. */
size_t lastNonZero (const std::vector<float>& samples);

/** The 32-bit floats as a little-endian byte chunk. */
std::vector<uint8_t> chunkOf (const std::vector<float>& values);
