// Packs of four are handled here, always inlined (see LaneMath.h).
#pragma GCC diagnostic ignored "-Wpsabi"

#include "VectorSine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace VectorSine
{
namespace
{
float fromBits (uint32_t bits) noexcept
{
    float value;
    std::memcpy (&value, &bits, sizeof value);
    return value;
}

#if defined(__x86_64__)
/** The first `lanes` (1 to 4) of four arguments whose vector sines differ from the library's. */
__attribute__ ((target ("avx2,fma"))) int compareFour (const float* arguments, int lanes) noexcept
{
    float vector[4];
    _mm_storeu_ps (vector, sines (_mm_loadu_ps (arguments)));
    int differences = 0;
    for (int j = 0; j < lanes; ++j)
    {
        const float library = std::sin (arguments[j]);
        // Comparing bytes rather than values tells 0.0 from -0.0, which == would call equal.
        differences += std::memcmp (&library, &vector[j], sizeof library) != 0 ? 1 : 0;
    }
    return differences;
}
#endif

/** How many of `count` arguments (bit patterns) differ. */
int64_t compareAll (const uint32_t* patterns, int count) noexcept
{
    int64_t differences = 0;
#if defined(__x86_64__)
    for (int i = 0; i < count; i += 4)
    {
        // With count 6, the second pack has lanes = 2 and loads patterns 4, 5, 4, 4: the padding
        // repeats the pack's first argument, so nothing past count is read, and compareFour leaves
        // the repeats uncounted.
        const int lanes = count - i < 4 ? count - i : 4;
        float arguments[4];
        for (int j = 0; j < 4; ++j)
            arguments[j] = fromBits (patterns[i + (j < lanes ? j : 0)]);
        differences += compareFour (arguments, lanes);
    }
#else
    (void)patterns;
    (void)count;
#endif
    // Without x86-64 this is 0 with nothing compared, so both callers ask isAvailable first.
    return differences;
}

bool checkSample() noexcept
{
    if (!isAvailable())
        return false;

    // Around each of the algorithm's thresholds (tiny, near, far, and the end of the range) and
    // around every quarter turn the reduction crosses, then a spread over the whole range.
    constexpr int count = 8192 + 4 * 64 + 80 * 32;
    // Static keeps these 44032 bytes off the stack; only libraryMatch's one-time initialisation
    // writes them.
    static uint32_t patterns[count];
    int n = 0;
    // Each group runs from 32 patterns below its threshold to 31 above; the last threshold is set
    // back by 31 so that its group ends exactly on lastCovered.
    for (const uint32_t threshold : { 0x39800000u, 0x3f400000u, 0x3f300000u, lastCovered - 31u })
        for (uint32_t k = 0; k < 64; ++k)
            patterns[n++] = threshold - 32u + k;
    for (int quarter = 1; quarter <= 76 + 4; ++quarter)
    {
        const float turn = static_cast<float> (quarter * 1.5707963267948966);
        uint32_t bits;
        std::memcpy (&bits, &turn, sizeof bits);
        for (uint32_t k = 0; k < 32; ++k)
            patterns[n++] = bits - 16u + k;
    }
    // Steps evenly through bit patterns, not values, so each power of two it crosses gets about
    // the same number of samples. The product needs 64 bits, as lastCovered times 11007 far
    // exceeds 32.
    for (; n < count; ++n)
        patterns[n] = static_cast<uint32_t> ((static_cast<uint64_t> (lastCovered) * static_cast<uint64_t> (n)) / count);
    // Quarter turns 77 to 80 start at about 120.95, past the covered range, and compareFour calls
    // sines without asking needsLibrary, so they are clamped here.
    for (int i = 0; i < count; ++i)
        if (patterns[i] > lastCovered)
            patterns[i] = lastCovered;
    return compareAll (patterns, count) == 0;
}
}  // namespace

bool isAvailable() noexcept
{
#if defined(__x86_64__)
    return __builtin_cpu_supports ("avx2") != 0 && __builtin_cpu_supports ("fma") != 0;
#else
    return false;
#endif
}

bool libraryMatch() noexcept
{
    // The local static runs checkSample once, even if several threads arrive together; later calls
    // return the stored result.
    static const bool matches = checkSample();
    return matches;
}

#if defined(__x86_64__)
namespace
{
/** Four values (at `at[0..3]`, any of them repeated) replaced by their sines. */
__attribute__ ((target ("avx2,fma"))) inline void sinesOfFour (float* const* at, int used) noexcept
{
    float four[4] = { 0.0f, 0.0f, 0.0f, 0.0f };  // unused lanes stay at 0, which the vector sine covers
    for (int j = 0; j < used; ++j)
        four[j] = *at[j];
    const __m128 y = _mm_loadu_ps (four);
    if (__builtin_expect (needsLibrary (y), 0))
    {
        // Only the first `used` pointers are touched. Callers put their repeats after those, since
        // a repeat among them would get the sine of a sine here.
        for (int j = 0; j < used; ++j)
            *at[j] = std::sin (*at[j]);
        return;
    }
    _mm_storeu_ps (four, sines (y));
    for (int j = 0; j < used; ++j)
        *at[j] = four[j];
}

// Picks the direction that fills the packs better: with 3 values in each of 48 rows, going down
// the columns takes 3 x 12 = 36 packs, against 48 part-filled ones along the rows.
__attribute__ ((target ("avx2,fma"))) void vectorSinesInPlace (float* values, int rows, int count,
                                                               int rowStride) noexcept
{
    const auto at = [values, rowStride] (int r, int i) { return values + static_cast<ptrdiff_t> (r) * rowStride + i; };
    if (count >= 4)
    {
        // Along the rows, four neighbours at a time.
        for (int r = 0; r < rows; ++r)
        {
            float* row = at (r, 0);
            int i = 0;
            for (; i + 4 <= count; i += 4)
            {
                const __m128 y = _mm_loadu_ps (row + i);
                if (__builtin_expect (needsLibrary (y), 0))
                    for (int j = i; j < i + 4; ++j)
                        row[j] = std::sin (row[j]);
                else
                    _mm_storeu_ps (row + i, sines (y));
            }
            // Reloading the row's last four values would take the sine of some already replaced,
            // so the 1 to 3 left over go through sinesOfFour. With count 6 the pointers are
            // columns 4, 5, 5, 4 and `used` is 2.
            if (i < count)
            {
                float* const rest[4] = { row + i, row + std::min (i + 1, count - 1), row + std::min (i + 2, count - 1),
                                         row + i };
                sinesOfFour (rest, count - i);
            }
        }
        return;
    }

    // Few values per row: down the columns, four rows at a time.
    for (int i = 0; i < count; ++i)
        for (int r = 0; r < rows; r += 4)
        {
            const int used = std::min (4, rows - r);
            float* const four[4] = { at (r, i), at (r + std::min (1, used - 1), i), at (r + std::min (2, used - 1), i),
                                     at (r + std::min (3, used - 1), i) };
            sinesOfFour (four, used);
        }
}
}  // namespace
#endif

void sinesInPlace (float* values, int rows, int count, int rowStride) noexcept
{
#if defined(__x86_64__)
    // A true result implies isAvailable, so the AVX2 code is never entered on a processor without
    // it.
    if (libraryMatch())
    {
        vectorSinesInPlace (values, rows, count, rowStride);
        return;
    }
#endif
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < count; ++i)
            values[static_cast<ptrdiff_t> (r) * rowStride + i] =
                std::sin (values[static_cast<ptrdiff_t> (r) * rowStride + i]);
}

int64_t countDifferences (uint32_t first, uint32_t last) noexcept
{
    if (!isAvailable())
        return -1;
    int64_t differences = 0;
    constexpr int batch = 4096;
    uint32_t patterns[batch];
    // A 64-bit start lets the loop end when last is 0xFFFFFFFF, where a 32-bit one would wrap to
    // 0.
    for (uint64_t start = first; start <= last; start += batch)
    {
        int n = 0;
        for (; n < batch && start + static_cast<uint64_t> (n) <= last; ++n)
            patterns[n] = static_cast<uint32_t> (start + static_cast<uint64_t> (n));
        differences += compareAll (patterns, n);
    }
    return differences;
}
}  // namespace VectorSine
