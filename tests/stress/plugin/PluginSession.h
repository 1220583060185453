#pragma once

#include "VstHost.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/**
    The built Veln.so in our host, loaded, told a sample rate and a block size and resumed, with
    everything it renders kept in order. The plug-in writes into buffers prefilled with a value it
    never renders, so a sample it leaves alone counts as not finite.
*/
class PluginSession
{
public:
    /** The block size announced to the plug-in unless a test says otherwise. */
    static constexpr int32_t announcedBlockSize = 512;

    /** A chord held until its note-offs, then the longest release (sqrt(6) s at "Release" 1) and
        the chorus's memory of at most 2 ms: after this many seconds past the note-offs the
        instrument is silent. */
    static constexpr double secondsToSilence = 2.4495 + 0.002 + 0.01;

    explicit PluginSession (double sampleRate, int32_t blockSize = announcedBlockSize);
    ~PluginSession();
    PluginSession (const PluginSession&) = delete;
    PluginSession& operator= (const PluginSession&) = delete;

    VstHost& host() noexcept { return vst; }
    bool isLoaded() const noexcept { return vst.isLoaded(); }

    /** One block of `frames` frames (0 allowed); `midi` is sent just before it. */
    void renderBlock (int32_t frames, const std::vector<VstHost::MidiMessage>& midi = {});
    /** `frames` frames in blocks of `blockSize` (at least 1); `midi` goes into the first block. */
    void render (int64_t frames, int32_t blockSize, const std::vector<VstHost::MidiMessage>& midi = {});
    /** Renders `seconds` at `rate` in blocks of `blockSize`. */
    void renderSeconds (double seconds, double rate, int32_t blockSize,
                        const std::vector<VstHost::MidiMessage>& midi = {});

    /** Frames rendered so far. */
    size_t length() const noexcept { return left.size(); }
    /** Whether every sample of both channels from `from` on is finite. */
    bool allFinite (size_t from = 0) const;
    /** The largest magnitude in both channels over [from, to). */
    float peak (size_t from, size_t to) const;
    /** The index of the first frame at or after `from` from which both channels stay exactly 0 to the
        end, or length() when the last frame is not silent. */
    size_t silentFrom (size_t from = 0) const;
    const std::vector<float>& leftChannel() const noexcept { return left; }
    const std::vector<float>& rightChannel() const noexcept { return right; }

    /** Oscillator A alone on its first table (a sine), without wobble, noise, grain or chorus, the
        low-pass wide open and the longest release; then one block so that every glide has arrived. */
    void selectPureSineWithLongestRelease();

private:
    VstHost vst;
    std::vector<float> left;
    std::vector<float> right;
};

/** MIDI messages at a position in the coming block (MIDI channel 1). */
VstHost::MidiMessage noteOn (int note, int velocity, int32_t deltaFrames = 0);
VstHost::MidiMessage noteOff (int note, int32_t deltaFrames = 0);
VstHost::MidiMessage controller (int number, int value, int32_t deltaFrames = 0);
VstHost::MidiMessage rawMessage (std::vector<uint8_t> bytes, int32_t deltaFrames);

/** The pedal up and a note-off for every note 0 to 127, at position 0. */
std::vector<VstHost::MidiMessage> everyKeyUp();

/** The frequency in Hz of a periodic signal from its upward zero crossings in [from, to), each
    crossing placed by linear interpolation; 0 with fewer than two crossings. */
double zeroCrossingFrequency (const std::vector<float>& samples, size_t from, size_t to, double rate);

/** The 15 floats as the little-endian chunk the plug-in saves. */
std::vector<uint8_t> chunkOf (const std::vector<float>& values);
