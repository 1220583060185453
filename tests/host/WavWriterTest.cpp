/*
 * Writes small WAV files and reads them back as raw bytes, so the header and samples are checked
 * at fixed offsets and not through the writer's own code. A writer is opened with a path, rate and
 * channel count, given blocks of separate channel buffers, and closed explicitly or by its
 * destructor. The files go to the test's temporary folder and are removed at the end.
 */
#include "WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace
{
std::vector<uint8_t> readAll (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    // Stream buffer iterators read unformatted, so bytes that look like white space are kept.
    return std::vector<uint8_t> ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
}

// Puts the number together byte by byte, lowest first, so the result does not depend on the byte
// order of the machine: 0x80, 0xBB, 0, 0 gives 48000.
uint32_t le32 (const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t{ b[at] } | (uint32_t{ b[at + 1] } << 8) | (uint32_t{ b[at + 2] } << 16) |
           (uint32_t{ b[at + 3] } << 24);
}

uint32_t le16 (const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t{ b[at] } | (uint32_t{ b[at + 1] } << 8);
}

std::string tag (const std::vector<uint8_t>& b, size_t at)
{
    return std::string (reinterpret_cast<const char*> (b.data() + at), 4);
}

float sampleAt (const std::vector<uint8_t>& b, size_t at)
{
    const uint32_t bits = le32 (b, at);
    float f = 0.0f;
    // Copies the bits unchanged, so NaN and infinity survive the reading.
    std::memcpy (&f, &bits, sizeof (f));
    return f;
}

std::string tempPath (const char* name)
{
    return ::testing::TempDir() + name;
}
}  // namespace

TEST (WavWriter, WritesAFloatHeaderAndInterleavedSamplesAcrossWrites)
{
    const std::string path = tempPath ("veln_wav_test.wav");
    const float left[] = { 0.0f, -1.0f, 0.5f };
    const float right[] = { 1.0f, 0.25f, -0.125f };
    const float* first[] = { left, right };
    // Continues at the third sample of each channel, so the second write must append to the first.
    const float* rest[] = { left + 2, right + 2 };

    WavWriter wav;
    ASSERT_TRUE (wav.open (path, 48000, 2)) << wav.error();
    ASSERT_TRUE (wav.write (first, 2));
    ASSERT_TRUE (wav.write (rest, 1));
    EXPECT_EQ (wav.framesWritten(), 3u);
    ASSERT_TRUE (wav.close()) << wav.error();

    const std::vector<uint8_t> b = readAll (path);
    ASSERT_EQ (b.size(), WavWriter::kHeaderBytes + 3 * 2 * 4);
    EXPECT_EQ (tag (b, 0), "RIFF");
    // The RIFF size leaves out the first eight bytes: 58 + 24 - 8 = 74.
    EXPECT_EQ (le32 (b, 4), b.size() - 8);
    EXPECT_EQ (tag (b, 8), "WAVE");
    EXPECT_EQ (tag (b, 12), "fmt ");
    EXPECT_EQ (le32 (b, 16), 18u);
    EXPECT_EQ (le16 (b, 20), 3u);  // IEEE float
    EXPECT_EQ (le16 (b, 22), 2u);
    EXPECT_EQ (le32 (b, 24), 48000u);
    EXPECT_EQ (le32 (b, 28), 48000u * 8u);  // bytes per second
    EXPECT_EQ (le16 (b, 32), 8u);           // bytes per frame
    EXPECT_EQ (le16 (b, 34), 32u);
    EXPECT_EQ (le16 (b, 36), 0u);
    EXPECT_EQ (tag (b, 38), "fact");
    EXPECT_EQ (le32 (b, 42), 4u);
    EXPECT_EQ (le32 (b, 46), 3u);
    EXPECT_EQ (tag (b, 50), "data");
    EXPECT_EQ (le32 (b, 54), 24u);
    // Left and right alternate frame by frame, across the border between the two writes as well.
    const float expected[] = { 0.0f, 1.0f, -1.0f, 0.25f, 0.5f, -0.125f };
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ (sampleAt (b, WavWriter::kHeaderBytes + 4 * i), expected[i]) << "sample " << i;
    std::remove (path.c_str());
}

TEST (WavWriter, KeepsNonFiniteSamplesAndWritesAnEmptyFileCorrectly)
{
    const std::string path = tempPath ("veln_wav_test_mono.wav");
    const float mono[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3.5f };
    const float* channels[] = { mono };
    {
        // The inner scope ends the writer's life before the file is read back.
        WavWriter wav;
        ASSERT_TRUE (wav.open (path, 44100, 1));
        ASSERT_TRUE (wav.write (channels, 3));
        // The destructor finishes the file.
    }
    std::vector<uint8_t> b = readAll (path);
    ASSERT_EQ (b.size(), WavWriter::kHeaderBytes + 12);
    EXPECT_EQ (le16 (b, 22), 1u);
    EXPECT_EQ (le16 (b, 32), 4u);
    EXPECT_TRUE (std::isnan (sampleAt (b, 58)));
    EXPECT_TRUE (std::isinf (sampleAt (b, 62)));
    EXPECT_EQ (sampleAt (b, 66), 3.5f);  // no clipping

    WavWriter empty;
    // Opens the same path again; the size check below shows that the old samples are gone.
    ASSERT_TRUE (empty.open (path, 44100, 2));
    ASSERT_TRUE (empty.close());
    b = readAll (path);
    ASSERT_EQ (b.size(), WavWriter::kHeaderBytes);
    // 58 header bytes less eight.
    EXPECT_EQ (le32 (b, 4), 50u);
    EXPECT_EQ (le32 (b, 46), 0u);
    EXPECT_EQ (le32 (b, 54), 0u);
    std::remove (path.c_str());
}

TEST (WavWriter, RefusesWhatItCannotWrite)
{
    WavWriter wav;
    EXPECT_FALSE (wav.open ("/nonexistent-folder/out.wav", 44100, 2));
    EXPECT_NE (wav.error().find ("/nonexistent-folder/out.wav"), std::string::npos);
    EXPECT_FALSE (wav.open (tempPath ("veln_wav_bad.wav"), 0, 2));
    EXPECT_FALSE (wav.open (tempPath ("veln_wav_bad.wav"), 44100, 0));

    const float samples[] = { 0.0f };
    // The second channel is null, which matters only once the writer is open with two channels.
    // The refused write must not advance the frame count.
    const float* channels[] = { samples, nullptr };
    EXPECT_FALSE (wav.write (channels, 1));  // not open
    ASSERT_TRUE (wav.open (tempPath ("veln_wav_bad.wav"), 44100, 2));
    EXPECT_FALSE (wav.write (channels, 1));  // a channel without data
    EXPECT_EQ (wav.framesWritten(), 0u);
    wav.close();
    std::remove (tempPath ("veln_wav_bad.wav").c_str());
}
