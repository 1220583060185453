/*
 * Writes 32-bit float WAV files from separate channel buffers. open() puts down a header for zero
 * frames, write() interleaves and appends samples while counting frames, and close() rewrites the
 * header with the final sizes. A failure leaves its message in errorText until the next open(), so
 * close() also reports errors from earlier writes.
 */
#include "WavWriter.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace
{
constexpr uint16_t kFormatIeeeFloat = 3;
constexpr uint16_t kBitsPerSample = 32;
// RIFF sizes are 32-bit; everything after the RIFF size field but the samples takes 50 bytes.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 50;

// Low byte first, as RIFF requires, whatever the machine's byte order. Through put32, 0x11223344
// becomes 44 33 22 11.
void put16 (std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back (static_cast<uint8_t> (v & 0xFFu));
    out.push_back (static_cast<uint8_t> ((v >> 8) & 0xFFu));
}

void put32 (std::vector<uint8_t>& out, uint32_t v)
{
    put16 (out, v & 0xFFFFu);
    put16 (out, v >> 16);
}

void putTag (std::vector<uint8_t>& out, const char* tag)
{
    out.insert (out.end(), tag, tag + 4);
}
}  // namespace

WavWriter::~WavWriter()
{
    close();
}

bool WavWriter::fail (const std::string& message)
{
    errorText = message;
    return false;
}

bool WavWriter::open (const std::string& path, uint32_t sampleRate, uint16_t numChannels)
{
    close();
    errorText.clear();
    frames = 0;
    if (sampleRate == 0 || numChannels == 0)
        return fail ("a WAV file needs a sample rate and at least one channel");
    // The header stores bytes per second in 32 bits; 48000 Hz in stereo needs 384,000.
    if (uint64_t{ sampleRate } * numChannels * 4 > 0xFFFFFFFFull)
        return fail ("sample rate too high for a WAV header");
    rate = sampleRate;
    channelCount = numChannels;
    filePath = path;
    file = std::fopen (path.c_str(), "wb");
    if (file == nullptr)
        return fail ("cannot create " + path + ": " + std::strerror (errno));
    if (!writeHeader())
    {
        std::fclose (file);
        file = nullptr;
        return false;
    }
    return true;
}

// Used by open() and close(). For 100 stereo frames the data takes 800 bytes, the RIFF size is 850
// and the file 858.
bool WavWriter::writeHeader()
{
    const uint64_t dataBytes = frames * channelCount * 4;
    std::vector<uint8_t> h;
    h.reserve (kHeaderBytes);
    putTag (h, "RIFF");
    put32 (h, static_cast<uint32_t> (50 + dataBytes));
    putTag (h, "WAVE");
    putTag (h, "fmt ");
    // 16 bytes of format fields plus the 2-byte extension size.
    put32 (h, 18);
    put16 (h, kFormatIeeeFloat);
    put16 (h, channelCount);
    put32 (h, rate);
    put32 (h, rate * channelCount * 4u);
    put16 (h, channelCount * 4u);
    put16 (h, kBitsPerSample);
    put16 (h, 0);  // no format extension
    putTag (h, "fact");
    put32 (h, 4);
    put32 (h, static_cast<uint32_t> (frames));
    putTag (h, "data");
    put32 (h, static_cast<uint32_t> (dataBytes));

    if (std::fseek (file, 0, SEEK_SET) != 0 || std::fwrite (h.data(), 1, h.size(), file) != h.size())
        return fail ("cannot write the header of " + filePath);
    // Back to the end, so that the samples follow the header.
    return std::fseek (file, 0, SEEK_END) == 0 || fail ("cannot seek in " + filePath);
}

bool WavWriter::write (const float* const* channels, size_t numFrames)
{
    if (file == nullptr)
        return fail ("no WAV file open");
    if (numFrames == 0)
        return true;
    if (channels == nullptr)
        return fail ("no channel data");
    for (uint16_t c = 0; c < channelCount; ++c)
        if (channels[c] == nullptr)
            return fail ("no data for channel " + std::to_string (c));
    // Tested before writing, so a refused block leaves the file unchanged. In stereo the limit is
    // 536,870,905 frames.
    if ((frames + numFrames) * channelCount * 4 > kMaxDataBytes)
        return fail ("audio too long for a WAV file");

    std::vector<uint8_t> out;
    out.reserve (numFrames * channelCount * 4);
    for (size_t i = 0; i < numFrames; ++i)
    {
        for (uint16_t c = 0; c < channelCount; ++c)
        {
            uint32_t bits = 0;
            // Copies the float's bits unchanged; 1.0f is 0x3F800000.
            std::memcpy (&bits, &channels[c][i], sizeof (bits));
            put32 (out, bits);
        }
    }
    if (std::fwrite (out.data(), 1, out.size(), file) != out.size())
        return fail ("cannot write to " + filePath + ": " + std::strerror (errno));
    // Counted after a full write, so the final header leaves out a block that failed.
    frames += numFrames;
    return true;
}

bool WavWriter::close()
{
    if (file == nullptr)
        return errorText.empty();
    const bool headerOk = writeHeader();
    // Closed even if the header failed. fclose flushes buffered data, so a full disk may first
    // show here.
    const bool closed = std::fclose (file) == 0;
    file = nullptr;
    // An earlier header message is kept.
    if (!closed && headerOk)
        return fail ("cannot finish " + filePath);
    return headerOk && closed && errorText.empty();
}
