/*
 * Drives one VST 2 plug-in through its effect record and answers the calls the plug-in makes back.
 * load() or loadEntry() hands an entry point to start(), which registers the effect, checks it and
 * sends effOpen; most operations then go through dispatch(), while parameters and audio use the
 * record's own function pointers. Calls from the plug-in enter at hostCallback(), find their host
 * in a registry shared by all hosts in the process, and are logged and answered in answer().
 * sendMidi() parks event lists that the following process() frees. unload() sends effClose before
 * it closes the module.
 */
#include "VstHost.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>

namespace
{
// Plug-ins write names into these; the VST 2 limits are far smaller, so an overlong write by a
// plug-in still lands inside the buffer.
constexpr size_t kStringBufferSize = 256;
// Beyond these a number the plug-in reports is taken as garbage rather than allocated for.
constexpr int32_t kMaxChannels = 1024;
// 256 MiB, or 268,435,456 bytes; the intptr_t factor keeps the product in the type getChunk()
// compares it with.
constexpr intptr_t kMaxChunkBytes = intptr_t{ 256 } * 1024 * 1024;

// The plug-in calls back with its effect pointer; the registry maps it to the host that owns
// it. While VSTPluginMain runs, the effect is not known yet, so calls go to the loading host.
std::mutex registryMutex;
// Guarded by registryMutex, as is loadingHost. start() adds the pair and releaseModule() removes
// it.
std::vector<std::pair<vst2::AEffect*, VstHost*>> registry;
VstHost* loadingHost = nullptr;
// One VSTPluginMain at a time, so that "the loading host" is never ambiguous.
std::mutex loadMutex;

// Returns null when the effect is unknown and no load is running. The lock ends with the lookup,
// so answer() runs without it and callbacks on different threads don't hold each other up.
VstHost* findHost (vst2::AEffect* fx)
{
    const std::lock_guard<std::mutex> lock (registryMutex);
    for (const auto& entry : registry)
        if (entry.first == fx)
            return entry.second;
    return loadingHost;
}

// Matches on the host, not the effect, so it also works on start()'s failure paths, where the
// effect member is still null.
void unregisterHost (const VstHost* host)
{
    const std::lock_guard<std::mutex> lock (registryMutex);
    registry.erase (
        std::remove_if (registry.begin(), registry.end(), [host] (const auto& entry) { return entry.second == host; }),
        registry.end());
}

// Stops at the first null or at capacity, whichever comes first, so a field the plug-in filled to
// the last byte without a terminator is not read past its end.
std::string boundedString (const char* text, size_t capacity)
{
    return std::string (text, ::strnlen (text, capacity));
}

// What this host can do, as a plug-in may ask: it sends MIDI, takes no events back, supplies no
// time info and no window, and follows start/stop and I/O changes.
intptr_t hostCanDo (const std::string& question)
{
    // Matching is exact and case-sensitive. The result is 1 for a listed yes, -1 for a listed no,
    // and 0 (don't know) for a string in neither list.
    static const char* const yes[] = { "sendVstEvents", "sendVstMidiEvent", "startStopProcess", "acceptIOChanges" };
    static const char* const no[] = {
        "sendVstTimeInfo", "receiveVstEvents", "receiveVstMidiEvent",     "sizeWindow",
        "offline",         "supplyIdle",       "openFileSelector",        "closeFileSelector",
        "editFile",        "shellCategory",    "reportConnectionChanges", "sendVstMidiEventFlagIsRealtime"
    };
    for (const char* q : yes)
        if (question == q)
            return 1;
    for (const char* q : no)
        if (question == q)
            return -1;
    return 0;
}
}  // namespace

VstHost::VstHost() = default;

// The registry holds a raw pointer to this host, so the entry has to go before the object does;
// unload() sees to that through releaseModule().
VstHost::~VstHost()
{
    unload();
}

// Returns false so that a caller can store the message and leave in one statement.
bool VstHost::fail (const std::string& message)
{
    errorText = message;
    return false;
}

// Also used for a plug-in started by loadEntry(): module is null then, so nothing is closed and
// just the registry entry goes.
void VstHost::releaseModule()
{
    if (module != nullptr)
        ::dlclose (module);
    module = nullptr;
    // Only now: the module's own threads may have called back until it was closed.
    unregisterHost (this);
}

bool VstHost::load (const std::string& modulePath)
{
    // The old plug-in goes first, so that whatever it calls back while closing is wiped with the
    // log below and the new log starts with the new plug-in.
    unload();
    errorText.clear();
    clearCallbackLog();

    if (modulePath.empty())
        return fail ("no plug-in path given");

    std::error_code ec;
    if (!std::filesystem::is_regular_file (modulePath, ec))
        return fail ("plug-in not found: " + modulePath);

    // dlopen searches the library path for a bare file name; a path on the command line means a file.
    const std::string openPath = modulePath.find ('/') == std::string::npos ? "./" + modulePath : modulePath;
    ::dlerror();
    // RTLD_NOW makes an unresolved symbol fail here, with a message, instead of at some later
    // call. RTLD_LOCAL keeps the module's symbols from satisfying those of modules loaded after
    // it.
    module = ::dlopen (openPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
    {
        // Read once into a variable, because dlerror() clears its message when it is called.
        const char* why = ::dlerror();
        return fail ("cannot load plug-in " + modulePath + ": " + (why != nullptr ? why : "unknown error"));
    }

    // Older VST 2 plug-ins for Linux export their entry as "main" only.
    void* symbol = ::dlsym (module, "VSTPluginMain");
    if (symbol == nullptr)
        symbol = ::dlsym (module, "main");
    if (symbol == nullptr)
    {
        releaseModule();
        return fail ("plug-in " + modulePath + " exports no VSTPluginMain (nor the older main)");
    }
    // dlsym yields an object pointer. Copying its bytes avoids a cast to a function pointer, which
    // C++ supports only conditionally; the assertion checks that the sizes agree.
    vst2::PluginMainProc entry = nullptr;
    static_assert (sizeof (entry) == sizeof (symbol), "function and object pointers differ in size");
    std::memcpy (&entry, &symbol, sizeof (entry));
    return start (entry, modulePath);
}

bool VstHost::loadEntry (vst2::PluginMainProc entry)
{
    unload();
    errorText.clear();
    clearCallbackLog();
    if (entry == nullptr)
        return fail ("no entry point given");
    return start (entry, "entry point");
}

// Shared second half of load() and loadEntry(). Until the checks have passed, effect stays null,
// so a rejected plug-in gets neither effOpen nor effClose and isLoaded() stays false.
bool VstHost::start (vst2::PluginMainProc entry, const std::string& what)
{
    vst2::AEffect* fx = nullptr;
    {
        const std::lock_guard<std::mutex> serialise (loadMutex);
        {
            // Held just for the assignment. The entry function usually calls back at once, and
            // findHost() takes this same non-recursive mutex, so keeping it across the entry call
            // would deadlock.
            const std::lock_guard<std::mutex> lock (registryMutex);
            loadingHost = this;
        }
        fx = entry (&VstHost::hostCallback);
        // Registering the effect and clearing loadingHost under one lock leaves no gap in which a
        // callback from the new effect would find neither.
        const std::lock_guard<std::mutex> lock (registryMutex);
        if (fx != nullptr)
            registry.emplace_back (fx, this);
        loadingHost = nullptr;
    }

    if (fx == nullptr)
    {
        releaseModule();
        return fail ("VSTPluginMain of " + what + " returned no effect");
    }
    // The effect is already registered here, so the failure branches go through releaseModule() to
    // take the entry out again as well as to close the module.
    if (fx->magic != vst2::kEffectMagic)
    {
        releaseModule();
        return fail ("plug-in " + what + " returned an effect without the 'VstP' magic");
    }
    if (fx->dispatcher == nullptr)
    {
        releaseModule();
        return fail ("plug-in " + what + " has no dispatcher");
    }

    // Set before effOpen, since dispatch() returns 0 without calling anything while effect is
    // null.
    effect = fx;
    dispatch (vst2::effOpen);
    return true;
}

// May be called repeatedly or with nothing loaded. The order matters: processing stops before
// effClose, and the module stays mapped until the plug-in's dispatcher has returned from it.
void VstHost::unload()
{
    if (effect != nullptr)
    {
        if (resumed)
            suspend();
        dispatch (vst2::effClose);
        // Cleared once effClose has been sent, so that no later operation reaches the closed
        // effect.
        effect = nullptr;
    }
    resumed = false;
    pendingEvents.clear();
    releaseModule();
}

// The null check here is what lets the operations built on it return 0 or an empty value when no
// plug-in is loaded.
intptr_t VstHost::dispatch (int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    if (effect == nullptr || effect->dispatcher == nullptr)
        return 0;
    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

// The zeroed buffer gives an empty string when the plug-in writes nothing or none is loaded. The
// last byte is set to null afterwards in case the plug-in filled the buffer without ending the
// text.
std::string VstHost::dispatchString (int32_t opcode, int32_t index)
{
    char buffer[kStringBufferSize] = {};
    dispatch (opcode, index, 0, buffer);
    buffer[kStringBufferSize - 1] = '\0';
    return std::string (buffer);
}

std::string VstHost::name()
{
    return dispatchString (vst2::effGetEffectName, 0);
}
std::string VstHost::vendor()
{
    return dispatchString (vst2::effGetVendorString, 0);
}
std::string VstHost::product()
{
    return dispatchString (vst2::effGetProductString, 0);
}
int32_t VstHost::vendorVersion()
{
    return static_cast<int32_t> (dispatch (vst2::effGetVendorVersion));
}
// Reads the effect record directly instead of asking the dispatcher, which is why this and the
// similar getters can be const.
int32_t VstHost::version() const
{
    return effect != nullptr ? effect->version : 0;
}
int32_t VstHost::vstVersion()
{
    return static_cast<int32_t> (dispatch (vst2::effGetVstVersion));
}
int32_t VstHost::uniqueID() const
{
    return effect != nullptr ? effect->uniqueID : 0;
}
int32_t VstHost::category()
{
    return static_cast<int32_t> (dispatch (vst2::effGetPlugCategory));
}
int32_t VstHost::flags() const
{
    return effect != nullptr ? effect->flags : 0;
}
int32_t VstHost::numInputs() const
{
    return effect != nullptr ? effect->numInputs : 0;
}
int32_t VstHost::numOutputs() const
{
    return effect != nullptr ? effect->numOutputs : 0;
}
int32_t VstHost::numParams() const
{
    return effect != nullptr ? effect->numParams : 0;
}
int32_t VstHost::numPrograms() const
{
    return effect != nullptr ? effect->numPrograms : 0;
}
int32_t VstHost::initialDelay() const
{
    return effect != nullptr ? effect->initialDelay : 0;
}
int32_t VstHost::tailSize()
{
    return static_cast<int32_t> (dispatch (vst2::effGetTailSize));
}
int32_t VstHost::midiInputChannels()
{
    return static_cast<int32_t> (dispatch (vst2::effGetNumMidiInputChannels));
}
int32_t VstHost::midiOutputChannels()
{
    return static_cast<int32_t> (dispatch (vst2::effGetNumMidiOutputChannels));
}
int32_t VstHost::keysRequired()
{
    return static_cast<int32_t> (dispatch (vst2::effKeysRequired));
}

// The dispatcher takes a non-const pointer, so the question is sent as a writable, null-terminated
// copy.
intptr_t VstHost::canDo (const std::string& question)
{
    std::vector<char> text (question.begin(), question.end());
    text.push_back ('\0');
    return dispatch (vst2::effCanDo, 0, 0, text.data());
}

VstHost::PinProperties VstHost::outputProperties (int32_t index)
{
    // Zeroed first, so an unsupported pin whose record the plug-in leaves alone gives empty labels
    // and zero flags.
    vst2::VstPinProperties pin{};
    PinProperties result;
    result.supported = dispatch (vst2::effGetOutputProperties, index, 0, &pin) != 0;
    result.label = boundedString (pin.label, sizeof (pin.label));
    result.shortLabel = boundedString (pin.shortLabel, sizeof (pin.shortLabel));
    result.flags = pin.flags;
    result.arrangementType = pin.arrangementType;
    return result;
}

// The plug-in points rect at a rectangle of its own. The values are copied out at once, and
// validity is judged by the pointer, not by the dispatcher's return value.
VstHost::EditorRect VstHost::editorRect()
{
    vst2::ERect* rect = nullptr;
    dispatch (vst2::effEditGetRect, 0, 0, &rect);
    EditorRect result;
    if (rect != nullptr)
    {
        result.valid = true;
        result.top = rect->top;
        result.left = rect->left;
        result.bottom = rect->bottom;
        result.right = rect->right;
    }
    return result;
}

int32_t VstHost::program()
{
    return static_cast<int32_t> (dispatch (vst2::effGetProgram));
}
void VstHost::setProgram (int32_t index)
{
    // The program number travels in the value argument; index stays 0. Block size and the on/off
    // opcodes do the same.
    dispatch (vst2::effSetProgram, 0, index);
}
std::string VstHost::programName()
{
    return dispatchString (vst2::effGetProgramName, 0);
}

void VstHost::setSampleRate (double rate)
{
    // Stored before the plug-in is told, so that an audioMasterGetSampleRate made from inside the
    // call gets the new rate. With no plug-in loaded the rate is still kept, but start() does not
    // send it: a plug-in loaded later has to ask, or be told by another call.
    currentSampleRate.store (rate);
    dispatch (vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float> (rate));
}

void VstHost::setBlockSize (int32_t frames)
{
    currentBlockSize.store (frames);
    dispatch (vst2::effSetBlockSize, 0, frames);
}

// Power on comes before start, and suspend() mirrors the order. Neither checks resumed, so a
// repeated call sends its opcodes again.
void VstHost::resume()
{
    if (effect == nullptr)
        return;
    dispatch (vst2::effMainsChanged, 0, 1);
    dispatch (vst2::effStartProcess);
    resumed = true;
}

void VstHost::suspend()
{
    if (effect == nullptr)
        return;
    dispatch (vst2::effStopProcess);
    dispatch (vst2::effMainsChanged, 0, 0);
    resumed = false;
}

intptr_t VstHost::bypass (bool on)
{
    return dispatch (vst2::effSetBypass, 0, on ? 1 : 0);
}

// The value is passed on as given, with no range check on it or on the index.
void VstHost::setParameter (int32_t index, float value)
{
    if (effect != nullptr && effect->setParameter != nullptr)
        effect->setParameter (effect, index, value);
}

float VstHost::getParameter (int32_t index)
{
    if (effect != nullptr && effect->getParameter != nullptr)
        return effect->getParameter (effect, index);
    return 0.0f;
}

std::string VstHost::getParameterName (int32_t index)
{
    return dispatchString (vst2::effGetParamName, index);
}
std::string VstHost::getParameterDisplay (int32_t index)
{
    return dispatchString (vst2::effGetParamDisplay, index);
}
std::string VstHost::getParameterLabel (int32_t index)
{
    return dispatchString (vst2::effGetParamLabel, index);
}
intptr_t VstHost::canBeAutomated (int32_t index)
{
    return dispatch (vst2::effCanBeAutomated, index);
}

// The bytes belong to the plug-in, so they are copied before returning. No data and an oversized
// chunk both give an empty vector; the latter also sets error(), which stays set until the next
// load.
std::vector<uint8_t> VstHost::getChunk (int32_t index)
{
    void* data = nullptr;
    const intptr_t size = dispatch (vst2::effGetChunk, index, 0, &data);
    if (size <= 0 || data == nullptr)
        return {};
    if (size > kMaxChunkBytes)
    {
        errorText = "plug-in reported a chunk of " + std::to_string (size) + " bytes";
        return {};
    }
    const auto* bytes = static_cast<const uint8_t*> (data);
    return std::vector<uint8_t> (bytes, bytes + size);
}

intptr_t VstHost::setChunk (const std::vector<uint8_t>& data, int32_t index)
{
    // The plug-in gets a writable copy, and a real pointer even for an empty chunk.
    std::vector<uint8_t> copy (data);
    // The extra byte gives data() something to point at when the chunk is empty. It is not counted
    // in the size sent.
    copy.push_back (0);
    return dispatch (vst2::effSetChunk, index, static_cast<intptr_t> (data.size()), copy.data());
}

// Builds the events first and then a list of pointers to them. Both live in one PendingEvents,
// because the plug-in may keep the pointers until it processes the block.
intptr_t VstHost::sendMidi (const std::vector<MidiMessage>& messages)
{
    if (effect == nullptr)
        return 0;

    PendingEvents pending;
    pending.events.reserve (messages.size());
    for (size_t i = 0; i < messages.size(); ++i)
    {
        vst2::VstMidiEvent event{};
        event.type = vst2::kVstMidiType;
        event.byteSize = static_cast<int32_t> (sizeof (vst2::VstMidiEvent));
        event.deltaFrames = messages[i].deltaFrames;
        // Bytes beyond the size of midiData are dropped; a shorter message leaves the rest of the
        // zeroed array at 0.
        const size_t count = std::min<size_t> (messages[i].bytes.size(), sizeof (event.midiData));
        if (count > 0)
            std::memcpy (event.midiData, messages[i].bytes.data(), count);
        pending.events.push_back (event);
    }

    // VstEvents: numEvents at byte 0, reserved at 8, the pointers from byte 16 on.
    pending.words.assign (std::max<size_t> (2 + messages.size(), 4), 0);
    // Two header words plus one per pointer: 3 messages take 5 words (40 bytes), with pointers at
    // bytes 16, 24 and 32. The minimum of 4 words covers a VstEvents declared with two pointers,
    // even for an empty list.
    const auto count = static_cast<int32_t> (messages.size());
    std::memcpy (pending.words.data(), &count, sizeof (count));
    for (size_t i = 0; i < messages.size(); ++i)
    {
        const void* pointer = &pending.events[i];
        std::memcpy (&pending.words[2 + i], &pointer, sizeof (pointer));
    }

    // Moving the vectors keeps their storage, so the pointers above stay valid.
    pendingEvents.push_back (std::move (pending));
    return dispatch (vst2::effProcessEvents, 0, 0, pendingEvents.back().words.data());
}

// Pending events are released only after processReplacing has run. A call that returns false
// leaves them queued for the next one.
bool VstHost::process (int32_t numFrames, float* const* outputs, int32_t numBuffers)
{
    if (effect == nullptr || effect->processReplacing == nullptr || numFrames < 0 || numBuffers < 0 ||
        (numBuffers > 0 && outputs == nullptr))
        return false;
    // Read afresh for each block, since a plug-in may change its channel counts while loaded.
    const int32_t pluginInputs = effect->numInputs;
    const int32_t pluginOutputs = effect->numOutputs;
    if (pluginInputs < 0 || pluginInputs > kMaxChannels || pluginOutputs < 0 || pluginOutputs > kMaxChannels)
        return false;

    // At least one frame and one channel, so that the plug-in gets real pointers even for a block
    // of 0 frames or with no inputs.
    const auto frames = static_cast<size_t> (std::max<int32_t> (numFrames, 1));
    const auto inputCount = static_cast<size_t> (std::max<int32_t> (pluginInputs, 1));
    // With 4 plug-in outputs and 2 caller buffers this is 4: channels 0 and 1 go to the caller, 2
    // and 3 to scratch. With 2 outputs and 4 buffers, the host leaves buffers 2 and 3 as they
    // were.
    const auto outputCount = static_cast<size_t> (std::max ({ pluginOutputs, numBuffers, int32_t{ 1 } }));

    scratchInputs.resize (inputCount);
    inputPointers.resize (inputCount);
    for (size_t i = 0; i < inputCount; ++i)
    {
        // Re-zeroed every block: a plug-in may process in place.
        scratchInputs[i].assign (frames, 0.0f);
        inputPointers[i] = scratchInputs[i].data();
    }

    scratchOutputs.resize (outputCount);
    outputPointers.resize (outputCount);
    for (size_t i = 0; i < outputCount; ++i)
    {
        // A null entry among the caller's buffers is allowed; that channel goes to scratch.
        if (i < static_cast<size_t> (numBuffers) && outputs[i] != nullptr)
        {
            outputPointers[i] = outputs[i];
        }
        else
        {
            scratchOutputs[i].assign (frames, 0.0f);
            outputPointers[i] = scratchOutputs[i].data();
        }
    }

    effect->processReplacing (effect, inputPointers.data(), outputPointers.data(), numFrames);
    pendingEvents.clear();
    return true;
}

std::vector<VstHost::CallbackRecord> VstHost::callbackLog() const
{
    const std::lock_guard<std::mutex> lock (logMutex);
    return log;
}

void VstHost::clearCallbackLog()
{
    const std::lock_guard<std::mutex> lock (logMutex);
    log.clear();
}

// Static, because the plug-in takes a plain function pointer; the effect pointer is what leads
// back to the host object.
intptr_t VstHost::hostCallback (vst2::AEffect* fx, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    if (VstHost* host = findHost (fx))
        return host->answer (opcode, index, value, ptr, opt);
    // A call for an effect no host owns (any more): still say which interface this is.
    return opcode == vst2::audioMasterVersion ? vst2::kHostVstVersion : 0;
}

// May run on any thread of the plug-in, even during a dispatch() from the owner. It therefore
// touches just the log, under its mutex, and the two atomics.
intptr_t VstHost::answer (int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    CallbackRecord record;
    record.opcode = opcode;
    record.index = index;
    record.value = value;
    record.opt = opt;
    record.thread = std::this_thread::get_id();
    // ptr is read as text for this opcode alone; for others it may point to something that is not
    // a string.
    if (opcode == vst2::audioMasterCanDo && ptr != nullptr)
        record.text = boundedString (static_cast<const char*> (ptr), kStringBufferSize);
    // Copied before the record is moved into the log, as the switch below still needs it.
    const std::string question = record.text;
    {
        const std::lock_guard<std::mutex> lock (logMutex);
        log.push_back (std::move (record));
    }

    switch (opcode)
    {
        case vst2::audioMasterVersion:
            return vst2::kHostVstVersion;
        case vst2::audioMasterGetSampleRate:
            // The answer is an integer, so the rate is rounded: 47999.6 is reported as 48000.
            return static_cast<intptr_t> (std::llround (currentSampleRate.load()));
        case vst2::audioMasterGetBlockSize:
            return currentBlockSize.load();
        case vst2::audioMasterGetTime:
            return 0;  // no transport: a null VstTimeInfo
        case vst2::audioMasterCanDo:
            return hostCanDo (question);
        default:
            return 0;
    }
}
