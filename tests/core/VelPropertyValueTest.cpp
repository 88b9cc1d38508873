/*
 * Checks how each property value kind converts to bool, int, float and text. A factory table
 * builds one value per case, so a single loop can compare the type number and all four
 * conversions. Separate tests cover NaN and float text under another locale.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "support/CommaLocale.h"
#include "core/VelPropertyValue.h"

namespace {

using Factory = std::function<VelPropertyValue*()>;

template <typename Kind, typename Arg>
Factory make(Arg arg)
{
    // arg is captured by value, so each call builds a fresh value from the same argument.
    return [arg] { return new Kind(arg); };
}

TEST(VelPropertyValue, ConversionsOfEveryKind)
{
    struct Case {
        const char* label;
        Factory create;
        int32_t type;
        bool asBool;
        int32_t asInt;
        float asFloat;
        std::string asString;
    } cases[] = {
        {"base", [] { return new VelPropertyValue; }, -1, false, 0, 0.0f, ""},
        {"true", make<VelPropertyValueBool>(true), 0, true, 1, 1.0f, "1"},
        {"false", make<VelPropertyValueBool>(false), 0, false, 0, 0.0f, "0"},
        {"int -3", make<VelPropertyValueInt>(-3), 1, true, -3, -3.0f, "-3"},
        {"int 0", make<VelPropertyValueInt>(0), 1, false, 0, 0.0f, "0"},
        {"int min", make<VelPropertyValueInt>(INT32_MIN), 1, true, INT32_MIN, -2147483648.0f, "-2147483648"},
        {"float 0.5", make<VelPropertyValueFloat>(0.5f), 2, true, 0, 0.5f, "0.500000"},
        {"float -2.7", make<VelPropertyValueFloat>(-2.7f), 2, true, -2, -2.7f, "-2.700000"},
        {"float 0", make<VelPropertyValueFloat>(0.0f), 2, false, 0, 0.0f, "0.000000"},
        {"float below 2^31", make<VelPropertyValueFloat>(2147483520.0f), 2, true, 2147483520, 2147483520.0f,
         "2147483520.000000"},
        // Out-of-range floats saturate instead of converting undefined.
        {"float 2^31", make<VelPropertyValueFloat>(2147483648.0f), 2, true, INT32_MAX, 2147483648.0f,
         "2147483648.000000"},
        {"float 1e20", make<VelPropertyValueFloat>(1e20f), 2, true, INT32_MAX, 1e20f, "100000002004087734272.000000"},
        {"float -1e20", make<VelPropertyValueFloat>(-1e20f), 2, true, INT32_MIN, -1e20f,
         "-100000002004087734272.000000"},
        {"float inf", make<VelPropertyValueFloat>(INFINITY), 2, true, INT32_MAX, INFINITY, "inf"},
        // The whole number, not a text cut short.
        {"float max", make<VelPropertyValueFloat>(FLT_MAX), 2, true, INT32_MAX, FLT_MAX,
         "340282346638528859811704183484516925440.000000"},
        {"text hello", make<VelPropertyValueString>("hello"), 3, true, 5, 5.0f, "hello"},
        {"text empty", make<VelPropertyValueString>(""), 3, false, 0, 0.0f, ""},
        {"text null", make<VelPropertyValueString>(static_cast<const char*>(nullptr)), 3, false, 0, 0.0f, ""},
        {"text 12", make<VelPropertyValueString>("12"), 3, true, 2, 2.0f, "12"},
    };
    // Floats truncate toward zero, so -2.7 gives -2, and print with six decimals; out-of-range
    // floats clamp to INT32_MAX or INT32_MIN. Strings convert by length, not by parsing: "12"
    // gives 2 and "hello" gives 5, and a null string behaves like an empty one.
    for (const Case& c : cases) {
        std::unique_ptr<VelPropertyValue> value(c.create());
        EXPECT_EQ(value->type(), c.type) << c.label;
        EXPECT_EQ(value->toBool(), c.asBool) << c.label;
        EXPECT_EQ(value->toInt(), c.asInt) << c.label;
        EXPECT_EQ(value->toFloat(), c.asFloat) << c.label;
        EXPECT_EQ(value->toString(), c.asString) << c.label;
    }
}

TEST(VelPropertyValue, NaNConvertsToZero)
{
    VelPropertyValueFloat value(NAN);
    // NaN gives 0 as an int but is true as a bool.
    EXPECT_EQ(value.toInt(), 0);
    EXPECT_TRUE(value.toBool());
    EXPECT_TRUE(std::isnan(value.toFloat()));
}

TEST(VelPropertyValue, FloatTextIgnoresTheProcessLocale)
{
    veltest::CommaLocale comma;
    // The test is skipped when the helper could not switch the process locale.
    if (!comma.active())
        GTEST_SKIP() << "localedef unavailable";
    // The text must be the same "0.500000" as under the default locale.
    EXPECT_EQ(VelPropertyValueFloat(0.5f).toString(), "0.500000");
}

}  // namespace
