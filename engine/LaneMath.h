#pragma once

#include <cstdint>
#include <cstring>

/**
    The arithmetic of the engine's per-voice steps for one voice or several at once. A step written
    once as a template over Pack<1> (plain doubles, floats and ints) or Pack<2> and Pack<4> (GCC's
    vector types of two and four) computes the same in every lane: +, -, *, / and the conversions
    are IEEE operations per element, products and sums are never fused (-ffp-contract=off), and a
    choice is a selection between values that are both computed, never a branch. Pack<2> fills the
    x86-64 baseline's (SSE2) registers with doubles, Pack<4> AVX2's; a pack wider than the registers
    of the function it is compiled in would be taken apart lane by lane.
*/
// Every function that takes or returns a pack is always inlined: no call ever passes one, so the
// warning that such calls pass them differently with and without AVX does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace LaneMath
{
using Doubles = double __attribute__ ((vector_size (32)));
using Floats = float __attribute__ ((vector_size (16)));
using Ints = int32_t __attribute__ ((vector_size (16)));
using DoubleMask = int64_t __attribute__ ((vector_size (32)));  // a comparison of Doubles: 0 or -1 per lane

template <int Width>
struct Pack;

template <>
struct Pack<1>
{
    static constexpr int width = 1;
    using D = double;
    using F = float;
    using I = int32_t;
    using DMask = bool;
    using FMask = bool;

    static D load (const double* p) noexcept { return *p; }
    static F load (const float* p) noexcept { return *p; }
    static I load (const int32_t* p) noexcept { return *p; }
    static void store (double* p, D x) noexcept { *p = x; }
    static void store (float* p, F x) noexcept { *p = x; }
    static void store (int32_t* p, I x) noexcept { *p = x; }

    static D splat (double x) noexcept { return x; }
    static F splat (float x) noexcept { return x; }
    static I splat (int32_t x) noexcept { return x; }

    static F toFloat (D x) noexcept { return static_cast<float> (x); }
    static F toFloat (I x) noexcept { return static_cast<float> (x); }
    static D toDouble (F x) noexcept { return static_cast<double> (x); }
    static D toDouble (I x) noexcept { return static_cast<double> (x); }
    static I truncate (D x) noexcept { return static_cast<int32_t> (x); }
    static FMask toFloatMask (DMask m) noexcept { return m; }
    /** Whether the condition holds in every lane. */
    static bool all (int m) noexcept { return m != 0; }
};

/** Packs of W lanes in GCC's vector types. */
template <int W, typename Doubles, typename Floats, typename Ints, typename DoubleMask>
struct VectorPack
{
    static constexpr int width = W;
    using D = Doubles;
    using F = Floats;
    using I = Ints;
    using DMask = DoubleMask;
    using FMask = Ints;

    // Lanes are read and written W at a time from element l of a lane array.
    template <typename T, typename Element>
    [[gnu::always_inline]] static T read (const Element* p) noexcept
    {
        T x;
        std::memcpy (&x, p, sizeof x);
        return x;
    }
    [[gnu::always_inline]] static D load (const double* p) noexcept { return read<D> (p); }
    [[gnu::always_inline]] static F load (const float* p) noexcept { return read<F> (p); }
    [[gnu::always_inline]] static I load (const int32_t* p) noexcept { return read<I> (p); }
    [[gnu::always_inline]] static void store (double* p, D x) noexcept { std::memcpy (p, &x, sizeof x); }
    [[gnu::always_inline]] static void store (float* p, F x) noexcept { std::memcpy (p, &x, sizeof x); }
    [[gnu::always_inline]] static void store (int32_t* p, I x) noexcept { std::memcpy (p, &x, sizeof x); }

    template <typename T, typename Element>
    [[gnu::always_inline]] static T fill (Element x) noexcept
    {
        T packed;
        for (int j = 0; j < W; ++j)
            packed[j] = x;
        return packed;
    }
    [[gnu::always_inline]] static D splat (double x) noexcept { return fill<D> (x); }
    [[gnu::always_inline]] static F splat (float x) noexcept { return fill<F> (x); }
    [[gnu::always_inline]] static I splat (int32_t x) noexcept { return fill<I> (x); }

    [[gnu::always_inline]] static F toFloat (D x) noexcept { return __builtin_convertvector(x, F); }
    [[gnu::always_inline]] static F toFloat (I x) noexcept { return __builtin_convertvector(x, F); }
    [[gnu::always_inline]] static D toDouble (F x) noexcept
    {
        // Lane by lane, which GCC turns into one widening instruction; __builtin_convertvector
        // would take the pack apart in halves.
        D wide;
        for (int j = 0; j < W; ++j)
            wide[j] = static_cast<double> (x[j]);
        return wide;
    }
    [[gnu::always_inline]] static D toDouble (I x) noexcept { return __builtin_convertvector(x, D); }
    [[gnu::always_inline]] static I truncate (D x) noexcept { return __builtin_convertvector(x, I); }
    [[gnu::always_inline]] static FMask toFloatMask (DMask m) noexcept { return __builtin_convertvector(m, FMask); }
    [[gnu::always_inline]] static bool all (DMask m) noexcept
    {
        int64_t every = -1;
        for (int j = 0; j < W; ++j)
            every &= m[j];
        return every != 0;
    }
};

/** Two lanes: the width of the x86-64 baseline's (SSE2) registers for doubles. */
template <>
struct Pack<2> : VectorPack<2, double __attribute__ ((vector_size (16))), float __attribute__ ((vector_size (8))),
                            int32_t __attribute__ ((vector_size (8))), int64_t __attribute__ ((vector_size (16)))>
{
};

/** Four lanes: the width of AVX2's registers for doubles. */
template <>
struct Pack<4> : VectorPack<4, Doubles, Floats, Ints, DoubleMask>
{
};
}  // namespace LaneMath

#pragma GCC diagnostic pop
