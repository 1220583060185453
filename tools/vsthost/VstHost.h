#pragma once

#include "Vst2Abi.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/** A small VST 2 host for tests and the demo: loads one plug-in module, drives it through the
    standard opcodes and records every callback the plug-in makes.

    Every operation except the callback log belongs to the thread that owns the host; the log
    may be read and cleared from any thread while the plug-in calls back from its own threads.
    Operations on a host with no plug-in loaded do nothing and return zero or empty values. */
class VstHost
{
public:
    /** One call the plug-in made into the host callback. */
    struct CallbackRecord
    {
        int32_t opcode = 0;
        int32_t index = 0;
        intptr_t value = 0;
        float opt = 0.0f;
        std::thread::id thread;
        /** The string of an audioMasterCanDo question; empty for other opcodes. */
        std::string text;
    };

    /** A MIDI message for the coming block: 1 to 4 bytes at a sample position inside it. */
    struct MidiMessage
    {
        int32_t deltaFrames = 0;
        std::vector<uint8_t> bytes;
    };

    struct PinProperties
    {
        /** False when the plug-in did not answer the question (returned 0). */
        bool supported = false;
        std::string label;
        std::string shortLabel;
        int32_t flags = 0;
        int32_t arrangementType = 0;
    };

    struct EditorRect
    {
        bool valid = false;
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
    };

    VstHost();
    ~VstHost();
    VstHost (const VstHost&) = delete;
    VstHost& operator= (const VstHost&) = delete;

    /** Opens the module, calls VSTPluginMain (or an older module's main) with this host's callback and sends effOpen.
        Returns false with error() set when any step fails; a previous plug-in is unloaded first. */
    bool load (const std::string& modulePath);
    /** As load, for an entry point that is already in the process (a plug-in linked in). */
    bool loadEntry (vst2::PluginMainProc entry);
    /** Suspends if resumed, sends effClose and closes the module. */
    void unload();
    bool isLoaded() const noexcept { return effect != nullptr; }
    const std::string& error() const noexcept { return errorText; }

    // Identity, read fresh from the plug-in on every call.
    std::string name();
    std::string vendor();
    std::string product();
    int32_t vendorVersion();
    int32_t version() const;
    int32_t vstVersion();
    int32_t uniqueID() const;
    int32_t category();
    int32_t flags() const;
    int32_t numInputs() const;
    int32_t numOutputs() const;
    int32_t numParams() const;
    int32_t numPrograms() const;
    int32_t initialDelay() const;
    /** The plug-in's answer: 1 yes, -1 no, 0 don't know. */
    intptr_t canDo (const std::string& question);
    PinProperties outputProperties (int32_t index);
    int32_t tailSize();
    int32_t midiInputChannels();
    int32_t midiOutputChannels();
    int32_t keysRequired();
    /** Asks for the editor's size; a plug-in may create its editor to answer. */
    EditorRect editorRect();

    // Programs.
    int32_t program();
    void setProgram (int32_t index);
    std::string programName();

    // Processing setup.
    void setSampleRate (double rate);
    double sampleRate() const noexcept { return currentSampleRate.load(); }
    void setBlockSize (int32_t frames);
    int32_t blockSize() const noexcept { return currentBlockSize.load(); }
    /** effMainsChanged 1 followed by effStartProcess. */
    void resume();
    /** effStopProcess followed by effMainsChanged 0. */
    void suspend();
    bool isResumed() const noexcept { return resumed; }
    /** effSetBypass; returns the plug-in's answer. */
    intptr_t bypass (bool on);

    // Parameters, through the effect record's own functions.
    void setParameter (int32_t index, float value);
    float getParameter (int32_t index);
    std::string getParameterName (int32_t index);
    std::string getParameterDisplay (int32_t index);
    std::string getParameterLabel (int32_t index);
    intptr_t canBeAutomated (int32_t index);

    /** effGetChunk: index 0 asks for the whole bank, 1 for the current program. */
    std::vector<uint8_t> getChunk (int32_t index = 0);
    /** effSetChunk with the given bytes; an empty chunk is sent as size 0 with a valid pointer. */
    intptr_t setChunk (const std::vector<uint8_t>& data, int32_t index = 0);

    /** Sends the messages as one event list through effProcessEvents, with deltaFrames exactly as
        given. The list stays valid until the next process() returns. */
    intptr_t sendMidi (const std::vector<MidiMessage>& messages);

    /** Calls processReplacing for numFrames (0 allowed). The plug-in writes its own numOutputs
        channels: the first numBuffers come from outputs, any further ones go to scratch memory.
        Inputs are zeroed scratch buffers. Returns false when nothing could be called. */
    bool process (int32_t numFrames, float* const* outputs, int32_t numBuffers);

    /** A copy of the calls recorded since load or the last clear, in arrival order. */
    std::vector<CallbackRecord> callbackLog() const;
    void clearCallbackLog();

    /** A raw dispatcher call, for opcodes the host has no operation for. */
    intptr_t dispatch (int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);
    vst2::AEffect* rawEffect() const noexcept { return effect; }

private:
    static intptr_t hostCallback (vst2::AEffect* fx, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                  float opt);
    intptr_t answer (int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
    std::string dispatchString (int32_t opcode, int32_t index);
    bool start (vst2::PluginMainProc entry, const std::string& what);
    bool fail (const std::string& message);
    void releaseModule();

    void* module = nullptr;
    vst2::AEffect* effect = nullptr;
    std::string errorText;
    bool resumed = false;

    std::atomic<double> currentSampleRate{ 44100.0 };
    std::atomic<int32_t> currentBlockSize{ 512 };

    // Event lists handed to the plug-in, kept until the next process() returns. The raw words
    // hold a VstEvents header followed by the event pointers.
    struct PendingEvents
    {
        std::vector<vst2::VstMidiEvent> events;
        std::vector<uint64_t> words;
    };
    std::vector<PendingEvents> pendingEvents;

    std::vector<std::vector<float>> scratchInputs;
    std::vector<std::vector<float>> scratchOutputs;
    std::vector<float*> inputPointers;
    std::vector<float*> outputPointers;

    mutable std::mutex logMutex;
    std::vector<CallbackRecord> log;
};
