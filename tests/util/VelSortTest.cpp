/*
 * Tests the sort helpers for float and int32 keys: sorts that move a uint32 value with each key,
 * and sorts of keys alone, each ascending and descending. Equal keys must keep their original
 * relative order in both directions. Success returns 0; a zero or negative count or a null array
 * returns -1 and leaves the arrays as they were.
 */
#include <gtest/gtest.h>

#include <vector>

#include "util/VelSort.h"

namespace {

TEST(VelSort, KeysCarryTheirValues)
{
    std::vector<float> keys = {1, 3, 2};
    std::vector<uint32_t> values = {10, 30, 20};
    // Values follow their keys: {1, 3, 2} with {10, 30, 20} becomes {3, 2, 1} with {30, 20, 10}.
    EXPECT_EQ(sortByKeyDescending(keys.data(), values.data(), 3), 0);
    EXPECT_EQ(keys, (std::vector<float>{3, 2, 1}));
    EXPECT_EQ(values, (std::vector<uint32_t>{30, 20, 10}));
    EXPECT_EQ(sortByKey(keys.data(), values.data(), 3), 0);
    EXPECT_EQ(keys, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(values, (std::vector<uint32_t>{10, 20, 30}));
}

TEST(VelSort, EqualKeysKeepTheirOrder)
{
    std::vector<int32_t> keys = {2, 1, 2, 0, 1, 2};
    std::vector<uint32_t> values = {0, 1, 2, 3, 4, 5};
    std::vector<int32_t> ascKeys = keys;
    std::vector<uint32_t> ascValues = values;
    EXPECT_EQ(sortByKey(ascKeys.data(), ascValues.data(), 6), 0);
    EXPECT_EQ(ascKeys, (std::vector<int32_t>{0, 1, 1, 2, 2, 2}));
    // The keys 1 started at positions 1 and 4 and the keys 2 at 0, 2 and 5; the values show those
    // positions still in order.
    EXPECT_EQ(ascValues, (std::vector<uint32_t>{3, 1, 4, 0, 2, 5}));
    EXPECT_EQ(sortByKeyDescending(keys.data(), values.data(), 6), 0);
    EXPECT_EQ(keys, (std::vector<int32_t>{2, 2, 2, 1, 1, 0}));
    // Descending keeps the same 0, 2, 5 order among equal keys rather than reversing it.
    EXPECT_EQ(values, (std::vector<uint32_t>{0, 2, 5, 1, 4, 3}));
}

TEST(VelSort, KeysAlone)
{
    std::vector<float> f = {0.5f, -1.0f, 3.0f, 0.0f};
    EXPECT_EQ(sortValues(f.data(), 4), 0);
    EXPECT_EQ(f, (std::vector<float>{-1.0f, 0.0f, 0.5f, 3.0f}));
    EXPECT_EQ(sortValuesDescending(f.data(), 4), 0);
    EXPECT_EQ(f, (std::vector<float>{3.0f, 0.5f, 0.0f, -1.0f}));
    std::vector<int32_t> i = {4, -2, 9};
    EXPECT_EQ(sortValues(i.data(), 3), 0);
    EXPECT_EQ(i, (std::vector<int32_t>{-2, 4, 9}));
    EXPECT_EQ(sortValuesDescending(i.data(), 3), 0);
    EXPECT_EQ(i, (std::vector<int32_t>{9, 4, -2}));
    // A single element is a valid count and returns 0.
    EXPECT_EQ(sortValues(i.data(), 1), 0);
}

TEST(VelSort, RejectsEmptyCountsAndNullArrays)
{
    float f[2] = {2, 1};
    int32_t k[2] = {2, 1};
    uint32_t v[2] = {0, 1};
    // A zero count is refused even with valid arrays.
    EXPECT_EQ(sortByKey(f, v, 0), -1);
    EXPECT_EQ(sortByKey(f, nullptr, 2), -1);
    EXPECT_EQ(sortByKeyDescending(static_cast<float*>(nullptr), v, 2), -1);
    EXPECT_EQ(sortByKey(k, nullptr, 2), -1);
    // A negative count is refused too.
    EXPECT_EQ(sortByKeyDescending(k, v, -1), -1);
    EXPECT_EQ(sortValues(static_cast<int32_t*>(nullptr), 2), -1);
    EXPECT_EQ(sortValuesDescending(f, 0), -1);
    // None of the refused calls touched the arrays.
    EXPECT_EQ(f[0], 2.0f);  // untouched
    EXPECT_EQ(k[0], 2);
}

}  // namespace
