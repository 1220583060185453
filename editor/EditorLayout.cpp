/*
 * Computes the bounds of the editor's parts from its size, the background's free areas and the
 * display scale. compute starts from placeFrame's result, derives the values the orientations
 * need, then lets one of them fill in the controls of the same object. Inside each orientation the
 * order of assignments matters, because later parts read the whole-pixel bounds of earlier ones.
 * Landscape builds one centred row; portrait builds two rows next to a column in the secondary
 * area.
 */
#include "EditorLayout.h"

namespace
{
// Whole pixels truncate toward zero, from float or double alike.
int px (double v)
{
    return static_cast<int> (v);
}

juce::Rectangle<int> box (double x, double y, double w, double h)
{
    // Position and size truncate separately, so the right edge can fall short of x + w: x 10.6
    // with w 20.6 ends at 30, not 31.
    return { px (x), px (y), px (w), px (h) };
}

float toFloat (int v)
{
    return static_cast<float> (v);
}
}  // namespace

EditorLayout EditorLayout::placeFrame (const Inputs& in)
{
    EditorLayout layout;
    layout.presetManager = { 0, 0, in.width, in.height };
    layout.presetButton = { in.width - in.stripWidth - 5, 5, in.stripWidth, in.stripHeight };
    layout.background = { 0, 0, in.width, in.height };
    return layout;
}

EditorLayout EditorLayout::compute (const Inputs& in)
{
    EditorLayout layout = placeFrame (in);
    const auto& c = in.contentArea;
    const float mid = toFloat (c.getHeight()) * 0.5f + toFloat (c.getY());
    // The right-hand limit of the pad zone.
    const float right = toFloat (c.getWidth()) * 0.4f + toFloat (c.getX());
    // The radio groups' images are drawn at physical resolution; above scale 1 they sit further left.
    const float radioOffset = in.scale > 1.0f ? -15.0f : 3.0f;
    if (in.width >= in.height)
        layout.placeLandscape (in, mid, right, radioOffset);
    else
        layout.placePortrait (in, right, radioOffset);
    return layout;
}

void EditorLayout::placeLandscape (const Inputs& in, float mid, float right, float radioOffset)
{
    const float cx = toFloat (in.contentArea.getX());
    const float cw = toFloat (in.contentArea.getWidth());
    const float ch = toFloat (in.contentArea.getHeight());
    const float s = in.scale;

    // The height of the sliders and of the control row.
    float hh = static_cast<float> (static_cast<double> (ch) * 0.5);
    // The cap takes hold once the content area is taller than 340.
    if (hh > 170.0f)
        hh = 170.0f;
    // The slider width and the unit of horizontal spacing.
    float unit = cw * 0.0625f;
    // The unit is a sixteenth of the content width, held between 30 and 60. From 480 to 960 wide
    // the row fills the area exactly; at 400 the unit stays 30, the row is 480 wide and starts 40
    // left of the area.
    if (unit > 60.0f)
        unit = 60.0f;
    else if (unit < 30.0f)
        unit = 30.0f;
    // A row 16 units wide, centred in the content area, and centred vertically.
    const float left = cx + (cw - unit * 16.0f) * 0.5f;
    const float top = mid - hh * 0.5f;

    waveASelector = box (radioOffset + left, top - 50.0f, 80, 50);
    waveBSelector = box (radioOffset + left, top + hh + 10.0f, 80, 50);
    const float morphShift = s > 1.0f ? -4.0f : 0.0f;
    // Centres the slider on the selector's image, whose logical width shrinks with the scale, so
    // waveASelector must be set first. With unit 60 the slider starts at left + 14 at scale 1 and
    // at left - 10 at scale 2.
    morphSlider =
        box ((toFloat (waveASelector.getWidth()) / s) * 0.5f - unit * 0.5f + left + 4.0f + morphShift, top, unit, hh);
    wobbleSlider = box (unit * 1.5f + left, top, unit, hh);

    const float padX = unit * 2.8f + left;
    // The pad is as wide as the row is high unless that would cross the zone's limit. With a
    // content area 480 wide at x 0, padX is 84 and right is 192, so a row height of 170 is cut to
    // a width of 108.
    const float padWidth = padX + hh > right ? right - padX : hh;
    noiseGrainPad = box (padX, top - 10.0f, padWidth, hh + 10.0f);

    // The parts right of the pad are measured from right2: the zone's limit, or the pad's
    // whole-pixel right edge if that lies further right.
    float right2 = right;
    if (toFloat (noiseGrainPad.getRight()) > right)
        right2 = toFloat (noiseGrainPad.getRight());
    const double r2 = right2;
    const double h = hh;
    const double t = top;
    const double u = unit;

    // Two knobs of 0.48 of the row height stack with a gap: at height 170 each is 81, the upper
    // ends at about top + 76 and the lower starts at about top + 93.
    const int knob = px (h * 0.48);
    hiCutKnob = box (r2, top - 5.0f, knob, knob);
    resoKnob = box (r2, h * 0.52 + t + 5.0, knob, knob);
    attackSlider = box (u * 2.2 + r2, top, unit, hh);
    releaseSlider = box (u * 3.3 + r2, top, unit, hh);
    chorusSlider = box (u * 4.4 + r2, top, unit, hh);

    // The Volume knob takes what is left, at least 80, but never more than the row's height.
    float volume = cw - (unit * 4.0f + right2);
    if (volume < 80.0f)
        volume = 80.0f;
    // The cap comes after the minimum so that it wins in a low row: at height 60 the knob is 60,
    // not 80.
    if (volume > hh)
        volume = hh;
    const double v = volume;
    const double middle = h * 0.5 + t;
    const double vy = middle - v * 0.5;
    const double vx = u * 5.5 + r2;
    volumeKnob = box (vx, vy, v, v);
    volumeVelModSwitch = box (v * 0.5 - 32.0 + vx, v * 0.85 + vy, 70, 30);
    // Straddles the gap between the two stacked knobs, centred near hiCutKnob's middle, so that
    // knob's bounds must already be set.
    hiCutVelModSwitch = box (hiCutKnob.getWidth() * 0.5 + hiCutKnob.getX() - 30.0, middle - 17.0, 70, 30);
    attackVelModSwitch = box (attackSlider.getX(), top - 31.0f, 70, 30);
}

void EditorLayout::placePortrait (const Inputs& in, float right, float radioOffset)
{
    const float cx = toFloat (in.contentArea.getX());
    const float cy = toFloat (in.contentArea.getY());
    const float cw = toFloat (in.contentArea.getWidth());
    const float ch = toFloat (in.contentArea.getHeight());
    const auto& a = in.secondaryArea;
    const float s = in.scale;

    // A third of the content height is the vertical unit here. The upper sliders are centred about
    // the middle of the first third before the selector's height is added: a height of 600 gives
    // hp 170 and top about cy + 14.9.
    const float p = ch * 0.333f;
    const float column = cw / 6.0f;
    float hp = static_cast<float> (static_cast<double> (ch) * 0.3);
    if (hp > 170.0f)
        hp = 170.0f;
    float sliderWidth = column;
    if (sliderWidth > 50.0f)
        sliderWidth = 50.0f;
    else if (sliderWidth < 30.0f)
        sliderWidth = 30.0f;
    const float leftEdge = cx + (cw - column * 6.0f) * 0.5f;
    const double l6 = leftEdge + 60.0f;
    const double sw = sliderWidth;
    const double halfP = static_cast<double> (p) * 0.5;
    const float top = static_cast<float> (static_cast<double> (cy) + halfP) - hp * 0.5f;
    const double c = column;

    const double x = static_cast<double> (toFloat (a.getX()) + radioOffset) + a.getWidth() * 0.4;
    // The shift to the left is in physical pixels, so it is 20 units at scale 1 and 10 at scale 2.
    const double radioX = x - static_cast<double> (20.0f / s);
    waveASelector = box (radioX, top, 75, 50);
    waveBSelector = box (radioX, top + hp + 60.0f, 75, 50);
    // Hangs directly below waveASelector, using the 50 that both selectors have as height.
    // waveBSelector's 60 below top + hp thus leaves about 10 free under the slider.
    morphSlider = box (a.getX() + a.getWidth() * 0.4 - sw * 0.5 + 16.0,
                       waveASelector.getY() + waveBSelector.getHeight(), sliderWidth, hp);

    // The truncated slider top becomes the shared top of the upper row, which keeps the pad,
    // attack and release level with morphSlider.
    const int my = morphSlider.getY();
    noiseGrainPad = box (c * 0.5 + l6, my, c * 2.5, hp);
    const double ax = c * 3.3 + l6;
    attackVelModSwitch = box (ax + sw * 0.5 - 30.0, my - 30, 70, 30);
    attackSlider = box (ax, my, sliderWidth, hp);
    releaseSlider = box (c * 4.2 + l6, my, sliderWidth, hp);
    volumeKnob = box (in.width - in.titleHeight - 10, 50, in.titleHeight, in.titleHeight);

    // The lower row starts 1.4 units below the upper one; at height 600 that is about 280, well
    // clear of sliders 170 high.
    const auto ky = static_cast<float> (static_cast<double> (p) * 1.4 + my);
    const int knob = px (p * 0.5f);
    hiCutKnob = box (right, ky, knob, knob);
    resoKnob = box (right, static_cast<double> (ky) + halfP, knob, knob);
    chorusSlider = box (c * 3.6 + l6, ky, sliderWidth, hp);
    const float chorusToRight = toFloat (chorusSlider.getX()) - right;
    // Mirrors chorusSlider about the knobs, so that slider must be placed first. With right 200, a
    // knob side of 100 and the chorus at 340, the gap is 40; a slider 50 wide then goes to 110 and
    // ends at 160, also 40 from the knobs.
    const auto wobbleX =
        static_cast<float> (static_cast<double> (right) - (static_cast<double> (chorusToRight) - halfP) - sw);
    wobbleSlider = box (wobbleX, ky, sliderWidth, hp);
    volumeVelModSwitch =
        box (volumeKnob.getX() + in.titleHeight * 0.5 - 32.0, volumeKnob.getY() + in.titleHeight * 0.85, 70, 30);
    hiCutVelModSwitch = box (p * 0.25f + right - 32.0f, ky - 30.0f, 70, 30);
}
