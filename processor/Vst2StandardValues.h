/* The standard VST 2 numbers that Debian's FST 0.122 does not know. FST gives such names a
   placeholder (100000 + a line number) or 0, which JUCE's VST 2 wrapper would then send and
   compare against: the host's bypass request would go unheard, the outputs would not report
   themselves as an active stereo pair, and display and I/O updates would go out under numbers
   no host knows.

   The generated interface folder includes this file twice: before FST, to move FST's own
   enumerators out of the way, and after it (VELN_VST2_AFTER_FST defined), to declare the
   standard values under the names JUCE uses. JUCE includes the interface inside its own
   namespace, so nothing here may include a header; only C++ includes it. */

// clang-format off
#ifndef VELN_VST2_AFTER_FST

#define effSetBypass                fstPlaceholder_effSetBypass
#define effGetTailSize              fstPlaceholder_effGetTailSize
#define effKeysRequired             fstPlaceholder_effKeysRequired
#define effGetNumMidiInputChannels  fstPlaceholder_effGetNumMidiInputChannels
#define effGetNumMidiOutputChannels fstPlaceholder_effGetNumMidiOutputChannels
#define audioMasterIOChanged        fstPlaceholder_audioMasterIOChanged
#define audioMasterVendorSpecific   fstPlaceholder_audioMasterVendorSpecific
#define audioMasterUpdateDisplay    fstPlaceholder_audioMasterUpdateDisplay
#define kVstPinIsActive             fstPlaceholder_kVstPinIsActive
#define kVstPinIsStereo             fstPlaceholder_kVstPinIsStereo
#define kVstPinUseSpeaker           fstPlaceholder_kVstPinUseSpeaker

#else

#undef effSetBypass
#undef effGetTailSize
#undef effKeysRequired
#undef effGetNumMidiInputChannels
#undef effGetNumMidiOutputChannels
#undef audioMasterIOChanged
#undef audioMasterVendorSpecific
#undef audioMasterUpdateDisplay
#undef kVstPinIsActive
#undef kVstPinIsStereo
#undef kVstPinUseSpeaker

/* Typed like FST's own enumerators, since JUCE stores some of them in variables of these types. */
static constexpr t_fstPluginOpcode effSetBypass = static_cast<t_fstPluginOpcode> (44);
static constexpr t_fstPluginOpcode effGetTailSize = static_cast<t_fstPluginOpcode> (52);
static constexpr t_fstPluginOpcode effKeysRequired = static_cast<t_fstPluginOpcode> (57);
static constexpr t_fstPluginOpcode effGetNumMidiInputChannels = static_cast<t_fstPluginOpcode> (78);
static constexpr t_fstPluginOpcode effGetNumMidiOutputChannels = static_cast<t_fstPluginOpcode> (79);

static constexpr t_fstHostOpcode audioMasterIOChanged = static_cast<t_fstHostOpcode> (13);
static constexpr t_fstHostOpcode audioMasterVendorSpecific = static_cast<t_fstHostOpcode> (35);
static constexpr t_fstHostOpcode audioMasterUpdateDisplay = static_cast<t_fstHostOpcode> (42);

static constexpr int kVstPinIsActive = 1;
static constexpr int kVstPinIsStereo = 2;
static constexpr int kVstPinUseSpeaker = 4;

#endif
// clang-format on
