/*
 * Turns mouse input into normalized parameter values and reports them to the owner through
 * callback. The protocol is fixed at construction, and the handlers reach values only through the
 * virtual axis accessors, so a control with several parameters reuses them unchanged. In the
 * continuous protocol a press opens the gestures, each drag is applied, clamped and reported, and
 * the release closes them, with lastMousePosition carried between events. In the discrete protocol
 * pressedItem links the press to its release.
 */
#include "EComponent.h"

EComponent::EComponent() = default;

EComponent::EComponent (Input inputProtocol) : input (inputProtocol) {}

EComponent::~EComponent() = default;

void EComponent::setCallback (RvUICallback* newCallback)
{
    callback = newCallback;
}

void EComponent::setValue (float newValue, bool repaintNow)
{
    value = newValue;
    if (repaintNow)
        repaint();
}

void EComponent::setValue (float newValue)
{
    // Goes through the virtual two-argument version, so an override of that one also receives
    // these calls.
    setValue (newValue, true);
}

float EComponent::getValue() const
{
    return value;
}

void EComponent::setParameterIndex (int newIndex)
{
    parameterIndex = newIndex;
}

int EComponent::getParameterIndex() const
{
    return parameterIndex;
}

float EComponent::getValueForParameter (int /*index*/) const
{
    return getValue();
}

void EComponent::setValueForParameter (int /*index*/, float newValue)
{
    setValue (newValue);
}

int EComponent::getNumAxes() const
{
    return 1;
}

int EComponent::getAxisParameterIndex (int /*axis*/) const
{
    return parameterIndex;
}

float EComponent::getAxisValue (int /*axis*/) const
{
    return value;
}

void EComponent::setAxisValue (int /*axis*/, float newValue)
{
    // No repaint here; reportValue and the discrete release repaint after storing.
    value = newValue;
}

float EComponent::getDragRate() const
{
    return 1.0f;
}

void EComponent::dragBy (juce::Point<float> movement)
{
    // Screen y grows downwards, hence the minus: 25 px up on a control 100 px high is movement.y =
    // -25 and adds 0.25. The result may leave 0..1 until mouseDrag clamps it.
    value = value - movement.y / static_cast<float> (getHeight());
}

double EComponent::getWheelMovement (int /*axis*/, const juce::MouseWheelDetails& wheel) const
{
    return static_cast<double> (wheel.deltaY);
}

int EComponent::getItemAt (juce::Point<float> position) const
{
    // Truncation makes -0.5 count as 0 and so as inside, while a position equal to the width is
    // outside.
    const int x = static_cast<int> (position.x);
    const int y = static_cast<int> (position.y);
    return x >= 0 && x < getWidth() && y >= 0 && y < getHeight() ? 0 : -1;
}

std::optional<float> EComponent::getValueForCompletedClick (int /*item*/) const
{
    return std::nullopt;
}

void EComponent::setupParameter (RvUICallback* owner, int index)
{
    parameterIndex = index;
    // The owner is read at once, so it must not be null here, although callback may be null
    // elsewhere.
    value = owner->getParameterValue (index);
    callback = owner;
}

float EComponent::clampToUnit (float v) noexcept
{
    if (v < 0.0f)
        return 0.0f;
    if (v > 1.0f)
        return 1.0f;
    return v;
}

void EComponent::reportValue (int axis, float newValue)
{
    // Stored before the callback runs, so an owner that reads the control back during valueChanged
    // gets the new value.
    setAxisValue (axis, newValue);
    if (callback != nullptr)
        callback->valueChanged (this, getAxisParameterIndex (axis), newValue);
    repaint();
}

void EComponent::beginGestures()
{
    if (callback != nullptr)
        for (int axis = 0; axis < getNumAxes(); ++axis)
            callback->beginGesture (this, getAxisParameterIndex (axis));
}

void EComponent::endGestures()
{
    if (callback != nullptr)
        for (int axis = 0; axis < getNumAxes(); ++axis)
            callback->endGesture (this, getAxisParameterIndex (axis));
}

// All axes take their new values before the first report, so a callback reading the control
// during a report sees the whole step.
void EComponent::reportAllAxes()
{
    for (int axis = 0; axis < getNumAxes(); ++axis)
        reportValue (axis, getAxisValue (axis));
}

void EComponent::mouseDown (const juce::MouseEvent& event)
{
    switch (input)
    {
        case Input::continuous:
            // Restarts the drag measurement at each press; otherwise the first drag would also
            // count the distance from where the last one ended.
            lastMousePosition = event.getMouseDownPosition();
            beginGestures();
            break;
        case Input::discrete:
            // A press that hits no item leaves -1 here, which makes the matching mouseUp do
            // nothing.
            pressedItem = getItemAt (event.position);
            if (pressedItem >= 0)
                repaint();
            break;
        case Input::none:
            juce::Component::mouseDown (event);
            break;
    }
}

void EComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (input != Input::continuous)
    {
        juce::Component::mouseDrag (event);
        return;
    }
    const auto position = event.getPosition();
    // Only the movement since the last event counts, so pressing or releasing Alt during a drag
    // changes the speed without a jump. With Alt, 50 px up at rate 1 becomes -5, which raises a
    // 100 px high control by 0.05.
    auto movement = (position - lastMousePosition).toFloat() * getDragRate();
    if (event.mods.isAltDown())
        movement = movement * 0.1f;
    lastMousePosition = position;
    dragBy (movement);
    // Clamping at each step discards travel beyond the ends: after overshooting 1, the value falls
    // as soon as the mouse turns back.
    for (int axis = 0; axis < getNumAxes(); ++axis)
        setAxisValue (axis, clampToUnit (getAxisValue (axis)));
    reportAllAxes();
}

void EComponent::mouseUp (const juce::MouseEvent& event)
{
    switch (input)
    {
        case Input::continuous:
            endGestures();
            break;
        case Input::discrete:
        {
            if (pressedItem < 0)
                return;
            // Releasing on a different item cancels the click: nothing is stored or reported, but
            // the pressed mark is still cleared and repainted below.
            if (getItemAt (event.position) == pressedItem)
                if (const auto newValue = getValueForCompletedClick (pressedItem))
                {
                    // One click is one whole gesture, reported at the release.
                    setAxisValue (0, *newValue);
                    if (callback != nullptr)
                    {
                        // A discrete control reports its first axis only. pressedItem is still set
                        // during these three calls.
                        const int index = getAxisParameterIndex (0);
                        callback->beginGesture (this, index);
                        callback->valueChanged (this, index, *newValue);
                        callback->endGesture (this, index);
                    }
                }
            pressedItem = -1;
            repaint();
            break;
        }
        case Input::none:
            juce::Component::mouseUp (event);
            break;
    }
}

// JUCE delivers the double-click after the second release, whose mouseUp has already closed that
// press's gesture; the reset is reported without one. Without a callback there is no default.
void EComponent::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (input != Input::continuous)
    {
        juce::Component::mouseDoubleClick (event);
        return;
    }
    if (callback == nullptr)
        return;
    // Defaults are stored as the owner gives them, without the clamp that drags and wheel steps
    // get.
    for (int axis = 0; axis < getNumAxes(); ++axis)
        setAxisValue (axis, callback->getDefaultValue (getAxisParameterIndex (axis)));
    reportAllAxes();
}

void EComponent::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (input != Input::continuous)
    {
        juce::Component::mouseWheelMove (event, wheel);
        return;
    }
    const double step = event.mods.isAltDown() ? 0.02 : 0.2;
    for (int axis = 0; axis < getNumAxes(); ++axis)
    {
        // A deltaY of 0.5 moves the value by 0.1, or by 0.01 with Alt. Wheel steps are reported
        // without opening a gesture.
        const double sum = static_cast<double> (getAxisValue (axis)) + getWheelMovement (axis, wheel) * step;
        setAxisValue (axis, clampToUnit (static_cast<float> (sum)));
    }
    reportAllAxes();
}
