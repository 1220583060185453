/*
 * Builds the controls, places them and carries values between them and the host's parameters. The
 * parameter index ties the two sides together: edits and gestures use it to reach the host
 * parameter, and timerCallback uses it to find the control to refresh. Presets take the same way,
 * as setValues writes only to the parameters and the controls follow at a later poll. The
 * constructor creates the controls and joins the shared text style first and sets the size last,
 * since the layout needs both.
 */
#include "VelnAudioProcessorEditor.h"

#include "DisplayScale.h"
#include "EditorLayout.h"
#include "EmbeddedResources.h"
#include "FactoryPresets.h"
#include "InstrumentChannel.h"
#include "SharedTextStyle.h"
#include "VelnAudioProcessor.h"

#ifndef VELN_PRODUCT_PAGE
#error "VELN_PRODUCT_PAGE names the product page the logo opens (a build setting)"
#endif

namespace
{
constexpr int editorWidth = 1000;
constexpr int editorHeight = 320;
constexpr int pollMilliseconds = 16;
// The on-screen keyboard's notes go to the engine's first MIDI channel at the block's start.
constexpr int keyboardMidiChannel = 1;

// A static made at first use, so one opener serves all editors of the process and outlives them.
VelnAudioProcessorEditor::DocumentOpener& documentOpener()
{
    static VelnAudioProcessorEditor::DocumentOpener opener = [] (const juce::String& address)
    { juce::Process::openDocument (address, {}); };
    return opener;
}

// The height stays at JUCE's default, since SharedTextStyle sets one on a copy for each text.
juce::Font embeddedFont (const void* data, int size)
{
    return juce::Font (juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size)));
}
}  // namespace

VelnAudioProcessorEditor::VelnAudioProcessorEditor (VelnAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner), instrumentProcessor (&owner), presetManager (*this)
{
    createControls();
    // Ticks arrive through the message loop, so none runs before this constructor has returned.
    startTimer (pollMilliseconds);
    presetManager.setupLists();
    presetButton = presetManager.createPresetButton();
    addAndMakeVisible (presetButton);
    // Runs resized, which reads the preset button's size and places the controls, so both must
    // exist by now.
    setSize (editorWidth, editorHeight);
}

VelnAudioProcessorEditor::~VelnAudioProcessorEditor()
{
    // Matches the getOrCreate in createControls. This body runs before the members are destroyed,
    // so the controls' destructors must not touch the style.
    SharedTextStyle::release();
}

void VelnAudioProcessorEditor::createControls()
{
    controlForParameter.fill (nullptr);

    const auto fill =
        juce::ImageCache::getFromMemory (EmbeddedResources::filltexture_png, EmbeddedResources::filltexture_pngSize);
    const auto smallFont = embeddedFont (EmbeddedResources::Pistara_otf, EmbeddedResources::Pistara_otfSize);
    const auto largeFont = embeddedFont (EmbeddedResources::Enyo_otf, EmbeddedResources::Enyo_otfSize);
    // The first editor of the process creates the style; a later one joins it, and its own fonts
    // and texture are dropped.
    SharedTextStyle::getOrCreate (largeFont, smallFont, fill);

    const auto paper =
        juce::ImageCache::getFromMemory (EmbeddedResources::papper_png, EmbeddedResources::papper_pngSize);
    const auto picture = juce::ImageCache::getFromMemory (EmbeddedResources::lila_png, EmbeddedResources::lila_pngSize);
    background.setup (picture, paper, { 0, 0, editorWidth, editorHeight }, this);
    // Added before the controls, so that it lies behind them.
    addAndMakeVisible (background);

    const auto place = [this] (EComponent& control, juce::Rectangle<int> provisionalBounds)
    {
        // Holds only until the constructor's setSize, whose layout replaces these bounds.
        control.setBounds (provisionalBounds);
        addAndMakeVisible (control);
        // The index comes from the control, so its setup must have run before place, with an index
        // in 0..14 to stay inside the array.
        controlForParameter[static_cast<size_t> (control.getParameterIndex())] = &control;
    };
    const auto radioGroup = [this, &place] (RvRadioButtons& group, int index, std::initializer_list<const char*> items,
                                            juce::Rectangle<int> provisionalBounds)
    {
        group.setup (this, {}, index);
        group.setColumns (3);
        for (const char* item : items)
            group.addItem (item);
        group.renderItems();
        place (group, provisionalBounds);
    };

    // The index given to setup, not the order here, ties a control to its parameter: volume is 0
    // though it is set up late. Knobs take it as the second argument; groups, sliders and switches
    // take it last.
    radioGroup (waveASelector, 1, { " A ", " B ", " C ", " D ", " E ", " F " }, { 134, 50, 100, 40 });
    radioGroup (waveBSelector, 2, { " G ", " H ", "   I   ", " J ", " K ", " L " }, { 134, 340, 100, 50 });
    morphSlider.setup (this, "MORPH", 3);
    place (morphSlider, { 140, 90, 50, 230 });
    wobbleSlider.setup (this, "WOBBLE", 4);
    place (wobbleSlider, { 210, 90, 50, 230 });
    noiseGrainPad.setup (this, {}, "Noise", "Grain");
    noiseGrainPad.setBounds (280, 80, 180, 240);
    addAndMakeVisible (noiseGrainPad);
    // The pad's setup takes no index, so it is entered by hand under both of its parameters; place
    // would enter it only once.
    controlForParameter[5] = &noiseGrainPad;
    controlForParameter[6] = &noiseGrainPad;
    hiCutKnob.setup (this, 7, "Hi-cut");
    place (hiCutKnob, { 460, 95, 110, 110 });
    resoKnob.setup (this, 8, "Reso");
    place (resoKnob, { 460, 215, 110, 110 });
    attackSlider.setup (this, "Attack", 9);
    place (attackSlider, { 580, 90, 50, 230 });
    releaseSlider.setup (this, "Release", 10);
    place (releaseSlider, { 630, 90, 50, 230 });
    chorusSlider.setup (this, "Chorus", 11);
    place (chorusSlider, { 720, 90, 50, 230 });
    volumeKnob.setup (this, 0, "Volume");
    place (volumeKnob, { 880, 20, 100, 100 });
    volumeVelModSwitch.setup (this, "VEL MOD", 14);
    place (volumeVelModSwitch, { 870, 115, 100, 30 });
    hiCutVelModSwitch.setup (this, "VEL MOD", 13);
    place (hiCutVelModSwitch, { 445, 55, 100, 30 });
    attackVelModSwitch.setup (this, "VEL MOD", 12);
    place (attackVelModSwitch, { 560, 55, 100, 30 });

    FactoryPresets::addTo (presetManager);
}

void VelnAudioProcessorEditor::resized()
{
    EditorLayout::Inputs in;
    in.width = getWidth();
    in.height = getHeight();
    in.scale = getDisplayScale();
    in.stripWidth = presetButton != nullptr ? presetButton->getWidth() : 0;
    in.stripHeight = presetButton != nullptr ? presetButton->getHeight() : 0;

    // The background lays out its title and logo first; the content areas come from there.
    const auto frame = EditorLayout::placeFrame (in);
    presetManager.setBounds (frame.presetManager);
    if (presetButton != nullptr)
        presetButton->setBounds (frame.presetButton);
    // A changed size runs the background's own resized at once, so the areas read next belong to
    // the new size.
    background.setSize (frame.background.getWidth(), frame.background.getHeight());

    in.contentArea = background.getContentArea();
    in.secondaryArea = background.getSecondaryArea();
    in.titleHeight = background.getTitle().getHeight();
    const auto layout = EditorLayout::compute (in);
    waveASelector.setBounds (layout.waveASelector);
    waveBSelector.setBounds (layout.waveBSelector);
    morphSlider.setBounds (layout.morphSlider);
    wobbleSlider.setBounds (layout.wobbleSlider);
    noiseGrainPad.setBounds (layout.noiseGrainPad);
    hiCutKnob.setBounds (layout.hiCutKnob);
    resoKnob.setBounds (layout.resoKnob);
    attackSlider.setBounds (layout.attackSlider);
    releaseSlider.setBounds (layout.releaseSlider);
    chorusSlider.setBounds (layout.chorusSlider);
    volumeKnob.setBounds (layout.volumeKnob);
    volumeVelModSwitch.setBounds (layout.volumeVelModSwitch);
    hiCutVelModSwitch.setBounds (layout.hiCutVelModSwitch);
    attackVelModSwitch.setBounds (layout.attackVelModSwitch);
}

juce::AudioProcessorParameter& VelnAudioProcessorEditor::parameter (int index) const
{
    // Indexes come from the controls' setups and lie in 0..14.
    return *instrumentProcessor->getParameters().getUnchecked (index);
}

void VelnAudioProcessorEditor::valueChanged (EComponent*, int parameterIndex, float newValue)
{
    // Values are normalised to 0..1. If the parameter stores something other than it was given,
    // the next poll brings that back into the control.
    parameter (parameterIndex).setValueNotifyingHost (newValue);
}

float VelnAudioProcessorEditor::getDefaultValue (int parameterIndex)
{
    return parameter (parameterIndex).getDefaultValue();
}

float VelnAudioProcessorEditor::getParameterValue (int parameterIndex)
{
    return parameter (parameterIndex).getValue();
}

void VelnAudioProcessorEditor::beginGesture (EComponent*, int parameterIndex)
{
    // Must be closed by endGesture for the same index; the host can take what lies between as one
    // edit.
    parameter (parameterIndex).beginChangeGesture();
}

void VelnAudioProcessorEditor::endGesture (EComponent*, int parameterIndex)
{
    parameter (parameterIndex).endChangeGesture();
}

void VelnAudioProcessorEditor::timerCallback()
{
    for (int i = 0; i < numParameters; ++i)
    {
        auto* control = controlForParameter[static_cast<size_t> (i)];
        if (control == nullptr)
            continue;
        // setValueForParameter must leave exactly the value that getValueForParameter returns: a
        // control that rounds it would be pushed again on every tick.
        const float hostValue = parameter (i).getValue();
        // Exact comparison: a NaN differs from everything, so it is pushed on every tick.
        if (!(hostValue == control->getValueForParameter (i)))
            control->setValueForParameter (i, hostValue);
    }
}

void VelnAudioProcessorEditor::logoClicked()
{
    documentOpener() (getProductPage());
}

void VelnAudioProcessorEditor::setDocumentOpener (DocumentOpener opener)
{
    // Stays in force until replaced. It must not be empty, as calling an empty std::function
    // throws.
    documentOpener() = std::move (opener);
}

juce::String VelnAudioProcessorEditor::getProductPage()
{
    return VELN_PRODUCT_PAGE;
}

void VelnAudioProcessorEditor::noteOn (int note, float velocity)
{
    instrumentProcessor->getChannel().noteOn (keyboardMidiChannel, note, velocity, 0, false);
}

void VelnAudioProcessorEditor::noteOff (int note, float velocity)
{
    instrumentProcessor->getChannel().noteOff (keyboardMidiChannel, note, velocity, 0, false);
}

void VelnAudioProcessorEditor::setValues (const float* values)
{
    // values must hold 15 entries in parameter order, as getValues writes them; no count comes
    // with the pointer. Each parameter notifies the host on its own, without a gesture.
    for (int i = 0; i < numParameters; ++i)
        parameter (i).setValueNotifyingHost (values[i]);
}

const float* VelnAudioProcessorEditor::getValues (int& count)
{
    // The result points into this editor: the next call overwrites it and it ends with the editor,
    // so a caller that keeps the values must copy them.
    count = numParameters;
    for (int i = 0; i < numParameters; ++i)
        presetValues[static_cast<size_t> (i)] = parameter (i).getValue();
    return presetValues.data();
}

void VelnAudioProcessorEditor::hidePresetManager()
{
    // Only detaches the overlay. It is a member, so it lives on and can be shown again.
    removeChildComponent (&presetManager);
}

void VelnAudioProcessorEditor::showPresetManager()
{
    // In front of all others; an overlay that is already a child keeps its place.
    addAndMakeVisible (presetManager);
}

EComponent* VelnAudioProcessorEditor::getControlForParameter (int parameterIndex) const noexcept
{
    // An index out of range gives null here, whereas parameter relies on its callers to stay in
    // range.
    if (parameterIndex < 0 || parameterIndex >= numParameters)
        return nullptr;
    return controlForParameter[static_cast<size_t> (parameterIndex)];
}
