/*
 * Questions the loaded plug-in through dispatcher opcodes and the host's accessors, and holds the
 * answers against fixed values. The two helpers lend the plug-in zeroed memory to fill and hand
 * back what it wrote. No test here renders audio or changes a parameter.
 */
#include "VelnPlugin.h"

#include <string>

namespace
{
std::string text (VstHost& host, int32_t opcode)
{
    char buffer[256] = {};
    host.dispatch (opcode, 0, 0, buffer);
    // Ends the string inside the buffer even if the answer filled all 256 bytes.
    buffer[255] = '\0';
    return buffer;
}

// Keeps the return value beside the filled record, so a refused index can be told from a pin whose
// fields are zero.
struct Pin
{
    intptr_t answer = 0;
    vst2::VstPinProperties properties{};
};

Pin outputPin (VstHost& host, int32_t index)
{
    Pin pin;
    pin.answer = host.dispatch (34, index, 0, &pin.properties);  // effGetOutputProperties
    return pin;
}
}  // namespace

TEST_F (VelnPlugin, ReportsItsIdentityAsAHostReadsIt)
{
    EXPECT_EQ (text (host, 45), "Veln");     // effGetEffectName
    EXPECT_EQ (text (host, 48), "Veln");     // effGetProductString
    EXPECT_EQ (text (host, 47), "Dorvane");  // effGetVendorString
    EXPECT_EQ (host.uniqueID(), 0x56656c6e);
    // The same number spelled out, first character in the top byte: 0x56 is 'V' and 0x6e is 'n'.
    EXPECT_EQ (host.uniqueID(), ('V' << 24) | ('e' << 16) | ('l' << 8) | 'n');
    EXPECT_EQ (host.version(), 100);
    EXPECT_EQ (host.dispatch (49), 100);  // effGetVendorVersion
    EXPECT_EQ (host.dispatch (35), 2);    // effGetPlugCategory: synth

    EXPECT_EQ (host.numInputs(), 0);
    EXPECT_EQ (host.numOutputs(), 2);
    EXPECT_EQ (host.numPrograms(), 1);
    EXPECT_EQ (host.numParams(), 15);

    const int32_t flags = host.flags();
    // Each mask tests a single bit, so further flags do not fail the test.
    EXPECT_NE (flags & 32, 0) << "program chunks";
    EXPECT_NE (flags & 256, 0) << "is synth";
    EXPECT_NE (flags & 16, 0) << "can replacing";
    EXPECT_NE (flags & 1, 0) << "has an editor";
}

TEST_F (VelnPlugin, TakesMidiOnSixteenChannelsAndSendsNone)
{
    EXPECT_EQ (host.canDo ("receiveVstMidiEvent"), 1);
    EXPECT_EQ (host.canDo ("receiveVstEvents"), 1);
    // In VST 2 a -1 is a definite no, while 0 would only mean "don't know".
    EXPECT_EQ (host.canDo ("sendVstMidiEvent"), -1);
    EXPECT_EQ (host.dispatch (78), 16);  // effGetNumMidiInputChannels
    EXPECT_EQ (host.dispatch (79), 0);   // effGetNumMidiOutputChannels
    EXPECT_EQ (host.dispatch (52), 0);   // effGetTailSize
}

// JUCE marks a pair by kVstPinIsStereo (2) on its first pin only, as VST 2 defines the flag
// ("first of a stereo pair"); the second pin is active and reports the same stereo arrangement.
TEST_F (VelnPlugin, ItsTwoOutputsAreAnActiveStereoPair)
{
    const Pin left = outputPin (host, 0);
    const Pin right = outputPin (host, 1);
    // The properties are worth reading only if the plug-in answered for that pin, so a refusal
    // ends the test here.
    ASSERT_EQ (left.answer, 1);
    ASSERT_EQ (right.answer, 1);

    EXPECT_NE (left.properties.flags & 1, 0) << "kVstPinIsActive";
    EXPECT_NE (left.properties.flags & 2, 0) << "kVstPinIsStereo";
    EXPECT_NE (right.properties.flags & 1, 0) << "kVstPinIsActive";
    EXPECT_EQ (left.properties.arrangementType, 1) << "kSpeakerArrStereo";
    EXPECT_EQ (right.properties.arrangementType, 1) << "kSpeakerArrStereo";

    EXPECT_EQ (outputPin (host, 2).answer, 0) << "there is no third output";
    EXPECT_EQ (host.canDo ("bypass"), 1);
}
