/*
 * Checks a name-to-value map of typed property values. Setters replace by name whatever the kind,
 * and lookups and equality tests need the exact kind. Members are read from and written to a JSON
 * object, and clone replaces a target map with a deep copy. describe prints chosen entries as
 * name, type number and text, so a whole map can be compared as one string.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/JSONTestUtil.h"
#include "core/VelPropertyMap.h"

namespace {

using veltest::JSONPtr;

// "name:type:text;" for every entry in order, to compare whole maps.
std::string describe(const VelPropertyMap& map, std::initializer_list<const char*> names)
{
    std::string text;
    for (const char* name : names) {
        // Names not in the map are skipped, so only present entries appear, in the order the names
        // are given.
        if (VelPropertyValue* value = map.value(name))
            text += std::string(name) + ":" + std::to_string(value->type()) + ":" + value->toString() + ";";
    }
    return text;
}

TEST(VelPropertyMap, SettersReplaceAndIgnoreBadNames)
{
    VelPropertyMap map;
    map.setString("a", "x");
    // Setting an int over a string under the same name replaces it, leaving one entry.
    map.setInt("a", 1);
    EXPECT_EQ(map.count(), 1u);
    EXPECT_EQ(map.value("a")->type(), VelPropertyValue::TypeInt);
    EXPECT_EQ(map.valueOfType("a", VelPropertyValue::TypeString), nullptr);
    EXPECT_NE(map.valueOfType("a", VelPropertyValue::TypeInt), nullptr);
    map.setBool(nullptr, true);
    map.setFloat("", 1.0f);
    // A null or empty name is ignored, while a null string value is stored as an empty string.
    map.setString("s", nullptr);
    EXPECT_EQ(map.count(), 2u);
    EXPECT_EQ(map.value(nullptr), nullptr);
    EXPECT_EQ(map.value(""), nullptr);
    EXPECT_EQ(map.value("missing"), nullptr);
    EXPECT_TRUE(map.stringEquals("s", ""));
    map.remove("a");
    map.remove(nullptr);
    EXPECT_EQ(map.count(), 1u);
    map.clear();
    EXPECT_EQ(map.count(), 0u);
}

TEST(VelPropertyMap, EqualityNeedsTheExactKind)
{
    VelPropertyMap map;
    map.setBool("b", true);
    map.setInt("i", 1);
    map.setFloat("f", 1.0f);
    map.setString("s", "1");
    struct Case {
        const char* name;
        bool asBool, asInt, asFloat, asString;
    } cases[] = {
        {"b", true, false, false, false},
        {"i", false, true, false, false},
        {"f", false, false, true, false},
        {"s", false, false, false, true},
        {"missing", false, false, false, false},
    };
    // Equality needs both the kind and the value: int 1 never matches bool true or float 1.0, and
    // a missing name matches nothing.
    for (const Case& c : cases) {
        EXPECT_EQ(map.boolEquals(c.name, true), c.asBool) << c.name;
        EXPECT_EQ(map.intEquals(c.name, 1), c.asInt) << c.name;
        EXPECT_EQ(map.floatEquals(c.name, 1.0f), c.asFloat) << c.name;
        EXPECT_EQ(map.stringEquals(c.name, "1"), c.asString) << c.name;
    }
    EXPECT_FALSE(map.boolEquals("b", false));
    // Floats compare exactly, so a nearby value does not match.
    EXPECT_FALSE(map.floatEquals("f", 1.0000001f));
    EXPECT_FALSE(map.stringEquals("s", nullptr));
}

TEST(VelPropertyMap, ReadsNumbersStringsAndBooleansFromJSON)
{
    struct Case {
        const char* json;
        std::string entries;
    } cases[] = {
        {R"({"a":1,"b":1.5,"c":"x","d":true,"e":null,"f":[1],"g":{}})", "a:1:1;b:2:1.500000;c:3:x;d:0:1;"},
        {R"({"a":3.0,"b":-2147483648,"c":2147483648,"d":1e20,"e":-0.0})",
         "a:1:3;b:1:-2147483648;c:2:2147483648.000000;d:2:100000002004087734272.000000;e:1:0;"},
        {R"({"a":1e300,"b":false})", "a:2:340282346638528859811704183484516925440.000000;b:0:0;"},
        {R"({"a":1,"a":"later"})", "a:3:later;"},
    };
    // Whole numbers that fit in 32 bits become ints, 3.0 and -0.0 included, and other numbers
    // become floats, with 1e300 clamped to FLT_MAX. Null, arrays and objects are skipped, and a
    // repeated key ends with the later value.
    for (const Case& c : cases) {
        JSONPtr json(cJSON_Parse(c.json));
        ASSERT_TRUE(json) << c.json;
        VelPropertyMap map;
        EXPECT_EQ(map.addFromJSON(json.get()), 0);
        EXPECT_EQ(describe(map, {"a", "b", "c", "d", "e", "f", "g"}), c.entries) << c.json;
    }
    VelPropertyMap map;
    JSONPtr array(cJSON_Parse("[1]"));
    // Only an object can be read; an array or null gives -1.
    EXPECT_EQ(map.addFromJSON(array.get()), -1);
    EXPECT_EQ(map.addFromJSON(nullptr), -1);
}

TEST(VelPropertyMap, CreateFromJSONNeedsAUsableMember)
{
    // createFromJSON gives null unless at least one member is usable, and a member with an empty
    // name counts as unusable.
    for (const char* json : {"{}", R"({"e":null})", R"({"":1})", "[1]", "3"}) {
        JSONPtr item(cJSON_Parse(json));
        EXPECT_EQ(VelPropertyMap::createFromJSON(item.get()), nullptr) << json;
    }
    EXPECT_EQ(VelPropertyMap::createFromJSON(nullptr), nullptr);
    JSONPtr item(cJSON_Parse(R"({"k":true})"));
    // The caller owns the returned map.
    std::unique_ptr<VelPropertyMap> map(VelPropertyMap::createFromJSON(item.get()));
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->boolEquals("k", true));
}

TEST(VelPropertyMap, JSONRoundTripKeepsKindsAndNameOrder)
{
    VelPropertyMap map;
    map.setString("b", "text \"quoted\"");
    map.setFloat("a", 0.1f);
    map.setInt("c", -7);
    map.setBool("B", false);
    JSONPtr json(map.toJSON());
    ASSERT_TRUE(json);
    // Members come out sorted by name with capitals first, and the float 0.1f prints as its exact
    // double value.
    EXPECT_EQ(veltest::printJSON(json.get()), R"({"B":false,"a":0.10000000149011612,"b":"text \"quoted\"","c":-7})");

    JSONPtr reparsed(cJSON_Parse(veltest::printJSON(json.get()).c_str()));
    std::unique_ptr<VelPropertyMap> back(VelPropertyMap::createFromJSON(reparsed.get()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->count(), 4u);
    EXPECT_TRUE(back->floatEquals("a", 0.1f));
    EXPECT_TRUE(back->stringEquals("b", "text \"quoted\""));
    EXPECT_TRUE(back->intEquals("c", -7));
    EXPECT_TRUE(back->boolEquals("B", false));
}

TEST(VelPropertyMap, CloneReplacesTheTargetWithoutLeakingOrLosingTheSource)
{
    VelPropertyMap source;
    source.setInt("i", 4);
    source.setString("s", "v");
    EXPECT_EQ(source.clone(nullptr), -1);

    auto* target = new VelPropertyMap;
    target->setBool("old", true);
    // clone frees the old target and points it at a new copy, so "old" is gone.
    EXPECT_EQ(source.clone(&target), 0);  // the old target is freed (checked by ASan)
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(describe(*target, {"i", "old", "s"}), "i:1:4;s:3:v;");
    target->setInt("i", 5);
    EXPECT_TRUE(source.intEquals("i", 4));  // a deep copy

    // Cloning into the pointer that already holds the source keeps it whole.
    VelPropertyMap* self = target;
    // When the target already points at the source, clone leaves the map and the pointer as they
    // are.
    EXPECT_EQ(target->clone(&self), 0);
    EXPECT_EQ(self, target);
    EXPECT_EQ(describe(*target, {"i", "s"}), "i:1:5;s:3:v;");

    VelPropertyMap empty;
    // An empty source returns 1 and leaves the target null; cloned into itself, it keeps the
    // pointer.
    EXPECT_EQ(empty.clone(&target), 1);
    EXPECT_EQ(target, nullptr);
    VelPropertyMap* emptySelf = &empty;
    EXPECT_EQ(empty.clone(&emptySelf), 1);
    EXPECT_EQ(emptySelf, &empty);
}

}  // namespace
