#pragma once

class EComponent;

/** How a parameter control talks to its owner (the editor). Every call names the parameter by its
    index in the shared parameter order; the sender is the control making the call. A control that
    serves two parameters makes one call per index, x before y. Message thread only.

    Every operation has a do-nothing default, so an owner overrides only what it needs. */
class RvUICallback
{
public:
    virtual ~RvUICallback() = default;

    /** The user moved the control to a new normalized value (0..1, or a parameter's default). */
    virtual void valueChanged (EComponent* /*sender*/, int /*parameterIndex*/, float /*value*/) {}

    /** Reserved: no control calls it and the editor does not override it. */
    virtual void emptyNotice() {}

    /** The parameter's default normalized value, which a double-click restores. */
    virtual float getDefaultValue (int /*parameterIndex*/) { return 0.0f; }

    /** The parameter's current normalized value, which a control's setup starts from. */
    virtual float getParameterValue (int /*parameterIndex*/) { return 0.0f; }

    /** A drag or a click starts changing the parameter; the host groups what follows. */
    virtual void beginGesture (EComponent* /*sender*/, int /*parameterIndex*/) {}

    /** The change that beginGesture opened is complete. */
    virtual void endGesture (EComponent* /*sender*/, int /*parameterIndex*/) {}
};
