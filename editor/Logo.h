#pragma once

#include "SVGComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The maker's logo as a button: the drawing faint (opacity 0.5), fainter (0.2) while the mouse
    button is held on it; a click released over it tells the callback. Its owner places it and gives
    both layers its size. Message thread only. */
class Logo : public juce::Component
{
public:
    /** Told when the logo is clicked (the editor opens the product page). */
    class LogoCallback
    {
    public:
        /** A press on the logo was released inside it. */
        virtual void logoClicked() = 0;
        virtual ~LogoCallback() = default;
    };

    Logo();
    ~Logo() override;

    /** Loads both layers, hears the mouse over them and sizes the logo to 160 x 32. The callback is
        not owned and may be null. */
    void setup (LogoCallback* newCallback);

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    /** The layer shown while the logo is not pressed, and the one shown while it is; the owner
        gives both the logo's width and height whenever it resizes the logo. */
    SVGComponent& getNormalLayer() noexcept { return normalLayer; }
    SVGComponent& getPressedLayer() noexcept { return pressedLayer; }

private:
    LogoCallback* callback = nullptr;
    SVGComponent normalLayer;
    SVGComponent pressedLayer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Logo)
};
