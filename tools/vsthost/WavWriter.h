#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

/** Writes a WAV file of 32-bit IEEE float samples (format tag 3), interleaved, little-endian,
    with the fmt chunk's extension size field and a fact chunk as non-PCM formats require.
    Samples are written as they are: no clipping, and non-finite values stay visible. */
class WavWriter
{
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter (const WavWriter&) = delete;
    WavWriter& operator= (const WavWriter&) = delete;

    /** Creates the file and writes a header for zero frames. */
    bool open (const std::string& path, uint32_t sampleRate, uint16_t numChannels);
    /** Appends numFrames frames, one pointer per channel. */
    bool write (const float* const* channels, size_t numFrames);
    /** Fills in the sizes and closes the file; true when everything reached the disk. */
    bool close();

    const std::string& error() const noexcept { return errorText; }
    uint64_t framesWritten() const noexcept { return frames; }

    static constexpr size_t kHeaderBytes = 58;

private:
    bool fail (const std::string& message);
    bool writeHeader();

    std::FILE* file = nullptr;
    std::string errorText;
    std::string filePath;
    uint32_t rate = 0;
    uint16_t channelCount = 0;
    uint64_t frames = 0;
};
