/*
 * Holds the parameter tables against a second, written-out copy of their rows, so an accidental
 * edit to a name, default, range or controller fails here. Further tests send rows through
 * makeParameterInfo into a one-entry ParameterBank to check the plain values that come out, and
 * count how often each controller number occurs. Rows are addressed by position throughout, so
 * their order is part of what is checked.
 */
#include "ParameterBank.h"
#include "ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{

struct Row
{
    const char* name;
    float defaultValue;
    float minimum;
    float maximum;
    int controller;
};

// The position is the parameter index. A surplus row does not compile, and a forgotten one is
// filled with zeros and a null name, which the name check rejects.
const Row expectedRows[parameterCount] = {
    { "Main Volume", 0.7f, 0.0f, 1.0f, 7 },
    { "Wave A", 0.0f, 0.0f, 5.0f, 14 },
    { "Wave B", 0.0f, 0.0f, 5.0f, 15 },
    { "Wave Morph", 0.5f, 0.0f, 1.0f, 16 },
    { "Wobble", 0.5f, 0.0f, 1.0f, 17 },
    { "Noise", 0.15f, 0.0f, 1.0f, 18 },
    { "Grain", 0.5f, 0.0f, 1.0f, 19 },
    { "Highcut Frequency", 0.5f, 0.0f, 1.0f, 20 },
    { "Highcut Resonance", 0.2f, 0.03f, 3.0f, 21 },
    { "Attack", 0.2f, 0.0f, 1.0f, 22 },
    { "Release", 0.3f, 0.0f, 1.0f, 23 },
    { "Chorus", 0.5f, 0.0f, 1.0f, 24 },
    { "Attack vel mod", 1.0f, 0.0f, 1.0f, 25 },
    { "High cut vel mod", 1.0f, 0.0f, 1.0f, 26 },
    { "Volume vel mod", 1.0f, 0.0f, 1.0f, 27 },
};

// Defining an entry puts it at its default, so no set is needed before reading. Slot 0 of the
// small bank takes whichever table row is asked for.
float plainAtDefault (int index)
{
    ParameterBank bank (1, 44100.0f);
    bank.define (0, makeParameterInfo (index));
    return bank.plain (0).f;
}

float plainAt (int index, float normalized)
{
    ParameterBank bank (1, 44100.0f);
    bank.define (0, makeParameterInfo (index));
    // An immediate set updates the plain value at once, so no advance is needed.
    bank.setImmediate (0, normalized);
    return bank.plain (0).f;
}

}  // namespace

TEST (ParameterTable, EveryRowHoldsItsExactNameDefaultRangeLinearCurveAndController)
{
    for (int i = 0; i < parameterCount; ++i)
    {
        SCOPED_TRACE (i);
        const Row& row = expectedRows[i];
        EXPECT_STREQ (row.name, parameterNames[i]);
        EXPECT_EQ (row.defaultValue, parameterDefaults[i]);
        EXPECT_EQ (row.minimum, parameterMinimums[i]);
        EXPECT_EQ (row.maximum, parameterMaximums[i]);
        EXPECT_EQ (ParameterCurve::linear, parameterCurves[i]);
        EXPECT_EQ (row.controller, controllerNumberTable[i]);

        const ParameterInfo info = makeParameterInfo (i);
        // On char pointers EXPECT_EQ compares addresses, not text, so a copied name would fail
        // even with equal letters.
        EXPECT_EQ (parameterNames[i], info.name) << "the info points at the table's own string";
        EXPECT_EQ (ParameterCurve::linear, info.curve);
        EXPECT_EQ (row.defaultValue, info.defaultValue);
        EXPECT_EQ (row.minimum, info.minimum.f);
        EXPECT_EQ (row.maximum, info.maximum.f);
    }
}

TEST (ParameterTable, CurvesKeepTheirStoredNumbers)
{
    // The numbers are pinned, so reordering the enumerators or inserting one before the last fails
    // here.
    EXPECT_EQ (0, static_cast<int32_t> (ParameterCurve::linear));
    EXPECT_EQ (1, static_cast<int32_t> (ParameterCurve::integer));
    EXPECT_EQ (2, static_cast<int32_t> (ParameterCurve::squared));
}

TEST (ParameterTable, ResonanceSpansThreeHundredthsToThreeAndSitsAt0624ByDefault)
{
    // 0.03 + 0.2 * (3.0 - 0.03) = 0.624. The tolerances here allow for float rounding.
    EXPECT_NEAR (0.624f, plainAtDefault (8), 1e-6f);
    EXPECT_NEAR (0.03f, plainAt (8, 0.0f), 1e-7f);
    EXPECT_NEAR (3.0f, plainAt (8, 1.0f), 1e-6f);
}

TEST (ParameterTable, PlainDefaultsOfTheUnitRangeParametersEqualTheirNormalizedDefaults)
{
    for (int i = 0; i < parameterCount; ++i)
    {
        // The two wave selectors span 0 to 5 and the resonance 0.03 to 3, so their plain and
        // normalized values differ in general.
        if (i == 1 || i == 2 || i == 8)
            continue;
        EXPECT_EQ (parameterDefaults[i], plainAtDefault (i)) << parameterNames[i];
    }
}

TEST (ParameterTable, WaveSelectorsGiveOneOfSixTablesPerFifthOfTheNormalizedRange)
{
    for (int index : { 1, 2 })
    {
        for (int table = 0; table <= 5; ++table)
        {
            const float plain = plainAt (index, static_cast<float> (table) * 0.2f);
            // Adding one half before the cut absorbs float rounding: 0.6 * 5 may fall just below 3
            // and must still select table 3.
            EXPECT_EQ (table, static_cast<int> (plain + 0.5f)) << parameterNames[index];
        }
        // Table boundaries fall half a step either side: 0.09 -> 0.45 -> table 0, 0.11 -> 0.55 -> table 1.
        EXPECT_EQ (0, static_cast<int> (plainAt (index, 0.09f) + 0.5f));
        EXPECT_EQ (1, static_cast<int> (plainAt (index, 0.11f) + 0.5f));
    }
}

TEST (ParameterTable, OnlyControllerSevenAndFourteenToTwentySevenAreMapped)
{
    for (int controller = 0; controller < 128; ++controller)
    {
        // All rows are counted instead of stopping at the first match, so a controller assigned to
        // two parameters fails as well as a missing one.
        int rows = 0;
        for (int i = 0; i < parameterCount; ++i)
            rows += controllerNumberTable[i] == controller ? 1 : 0;
        const bool mapped = controller == 7 || (controller >= 14 && controller <= 27);
        EXPECT_EQ (mapped ? 1 : 0, rows) << "controller " << controller;
    }
}
