#pragma once

/* The VST 2 binary interface as the test host sees it, written out with the standard numbers.
   This header deliberately stands alone: a host built against the same interface header as the
   plug-in would share any wrong number with it and could never notice one. Layouts are those of
   Linux x86-64 with the ordinary C calling convention. */

#include <cstddef>
#include <cstdint>

namespace vst2
{

struct AEffect;

using HostCallback = intptr_t (*) (AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                   float opt);
using DispatcherProc = intptr_t (*) (AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                     float opt);
using ProcessProc = void (*) (AEffect* effect, float** inputs, float** outputs, int32_t sampleFrames);
using ProcessDoubleProc = void (*) (AEffect* effect, double** inputs, double** outputs, int32_t sampleFrames);
using SetParameterProc = void (*) (AEffect* effect, int32_t index, float value);
using GetParameterProc = float (*) (AEffect* effect, int32_t index);
using PluginMainProc = AEffect* (*)(HostCallback host);

/** 'VstP', the first field of every effect record. */
constexpr int32_t kEffectMagic = ('V' << 24) | ('s' << 16) | ('t' << 8) | 'P';

struct AEffect
{
    int32_t magic;
    DispatcherProc dispatcher;
    ProcessProc process;  // deprecated accumulating process
    SetParameterProc setParameter;
    GetParameterProc getParameter;
    int32_t numPrograms;
    int32_t numParams;
    int32_t numInputs;
    int32_t numOutputs;
    int32_t flags;
    intptr_t resvd1;
    intptr_t resvd2;
    int32_t initialDelay;
    int32_t realQualities;
    int32_t offQualities;
    float ioRatio;
    void* object;
    void* user;
    int32_t uniqueID;
    int32_t version;
    ProcessProc processReplacing;
    ProcessDoubleProc processDoubleReplacing;
    char future[56];
};

/** Any event in an event list; the type field says what it really is. */
struct VstEvent
{
    int32_t type;
    int32_t byteSize;
    int32_t deltaFrames;
    int32_t flags;
    char data[16];
};

struct VstMidiEvent
{
    int32_t type;         // kVstMidiType
    int32_t byteSize;     // 32
    int32_t deltaFrames;  // sample position inside the coming block
    int32_t flags;
    int32_t noteLength;
    int32_t noteOffset;
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

/** An event list. The real list holds numEvents pointers from `events` on; the two declared
    entries only fix the layout, so lists are built in raw storage of the right size. */
struct VstEvents
{
    int32_t numEvents;
    intptr_t reserved;
    VstEvent* events[2];
};

struct VstPinProperties
{
    char label[64];
    int32_t flags;
    int32_t arrangementType;
    char shortLabel[8];
    char future[48];
};

/** The editor rectangle a plug-in reports through effEditGetRect, in pixels. */
struct ERect
{
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

static_assert (sizeof (AEffect) == 192, "AEffect layout");
static_assert (offsetof (AEffect, numPrograms) == 40, "AEffect layout");
static_assert (offsetof (AEffect, resvd1) == 64, "AEffect layout");
static_assert (offsetof (AEffect, object) == 96, "AEffect layout");
static_assert (offsetof (AEffect, uniqueID) == 112, "AEffect layout");
static_assert (offsetof (AEffect, processReplacing) == 120, "AEffect layout");
static_assert (offsetof (AEffect, future) == 136, "AEffect layout");
static_assert (sizeof (VstEvent) == 32, "VstEvent layout");
static_assert (sizeof (VstMidiEvent) == 32, "VstMidiEvent layout");
static_assert (offsetof (VstMidiEvent, midiData) == 24, "VstMidiEvent layout");
static_assert (offsetof (VstEvents, events) == 16, "VstEvents layout");
static_assert (sizeof (VstPinProperties) == 128, "VstPinProperties layout");
static_assert (offsetof (VstPinProperties, shortLabel) == 72, "VstPinProperties layout");

constexpr int32_t kVstMidiType = 1;

// Effect flags.
constexpr int32_t effFlagsHasEditor = 1;
constexpr int32_t effFlagsCanReplacing = 16;
constexpr int32_t effFlagsProgramChunks = 32;
constexpr int32_t effFlagsIsSynth = 256;
constexpr int32_t effFlagsCanDoubleReplacing = 4096;

// Dispatcher opcodes, host to plug-in.
constexpr int32_t effOpen = 0;
constexpr int32_t effClose = 1;
constexpr int32_t effSetProgram = 2;
constexpr int32_t effGetProgram = 3;
constexpr int32_t effGetProgramName = 5;
constexpr int32_t effGetParamLabel = 6;
constexpr int32_t effGetParamDisplay = 7;
constexpr int32_t effGetParamName = 8;
constexpr int32_t effSetSampleRate = 10;
constexpr int32_t effSetBlockSize = 11;
constexpr int32_t effMainsChanged = 12;
constexpr int32_t effEditGetRect = 13;
constexpr int32_t effGetChunk = 23;
constexpr int32_t effSetChunk = 24;
constexpr int32_t effProcessEvents = 25;
constexpr int32_t effCanBeAutomated = 26;
constexpr int32_t effGetOutputProperties = 34;
constexpr int32_t effGetPlugCategory = 35;
constexpr int32_t effSetBypass = 44;
constexpr int32_t effGetEffectName = 45;
constexpr int32_t effGetVendorString = 47;
constexpr int32_t effGetProductString = 48;
constexpr int32_t effGetVendorVersion = 49;
constexpr int32_t effCanDo = 51;
constexpr int32_t effGetTailSize = 52;
constexpr int32_t effKeysRequired = 57;
constexpr int32_t effGetVstVersion = 58;
constexpr int32_t effStartProcess = 71;
constexpr int32_t effStopProcess = 72;
constexpr int32_t effGetNumMidiInputChannels = 78;
constexpr int32_t effGetNumMidiOutputChannels = 79;

// Callback opcodes, plug-in to host.
constexpr int32_t audioMasterAutomate = 0;
constexpr int32_t audioMasterVersion = 1;
constexpr int32_t audioMasterCurrentId = 2;
constexpr int32_t audioMasterIdle = 3;
constexpr int32_t audioMasterGetTime = 7;
constexpr int32_t audioMasterProcessEvents = 8;
constexpr int32_t audioMasterIOChanged = 13;
constexpr int32_t audioMasterSizeWindow = 15;
constexpr int32_t audioMasterGetSampleRate = 16;
constexpr int32_t audioMasterGetBlockSize = 17;
constexpr int32_t audioMasterGetCurrentProcessLevel = 23;
constexpr int32_t audioMasterGetAutomationState = 24;
constexpr int32_t audioMasterGetVendorString = 32;
constexpr int32_t audioMasterGetProductString = 33;
constexpr int32_t audioMasterGetVendorVersion = 34;
constexpr int32_t audioMasterVendorSpecific = 35;
constexpr int32_t audioMasterCanDo = 37;
constexpr int32_t audioMasterGetLanguage = 38;
constexpr int32_t audioMasterUpdateDisplay = 42;
constexpr int32_t audioMasterBeginEdit = 43;
constexpr int32_t audioMasterEndEdit = 44;

// Plug-in categories.
constexpr int32_t kPlugCategSynth = 2;

// Pin property flags.
constexpr int32_t kVstPinIsActive = 1;
constexpr int32_t kVstPinIsStereo = 2;
constexpr int32_t kVstPinUseSpeaker = 4;

/** The interface version the host reports for audioMasterVersion. */
constexpr intptr_t kHostVstVersion = 2400;

}  // namespace vst2
