#pragma once

/** How the on-screen keyboard reports its notes to its owner. Message thread only. */
class RvKeyboardDelegate
{
public:
    virtual ~RvKeyboardDelegate() = default;

    /** Note number 0..127, velocity 0..1. */
    virtual void noteOn (int note, float velocity) = 0;
    virtual void noteOff (int note, float velocity) = 0;
    /** Reserved: nothing calls it. */
    virtual void emptyNotice() {}
};
