/*
 * Turns two normalized values into a handle position inside an inset area, and mouse movement back
 * into changes of those values. A resize renders the background, both cross-hair lines and the
 * handle as separate images, so paint only has to place them for the current values. The
 * background pass comes first because it works out the top inset on which the area, and with it
 * the size of the lines, depends.
 */
#include "RvXYPad.h"

#include "DisplayScale.h"
#include "SharedTextStyle.h"

namespace
{
constexpr float twoPi = 6.2831855f;
// The cross-hair images are this many logical pixels across their line, which runs along the middle.
constexpr int lineImageWidth = 6;
constexpr int handleSize = 30;
}  // namespace

RvXYPad::RvXYPad() : EComponent (Input::continuous) {}

RvXYPad::~RvXYPad() = default;

void RvXYPad::setup (RvUICallback* owner, const juce::String& titleText, const juce::String& xAxis,
                     const juce::String& yAxis)
{
    // Sets the callback and both indexes directly instead of calling setupParameter, which takes a
    // single index. The owner must not be null, as its values are read below.
    callback = owner;
    xParameterIndex = 5;
    yParameterIndex = 6;
    title = titleText;
    xAxisName = xAxis;
    yAxisName = yAxis;
    xValue = owner->getParameterValue (xParameterIndex);
    yValue = owner->getParameterValue (yParameterIndex);
}

float RvXYPad::getValueForParameter (int index) const
{
    if (index == xParameterIndex)
        return xValue;
    if (index == yParameterIndex)
        return yValue;
    return 0.0f;
}

void RvXYPad::setValueForParameter (int index, float newValue)
{
    if (index == xParameterIndex)
        xValue = newValue;
    if (index == yParameterIndex)
        yValue = newValue;
    repaint();
}

int RvXYPad::getNumAxes() const
{
    return 2;
}

int RvXYPad::getAxisParameterIndex (int axis) const
{
    return axis == 0 ? xParameterIndex : yParameterIndex;
}

float RvXYPad::getAxisValue (int axis) const
{
    return axis == 0 ? xValue : yValue;
}

// Unlike setValueForParameter, this asks for no repaint.
void RvXYPad::setAxisValue (int axis, float newValue)
{
    (axis == 0 ? xValue : yValue) = newValue;
}

// Over the whole pad's size, not the area's: the handle moves less far than the mouse.
void RvXYPad::dragBy (juce::Point<float> movement)
{
    // On a pad 200 wide the area is 170 and the handle's travel 164, so 100 pixels of mouse
    // movement add 0.5 and move the handle 82. The result is not clamped here.
    xValue += movement.x / static_cast<float> (getWidth());
    yValue -= movement.y / static_cast<float> (getHeight());
}

double RvXYPad::getWheelMovement (int axis, const juce::MouseWheelDetails& wheel) const
{
    return axis == 0 ? -static_cast<double> (wheel.deltaX) : static_cast<double> (wheel.deltaY);
}

juce::Point<float> RvXYPad::getHandleCorner() const noexcept
{
    // The 6 is the line image's width: taking it off keeps the handle's centre 3 pixels inside the
    // area at 0 and at 1. With the area at 15 and 170 wide, 0.5 puts the corner at 97 and the
    // centre at 100.
    const float hx = (area.getWidth() - 6.0f) * xValue + area.getX();
    const float hy = (1.0f - yValue) * (area.getHeight() - 6.0f) + area.getY();
    return { hx, hy };
}

juce::Point<int> RvXYPad::getHandleCentre() const noexcept
{
    const auto corner = getHandleCorner();
    // Adding a whole 3 before truncating lands on the same pixel as the middle of the lines, whose
    // corner paint truncates by itself.
    return { static_cast<int> (corner.x + 3.0f), static_cast<int> (corner.y + 3.0f) };
}

void RvXYPad::paint (juce::Graphics& g)
{
    // One test covers all four images, because resized makes them in the same call.
    if (backgroundImage == nullptr)
        return;
    const auto corner = getHandleCorner();
    const auto centre = getHandleCentre();
    drawScaledImageAt (g, *backgroundImage, 0, 0, 1.0f);
    drawScaledImageAt (g, *horizontalLineImage, static_cast<int> (area.getX()), static_cast<int> (corner.y), 1.0f);
    drawScaledImageAt (g, *verticalLineImage, static_cast<int> (corner.x), static_cast<int> (area.getY()), 1.0f);
    drawScaledImageCentred (g, *handleImage, centre.x, centre.y, 1.0f);
}

void RvXYPad::resized()
{
    const float s = getDisplayScale();
    backgroundImage = createScaledImage ({ 0, 0, juce::jmax (1, getWidth()), juce::jmax (1, getHeight()) });
    // Must be set before renderBackground, which reads it and sets topInset for the area below.
    margin = 15.0f;
    renderBackground();
    // Set after renderBackground, which leaves the thickness at 1; its opacity of 0.7 is not set
    // again for the lines and handle.
    painter.setThickness (s * 5.0f);
    area = { margin, topInset, static_cast<float> (getWidth()) - 2.0f * margin,
             static_cast<float> (getHeight()) - margin - topInset };

    // Each image at least one pixel: JUCE has no empty images.
    if (area.getWidth() <= 0.0f)
        area.setWidth (1.0f);
    horizontalLineImage =
        createScaledImage ({ 0, 0, juce::jmax (1, static_cast<int> (area.getWidth())), lineImageWidth });
    {
        juce::Graphics g (*horizontalLineImage);
        addFadingLine (painter, 0.0f, 3.0f * s, static_cast<float> (horizontalLineImage->getWidth()), 3.0f * s, 0.05f,
                       0.05f);
        painter.draw (g);
    }

    if (area.getHeight() <= 0.0f)
        area.setHeight (1.0f);
    verticalLineImage =
        createScaledImage ({ 0, 0, lineImageWidth, juce::jmax (1, static_cast<int> (area.getHeight())) });
    {
        juce::Graphics g (*verticalLineImage);
        addFadingLine (painter, 3.0f * s, 0.0f, 3.0f * s, static_cast<float> (verticalLineImage->getHeight()), 0.05f,
                       0.05f);
        painter.draw (g);
    }

    handleImage = createScaledImage ({ 0, 0, handleSize, handleSize });
    {
        juce::Graphics g (*handleImage);
        // Radius 10 in a 30-pixel image leaves 5 pixels on each side for the width of the pencil
        // line.
        addArc (painter, 15.0f * s, 15.0f * s, 10.0f * s, 0.0f, twoPi, 0, 0);
        painter.draw (g);
    }

    painter.setThickness (5.0f);
}

void RvXYPad::renderBackground()
{
    const float s = getDisplayScale();
    const int p = backgroundImage->getWidth();
    const int q = backgroundImage->getHeight();
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    juce::Graphics g (*backgroundImage);

    // The title band, in image pixels: a thin gap when there is no title.
    const float t = title.isEmpty() ? 5.0f : static_cast<float> (q / 10);
    // Back to logical pixels: a pad 200 high at scale 2 has a 400-pixel image, so t is 40 and the
    // inset 25. The title band, starting at 4, ends at 24, just above the area.
    topInset = t / s + 5.0f;

    if (auto* style = SharedTextStyle::getInstance())
    {
        const int bandX = static_cast<int> (margin * s);
        const int bandWidth = static_cast<int> ((w - 2.0f * margin) * s);
        style->drawText (g, title, t, { bandX, static_cast<int> (4.0f * s), bandWidth, static_cast<int> (t) },
                         juce::Justification::centred, s, 0.8f, 0.5f, false);
        style->drawText (
            g, xAxisName, 9.0f * s,
            { bandX, static_cast<int> ((h - margin + 2.0f) * s), bandWidth, static_cast<int> (margin * s) },
            juce::Justification::centred, s, 0.6f, 0.5f, false);
        // The side runs from below the title band to the image's bottom: 400 - 8 - 40 = 352 in the
        // same example. Being square, the box keeps its size when the text is turned.
        const int side = static_cast<int> (h * s - 4.0f * s - t);
        style->drawText (g, yAxisName, 9.0f * s, { 0, static_cast<int> (4.0f * s + t), side, side },
                         juce::Justification::centred, s, 0.6f, 0.5f, true);
    }

    painter.setThickness (1.0f);
    painter.opacity = 0.7f;
    // The axes need the area now, before resized sets it again and widens an empty one to 1 pixel.
    area = { margin, topInset, w - 2.0f * margin, h - margin - topInset };
    // The axes cross where the handle's centre sits for x = 0, y = 0; each fades in from the far end.
    const float axisY = (area.getY() + area.getHeight() - 3.0f) * s;
    // For x = 0 the handle's corner is the area's left edge and its centre 3 further in: (15 + 3)
    // * 2 = 36 at scale 2.
    const float axisX = (area.getX() + 3.0f) * s;
    addFadingLine (painter, static_cast<float> (p), axisY, 0.0f, axisY, 0.5f, 0.05f);
    addFadingLine (painter, axisX, 0.0f, axisX, static_cast<float> (q), 0.5f, 0.05f);
    painter.draw (g);
}
