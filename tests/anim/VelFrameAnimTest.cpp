/*
 * Checks that frame animations are read from and written to JSON, that files are loaded and saved,
 * and that key values are accessed within their bounds. Keys are parsed from "frame_anim_keys"
 * entries whose times are in milliseconds, and each entry's value field chooses the key kind.
 * Written JSON is compared as text and parsed back, so reading and writing must agree field by
 * field. The file-code test walks the error returns of the load, save and create calls.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "anim/VelFrameAnim.h"
#include "core/VelRef.h"
#include "support/GLTestContext.h"
#include "support/JSONTestUtil.h"

namespace {

using veltest::parseJSON;
using veltest::printJSON;

// Reads {"frame_anim_keys": [<key>]} and answers the one entry.
struct OneKey {
    explicit OneKey(const std::string& key)
    {
        // The entry is wrapped in the document shape that fromJSON expects, so each test can give
        // only the key's own fields.
        auto root = parseJSON(("{\"frame_anim_keys\": [" + key + "]}").c_str());
        EXPECT_EQ(anim.fromJSON(root.get()), 0);
        // An entry that makes no key still takes a slot, so the count is 1 even when keyAt(0) is
        // null.
        EXPECT_EQ(anim.keyCount(), 1u);
    }
    const VelFrameAnimKey* key() const { return anim.keyAt(0); }
    VelFrameAnim anim;
};

std::string roundTrip(const VelFrameAnim& anim)
{
    veltest::JSONPtr json(anim.toJSON(false));
    return printJSON(json.get());
}

TEST(VelFrameAnim, ReadsEachKeyKind)
{
    {
        // Times are in milliseconds, so 500 reads as 0.5 s. "bezier" reads as interpolation code
        // 2. Three floats give a count of 3 but one value, so each value here spans three numbers.
        OneKey k(R"({"time": 500, "float_values": [0, 0.5, 1], "interpolation": "bezier"})");
        ASSERT_NE(k.key(), nullptr);
        EXPECT_EQ(k.key()->keyType(), VelFrameAnimKey::TypeFloat);
        EXPECT_FLOAT_EQ(k.key()->time(), 0.5f);
        EXPECT_EQ(k.key()->count(), 3);
        EXPECT_EQ(k.key()->interpolation(), 2);
        EXPECT_EQ(k.key()->valueCount(), 1);
        EXPECT_EQ(k.key()->floatAt(1), 0.5f);
    }
    {
        // A lone number stands for a one-value array. 300 does not fit in a byte and keeps 300 -
        // 256 = 44.
        OneKey k(R"({"time": 250, "uint8_values": 300})");
        ASSERT_NE(k.key(), nullptr);
        EXPECT_EQ(k.key()->keyType(), VelFrameAnimKey::TypeUint8);
        EXPECT_FLOAT_EQ(k.key()->time(), 0.25f);
        EXPECT_EQ(k.key()->count(), 1);
        EXPECT_EQ(k.key()->firstUint8(), 44);
    }
    {
        // A frame_id makes an id key even when value arrays are also present.
        OneKey k(R"({"frame_id": 7, "float_values": [1]})");
        ASSERT_NE(k.key(), nullptr);
        EXPECT_EQ(k.key()->keyType(), VelFrameAnimKey::TypeId);
        EXPECT_EQ(k.key()->frameId(), 7u);
    }
    {
        // An invalid float_values field yields no key, even with a valid uint8 array in the same
        // entry.
        OneKey k(R"({"float_values": "x", "uint8_values": [1]})");
        EXPECT_EQ(k.key(), nullptr);
    }
}

TEST(VelFrameAnim, ReadsInterpolation)
{
    const std::pair<const char*, int> cases[] = {
        {"\"linear\"", 1}, {"\"bezier\"", 2}, {"true", 1}, {"\"cubic\"", 0}, {"\"LINEAR\"", 0}, {"1", 0}};
    for (const auto& [text, code] : cases) {
        OneKey k(std::string(R"({"int32_values": [1], "interpolation": )") + text + "}");
        ASSERT_NE(k.key(), nullptr) << text;
        EXPECT_EQ(k.key()->interpolation(), code) << text;
    }
}

TEST(VelFrameAnim, NegativeTimesReadAsZero)
{
    // A negative time in milliseconds is clamped to zero.
    OneKey k(R"({"time": -5, "int32_values": 1})");
    ASSERT_NE(k.key(), nullptr);
    EXPECT_EQ(k.key()->time(), 0.0f);
}

TEST(VelFrameAnim, LongArraysKeepTheirFirst65535Numbers)
{
    std::string values = "[";
    for (int i = 0; i < 70000; ++i)
        values += (i ? "," : "") + std::to_string(i % 100);
    OneKey k("{\"uint8_values\": " + values + "]}");
    ASSERT_NE(k.key(), nullptr);
    // The value count is held in 16 bits, so reading stops after 65535 numbers, the last being
    // 65534 % 100 = 34.
    EXPECT_EQ(k.key()->count(), 65535);
    EXPECT_EQ(k.key()->uint8At(65534), 65534 % 100);
    EXPECT_EQ(k.key()->uint8At(65535), 0);  // beyond the count: 0, not a read past the array
}

TEST(VelFrameAnim, KeyAccessStaysWithinTheValues)
{
    // A default float key has no values. Reads of it give 0, and writes to it are dropped.
    VelFrameAnimKeyFloat empty;
    EXPECT_EQ(empty.firstFloat(), 0.0f);
    empty.setFirstFloat(3.0f);  // nothing to write
    EXPECT_EQ(empty.floatValues(), nullptr);

    const float values[] = {1.0f, 2.0f};
    VelFrameAnimKeyFloat two(values, 2, 0.5f);
    // Index 2 lies past the two values, so the write is ignored, the read gives 0 and there is no
    // pointer.
    two.setFloatAt(2, 9.0f);
    EXPECT_EQ(two.floatAt(2), 0.0f);
    EXPECT_EQ(two.floatValuePtr(2), nullptr);
    EXPECT_EQ(two.floatAt(1), 2.0f);
}

TEST(VelFrameAnim, KeyTimesRoundTripInMilliseconds)
{
    // Each millisecond count, including one beyond the range of 16 bits, must come back unchanged
    // after conversion to seconds and back.
    for (uint32_t ms : {1u, 33u, 66u, 132u, 999u, 8192004u}) {
        VelFrameAnimKeyId key;
        key.setTimeMs(static_cast<int32_t>(ms));
        EXPECT_EQ(key.timeMs(), ms);
    }
    VelFrameAnimKeyId key(0.0015f, 0);
    // 0.0015 s is 1.5 ms, which reads back as 1 ms.
    EXPECT_EQ(key.timeMs(), 1u);
    key.setTime(-1.0f);
    EXPECT_EQ(key.timeMs(), 0u);
    // 1e10 s is far beyond the range of 32-bit milliseconds, so it saturates at UINT32_MAX instead
    // of wrapping.
    key.setTime(1e10f);
    EXPECT_EQ(key.timeMs(), UINT32_MAX);
}

TEST(VelFrameAnim, WritesKeysAsTheyRead)
{
    // Slot 2 is left empty to show how a missing key is written.
    VelFrameAnim anim(4);
    const int32_t ints[] = {7, -3};
    anim.setKeyAt(0, new VelFrameAnimKeyInt32(ints, 2, 0.0015f));
    const float one = 0.5f;
    auto* single = new VelFrameAnimKeyFloat(&one, 1, 0.25f);
    single->setInterpolation(VelFrameAnimKey::InterpolationLinear);
    anim.setKeyAt(1, single);
    anim.setKeyAt(3, new VelFrameAnimKeyId(1.0f, 5));
    anim.setName("walk");
    // The name comes first, times are in whole milliseconds, and a single value is written as a
    // number, not an array. Interpolation appears only for the key that was given one. The empty
    // slot is written as {}.
    EXPECT_EQ(roundTrip(anim),
              R"({"name":"walk","frame_anim_keys":[{"time":1,"int32_values":[7,-3]},)"
              R"({"time":250,"float_values":0.5,"interpolation":"linear"},{},{"time":1000,"frame_id":5}]})");

    VelFrameAnim back;
    auto json = parseJSON(roundTrip(anim).c_str());
    // Reading the written text and writing it again gives the same text.
    ASSERT_EQ(back.fromJSON(json.get()), 0);
    EXPECT_EQ(roundTrip(back), roundTrip(anim));
    EXPECT_EQ(back.keyAt(2), nullptr);  // the empty entry keeps its index
    EXPECT_EQ(back.int32ValueAt(0, 1), -3);
}

TEST(VelFrameAnim, LargeFrameIdsSurviveSaving)
{
    // A frame id of -1 is stored as the unsigned 32-bit value 0xFFFFFFFF. It must be written in a
    // form that reads back as the same value.
    OneKey k(R"({"frame_id": -1})");
    ASSERT_NE(k.key(), nullptr);
    EXPECT_EQ(k.key()->frameId(), 0xFFFFFFFFu);
    VelFrameAnim back;
    auto json = parseJSON(roundTrip(k.anim).c_str());
    back.fromJSON(json.get());
    EXPECT_EQ(back.frameIdAt(0), 0xFFFFFFFFu);
}

TEST(VelFrameAnim, AnUnnamedAnimationWithoutKeysIsTheHeaderAlone)
{
    VelFrameAnim anim;
    veltest::JSONPtr json(anim.toJSON(true));
    // toJSON(true) adds the vel_info header. With no name and no keys, nothing else is written.
    EXPECT_EQ(printJSON(json.get()), R"({"vel_info":{"data_type":"VELFAN","version":"2.0"}})");
}

TEST(VelFrameAnim, TotalTimeAndResize)
{
    VelFrameAnim anim(3);
    anim.setKeyAt(0, new VelFrameAnimKeyId(0.5f, 0));
    anim.setKeyAt(1, new VelFrameAnimKeyId(0.25f, 0));
    anim.setKeyAt(2, new VelFrameAnimKeyId(1.0f, 0));
    // The total time is the sum of the key times: 0.5 + 0.25 + 1.0 = 1.75.
    EXPECT_EQ(anim.totalTime(), 1.75f);
    // Resizing to the current count leaves the keys in place.
    EXPECT_EQ(anim.resizeKeys(3), 0);
    EXPECT_NE(anim.keyAt(0), nullptr);
    // Resizing to a different count leaves empty slots, so the old keys are gone and the total
    // time drops to 0.
    EXPECT_EQ(anim.resizeKeys(2), 0);
    EXPECT_EQ(anim.keyCount(), 2u);
    EXPECT_EQ(anim.keyAt(0), nullptr);
    EXPECT_EQ(anim.totalTime(), 0.0f);
}

TEST(VelFrameAnim, DumpListsEveryKey)
{
    VelFrameAnim anim(2);
    anim.setKeyAt(0, new VelFrameAnimKeyId(0.5f, 3));
    testing::internal::CaptureStdout();
    anim.dump();
    // The missing key in slot 1 prints as time 0.000 and frame 0.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n------------------- FRAME ANIM INFO -------------------\n"
              "Number of keys: 2\n"
              "key: time, frame\n"
              "0: 0.500, 3\n"
              "1: 0.000, 0\n"
              "-------------------------------------------------------\n\n");
}

TEST(VelFrameAnim, FileCodes)
{
    veltest::TempDir dir;
    VelFrameAnim anim;
    // The load codes are: -1 no path, -2 file not opened, -3 empty file, -4 JSON that cannot be
    // used. fromJSON(nullptr) shares the last code.
    EXPECT_EQ(anim.loadFromFile(nullptr), -1);
    EXPECT_EQ(anim.loadFromFile(dir.file("missing.vfa").c_str()), -2);
    std::ofstream(dir.file("empty.vfa")).flush();
    EXPECT_EQ(anim.loadFromFile(dir.file("empty.vfa").c_str()), -3);
    std::ofstream(dir.file("bad.vfa")) << "{\"frame_anim_keys\": [";
    EXPECT_EQ(anim.loadFromFile(dir.file("bad.vfa").c_str()), -4);
    EXPECT_EQ(anim.fromJSON(nullptr), -4);
    // A file that cannot be created gives -3, and a null path gives -1.
    EXPECT_EQ(anim.saveToFile(dir.file("no/such/folder.vfa").c_str(), false), -3);
    EXPECT_EQ(anim.saveToFile(nullptr, false), -1);

    anim.reserveKeys(1);
    // 0.033 s is saved as 33 ms and read back as 33.
    anim.setKeyAt(0, new VelFrameAnimKeyId(0.033f, 2));
    anim.setName("saved");
    ASSERT_EQ(anim.saveToFile(dir.file("ok.vfa").c_str(), true), 0);

    VelFrameAnim* loaded = nullptr;
    EXPECT_EQ(VelFrameAnim::create(nullptr, &loaded), -1);
    EXPECT_EQ(VelFrameAnim::create(dir.file("ok.vfa").c_str(), &loaded), 0);
    VelRef<VelFrameAnim> owner = VelRef<VelFrameAnim>::adopt(loaded);
    // create() refuses to overwrite an output pointer that is already set, with -2, and the first
    // animation stays in place.
    EXPECT_EQ(VelFrameAnim::create(dir.file("ok.vfa").c_str(), &loaded), -2);
    EXPECT_STREQ(loaded->name(), "saved");
    EXPECT_EQ(loaded->frameIdAt(0), 2u);
    EXPECT_EQ(loaded->keyAt(0)->timeMs(), 33u);

    VelFrameAnim* failed = nullptr;
    // When the file fails to parse, create() still hands out the new object along with -4.
    EXPECT_EQ(VelFrameAnim::create(dir.file("bad.vfa").c_str(), &failed), -4);
    ASSERT_NE(failed, nullptr);  // left for the caller to release
    velRelease(failed);
}

}  // namespace
