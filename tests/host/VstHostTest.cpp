/*
 * Checks a VST 2 host class against a fake plug-in made of plain C functions in the same program.
 * The host gets its effect record from the entry function, and its later calls arrive in the
 * fake's dispatcher, parameter and processing functions, which store what they receive in one
 * shared record. The tests then compare that record, the host's return values and the host's log
 * of callbacks with literal numbers. The fixture points the functions at a fresh record before
 * each test and unloads the host before that record goes away.
 */
#include "VstHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// A fake plug-in linked into the test: it records what the host sends in raw form, so the host's
// opcode numbers and structure layouts are checked against literal values, not against itself.
namespace
{
// One dispatcher call as it arrived. The pointer argument is not kept, because what it points to
// may be gone once the call returns; cases that need its contents copy them during the call.
struct Call
{
    int32_t opcode;
    int32_t index;
    intptr_t value;
    float opt;
};

// The parts of a MIDI event the tests compare, copied out of the host's memory while the call
// lasts.
struct ReceivedEvent
{
    int32_t type;
    int32_t byteSize;
    int32_t deltaFrames;
    uint8_t bytes[4];
};

// Holds both the answers a test wants the plug-in to give and everything the plug-in received.
// Tests change the switches before or after loading, since the functions read them at each call.
struct FakePlugin
{
    vst2::AEffect effect{};
    vst2::HostCallback host = nullptr;
    intptr_t hostVersionAnswer = 0;
    bool entryReturnsNull = false;
    bool badMagic = false;
    bool unterminatedName = false;

    std::vector<Call> calls;
    // Stays at -1 until a list arrives, so an empty list (0) can be told from no list.
    int32_t eventListCount = -1;
    std::vector<ReceivedEvent> events;
    std::vector<uint8_t> chunk{ 0x33, 0x33, 0x33, 0x3F, 0x00 };
    // Starts at -1 because 0 is a real size: the host sends it for an empty chunk.
    intptr_t receivedChunkSize = -1;
    bool receivedChunkPointer = false;
    std::vector<uint8_t> receivedChunk;
    float parameters[4] = {};

    // These three are filled in during processing, where the fake asks the host for its settings
    // from whichever thread is rendering.
    bool inputsValid = false;
    intptr_t sampleRateInProcess = 0;
    intptr_t blockSizeInProcess = 0;
};

// The plug-in functions are plain function pointers with no room for a context argument, so they
// find their record through this pointer. It must be set whenever the host may call them.
FakePlugin* fake = nullptr;

void copyText (void* ptr, const char* text)
{
    std::strcpy (static_cast<char*> (ptr), text);
}

intptr_t fakeDispatcher (vst2::AEffect*, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    // Recorded before the switch, so opcodes that fall to the default case are logged too.
    fake->calls.push_back ({ opcode, index, value, opt });
    switch (opcode)
    {
        case 45:  // effGetEffectName
            // Fills the buffer with 256 characters and no terminator, so the host has to bound the
            // text itself.
            if (fake->unterminatedName)
                std::memset (ptr, 'x', 256);
            else
                copyText (ptr, "Fake");
            return 1;
        case 47:
            copyText (ptr, "Maker");
            return 1;
        case 48:
            copyText (ptr, "Fake Product");
            return 1;
        // The parameter texts are written but 0 is returned, so a host that took 0 to mean no text
        // would fail the read-back test.
        case 8:
            std::snprintf (static_cast<char*> (ptr), 16, "Param %d", index);
            return 0;
        case 7:
            copyText (ptr, "0.50");
            return 0;
        case 6:
            copyText (ptr, "dB");
            return 0;
        case 49:
            return 100;
        case 35:
            return 2;
        case 52:
            return 4410;
        case 78:
            return 16;
        case 58:
            return 2400;
        case 51:
            return std::strcmp (static_cast<const char*> (ptr), "receiveVstMidiEvent") == 0 ? 1 : -1;
        // Hands out a pointer into the fake's own vector, valid only until that vector changes.
        // The host has to copy the bytes to keep them.
        case 23:  // effGetChunk
            *static_cast<void**> (ptr) = fake->chunk.data();
            return static_cast<intptr_t> (fake->chunk.size());
        case 24:  // effSetChunk
            // Size and pointer are noted separately, because an empty chunk is expected to arrive
            // with size 0 and a pointer that is still not null.
            fake->receivedChunkSize = value;
            fake->receivedChunkPointer = ptr != nullptr;
            if (ptr != nullptr && value > 0)
                fake->receivedChunk.assign (static_cast<const uint8_t*> (ptr),
                                            static_cast<const uint8_t*> (ptr) + value);
            return 1;
        case 25:  // effProcessEvents, read by byte offsets
        {
            // The count is in the first four bytes and the event pointers start at byte 16, eight
            // bytes each, so this reading holds for 64-bit builds. Within an event the type is at
            // 0, the size at 4, the frame offset at 8 and the MIDI bytes at 24.
            const auto* base = static_cast<const char*> (ptr);
            std::memcpy (&fake->eventListCount, base, 4);
            for (int32_t i = 0; i < fake->eventListCount; ++i)
            {
                const char* event = nullptr;
                std::memcpy (&event, base + 16 + 8 * i, 8);
                ReceivedEvent r{};
                std::memcpy (&r.type, event, 4);
                std::memcpy (&r.byteSize, event + 4, 4);
                std::memcpy (&r.deltaFrames, event + 8, 4);
                std::memcpy (r.bytes, event + 24, 4);
                fake->events.push_back (r);
            }
            return 1;
        }
        case 34:  // effGetOutputProperties
        {
            // Only outputs 0 and 1 exist. For others nothing is written and 0 is returned, which
            // the host reports as not supported.
            if (index > 1)
                return 0;
            // Written by byte offset: a label of 64 bytes, the flags at 64, the arrangement at 68
            // and a short label of eight bytes at 72.
            auto* pin = static_cast<char*> (ptr);
            std::snprintf (pin, 64, "Out %d", index + 1);
            const int32_t flags = 3, arrangement = 1;
            std::memcpy (pin + 64, &flags, 4);
            std::memcpy (pin + 68, &arrangement, 4);
            std::memcpy (pin + 72, "O1234567", 8);  // fills shortLabel with no terminator
            return 1;
        }
        case 13:  // effEditGetRect
        {
            // Static because the host reads the rectangle after this function has returned. The
            // order is top, left, bottom, right, so this one is 1000 wide and 320 high.
            static vst2::ERect rect{ 0, 0, 320, 1000 };
            *static_cast<vst2::ERect**> (ptr) = &rect;
            return 1;
        }
        default:
            return 0;
    }
}

void fakeProcessReplacing (vst2::AEffect* fx, float** inputs, float** outputs, int32_t frames)
{
    // The fake has no inputs, yet it checks for a usable first input buffer, as some plug-ins read
    // it regardless.
    fake->inputsValid = inputs != nullptr && inputs[0] != nullptr;
    // Three callbacks are made per block, in this order; the thread test counts them and expects
    // the automation last.
    fake->sampleRateInProcess = fake->host (fx, 16, 0, 0, nullptr, 0.0f);
    fake->blockSizeInProcess = fake->host (fx, 17, 0, 0, nullptr, 0.0f);
    fake->host (fx, 0, 1, 0, nullptr, 0.75f);  // automation from the audio thread
    // Writes every output the effect declares, whatever number of buffers the caller gave the
    // host. The values show channel and frame: channel 0 at frame 63 gets 163.
    for (int32_t c = 0; c < fx->numOutputs; ++c)
        for (int32_t i = 0; i < frames; ++i)
            outputs[c][i] = static_cast<float> ((c + 1) * 100 + i);
}

void fakeSetParameter (vst2::AEffect*, int32_t index, float value)
{
    fake->parameters[index] = value;
}

float fakeGetParameter (vst2::AEffect*, int32_t index)
{
    return fake->parameters[index];
}

vst2::AEffect* fakeMain (vst2::HostCallback host)
{
    fake->host = host;
    // Asks for the version with a null effect, because no effect exists yet. The host must be able
    // to answer before its entry call has returned.
    fake->hostVersionAnswer = host (nullptr, 1, 0, 0, nullptr, 0.0f);
    if (fake->entryReturnsNull)
        return nullptr;
    vst2::AEffect& e = fake->effect;
    // The wrong value lets a test check that the host looks at the magic before it calls anything
    // in the record.
    e.magic = fake->badMagic ? 0x12345678 : 0x56737450;
    e.dispatcher = &fakeDispatcher;
    e.setParameter = &fakeSetParameter;
    e.getParameter = &fakeGetParameter;
    e.processReplacing = &fakeProcessReplacing;
    e.numPrograms = 1;
    e.numParams = 4;
    e.numInputs = 0;
    e.numOutputs = 2;
    e.flags = 1 | 16 | 32 | 256;
    // The first letter goes in the highest byte: 0x46, 0x61, 0x6B and 0x65 make 0x46616B65, the
    // value the identity test expects.
    e.uniqueID = ('F' << 24) | ('a' << 16) | ('k' << 8) | 'e';
    e.version = 100;
    return &e;
}

// Gives each test a host and a new fake record, and takes them down in an order that keeps the
// record reachable.
class VstHostWithFake : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plugin = std::make_unique<FakePlugin>();
        fake = plugin.get();
    }

    void TearDown() override
    {
        // Must come before the pointer is cleared: unloading sends closing calls to the
        // dispatcher, which writes through that pointer.
        host.unload();
        fake = nullptr;
    }

    // Forgets the opening call after a successful load, so a test sees only the calls it causes
    // itself. A failed assertion here returns from this function only, not from the test.
    void loadFake()
    {
        ASSERT_TRUE (host.loadEntry (&fakeMain)) << host.error();
        fake->calls.clear();
    }

    std::unique_ptr<FakePlugin> plugin;
    VstHost host;
};
}  // namespace

TEST_F (VstHostWithFake, LoadingCallsTheEntryWithTheHostCallbackAndOpensTheEffect)
{
    ASSERT_TRUE (host.loadEntry (&fakeMain)) << host.error();
    EXPECT_EQ (fake->hostVersionAnswer, 2400);
    ASSERT_EQ (fake->calls.size(), 1u);
    EXPECT_EQ (fake->calls[0].opcode, 0);  // effOpen

    // The one entry is the version question the fake asks inside its entry function, so the log
    // already works while the effect is loading.
    const auto log = host.callbackLog();
    ASSERT_EQ (log.size(), 1u);
    EXPECT_EQ (log[0].opcode, 1);
    EXPECT_EQ (log[0].thread, std::this_thread::get_id());
}

TEST_F (VstHostWithFake, EveryOperationSendsItsStandardOpcode)
{
    loadFake();
    // Each case names an operation and the exact dispatcher calls it must cause, as opcode, index,
    // value and float. Resume and suspend send two calls in mirrored order: on, then start; stop,
    // then off. An empty list means the operation must not use the dispatcher at all, as with the
    // parameter functions.
    const struct
    {
        const char* what;
        std::function<void()> run;
        std::vector<Call> expected;
    } cases[] = {
        { "setSampleRate", [&] { host.setSampleRate (48000.0); }, { { 10, 0, 0, 48000.0f } } },
        { "setBlockSize", [&] { host.setBlockSize (256); }, { { 11, 0, 256, 0.0f } } },
        { "resume", [&] { host.resume(); }, { { 12, 0, 1, 0.0f }, { 71, 0, 0, 0.0f } } },
        { "suspend", [&] { host.suspend(); }, { { 72, 0, 0, 0.0f }, { 12, 0, 0, 0.0f } } },
        { "bypass on", [&] { host.bypass (true); }, { { 44, 0, 1, 0.0f } } },
        { "bypass off", [&] { host.bypass (false); }, { { 44, 0, 0, 0.0f } } },
        { "name", [&] { host.name(); }, { { 45, 0, 0, 0.0f } } },
        { "vendor", [&] { host.vendor(); }, { { 47, 0, 0, 0.0f } } },
        { "product", [&] { host.product(); }, { { 48, 0, 0, 0.0f } } },
        { "vendorVersion", [&] { host.vendorVersion(); }, { { 49, 0, 0, 0.0f } } },
        { "vstVersion", [&] { host.vstVersion(); }, { { 58, 0, 0, 0.0f } } },
        { "category", [&] { host.category(); }, { { 35, 0, 0, 0.0f } } },
        { "canDo", [&] { host.canDo ("bypass"); }, { { 51, 0, 0, 0.0f } } },
        { "outputProperties", [&] { host.outputProperties (1); }, { { 34, 1, 0, 0.0f } } },
        { "tailSize", [&] { host.tailSize(); }, { { 52, 0, 0, 0.0f } } },
        { "midiInputChannels", [&] { host.midiInputChannels(); }, { { 78, 0, 0, 0.0f } } },
        { "midiOutputChannels", [&] { host.midiOutputChannels(); }, { { 79, 0, 0, 0.0f } } },
        { "keysRequired", [&] { host.keysRequired(); }, { { 57, 0, 0, 0.0f } } },
        { "editorRect", [&] { host.editorRect(); }, { { 13, 0, 0, 0.0f } } },
        { "program", [&] { host.program(); }, { { 3, 0, 0, 0.0f } } },
        { "setProgram", [&] { host.setProgram (0); }, { { 2, 0, 0, 0.0f } } },
        { "programName", [&] { host.programName(); }, { { 5, 0, 0, 0.0f } } },
        { "getParameterName", [&] { host.getParameterName (2); }, { { 8, 2, 0, 0.0f } } },
        { "getParameterDisplay", [&] { host.getParameterDisplay (2); }, { { 7, 2, 0, 0.0f } } },
        { "getParameterLabel", [&] { host.getParameterLabel (2); }, { { 6, 2, 0, 0.0f } } },
        { "canBeAutomated", [&] { host.canBeAutomated (3); }, { { 26, 3, 0, 0.0f } } },
        { "bank chunk", [&] { host.getChunk(); }, { { 23, 0, 0, 0.0f } } },
        { "program chunk", [&] { host.getChunk (1); }, { { 23, 1, 0, 0.0f } } },
        { "set program chunk",
          [&] {
              host.setChunk ({ 1, 2 }, 1);
          },
          { { 24, 1, 2, 0.0f } } },
        { "sendMidi", [&] { host.sendMidi ({}); }, { { 25, 0, 0, 0.0f } } },
        { "setParameter", [&] { host.setParameter (1, 0.5f); }, {} },
        { "getParameter", [&] { host.getParameter (1); }, {} },
    };
    for (const auto& c : cases)
    {
        // Each case starts from an empty record, so its calls can be compared by position from 0.
        fake->calls.clear();
        c.run();
        // The sizes must match before the loop indexes the recorded calls. This assertion ends the
        // whole test, so later cases do not run after a mismatch.
        ASSERT_EQ (fake->calls.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i)
        {
            EXPECT_EQ (fake->calls[i].opcode, c.expected[i].opcode) << c.what;
            EXPECT_EQ (fake->calls[i].index, c.expected[i].index) << c.what;
            EXPECT_EQ (fake->calls[i].value, c.expected[i].value) << c.what;
            EXPECT_EQ (fake->calls[i].opt, c.expected[i].opt) << c.what;
        }
    }
}

TEST_F (VstHostWithFake, IdentityAndAnswersAreReadBack)
{
    loadFake();
    EXPECT_EQ (host.name(), "Fake");
    EXPECT_EQ (host.vendor(), "Maker");
    EXPECT_EQ (host.product(), "Fake Product");
    EXPECT_EQ (host.vendorVersion(), 100);
    EXPECT_EQ (host.version(), 100);
    EXPECT_EQ (host.uniqueID(), 0x46616B65);
    EXPECT_EQ (host.category(), 2);
    EXPECT_EQ (host.flags(), 1 | 16 | 32 | 256);
    EXPECT_EQ (host.numInputs(), 0);
    EXPECT_EQ (host.numOutputs(), 2);
    EXPECT_EQ (host.numParams(), 4);
    EXPECT_EQ (host.numPrograms(), 1);
    EXPECT_EQ (host.tailSize(), 4410);
    EXPECT_EQ (host.midiInputChannels(), 16);
    EXPECT_EQ (host.canDo ("receiveVstMidiEvent"), 1);
    // The fake answers -1 to any text but the one it knows, so this shows that a negative answer
    // is passed on and not turned into 0.
    EXPECT_EQ (host.canDo ("sendVstMidiEvent"), -1);
    EXPECT_EQ (host.getParameterName (3), "Param 3");
    EXPECT_EQ (host.getParameterDisplay (3), "0.50");
    EXPECT_EQ (host.getParameterLabel (3), "dB");

    const VstHost::PinProperties pin = host.outputProperties (1);
    EXPECT_TRUE (pin.supported);
    EXPECT_EQ (pin.label, "Out 2");
    EXPECT_EQ (pin.flags, 3);
    EXPECT_EQ (pin.arrangementType, 1);
    EXPECT_EQ (pin.shortLabel, "O1234567");  // stops at the field's end without a terminator
    EXPECT_FALSE (host.outputProperties (2).supported);

    const VstHost::EditorRect rect = host.editorRect();
    ASSERT_TRUE (rect.valid);
    EXPECT_EQ (rect.right - rect.left, 1000);
    EXPECT_EQ (rect.bottom - rect.top, 320);

    // The fake now writes 256 characters without an end, and the host is expected to return the
    // first 255.
    fake->unterminatedName = true;
    EXPECT_EQ (host.name(), std::string (255, 'x'));
}

TEST_F (VstHostWithFake, TheHostCallbackAnswersAndRecordsEveryCall)
{
    loadFake();
    host.clearCallbackLog();
    // These two settings are what the callback must give back for opcodes 16 and 17 in the table
    // below.
    host.setSampleRate (48000.0);
    host.setBlockSize (128);
    vst2::AEffect* fx = &fake->effect;
    // Opcode, text argument and expected answer. The questions under 37 have three outcomes: 1 for
    // yes, -1 for no and 0 for a text the host does not know.
    const struct
    {
        int32_t opcode;
        const char* text;
        intptr_t answer;
    } cases[] = {
        { 1, nullptr, 2400 },    // version
        { 16, nullptr, 48000 },  // sample rate
        { 17, nullptr, 128 },    // block size
        { 7, nullptr, 0 },       // time info: none
        { 37, "sendVstEvents", 1 },
        { 37, "sendVstMidiEvent", 1 },
        { 37, "receiveVstEvents", -1 },
        { 37, "sendVstTimeInfo", -1 },
        { 37, "somethingNew", 0 },
        { 42, nullptr, 0 },      // update display
        { 13, nullptr, 0 },      // IO changed
        { 43, nullptr, 0 },      // begin edit
        { 44, nullptr, 0 },      // end edit
        { 100160, nullptr, 0 },  // an unknown number is recorded too
    };
    // The same index, value and float go with every call, so the log can be checked for each
    // argument, including with opcodes that make no use of them.
    for (const auto& c : cases)
        EXPECT_EQ (fake->host (fx, c.opcode, 5, 9, const_cast<char*> (c.text), 0.5f), c.answer) << c.opcode;

    const auto log = host.callbackLog();
    ASSERT_EQ (log.size(), std::size (cases));
    for (size_t i = 0; i < log.size(); ++i)
    {
        EXPECT_EQ (log[i].opcode, cases[i].opcode);
        EXPECT_EQ (log[i].index, 5);
        EXPECT_EQ (log[i].value, 9);
        EXPECT_EQ (log[i].opt, 0.5f);
        // A null text pointer is logged as an empty string.
        EXPECT_EQ (log[i].text, cases[i].text != nullptr ? cases[i].text : "");
    }
    host.clearCallbackLog();
    EXPECT_TRUE (host.callbackLog().empty());
}

TEST_F (VstHostWithFake, MidiReachesThePluginAsAnEventListWithExactDeltaFrames)
{
    loadFake();
    // Covers a message on the first frame, one on the last frame of a 512-frame block, a negative
    // offset, which must pass through unchanged, and a message of six bytes.
    ASSERT_EQ (host.sendMidi ({ { 0, { 0x90, 60, 100 } },
                                { 511, { 0xB0, 20, 64 } },
                                { -3, { 0xC0, 5 } },
                                { 7, { 0xF0, 1, 2, 3, 4, 5 } } }),
               1);
    ASSERT_EQ (fake->eventListCount, 4);
    ASSERT_EQ (fake->events.size(), 4u);
    // The two-byte message is filled up with zeros and the six-byte one is cut after its fourth
    // byte.
    const struct
    {
        int32_t delta;
        uint8_t bytes[4];
    } expected[] = {
        { 0, { 0x90, 60, 100, 0 } }, { 511, { 0xB0, 20, 64, 0 } }, { -3, { 0xC0, 5, 0, 0 } }, { 7, { 0xF0, 1, 2, 3 } }
    };  // at most four bytes fit
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (fake->events[i].type, 1);
        // The size is that of the whole event structure, so it is the same for short and long
        // messages.
        EXPECT_EQ (fake->events[i].byteSize, 32);
        EXPECT_EQ (fake->events[i].deltaFrames, expected[i].delta);
        EXPECT_EQ (std::memcmp (fake->events[i].bytes, expected[i].bytes, 4), 0) << "event " << i;
    }
}

TEST_F (VstHostWithFake, ChunksAreCopiedBothWays)
{
    loadFake();
    std::vector<uint8_t> saved = host.getChunk();
    EXPECT_EQ (saved, fake->chunk);
    // Changing the fake's memory after the save shows whether the host kept a pointer or a copy.
    fake->chunk[0] = 0xFF;
    EXPECT_EQ (saved[0], 0x33);  // a copy, not the plug-in's memory

    host.setChunk ({ 9, 8, 7 });
    EXPECT_EQ (fake->receivedChunkSize, 3);
    EXPECT_EQ (fake->receivedChunk, (std::vector<uint8_t>{ 9, 8, 7 }));

    // An empty vector may have a null data pointer, so the host has to provide another address for
    // this case.
    host.setChunk ({});
    EXPECT_EQ (fake->receivedChunkSize, 0);
    EXPECT_TRUE (fake->receivedChunkPointer);

    fake->chunk.clear();
    EXPECT_TRUE (host.getChunk().empty());
}

TEST_F (VstHostWithFake, ProcessOnAnotherThreadRecordsItsCallbacksWithThatThread)
{
    loadFake();
    host.setSampleRate (48000.0);
    host.setBlockSize (64);
    host.resume();
    // Drops the callbacks logged so far, so the log holds only those made while processing.
    host.clearCallbackLog();

    std::vector<float> left (64, -1.0f);
    // The fake writes both outputs, so the host has to supply memory for the second one itself.
    // Passing this array on unchanged would make the fake read past its end.
    float* outputs[] = { left.data() };  // fewer buffers than the plug-in's two outputs
    std::thread::id audioThread;
    bool processed = false;
    std::thread worker (
        [&]
        {
            audioThread = std::this_thread::get_id();
            processed = host.process (64, outputs, 1);
        });
    // After the join the worker's writes are visible here, so its results can be read without a
    // lock.
    worker.join();

    ASSERT_TRUE (processed);
    EXPECT_TRUE (fake->inputsValid);
    EXPECT_EQ (fake->sampleRateInProcess, 48000);
    EXPECT_EQ (fake->blockSizeInProcess, 64);
    // Channel 0 holds 100 plus the frame number, so the block runs from 100 to 163 and replaces
    // the -1 it was filled with.
    EXPECT_EQ (left[0], 100.0f);
    EXPECT_EQ (left[63], 163.0f);

    const auto log = host.callbackLog();
    ASSERT_EQ (log.size(), 3u);
    EXPECT_EQ (log[2].opcode, 0);  // audioMasterAutomate
    EXPECT_EQ (log[2].index, 1);
    EXPECT_EQ (log[2].opt, 0.75f);
    for (const auto& record : log)
        EXPECT_EQ (record.thread, audioThread);
    EXPECT_NE (audioThread, std::this_thread::get_id());

    EXPECT_TRUE (host.process (0, outputs, 1));  // an empty block is passed on
    // A negative length and missing output buffers are refused with false.
    EXPECT_FALSE (host.process (-1, outputs, 1));
    EXPECT_FALSE (host.process (16, nullptr, 1));
}

TEST_F (VstHostWithFake, ParametersGoThroughTheEffectRecordsFunctions)
{
    loadFake();
    host.setParameter (2, 0.3f);
    EXPECT_EQ (fake->parameters[2], 0.3f);
    // Set behind the host's back and outside 0 to 1, so this shows that the value is read from the
    // plug-in and not clamped.
    fake->parameters[3] = 1.5f;
    EXPECT_EQ (host.getParameter (3), 1.5f);
    EXPECT_TRUE (fake->calls.empty());
}

TEST_F (VstHostWithFake, UnloadSuspendsAndClosesTheEffect)
{
    loadFake();
    host.resume();
    // Removes the calls made by resume, so that the three calls below are those of unload alone.
    fake->calls.clear();
    host.unload();
    ASSERT_EQ (fake->calls.size(), 3u);
    // The order matters to a plug-in: processing stops, the effect is switched off, and only then
    // is it closed.
    EXPECT_EQ (fake->calls[0].opcode, 72);
    EXPECT_EQ (fake->calls[1].opcode, 12);
    EXPECT_EQ (fake->calls[1].value, 0);
    EXPECT_EQ (fake->calls[2].opcode, 1);  // effClose
    EXPECT_FALSE (host.isLoaded());
    // With nothing loaded, questions give empty answers and processing is refused.
    EXPECT_EQ (host.name(), "");
    EXPECT_FALSE (host.process (16, nullptr, 0));
}

TEST_F (VstHostWithFake, FailuresToLoadAreReportedAndLeaveNothingLoaded)
{
    // The same host goes through one failure after another, and each error text must describe the
    // latest attempt.
    fake->entryReturnsNull = true;
    EXPECT_FALSE (host.loadEntry (&fakeMain));
    EXPECT_NE (host.error().find ("no effect"), std::string::npos);

    fake->entryReturnsNull = false;
    fake->badMagic = true;
    EXPECT_FALSE (host.loadEntry (&fakeMain));
    EXPECT_NE (host.error().find ("magic"), std::string::npos);
    EXPECT_FALSE (host.isLoaded());
    EXPECT_TRUE (fake->calls.empty());  // an effect without the magic is never called

    EXPECT_FALSE (host.load ("/nonexistent/Plugin.so"));
    EXPECT_NE (host.error().find ("not found"), std::string::npos);

    // The file exists but is no library, so the failure has to come from loading it and not from
    // the check that it is there.
    const std::string text = ::testing::TempDir() + "veln_not_a_module.so";
    std::FILE* f = std::fopen (text.c_str(), "w");
    ASSERT_NE (f, nullptr);
    std::fputs ("not a shared object\n", f);
    std::fclose (f);
    EXPECT_FALSE (host.load (text));
    EXPECT_NE (host.error().find ("cannot load"), std::string::npos);
    std::remove (text.c_str());

    const char* library = "/lib/x86_64-linux-gnu/libm.so.6";
    // A real library without the plug-in entry function reaches the last step, the symbol lookup.
    // The path is not present on every system, so the check is skipped where it is missing.
    if (std::filesystem::exists (library))
    {
        EXPECT_FALSE (host.load (library));
        EXPECT_NE (host.error().find ("VSTPluginMain"), std::string::npos);
    }
    EXPECT_FALSE (host.isLoaded());
}
