/*
 * Draws buttons whose whole text is "<", ">" or "+" as line glyphs, and other text buttons as
 * fitted text. Both drawing callbacks classify the button afresh from its current text, so it gets
 * either a glyph or text and no kind is stored. The text path first asks getTextButtonFont for a
 * font, which resizes the shared font member, and then hands the resulting height to textAreaFor,
 * because the side indents depend on it.
 */
#include "ButtonLookAndFeel.h"

namespace
{
// The chevrons' grey: lighter when the button (or a parent) is disabled.
constexpr float enabledGrey = 0.6f;
constexpr float disabledGrey = 0.81f;

// Both strokes of a chevron; direction -1 points left ("<"), +1 right (">"). The half-pixel
// overlap at the tip joins the two strokes.
void drawChevron (juce::Graphics& g, float w, float h, float k, float direction)
{
    // Half the chevron's width, signed by the direction: k = 20 gives d = 6, a chevron 12 wide and
    // 20 high. A negative d moves the tip to the left of centre and the open ends to the right.
    const float d = k * 0.6f / 2.0f * direction;
    g.drawLine (w / 2.0f - d, h / 2.0f - k / 2.0f, w / 2.0f + d, h / 2.0f + 0.5f, 2.0f);
    g.drawLine (w / 2.0f + d, h / 2.0f - 0.5f, w / 2.0f - d, h / 2.0f + k / 2.0f, 2.0f);
}
}  // namespace

ButtonLookAndFeel::ButtonLookAndFeel (const juce::Font& textFont) : font (textFont) {}

ButtonLookAndFeel::~ButtonLookAndFeel() = default;

ButtonLookAndFeel::Kind ButtonLookAndFeel::kindOf (const juce::Button& button)
{
    const auto text = button.getButtonText();
    // The whole text must match, so "<<" or "< " is ordinary text.
    if (text.equalsIgnoreCase ("<"))
        return Kind::previous;
    if (text.equalsIgnoreCase (">"))
        return Kind::next;
    if (text.equalsIgnoreCase ("+"))
        return Kind::plus;
    return Kind::text;
}

void ButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const auto kind = kindOf (button);
    if (kind == Kind::text)
        return;

    const auto w = static_cast<float> (button.getWidth());
    const auto h = static_cast<float> (button.getHeight());
    // The glyph stands 6 px in from the top and bottom edges.
    const float k = h - 12.0f;

    // This faint black serves only the plus's rectangle; the chevron path replaces it below.
    g.setColour (juce::Colour::fromFloatRGBA (0.0f, 0.0f, 0.0f, 0.1f));
    if (kind == Kind::plus)
    {
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, 2.0f);
        g.setColour (juce::Colours::black);
        g.drawLine (w / 2.0f, h / 2.0f - k / 2.0f, w / 2.0f, h / 2.0f + k / 2.0f, 3.0f);
        g.drawLine (w / 2.0f - k / 2.0f, h / 2.0f, w / 2.0f + k / 2.0f, h / 2.0f, 3.0f);
        return;
    }

    // Only the chevrons change with the enabled state; the plus has already returned, black either
    // way.
    const float grey = button.isEnabled() ? enabledGrey : disabledGrey;
    g.setColour (juce::Colour::fromFloatRGBA (grey, grey, grey, 1.0f));
    drawChevron (g, w, h, k, kind == Kind::previous ? -1.0f : 1.0f);
}

juce::Font ButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // drawButtonText passes nine tenths of the button's height, so a 20 px button gives 18 and a
    // font of 10.8, while a 30 px one gives 27 and is capped at 15.
    font.setHeight (std::min (15.0f, static_cast<float> (buttonHeight) * 0.6f));
    return font;
}

juce::Rectangle<int> ButtonLookAndFeel::textAreaFor (const juce::TextButton& button, float fontHeight)
{
    const int w = button.getWidth();
    const int h = button.getHeight();
    // For an unconnected 60 x 20 button with a 10.8 font, yIndent is 4, cornerSize 10 and
    // indentLimit 6, so each side indent is min(6, 2 + 5) = 6 and the area is 48 x 12. A connected
    // side needs less room: 2 + 10 / 4 = 4 in integer division.
    const int yIndent = std::min (4, button.proportionOfHeight (0.3f));
    const int cornerSize = std::min (w, h) / 2;
    const int indentLimit = juce::roundToInt (fontHeight * 0.6f);
    const int leftIndent = std::min (indentLimit, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = std::min (indentLimit, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = w - leftIndent - rightIndent;
    if (textWidth <= 0)
        return {};
    return { leftIndent, yIndent, textWidth, h - yIndent * 2 };
}

void ButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (kindOf (button) != Kind::text)
        return;

    // The font is asked for nine tenths of the button's height, truncated.
    const auto textFont = getTextButtonFont (button, static_cast<int> (static_cast<float> (button.getHeight()) * 0.9f));
    g.setFont (textFont);
    g.setColour (
        button
            .findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
            .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    const auto area = textAreaFor (button, textFont.getHeight());
    if (!area.isEmpty())
        g.drawFittedText (button.getButtonText(), area, juce::Justification::centred, 2, 0.0f);
}
