// The vector sine stands in for the library's sinf only where it gives the same bits: this proves it
// for every argument it covers (all floats from 0 up to 120, some 1.1 billion of them), in pieces
// that CTest can run side by side, and checks that every other argument goes to the library.
#include "VectorSine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
constexpr uint32_t pieces = 16;

class VectorSineRange : public ::testing::TestWithParam<uint32_t>
{
};

bool sameBitsOrBothNaN (float a, float b)
{
    return std::memcmp (&a, &b, sizeof a) == 0 || (std::isnan (a) && std::isnan (b));
}
}  // namespace

TEST_P (VectorSineRange, GivesTheLibrarysBitsForEveryArgumentItCovers)
{
    if (!VectorSine::isAvailable())
        GTEST_SKIP() << "no AVX2 and FMA here: the library's sinf is used";

    const uint64_t size = (static_cast<uint64_t> (VectorSine::lastCovered) + 1) / pieces + 1;
    const uint64_t first = GetParam() * size;
    const uint64_t last = std::min<uint64_t> (first + size - 1, VectorSine::lastCovered);
    EXPECT_EQ (VectorSine::countDifferences (static_cast<uint32_t> (first), static_cast<uint32_t> (last)), 0)
        << "arguments 0x" << std::hex << first << " to 0x" << last;
}

INSTANTIATE_TEST_SUITE_P (AllCoveredArguments, VectorSineRange, ::testing::Range (0u, pieces));

TEST (VectorSine, TheCheckBeforeUseFindsTheLibraryMatched)
{
    if (!VectorSine::isAvailable())
        GTEST_SKIP() << "no AVX2 and FMA here";
    EXPECT_TRUE (VectorSine::libraryMatch());
}

TEST (VectorSine, EveryArgumentOutsideItsRangeGoesToTheLibrary)
{
    const float outside[] = { -0.0f,
                              -1.0e-30f,
                              -0.5f,
                              -200.0f,
                              120.0f,
                              120.00001f,
                              1.0e4f,
                              3.4e38f,
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN() };
    // In every lane position, among covered neighbours, and alone.
    for (const float x : outside)
        for (int count : { 1, 3, 4, 5, 9 })
            for (int at = 0; at < count; ++at)
            {
                std::vector<float> values (static_cast<size_t> (count), 0.75f);
                values[static_cast<size_t> (at)] = x;
                VectorSine::sinesInPlace (values.data(), 1, count, count);
                for (int i = 0; i < count; ++i)
                {
                    const float argument = i == at ? x : 0.75f;
                    EXPECT_TRUE (sameBitsOrBothNaN (values[static_cast<size_t> (i)], std::sin (argument)))
                        << x << " among " << count << " at " << at << ": lane " << i;
                }
            }
}

TEST (VectorSine, RowsAndColumnsOfEveryShapeComeOutAsTheLibrarysOneByOne)
{
    // The lanes' layout: rows of frames, a few or many values used in each.
    constexpr int stride = 32;
    for (int rows : { 1, 2, 5, 16 })
        for (int count : { 1, 2, 3, 4, 7, 32 })
        {
            std::vector<float> values (static_cast<size_t> (rows * stride), -1.0f);
            std::vector<float> expected (values.size());
            for (int r = 0; r < rows; ++r)
                for (int i = 0; i < stride; ++i)
                {
                    const auto k = static_cast<size_t> (r * stride + i);
                    values[k] = i < count ? 0.01f + 3.7f * static_cast<float> (k) : -1.0f;  // -1: not to be touched
                    expected[k] = i < count ? std::sin (values[k]) : -1.0f;
                }
            VectorSine::sinesInPlace (values.data(), rows, count, stride);
            for (size_t k = 0; k < values.size(); ++k)
                ASSERT_TRUE (sameBitsOrBothNaN (values[k], expected[k])) << rows << " x " << count << " at " << k;
        }
}
