/*
 * Checks that an optional value records its presence in a flag beside the value, and that the
 * point and size pairs stay separate types. An unset value still reads as zero or empty text, so
 * only the flag tells it from a zero that was set.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "common/value_types.h"

using namespace paramtrans;

TEST(OptionalValue, DefaultIsUnsetZero) {
    const OptionalValue<int> i;
    EXPECT_FALSE(i.has);
    EXPECT_EQ(i.value, 0);
    const OptionalValue<std::string> s;
    EXPECT_FALSE(s.has);
    EXPECT_EQ(static_cast<std::string>(s), "");
    const OptionalValue<IntPoint> p;
    EXPECT_FALSE(p.has);
    EXPECT_EQ(p.value.x, 0);
    EXPECT_EQ(p.value.y, 0);
}

TEST(OptionalValue, ConstructionFromAValueSetsItEvenWhenZero) {
    const OptionalValue<bool> f(false);
    EXPECT_TRUE(f.has);
    EXPECT_FALSE(f.value);
    const OptionalValue<float> z(0.0f);
    EXPECT_TRUE(z.has);
}

TEST(OptionalValue, ConversionIgnoresTheFlag) {
    const OptionalValue<float> unset;
    const OptionalValue<float> set(0.0f);
    EXPECT_TRUE(static_cast<float>(unset) == static_cast<float>(set));
    const OptionalValue<bool> b;
    EXPECT_FALSE(static_cast<bool>(b));

    // The copy must carry the flag; a detour through float and back would come out as set.
    OptionalValue<float> copy = unset;
    EXPECT_FALSE(copy.has);
    EXPECT_EQ(copy.value, 0.0f);
}

TEST(PairTypes, AreDistinctTypes) {
    // Checked at compile time, so a conversion added between the pairs stops the build.
    static_assert(!std::is_convertible<IntSize, IntPoint>::value, "no conversion between pairs");
    static_assert(!std::is_convertible<IntPoint, IntSize>::value, "no conversion between pairs");
    const IntSize s(3, 4);
    EXPECT_EQ(s.width, 3);
    EXPECT_EQ(s.height, 4);
    const FloatSize f;
    EXPECT_EQ(f.width, 0.0f);
}
