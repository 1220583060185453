// veln-engine-profile: a fixed engine workload for instruction counts, which repeat where times
// on a shared machine do not. Under callgrind, only renderMeasured is counted:
//
//   valgrind --tool=callgrind '--toggle-collect=renderMeasured*' veln-engine-profile VOICES [BLOCKS [WAY]]
//
// WAY is how the voices are rendered: avx2fma, avx2, sse2 or each (one voice after the other); the
// fastest this processor has by default.
// VOICES notes (1 to 32) are held past their attacks, then BLOCKS blocks of 512 frames at 44.1 kHz
// are rendered the way the processor renders them (every parameter set to glide over the block,
// the block's frames rendered together).
// Instructions per voice-sample = callgrind's total / (BLOCKS x 512 x VOICES).
#include "EngineWorkload.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using EngineWorkload::blockSize;
using EngineWorkload::renderBlock;

// Outside the anonymous namespace and never inlined, so that callgrind can find it by name.
__attribute__ ((noinline)) float renderMeasured (InstrumentChannel& channel, int blocks);

float renderMeasured (InstrumentChannel& channel, int blocks)
{
    float sum = 0.0f;
    for (int b = 0; b < blocks; ++b)
        sum += renderBlock (channel);
    return sum;
}

int main (int argc, char** argv)
{
    const int voices = argc > 1 ? std::atoi (argv[1]) : 32;
    const int blocks = argc > 2 ? std::atoi (argv[2]) : 40;
    const std::string way = argc > 3 ? argv[3] : "";
    if (voices < 1 || voices > InstrumentChannel::voiceCount || blocks < 1)
    {
        std::fprintf (stderr, "usage: veln-engine-profile VOICES (1-32) [BLOCKS [avx2fma|avx2|sse2|each]]\n");
        return 2;
    }

    auto channel = EngineWorkload::makeChannel();
    if (way == "avx2fma" || way == "avx2" || way == "sse2" || way == "each")
    {
        const VoiceRendering rendering = way == "avx2fma" ? VoiceRendering::lanesAvx2Fma
                                         : way == "avx2"  ? VoiceRendering::lanesAvx2
                                         : way == "sse2"  ? VoiceRendering::lanesSse2
                                                          : VoiceRendering::eachVoice;
        if (!channel->setVoiceRendering (rendering))
        {
            std::fprintf (stderr, "this processor cannot render the voices with %s\n", way.c_str());
            return 2;
        }
    }
    EngineWorkload::holdNotes (*channel, voices);
    for (int b = 0; b < 20; ++b)
        renderBlock (*channel);

    const float sum = renderMeasured (*channel, blocks);
    std::printf ("%d voices, %d blocks of %d frames, %lld voice-samples (checksum %.9g)\n", voices, blocks, blockSize,
                 static_cast<long long> (blocks) * blockSize * voices, static_cast<double> (sum));
    return 0;
}
