// Any MIDI a host can hand over, into processBlock through a MidiBuffer: messages of 1 to 4 bytes with
// every status and data byte 0 to 255, at positions inside the block, before it and after it, in blocks
// of 0 to 4096 samples at rates from 8 to 384 kHz. Every sample must be finite and written, and once
// every key is up and the pedal released no voice may still be held.
//
// Input layout: one set-up byte (rate, outputs, announced block size), then blocks, each a header byte
// (event count in the low four bits, block size in the high four) followed by its events: a byte with
// the message length (1 to 4, low two bits) and the kind of position (next two bits), a position byte,
// and the message bytes.

#include "FuzzRenderer.h"

#include <array>

namespace
{
constexpr std::array<double, 8> sampleRates{ 44100.0, 48000.0, 96000.0, 22050.0, 8000.0, 192000.0, 88200.0, 384000.0 };
constexpr std::array<int, 4> preparedBlockSizes{ 512, 64, 1, 4096 };
constexpr std::array<int, 16> blockSizes{ 0, 1, 2, 7, 16, 64, 100, 128, 255, 256, 500, 512, 1000, 1024, 2048, 4096 };
// Past this many rendered samples an input ends, which keeps every run short.
constexpr int sampleBudget = 8192;

int positionFor (int kind, int blockSize, FuzzInput& in)
{
    const int byte = in.next();
    switch (kind)
    {
        case 0:
            return blockSize > 0 ? byte % blockSize : 0;  // inside the block
        case 1:
            return -1 - byte;  // before it
        case 2:
            return blockSize + byte;  // at its end or after it
        default:
            return static_cast<int16_t> (static_cast<uint16_t> (byte | (in.next() << 8)));
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzRenderer::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzInput in (data, size);
    const uint8_t setup = in.next();
    FuzzRenderer renderer (sampleRates[setup & 7u], preparedBlockSizes[(setup >> 4) & 3u], (setup & 8u) != 0 ? 1 : 2);

    int rendered = 0;
    while (!in.empty() && rendered < sampleBudget)
    {
        const uint8_t header = in.next();
        const int blockSize = blockSizes[header >> 4];
        const int numEvents = header & 15;

        juce::MidiBuffer midi;
        for (int e = 0; e < numEvents && !in.empty(); ++e)
        {
            const uint8_t shape = in.next();
            const int length = 1 + (shape & 3);
            const int position = positionFor ((shape >> 2) & 3, blockSize, in);
            uint8_t bytes[4] = {};
            for (int b = 0; b < length; ++b)
                bytes[b] = in.next();
            midi.addEvent (bytes, length, position);
        }

        renderer.render (blockSize, midi);
        rendered += blockSize;
    }

    renderer.releaseEverything();
    return 0;
}
