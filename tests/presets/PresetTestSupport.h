#pragma once

#include "FactoryPresets.h"
#include "PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <array>
#include <vector>

/** Presses and releases the left mouse button at a point of root, on the component that JUCE's
    hit test finds there, as the mouse would. */
inline void press (juce::Component& root, juce::Point<int> at)
{
    auto* target = root.getComponentAt (at);
    ASSERT_NE (target, nullptr) << at.toString();
    const juce::Component::SafePointer<juce::Component> alive (target);
    const auto local = target->getLocalPoint (&root, at).toFloat();
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const auto event = [&] (juce::ModifierKeys mods)
    {
        return juce::MouseEvent (source, local, mods, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 target, target, now, local, now, 1, false);
    };
    target->mouseDown (event (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    if (alive != nullptr)
        target->mouseUp (event (juce::ModifierKeys()));
}

/** The editor's side of the browser: records the values it is sent and shows or hides the
    browser in a stand-in editor component. */
struct RecordingPresetDelegate : PresetManagerDelegate
{
    juce::Component* editor = nullptr;
    juce::Component* browser = nullptr;
    std::vector<std::vector<float>> sent;
    std::array<float, FactoryPresets::valuesPerPreset> current{};
    int shows = 0;
    int hides = 0;

    void setValues (const float* values) override { sent.emplace_back (values, values + current.size()); }

    const float* getValues (int& count) override
    {
        count = static_cast<int> (current.size());
        return current.data();
    }

    void hidePresetManager() override
    {
        ++hides;
        if (editor != nullptr && browser != nullptr)
            editor->removeChildComponent (browser);
    }

    void showPresetManager() override
    {
        ++shows;
        if (editor != nullptr && browser != nullptr)
            editor->addAndMakeVisible (browser);
    }
};

/** A browser set up as the editor sets it up: factory presets (and, when asked, an empty user
    category after them), lists, and the strip at the editor's top right. */
struct BrowserRig
{
    juce::Component editor;
    RecordingPresetDelegate delegate;
    PresetManager browser{ delegate };
    PresetButton* strip = nullptr;

    explicit BrowserRig (bool withUserCategory = false, bool withFactoryPresets = true)
    {
        editor.setSize (1000, 320);
        editor.setVisible (true);
        delegate.editor = &editor;
        delegate.browser = &browser;
        if (withFactoryPresets)
            FactoryPresets::addTo (browser);
        if (withUserCategory)
            browser.setUserCategory (browser.addCategory ("USER"));
    }

    /** The rest of the editor's set-up, after any categories a test adds. */
    void finishSetup()
    {
        browser.setupLists();
        strip = browser.createPresetButton();
        editor.addAndMakeVisible (*strip);
        strip->setTopLeftPosition (1000 - strip->getWidth() - 5, 5);
        browser.setBounds (editor.getLocalBounds());
    }

    bool browserShown() const { return browser.getParentComponent() == &editor; }

    // The shown browser covers the strip, so these press it only while the browser is hidden.
    void pressPrevious() { pressStrip (15); }
    void pressName() { pressStrip (75); }
    void pressNext() { pressStrip (135); }

    void pressStrip (int x)
    {
        ASSERT_FALSE (browserShown());
        press (editor, strip->getPosition() + juce::Point<int> (x, 12));
    }

    /** A press on row `row` of the visible preset list (x within the row). */
    void pressPresetRow (int row, int x = 40)
    {
        const auto& list = browser.getPresetList();
        press (editor, list.getPosition() + juce::Point<int> (x, row * 30 + 15));
    }

    void pressCategoryRow (int row)
    {
        const auto& list = browser.getCategoryList();
        press (editor, list.getPosition() + juce::Point<int> (40, row * 30 + 15));
    }

    juce::String stripText() const { return strip->getNameButton().getButtonText(); }
    bool previousEnabled() const { return strip->getPrevButton().isEnabled(); }
    bool nextEnabled() const { return strip->getNextButton().isEnabled(); }
};

/** The component drawn into an image of its size, over an opaque stand-in for the editor's
    background. */
inline juce::Image renderOverBackground (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xffd9cfe8));
    component.paintEntireComponent (g, false);
    return image;
}
