#pragma once

#include "EComponent.h"
#include "RvUICallback.h"

#include <map>
#include <ostream>
#include <vector>

/** One call a control made on its callback. */
struct CallbackCall
{
    enum class Kind
    {
        begin,
        value,
        end
    };

    Kind kind;
    const EComponent* sender;
    int index;
    float value;  // 0 for begin and end

    bool operator== (const CallbackCall& other) const
    {
        return kind == other.kind && sender == other.sender && index == other.index && value == other.value;
    }
};

inline CallbackCall beginCall (const EComponent* sender, int index)
{
    return { CallbackCall::Kind::begin, sender, index, 0.0f };
}

inline CallbackCall valueCall (const EComponent* sender, int index, float value)
{
    return { CallbackCall::Kind::value, sender, index, value };
}

inline CallbackCall endCall (const EComponent* sender, int index)
{
    return { CallbackCall::Kind::end, sender, index, 0.0f };
}

// GoogleTest prints mismatching sequences with this.
inline void PrintTo (const CallbackCall& call, std::ostream* out)
{
    static const char* const names[] = { "begin", "value", "end" };
    *out << names[static_cast<int> (call.kind)] << "(" << call.index;
    if (call.kind == CallbackCall::Kind::value)
        *out << ", " << call.value;
    *out << ")";
}

/** An owner that records every begin, value and end call in order, and answers the value queries
    from tables (0 for an index not in them). */
class RecordingCallback : public RvUICallback
{
public:
    void valueChanged (EComponent* sender, int index, float value) override
    {
        calls.push_back (valueCall (sender, index, value));
    }
    void beginGesture (EComponent* sender, int index) override { calls.push_back (beginCall (sender, index)); }
    void endGesture (EComponent* sender, int index) override { calls.push_back (endCall (sender, index)); }
    float getDefaultValue (int index) override { return lookUp (defaults, index); }
    float getParameterValue (int index) override { return lookUp (parameterValues, index); }

    std::vector<CallbackCall> calls;
    std::map<int, float> defaults;
    std::map<int, float> parameterValues;

private:
    static float lookUp (const std::map<int, float>& table, int index)
    {
        const auto found = table.find (index);
        return found == table.end() ? 0.0f : found->second;
    }
};
