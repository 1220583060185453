// Any saved state a host can hand back: the input is the chunk itself (0 to 128 bytes, so both short
// and overlong chunks), its floats NaN, infinite, huge, negative or subnormal as often as not (see
// state.dict). It is loaded between blocks while a chord sounds, more notes start under the loaded
// values, and every sample must be finite and written; the chord then ends with every key up.

#include "FuzzRenderer.h"

#include <algorithm>

namespace
{
constexpr size_t maximumChunk = 128;
constexpr int blockSize = 256;

void addNote (juce::MidiBuffer& midi, bool on, int note, int velocity, int position)
{
    const uint8_t bytes[] = { static_cast<uint8_t> (on ? 0x90 : 0x80), static_cast<uint8_t> (note),
                              static_cast<uint8_t> (velocity) };
    midi.addEvent (bytes, 3, position);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzRenderer::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const int chunkSize = static_cast<int> (std::min (size, maximumChunk));
    FuzzRenderer renderer (44100.0, blockSize, 2);

    juce::MidiBuffer midi;
    addNote (midi, true, 36, 127, 0);
    addNote (midi, true, 60, 64, 10);
    addNote (midi, true, 67, 1, 20);
    renderer.render (blockSize, midi);

    // The chunk lands while the chord sounds, as a host's preset load does.
    renderer.getProcessor().setStateInformation (size == 0 ? nullptr : data, chunkSize);

    midi.clear();
    addNote (midi, true, 72, 100, 0);
    addNote (midi, true, 127, 127, 3);
    addNote (midi, true, 0, 90, 5);
    for (int block = 0; block < 4; ++block)
    {
        renderer.render (blockSize, midi);
        midi.clear();
    }

    // Loading it again mid-note, and a block in which every glide runs from the first values.
    renderer.getProcessor().setStateInformation (size == 0 ? nullptr : data, chunkSize);
    renderer.render (blockSize, midi);

    renderer.releaseEverything();
    renderer.render (blockSize, midi);
    return 0;
}
