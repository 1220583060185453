#pragma once

#include "VstHost.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

/** Two rendered channels of equal length. */
struct StereoRender
{
    std::vector<float> left;
    std::vector<float> right;
};

/**
    The built Veln.so in our own host (never linked into the test), prepared the way a host prepares
    an instrument for playing: loaded, told a sample rate and a block size, and resumed. Everything
    it renders is kept in order. The plug-in writes into buffers prefilled with `untouched`, a NaN,
    so that a sample it leaves alone counts as not finite and equals nothing. Tests send opcodes that
    Debian's FST does not know by their literal numbers, so that a number the plug-in and a host
    header might share wrongly cannot hide.
*/
class PluginSession
{
public:
    static constexpr double defaultSampleRate = 44100.0;
    /** The block size announced to the plug-in unless a test says otherwise. */
    static constexpr int32_t announcedBlockSize = 512;
    static constexpr float untouched = std::numeric_limits<float>::quiet_NaN();

    /** A chord held until its note-offs, then the longest release (sqrt(6) s at "Release" 1) and
        the chorus's memory of at most 2 ms: after this many seconds past the note-offs the
        instrument is silent. */
    static constexpr double secondsToSilence = 2.4495 + 0.002 + 0.01;

    /** The built module's path. */
    static const char* modulePath() noexcept;

    /** A failure to load is a test failure; isLoaded() then says false. */
    explicit PluginSession (double sampleRate = defaultSampleRate, int32_t blockSize = announcedBlockSize);
    ~PluginSession();
    PluginSession (const PluginSession&) = delete;
    PluginSession& operator= (const PluginSession&) = delete;

    VstHost& host() noexcept { return vst; }
    bool isLoaded() const noexcept { return vst.isLoaded(); }

    /** One block of `frames` frames (0 allowed); `midi` is sent just before it. */
    StereoRender renderBlock (int32_t frames, const std::vector<VstHost::MidiMessage>& midi = {});
    /** `frames` frames in blocks of the announced size; `midi` goes into the first block. */
    StereoRender render (int64_t frames, const std::vector<VstHost::MidiMessage>& midi = {});
    /** `frames` frames in blocks of `blockSize` (at least 1); `midi` goes into the first block. */
    StereoRender renderInBlocks (int64_t frames, int32_t blockSize, const std::vector<VstHost::MidiMessage>& midi = {});
    /** `seconds` at `rate` (Hz) in blocks of `blockSize`. */
    StereoRender renderSeconds (double seconds, double rate, int32_t blockSize,
                                const std::vector<VstHost::MidiMessage>& midi = {});

    /** Frames rendered so far. */
    size_t length() const noexcept { return left.size(); }
    const std::vector<float>& leftChannel() const noexcept { return left; }
    const std::vector<float>& rightChannel() const noexcept { return right; }
    /** Whether every sample of both channels from frame `from` on is finite. */
    bool allFinite (size_t from = 0) const;
    /** The largest magnitude in both channels over frames [from, to). */
    float peak (size_t from, size_t to) const;
    /** The first frame at or after `from` from which both channels stay exactly 0 to the end, or
        length() when the last frame is not silent. */
    size_t silentFrom (size_t from = 0) const;

    /** Oscillator A alone on its first table (a sine), without wobble, noise, grain or chorus and
        the low-pass wide open; then one block, so that every glide has arrived, and a cleared
        callback log. */
    void selectPureSine();
    /** selectPureSine with the longest release. */
    void selectPureSineWithLongestRelease();

    /** The audioMasterAutomate calls recorded since the log was last cleared. */
    std::vector<VstHost::CallbackRecord> automation() const;

private:
    void setAndSettle (const std::vector<std::pair<int, float>>& values);
    void appendBlock (int32_t frames, const std::vector<VstHost::MidiMessage>& midi);
    StereoRender since (size_t from) const;

    VstHost vst;
    std::vector<float> left;
    std::vector<float> right;
};

/** MIDI messages at a position in the coming block, on MIDI channel 1 unless given (0 to 15). */
VstHost::MidiMessage noteOn (int note, int velocity, int32_t deltaFrames = 0);
VstHost::MidiMessage noteOff (int note, int32_t deltaFrames = 0);
VstHost::MidiMessage controller (int number, int value, int32_t deltaFrames = 0, int midiChannel = 0);
/** Pitch bend from the 14-bit value 0 to 16383 (0x3FFF gives +1). */
VstHost::MidiMessage pitchBend (int value14, int32_t deltaFrames = 0);
VstHost::MidiMessage rawMessage (std::vector<uint8_t> bytes, int32_t deltaFrames);

/** The pedal up and a note-off for every note 0 to 127, at position 0. */
std::vector<VstHost::MidiMessage> everyKeyUp();
