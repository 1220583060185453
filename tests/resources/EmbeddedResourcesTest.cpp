/*
 * Checks the resources compiled into the binary, first as a table and then as files. The table
 * tests walk the entries and compare names, hashes and sizes with what the lookup returns. The
 * content tests fetch bytes by name through resource() and read header fields at fixed offsets
 * with the small little-endian, big-endian and four-character readers. The readers take an offset
 * but no size, so staying inside the resource is up to the caller.
 */
#include "EmbeddedResources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Assembles the value byte by byte, so neither the alignment of the data nor the byte order of the
// machine matters. The cast to unsigned char stops sign extension: 44100 is stored as 44 AC 00 00,
// and a signed AC would fill the upper bits with ones.
uint32_t readLE32 (const char* data, int offset)
{
    const auto* p = reinterpret_cast<const unsigned char*> (data) + offset;
    return static_cast<uint32_t> (p[0]) | static_cast<uint32_t> (p[1]) << 8 | static_cast<uint32_t> (p[2]) << 16 |
           static_cast<uint32_t> (p[3]) << 24;
}

uint32_t readLE16 (const char* data, int offset)
{
    const auto* p = reinterpret_cast<const unsigned char*> (data) + offset;
    return static_cast<uint32_t> (p[0]) | static_cast<uint32_t> (p[1]) << 8;
}

uint32_t readBE32 (const char* data, int offset)
{
    const auto* p = reinterpret_cast<const unsigned char*> (data) + offset;
    return static_cast<uint32_t> (p[0]) << 24 | static_cast<uint32_t> (p[1]) << 16 | static_cast<uint32_t> (p[2]) << 8 |
           static_cast<uint32_t> (p[3]);
}

// The length is given because these four characters have no terminator after them; a trailing
// space, as in "fmt ", is part of the tag.
std::string tag (const char* data, int offset)
{
    return std::string (data + offset, 4);
}

// Uses EXPECT because a gtest ASSERT can only return from a void function. A missing resource
// therefore comes back as null, and the caller must stop on it before reading.
const char* resource (const char* name, int& size)
{
    const char* data = findEmbeddedResource (name, size);
    EXPECT_NE (data, nullptr) << name;
    return data;
}

struct WavCase
{
    std::string name;
    uint32_t samples;
    // Chunk name and the size its header declares, in file order; the 8 header bytes and any pad
    // byte are not included.
    std::vector<std::pair<std::string, uint32_t>> trailingChunks;
};

std::vector<WavCase> wavCases()
{
    std::vector<WavCase> cases;
    for (const char* table : { "wtd1", "wtd2", "wtd3", "wtd4", "wtd5", "wtd6", "wtu1", "wtu2", "wtu3", "wtu4", "wtu5",
                               "wtu6", "wt1", "wt2" })
        cases.push_back ({ std::string (table) + "_wav", 256, { { "smpl", 196 } } });
    // The odd 603 exercises the padding: that chunk takes 8 + 603 + 1 = 612 bytes in the file.
    cases.push_back ({ "grain_wav", 786432, { { "cue ", 28 }, { "LIST", 30 }, { "bext", 603 } } });
    return cases;
}
}  // namespace

TEST (EmbeddedResources, ThereAreThirtyTwoResourcesWithThirtyTwoDifferentHashes)
{
    // Sets drop duplicates, so a count of 32 below also proves that no two names or hashes are
    // equal.
    std::set<uint32_t> hashes;
    std::set<std::string> names;
    for (const auto& entry : EmbeddedResources::entries)
    {
        hashes.insert (EmbeddedResources::hashName (entry.name));
        names.insert (entry.name);
        EXPECT_GT (entry.size, 0) << entry.name;
        EXPECT_NE (EmbeddedResources::hashName (entry.name), 0u) << entry.name;
    }
    EXPECT_EQ (names.size(), 32u);
    EXPECT_EQ (hashes.size(), 32u);
    EXPECT_EQ (EmbeddedResources::namedResourceListSize, 32);
}

TEST (EmbeddedResources, TheHashTakesEachByteAsSigned)
{
    EXPECT_EQ (EmbeddedResources::hashName ("a"), 97u);
    EXPECT_EQ (EmbeddedResources::hashName ("ab"), 31u * 97u + 98u);
    // 0xE9 is -23 as a signed byte: the sum wraps modulo 2^32.
    EXPECT_EQ (EmbeddedResources::hashName ("\xE9"), static_cast<uint32_t> (-23));
    // 3007 - 23 = 2984; a hash that took the byte as unsigned 233 would give 3240.
    EXPECT_EQ (EmbeddedResources::hashName ("a\xE9"), 31u * 97u - 23u);
}

TEST (EmbeddedResources, EveryResourceIsFoundByItsOwnName)
{
    for (const auto& entry : EmbeddedResources::entries)
    {
        // Starts at a value that no entry has, so the lookup must really write the size.
        int size = -1;
        EXPECT_EQ (findEmbeddedResource (entry.name, size), entry.data) << entry.name;
        EXPECT_EQ (size, entry.size) << entry.name;
    }
}

TEST (EmbeddedResources, UnknownCaseChangedNullAndEmptyNamesAreNotFound)
{
    for (const char* name : { "PENCIL_PNG", "Pencil_png", "pencil", "pencil.png", "", "grain_WAV", "nothing" })
    {
        int size = 123;
        EXPECT_EQ (findEmbeddedResource (name, size), nullptr) << name;
        EXPECT_EQ (size, 0) << name;
    }
    int size = 123;
    EXPECT_EQ (findEmbeddedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (EmbeddedResources, TheLookupFindsTheSameArraysAsDirectAccess)
{
    int size = 0;
    EXPECT_EQ (findEmbeddedResource ("pencil_png", size), EmbeddedResources::pencil_png);
    EXPECT_EQ (size, EmbeddedResources::pencil_pngSize);
    EXPECT_EQ (findEmbeddedResource ("pencil2x_png", size), EmbeddedResources::pencil2x_png);
    EXPECT_EQ (size, EmbeddedResources::pencil2x_pngSize);
}

// The engine reads samples at byte 44 without parsing, so every header byte before them is fixed.
TEST (EmbeddedResources, WavFilesHaveTheFixedHeaderSamplesAtByte44AndTheirTrailingChunks)
{
    for (const auto& c : wavCases())
    {
        SCOPED_TRACE (c.name);
        int size = 0;
        const char* d = resource (c.name.c_str(), size);
        ASSERT_NE (d, nullptr);
        ASSERT_GE (size, 44);

        const uint32_t dataBytes = c.samples * 2;
        uint32_t trailing = 0;
        for (const auto& chunk : c.trailingChunks)
            trailing += 8 + chunk.second + (chunk.second & 1);  // RIFF pads odd chunks to even

        EXPECT_EQ (tag (d, 0), "RIFF");
        // 36 is what follows the size field up to the samples: "WAVE" (4), the format chunk (8 +
        // 16) and the data chunk's header (8). A 256-sample table gives 36 + 512 + 204 = 752, and
        // a file of 760 bytes.
        EXPECT_EQ (readLE32 (d, 4), 36 + dataBytes + trailing);
        EXPECT_EQ (static_cast<uint32_t> (size), 8 + readLE32 (d, 4));
        EXPECT_EQ (tag (d, 8), "WAVE");
        EXPECT_EQ (tag (d, 12), "fmt ");
        EXPECT_EQ (readLE32 (d, 16), 16u);
        EXPECT_EQ (readLE16 (d, 20), 1u);  // PCM
        EXPECT_EQ (readLE16 (d, 22), 1u);  // mono
        EXPECT_EQ (readLE32 (d, 24), 44100u);
        // Bytes per second: 44100 frames of 2 bytes each.
        EXPECT_EQ (readLE32 (d, 28), 88200u);
        EXPECT_EQ (readLE16 (d, 32), 2u);
        EXPECT_EQ (readLE16 (d, 34), 16u);
        EXPECT_EQ (tag (d, 36), "data");
        EXPECT_EQ (readLE32 (d, 40), dataBytes);
        EXPECT_EQ (c.samples % 8, 0u);

        uint32_t offset = 44 + dataBytes;
        for (const auto& chunk : c.trailingChunks)
        {
            // Keeps the two header reads below inside the resource if an earlier size was wrong.
            ASSERT_LE (offset + 8, static_cast<uint32_t> (size));
            EXPECT_EQ (tag (d, static_cast<int> (offset)), chunk.first);
            EXPECT_EQ (readLE32 (d, static_cast<int> (offset) + 4), chunk.second);
            offset += 8 + chunk.second + (chunk.second & 1);
        }
        // The walk must end exactly at the end of the file, so no unlisted chunk or stray byte can
        // follow.
        EXPECT_EQ (offset, static_cast<uint32_t> (size));
    }
}

TEST (EmbeddedResources, PicturesHaveTheirPixelSizesAndChannelLayouts)
{
    struct Png
    {
        const char* name;
        uint32_t width, height;
        bool alpha;
    };
    const Png pictures[] = {
        { "lila_png", 2000, 1156, true },         { "papper_png", 250, 250, true },
        { "papper2x_png", 500, 500, false },      { "filltexture_png", 250, 250, false },
        { "filltexture2x_png", 500, 500, false }, { "pencil_png", 300, 22, true },
        { "pencil2x_png", 600, 36, true },        { "title_icon_png", 125, 125, true },
        { "title_icon2x_png", 250, 250, true },   { "veln_appicon_png", 1024, 1024, false },
    };

    for (const auto& p : pictures)
    {
        SCOPED_TRACE (p.name);
        int size = 0;
        const char* d = resource (p.name, size);
        ASSERT_NE (d, nullptr);
        // The 8-byte signature and the whole IHDR chunk (4 length, 4 type, 13 data, 4 checksum)
        // make 33 bytes, which covers each offset read below.
        ASSERT_GT (size, 33);
        EXPECT_EQ (std::memcmp (d, "\x89PNG\r\n\x1a\n", 8), 0);
        EXPECT_EQ (tag (d, 12), "IHDR");
        EXPECT_EQ (readBE32 (d, 16), p.width);
        EXPECT_EQ (readBE32 (d, 20), p.height);
        EXPECT_EQ (static_cast<int> (static_cast<unsigned char> (d[24])), 8);  // bits per channel
        // PNG colour type: 6 is RGB with alpha, 2 is RGB without.
        EXPECT_EQ (static_cast<int> (static_cast<unsigned char> (d[25])), p.alpha ? 6 : 2);
    }
}

TEST (EmbeddedResources, FontsAreTrueTypeOrOpenTypeWithCffOutlines)
{
    for (const char* name : { "AvenirNextRegular_ttf", "AvenirNextDemiBold_ttf", "AvenirNextBold_ttf" })
    {
        int size = 0;
        const char* d = resource (name, size);
        ASSERT_NE (d, nullptr);
        // The version number that opens a font file with TrueType outlines; CFF outlines are
        // marked by "OTTO" instead.
        EXPECT_EQ (readBE32 (d, 0), 0x00010000u) << name;
    }
    for (const char* name : { "Enyo_otf", "Pistara_otf" })
    {
        int size = 0;
        const char* d = resource (name, size);
        ASSERT_NE (d, nullptr);
        EXPECT_EQ (tag (d, 0), "OTTO") << name;
    }
}

TEST (EmbeddedResources, TheLogoIsAnSvgOf160By31Units)
{
    int size = 0;
    const char* d = resource ("dorvane_svg", size);
    ASSERT_NE (d, nullptr);
    const std::string svg (d, static_cast<size_t> (size));
    EXPECT_NE (svg.find ("<svg"), std::string::npos);
    EXPECT_NE (svg.find ("viewBox=\"0 0 160 31\""), std::string::npos);
    EXPECT_NE (svg.find ("<path"), std::string::npos);
}
