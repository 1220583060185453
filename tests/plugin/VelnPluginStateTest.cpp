/*
 * Checks the plug-in's parameters and its saved state from the host's side. Values go in one by
 * one or as a chunk of consecutive little-endian floats, and are read back both ways, so the two
 * routes have to agree. The callback log shows which changes the plug-in reported: a chunk is
 * expected to report every parameter in index order, a host's own setParameter none.
 */
#include "VelnPlugin.h"

#include "StateChunk.h"
#include "TestParameters.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace
{
/** 16 values none of which is a multiple of 0.01, so that any snapping to steps shows. */
std::vector<float> unevenValues()
{
    std::vector<float> values;
    // Falls from 0.552316 to about 0.0454 at i = 15, so the values are all distinct and lie
    // between 0 and 1, where clamping changes nothing.
    for (int i = 0; i < 16; ++i)
        values.push_back (0.552316f - 0.0337913f * static_cast<float> (i));
    return values;
}
}  // namespace

TEST_F (VelnPlugin, OffersFifteenAutomatableParametersWithTheirNamesAndDefaults)
{
    ASSERT_EQ (host.numParams(), 15);
    for (int32_t i = 0; i < 15; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (host.getParameterName (i), parameterNames[i]);
        EXPECT_EQ (host.getParameter (i), parameterDefaults[i]);
        EXPECT_EQ (host.canBeAutomated (i), 1);
    }
}

TEST_F (VelnPlugin, TheDefaultStateIsTheFifteenDefaultsAsSixtyLittleEndianBytes)
{
    const std::vector<uint8_t> state = host.getChunk();
    ASSERT_EQ (state.size(), 60u);
    // The first three defaults, 0.7, 0 and 0, written out by hand, so the byte order is pinned
    // without relying on chunkOf.
    const std::vector<uint8_t> start{ 0x33, 0x33, 0x33, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ (std::vector<uint8_t> (state.begin(), state.begin() + 12), start);
    EXPECT_EQ (state, chunkOf (defaultParameterValues()));
}

TEST_F (VelnPlugin, AStateRoundTripKeepsEveryBitOfEveryValue)
{
    std::vector<float> values = unevenValues();
    // The state holds 15 values; with the sixteenth kept, the 64 bytes set could not equal the 60
    // read back.
    values.resize (15);
    const std::vector<uint8_t> chunk = chunkOf (values);

    host.setChunk (chunk);
    EXPECT_EQ (host.getChunk(), chunk);
    for (int32_t i = 0; i < 15; ++i)
        EXPECT_EQ (host.getParameter (i), values[static_cast<size_t> (i)]) << i;
}

// JUCE's wrapper drops an effSetChunk of size 0 before the processor sees it, so the empty
// chunk (every value 0, each change told to the host) is covered by the processor's own tests.
TEST_F (VelnPlugin, ShortAndLongChunksReadZerosPastTheirDataAndTellTheHostOfEveryValue)
{
    const std::vector<float> values = unevenValues();
    const std::vector<uint8_t> full = chunkOf (values);  // 64 bytes

    // A chunk length in bytes, and how many of the 15 parameters it covers with all four bytes.
    struct Case
    {
        size_t size;
        size_t fullValues;
    };
    // 58 bytes are 14 whole values and half of the fifteenth, 10 are two and a half, and 64 run
    // four bytes past the last parameter. A value cut in half is expected to read as 0, not as
    // something built from its two bytes.
    for (const Case c : { Case{ 58, 14 }, Case{ 10, 2 }, Case{ 64, 15 } })
    {
        SCOPED_TRACE (c.size);
        // No expected value equals 0.75, so a parameter the chunk left alone would show below.
        for (int32_t i = 0; i < 15; ++i)
            host.setParameter (i, 0.75f);
        host.clearCallbackLog();

        host.setChunk ({ full.begin(), full.begin() + static_cast<std::ptrdiff_t> (c.size) });

        std::vector<float> expected (15, 0.0f);
        std::copy (values.begin(), values.begin() + static_cast<std::ptrdiff_t> (c.fullValues), expected.begin());

        const auto told = session.automation();
        ASSERT_EQ (told.size(), 15u);
        for (int32_t i = 0; i < 15; ++i)
        {
            const size_t n = static_cast<size_t> (i);
            EXPECT_EQ (host.getParameter (i), expected[n]) << i;
            EXPECT_EQ (told[n].index, i);
            EXPECT_EQ (told[n].opt, expected[n]) << i;
        }
        // Whatever length was set, the state read back is the full 60 bytes.
        EXPECT_EQ (host.getChunk(), chunkOf (expected));
    }
}

TEST_F (VelnPlugin, HostValuesMapOntoThemselvesAreClampedIntoRangeAndANanLeavesTheDefault)
{
    // Lies between two hundredths, so rounding to steps of 0.01 would show.
    host.setParameter (InstrumentParameter::waveMorph, 0.50394f);
    EXPECT_EQ (host.getParameter (InstrumentParameter::waveMorph), 0.50394f);

    host.setParameter (InstrumentParameter::release, 1.7f);
    EXPECT_EQ (host.getParameter (InstrumentParameter::release), 1.0f);
    host.setParameter (InstrumentParameter::release, -0.3f);
    EXPECT_EQ (host.getParameter (InstrumentParameter::release), 0.0f);

    // Noise has not been set earlier in this test, so its default is also the value it had before
    // the call.
    host.setParameter (InstrumentParameter::noise, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (host.getParameter (InstrumentParameter::noise), parameterDefaults[InstrumentParameter::noise]);

    EXPECT_TRUE (session.automation().empty()) << "a host is not told back of its own changes";
}
