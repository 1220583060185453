#pragma once

/** How the preset browser reaches its owner, the editor, which implements it. Message thread only. */
class PresetManagerDelegate
{
public:
    virtual ~PresetManagerDelegate() = default;

    /** Sets each of the instrument's 15 parameters to values[i] (normalized, in parameter order),
        with host notification and without change gestures. */
    virtual void setValues (const float* values) = 0;
    /** The 15 current normalized parameter values, in the owner's own array, valid until the next
        call; count receives their number. */
    virtual const float* getValues (int& count) = 0;
    /** Removes the browser from the owner's children; nothing when it is not one. */
    virtual void hidePresetManager() = 0;
    /** Shows the browser as the owner's topmost child. */
    virtual void showPresetManager() = 0;
};
