#pragma once

#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// The vector functions below take and return AVX registers, always inlined into AVX code.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

/**
    Four single-precision sines at once with AVX2 and FMA, computed the way the C library on this
    platform (Debian 12's glibc, whose sinf is chosen at run time for processors with FMA) computes
    each one: the same argument reduction by pi/2 in double precision, the same polynomials with the
    same fused multiply-adds in the same order, the same constants, the same final rounding. It
    gives the library's bits for every argument from 0 up to 120; the channel uses it only after
    checking that it does (libraryMatch), and for any other argument the library is called.

    The engine's sine arguments are non-negative: the LFO's phases grow from 0, the chorus sweep's
    stays within 0 .. 2 pi.
*/
namespace VectorSine
{
/** The largest argument's bit pattern the vector sine covers (just below 120). */
constexpr uint32_t lastCovered = 0x42EFFFFFu;

/** Whether the vector sine can run here: AVX2 and FMA. */
bool isAvailable() noexcept;

/**
    Checks the vector sine against the library's sinf on a sample of the covered arguments (every
    thresholds' neighbours, the reduction's boundaries and a spread over the whole range): true when
    every one matches bit for bit. Computed once, on first use (not on the audio thread).
*/
bool libraryMatch() noexcept;

/** The arguments with bit patterns from `first` to `last` (inclusive) whose vector sine differs
    from the library's sinf in any bit; -1 when the vector sine cannot run here. */
int64_t countDifferences (uint32_t first, uint32_t last) noexcept;

/** Replaces each of `count` values in each of `rows` rows (`rowStride` values apart) by its sine:
    four at a time with the vector sine where it runs and matches the library, else (and for
    arguments it does not cover) by the library's sinf. libraryMatch must have run once before
    this is used on the audio thread. */
void sinesInPlace (float* values, int rows, int count, int rowStride) noexcept;

#if defined(__x86_64__)
/** A double constant in every lane, from its bit pattern. */
[[gnu::always_inline]] __attribute__ ((target ("avx2,fma"))) inline __m256d constant (uint64_t bits) noexcept
{
    return _mm256_castsi256_pd (_mm256_set1_epi64x (static_cast<long long> (bits)));
}

/** sinf of four arguments, each in 0 .. 120 (bit patterns 0 .. lastCovered); other lanes' results
    are meaningless (see needsLibrary). */
[[gnu::always_inline]] __attribute__ ((target ("avx2,fma"))) inline __m128 sines (__m128 y) noexcept
{
    // The coefficients and constants, as double bit patterns.
    const __m256d halfPiInverse = constant (0x41645f306dc9c883ull);  // 2 / pi x 2^24
    const __m256d halfPi = constant (0x3ff921fb54442d18ull);
    const __m256d c0 = constant (0x3ff0000000000000ull);
    const __m256d c1 = constant (0xbfdffffffd0c621cull);
    const __m256d c2 = constant (0x3fa55553e1068f19ull);
    const __m256d c3 = constant (0xbf56c087e89a359dull);
    const __m256d c4 = constant (0x3ef99343027bf8c3ull);
    const __m256d s1 = constant (0xbfc555545995a603ull);
    const __m256d s2 = constant (0x3f81107605230bc4ull);
    const __m256d s3 = constant (0xbf2994eb3774cf24ull);

    const __m128i top = _mm_and_si128 (_mm_srli_epi32 (_mm_castps_si128 (y), 20), _mm_set1_epi32 (0x7ff));
    const __m256d x = _mm256_cvtps_pd (y);

    // Below pi/4 or so: the sine polynomial of x itself.
    const __m256d xx = _mm256_mul_pd (x, x);
    const __m256d x3 = _mm256_mul_pd (x, xx);
    const __m256d near =
        _mm256_fmadd_pd (_mm256_fmadd_pd (xx, s3, s2), _mm256_mul_pd (xx, x3), _mm256_fmadd_pd (x3, s1, x));

    // Above: x less n quarter turns, then the sine or the cosine polynomial of the rest.
    const __m128i scaled = _mm256_cvttpd_epi32 (_mm256_mul_pd (x, halfPiInverse));
    const __m128i n = _mm_srai_epi32 (_mm_add_epi32 (scaled, _mm_set1_epi32 (0x800000)), 24);
    const __m256d r = _mm256_fnmadd_pd (_mm256_cvtepi32_pd (n), halfPi, x);
    const __m256d rr = _mm256_mul_pd (r, r);
    // Quarter turns 2 and 3 flip the sign (n & 2), odd ones take the cosine (n & 1).
    const __m256d flip =
        _mm256_castsi256_pd (_mm256_slli_epi64 (_mm256_cvtepi32_epi64 (_mm_and_si128 (n, _mm_set1_epi32 (2))), 62));
    const __m256d odd = _mm256_castsi256_pd (
        _mm256_cmpeq_epi64 (_mm256_cvtepi32_epi64 (_mm_and_si128 (n, _mm_set1_epi32 (1))), _mm256_set1_epi64x (1)));

    const __m256d r1 = _mm256_xor_pd (r, flip);
    const __m256d r3 = _mm256_mul_pd (rr, r1);
    const __m256d sine =
        _mm256_fmadd_pd (_mm256_fmadd_pd (rr, s3, s2), _mm256_mul_pd (rr, r3), _mm256_fmadd_pd (r3, s1, r1));
    const __m256d r4 = _mm256_mul_pd (rr, rr);
    const __m256d cosine = _mm256_xor_pd (_mm256_fmadd_pd (_mm256_fmadd_pd (rr, c4, c3), _mm256_mul_pd (rr, r4),
                                                           _mm256_fmadd_pd (r4, c2, _mm256_fmadd_pd (rr, c1, c0))),
                                          flip);
    const __m256d far = _mm256_blendv_pd (sine, cosine, odd);

    const __m256d isNear = _mm256_castsi256_pd (_mm256_cvtepi32_epi64 (_mm_cmplt_epi32 (top, _mm_set1_epi32 (0x3f4))));
    const __m128 result = _mm256_cvtpd_ps (_mm256_blendv_pd (far, near, isNear));
    // Tiny arguments are their own sines.
    const __m128 isTiny = _mm_castsi128_ps (_mm_cmplt_epi32 (top, _mm_set1_epi32 (0x398)));
    return _mm_blendv_ps (result, y, isTiny);
}

/** Whether any lane lies outside what sines covers (negative, 120 or more, not a number). */
[[gnu::always_inline]] __attribute__ ((target ("avx2,fma"))) inline bool needsLibrary (__m128 y) noexcept
{
    const __m128i bits = _mm_castps_si128 (y);
    // As unsigned bit patterns: above lastCovered means negative (sign bit), too large, or not finite.
    const __m128i above = _mm_cmpgt_epi32 (_mm_xor_si128 (bits, _mm_set1_epi32 (INT32_MIN)),
                                           _mm_set1_epi32 (static_cast<int32_t> (lastCovered ^ 0x80000000u)));
    return _mm_movemask_epi8 (above) != 0;
}
#endif
}  // namespace VectorSine

#pragma GCC diagnostic pop
