// Long release tails and the silence after the last note: no subnormal number ever reaches the
// engine's arithmetic (the filters, the envelopes, the chorus, the mix), so tails cost what sound
// costs and nothing needs flushing. The processor's own flags tell: an SSE operation on a subnormal
// operand sets the denormal flag, one with a tiny result the underflow flag.
#include "InstrumentTestSupport.h"

#include <gtest/gtest.h>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace P = InstrumentParameter;

namespace
{
constexpr unsigned denormalFlag = 0x02;
constexpr unsigned underflowFlag = 0x10;

struct TailCase
{
    const char* name;
    float sampleRate;
    std::vector<std::pair<int, float>> settings;
};
}  // namespace

TEST (InstrumentTail, ReleaseTailsAndTheSilenceAfterThemMeetNoSubnormalNumber)
{
#if !defined(__SSE__)
    GTEST_SKIP() << "the check reads the SSE status flags";
#else
    const TailCase cases[] = {
        { "defaults", 44100.0f, {} },
        { "longest release, most resonance, no wobble or noise",
          96000.0f,
          { { P::release, 1.0f }, { P::highcutResonance, 1.0f }, { P::wobble, 0.0f }, { P::noise, 0.0f } } },
        { "darkest filter, full grain and chorus",
          48000.0f,
          { { P::highcutFrequency, 0.0f }, { P::grain, 1.0f }, { P::chorus, 1.0f }, { P::attack, 1.0f } } },
    };
    for (const TailCase& c : cases)
    {
        Instrument instrument (c.sampleRate);
        for (const auto& s : c.settings)
            instrument.channel->setParameterImmediate (s.first, s.second);
        auto& channel = *instrument.channel;

        _mm_setcsr (_mm_getcsr() & ~(denormalFlag | underflowFlag));
        const int block = 512;
        const int blocks = static_cast<int> (12.0f * c.sampleRate) / block;  // 12 s
        for (int b = 0; b < blocks; ++b)
        {
            if (b == 0)
                for (int i = 0; i < 32; ++i)  // the softest velocities too
                    channel.noteOn (0, 28 + 2 * i, static_cast<float> (1 + 4 * i) / 127.0f, i, true);
            if (b == 40)
                for (int i = 0; i < 32; ++i)
                    channel.noteOff (0, 28 + 2 * i, 0.0f, i, true);
            if (b == 60)
                channel.noteOn (0, 100, 1.0f / 127.0f, 0, true);  // released in the first samples of its attack
            if (b == 60)
                channel.noteOff (0, 100, 0.0f, 3, true);
            instrument.renderBlocks (block, block);
        }
        const unsigned flags = _mm_getcsr() & (denormalFlag | underflowFlag);
        EXPECT_EQ (flags & denormalFlag, 0u) << c.name << ": a subnormal operand";
        EXPECT_EQ (flags & underflowFlag, 0u) << c.name << ": a subnormal or vanishing result";
        EXPECT_EQ (instrument.activeVoices(), 0) << c.name;
    }
#endif
}
