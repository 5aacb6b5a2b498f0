/*
 * Tests a float parameter built from a linear taper and a three-decimal number display, first on
 * its own and then through a host automation delegate. It also tests the function that gives each
 * wrapped parameter an identifier no other parameter holds. makeParameter builds the same gain
 * parameter for each test, with overridable identifier, default and bounds. Parameter tests run in
 * LayerFixture, so the host's objects and references must balance when each test ends. The tests
 * pin the defaults, the typed accessors that refuse, automation that stores a value only when the
 * host updates it, clamping and NaN handling, step arithmetic, text conversion under a length
 * limit, and the choice among shortened names.
 */
#include "LayerFixture.h"
#include "aax/AAX_CParameter.h"
#include <cmath>

namespace
{
using Parameters = LayerFixture;

// By default the range is 0 to 1 and the starting value is 0.25, which is also its normalized
// value because the taper is linear.
AAX_CParameter<float> makeParameter (const char* id = "Gain", float defaultValue = 0.25f, float lo = 0.0f, float hi = 1.0f)
{
    return AAX_CParameter<float> (id, AAX_CString ("Gain of the channel"), defaultValue, AAX_CLinearTaperDelegate<float, 0> (lo, hi),
                                  AAX_CNumberDisplayDelegate<float, 3, 0>(), true);
}

TEST_F (Parameters, ANewParameterHoldsItsDefault)
{
    auto p = makeParameter();
    float v = 0;
    EXPECT_TRUE (p.GetValueAsFloat (&v));
    EXPECT_EQ (v, 0.25f);
    EXPECT_EQ (p.GetNormalizedValue(), 0.25);
    // Without SetNumberOfSteps the parameter has 128 steps, and a request for zero steps is
    // ignored.
    EXPECT_EQ (p.GetNumberOfSteps(), 128u);
    p.SetNumberOfSteps (0);
    EXPECT_EQ (p.GetNumberOfSteps(), 128u);
    bool b = false;
    double d = 0;
    int32_t i = 0;
    // Only the float accessors work on a float parameter: the bool, double and int32 ones return
    // false.
    EXPECT_FALSE (p.GetValueAsBool (&b));
    EXPECT_FALSE (p.GetValueAsDouble (&d));
    EXPECT_FALSE (p.GetValueAsInt32 (&i));
    EXPECT_FALSE (p.SetValueWithBool (true));

    auto longID = makeParameter ("AnIdentifierThatIsFarLongerThan31Chars");
    // Identifiers are cut to their first 31 characters.
    EXPECT_STREQ (longID.Identifier(), "AnIdentifierThatIsFarLongerThan");
}

TEST_F (Parameters, ValuesGoThroughTheHostWhenAutomated)
{
    auto* context = aaxhost::makeControllerContext (*host);
    {
        AAX_VAutomationDelegate automation (context);
        auto p = makeParameter();
        p.SetAutomationDelegate (&automation);
        EXPECT_EQ (host->registeredParameters.count ("Gain"), 1u);

        p.SetNormalizedValue (0.7);
        // With a delegate set, SetNormalizedValue only sends touch, set and release to the host.
        // The stored value stays 0.25 until the host answers.
        EXPECT_EQ (p.GetNormalizedValue(), 0.25);
        EXPECT_EQ (host->automation, (std::vector<std::string> { "touch Gain", "set Gain 0.700000", "release Gain" }));
        // The value passes through float, so the host receives double(0.7f) rather than 0.7.
        EXPECT_EQ (host->pending.back().value, double (0.7f));

        host->automation.clear();
        p.UpdateNormalizedValue (0.7);
        EXPECT_FLOAT_EQ (p.GetValue(), 0.7f);
        p.UpdateNormalizedValue (0.7);
        // The second update with the same value reports nothing further to the host.
        EXPECT_EQ (host->automation, (std::vector<std::string> { "current Gain 0.700000" })) << "posted once";
        p.SetAutomationDelegate (nullptr);
        // Removing the delegate unregisters the parameter from the host.
        EXPECT_EQ (host->registeredParameters.count ("Gain"), 0u);
    }
    context->Release();
}

TEST_F (Parameters, TaperAndStepArithmetic)
{
    const AAX_CLinearTaperDelegate<float, 0> inverted (1.0f, 0.0f), flat (2.0f, 2.0f);
    // Bounds given in reverse still clamp into the range: 1.5 becomes 1 and -0.5 becomes 0.
    EXPECT_EQ (inverted.ConstrainRealValue (1.5f), 1.0f);
    EXPECT_EQ (inverted.ConstrainRealValue (-0.5f), 0.0f);
    // A range of zero width maps every real value to 0.5 instead of dividing by zero, and clamps
    // it to 2.
    EXPECT_EQ (flat.RealToNormalized (7.0f), 0.5);
    EXPECT_EQ (flat.ConstrainRealValue (7.0f), 2.0f);

    // A value that is not a number never becomes one of the parameter's values.
    const float nan = std::nanf ("");
    // NaN lands on the taper's first bound: 1 here and -1 for q below.
    EXPECT_EQ (inverted.ConstrainRealValue (nan), 1.0f);
    auto q = makeParameter ("Q", 0.5f, -1.0f, 1.0f);
    q.UpdateNormalizedValue (std::nan (""));
    EXPECT_EQ (q.GetValue(), -1.0f);
    // Setting NaN reports success but leaves the value at the first bound.
    EXPECT_TRUE (q.SetValueWithFloat (nan));
    EXPECT_EQ (q.GetValue(), -1.0f);

    auto p = makeParameter();
    p.SetNumberOfSteps (3);
    // With 3 steps the normalized positions are 0, 0.5 and 1. So 0.5 is step 1, and a step past
    // the end gives 1.0.
    EXPECT_EQ (p.GetStepValueFromNormalizedValue (0.5), 1u);
    EXPECT_EQ (p.GetNormalizedValueFromStep (2), 1.0);
    EXPECT_EQ (p.GetNormalizedValueFromStep (9), 1.0);
    // NaN and values below 0 go to step 0; values above 1 go to the last step, 2.
    EXPECT_EQ (p.GetStepValueFromNormalizedValue (std::nan ("")), 0u);
    EXPECT_EQ (p.GetStepValueFromNormalizedValue (-3.0), 0u);
    EXPECT_EQ (p.GetStepValueFromNormalizedValue (7.0), 2u);
    p.SetNumberOfSteps (1);
    // With a single step, every normalized value is step 0 and every step is 0.0.
    EXPECT_EQ (p.GetStepValueFromNormalizedValue (0.5), 0u);
    EXPECT_EQ (p.GetNormalizedValueFromStep (2), 0.0);
}

TEST_F (Parameters, TextConversions)
{
    const AAX_CNumberDisplayDelegate<float, 3, 0> display;
    // The text is cut to the limit: 4 gives "0.50" and 2 gives "0". A zero or negative limit gives
    // empty text, and the call still returns true.
    const std::pair<int32_t, const char*> cut[] = { { 100, "0.500" }, { 4, "0.50" }, { 2, "0" }, { 0, "" }, { -3, "" } };
    for (const auto& [max, text] : cut)
    {
        AAX_CString s;
        EXPECT_TRUE (display.ValueToString (0.5f, max, &s));
        EXPECT_STREQ (s.Get(), text) << max;
    }
    AAX_CString negative;
    display.ValueToString (-1.25f, &negative);
    EXPECT_STREQ (negative.Get(), "-1.250");

    float v = 9;
    // Reads the leading number and ignores a trailing unit. Text with no number returns false and
    // still writes 0.
    EXPECT_TRUE (display.StringToValue (AAX_CString ("0.75dB"), &v));
    EXPECT_EQ (v, 0.75f);
    EXPECT_FALSE (display.StringToValue (AAX_CString ("dB"), &v));
    EXPECT_EQ (v, 0.0f);

    auto p = makeParameter();
    double n = -1;
    // 1.5 is above the range, so the call fails, but n is set to the clamped 1.0.
    EXPECT_FALSE (p.GetNormalizedValueFromString (AAX_CString ("1.5"), &n)) << "out of range";
    EXPECT_EQ (n, 1.0) << "written all the same";
    AAX_CString text;
    EXPECT_TRUE (p.GetStringFromNormalizedValue (0.5, 4, text));
    EXPECT_STREQ (text.Get(), "0.50");
    EXPECT_TRUE (p.SetValueFromString (AAX_CString ("0.125")));
    EXPECT_EQ (p.GetValue(), 0.125f);
    EXPECT_FALSE (p.SetValueFromString (AAX_CString ("x")));
    EXPECT_FALSE (p.GetValueAsString (nullptr));
}

TEST_F (Parameters, ShortenedNamesPickTheLongestThatFits)
{
    auto p = makeParameter();
    p.SetName (AAX_CString ("Twelve chars"));
    p.AddShortenedName (AAX_CString ("Gain"));
    p.AddShortenedName (AAX_CString ("GainChan"));
    // The longest candidate that fits is chosen: 10 gives "GainChan" (8 characters) and 5 gives
    // "Gain". When nothing fits, as with 2, the shortest is used. 12 and -1 give the full name.
    const std::pair<int32_t, const char*> cases[] = { { 10, "GainChan" }, { 5, "Gain" }, { 2, "Gain" }, { 12, "Twelve chars" }, { -1, "Twelve chars" } };
    for (const auto& [length, name] : cases)
        EXPECT_STREQ (p.ShortenedName (length).Get(), name) << length;
}
} // namespace

#include "aax/wrapper/ParameterIDs.h"

namespace
{
// uniqueParameterID keeps the given identifier cut to 31 characters when that is free. Otherwise
// it tries "Param" plus the index, then appends "_1". The reserved bypass identifier and an empty
// one also fall back to "Param" plus the index.
TEST (ParameterIDs, CutAndRepeatedIdsStayReachable)
{
    using oxlo::aax::uniqueParameterID;
    const std::string longID = "AnIdentifierThatIsFarLongerThan31Characters";
    std::set<std::string> taken;
    const auto first = uniqueParameterID (longID, 0, taken, "MasterBypassID");
    EXPECT_EQ (first, longID.substr (0, 31));
    taken.insert (first);
    // Cut to 31 characters this equals first, which is taken, so it falls back to "Param1".
    const auto second = uniqueParameterID (longID + "Too", 1, taken, "MasterBypassID");
    EXPECT_EQ (second, "Param1");
    taken.insert (second);
    // "Param1" is taken, so index 5 gives "Param5"; once that is taken too, the result is
    // "Param5_1".
    EXPECT_EQ (uniqueParameterID ("Param1", 5, taken, "MasterBypassID"), "Param5");
    taken.insert ("Param5");
    EXPECT_EQ (uniqueParameterID ("Param5", 5, taken, "MasterBypassID"), "Param5_1");
    EXPECT_EQ (uniqueParameterID ("MasterBypassID", 7, taken, "MasterBypassID"), "Param7");
    EXPECT_EQ (uniqueParameterID ("", 8, taken, "MasterBypassID"), "Param8");
}
} // namespace
