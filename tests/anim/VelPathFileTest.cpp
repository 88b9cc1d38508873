/*
 * Tests that polylines and Bezier paths survive a trip through a JSON file. Each save is read
 * back, parsed with the test JSON helpers and printed compactly, so the expected strings are
 * independent of whitespace. The result is then loaded into another object to check its name,
 * points, lengths and bounds. Other tests load fixtures from VEL_FIXTURES_DIR/paths with mistyped
 * or overflowing entries, and check the negative codes that load and save return when a file
 * fails. Temporary files live in a veltest::TempDir.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "anim/VelBezier3F.h"
#include "anim/VelBezierLocator.h"
#include "anim/VelPolyline2F.h"
#include "anim/VelPolylineLocator.h"
#include "core/VelRef.h"
#include "support/GLTestContext.h"
#include "support/JSONTestUtil.h"

namespace {

std::string fixture(const char* name)
{
    // Joins the fixture root, given at build time as VEL_FIXTURES_DIR, with the paths subfolder.
    return std::string(VEL_FIXTURES_DIR) + "/paths/" + name;
}

std::string readText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    // If the file cannot be opened, nothing is inserted, so the result is an empty string.
    s << in.rdbuf();
    return s.str();
}

void writeText(const std::string& path, const char* text)
{
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the next load reads it; an empty text makes the zero-byte file the -3 case
    // needs.
    std::ofstream(path) << text;
}

TEST(VelPolylineFile, SavesAndLoadsBack)
{
    veltest::TempDir dir;
    // Flags 0 means no bounds table; compare TableBounds in the next test.
    auto line = VelRef<VelPolyline2F>::adopt(new VelPolyline2F(4, 0));
    line->setName("stroke");
    line->appendPoint(0.5f, -2.0f);
    line->appendPoint(3.5f, 2.0f);
    const std::string path = dir.file("line.vpt");
    // Compact and formatted saves must parse to the same document; only the newline check below
    // tells the two modes apart.
    for (bool formatted : {false, true}) {
        ASSERT_EQ(line->saveToFile(path.c_str(), formatted), 0);
        veltest::JSONPtr json = veltest::parseJSON(readText(path).c_str());
        ASSERT_TRUE(json);
        // Keys come out in the order vel_info, path_type, num_dimensions, path_name, paths, with
        // one points array per path.
        EXPECT_EQ(veltest::printJSON(json.get()),
                  "{\"vel_info\":{\"data_type\":\"VELPTH\",\"version\":\"2.0\"},\"path_type\":\"polyline\","
                  "\"num_dimensions\":2,\"path_name\":\"stroke\",\"paths\":[{\"points\":["
                  "{\"point_coords\":[0.5,-2]},{\"point_coords\":[3.5,2]}]}]}");
        EXPECT_EQ(readText(path).find('\n') != std::string::npos, formatted);
    }

    auto loaded = VelRef<VelPolyline2F>::adopt(new VelPolyline2F(2, 0));
    ASSERT_EQ(loaded->loadFromFile(path.c_str()), 0);
    EXPECT_STREQ(loaded->name(), "stroke");
    ASSERT_EQ(loaded->count(), 2u);
    EXPECT_TRUE(loaded->point(1)->equals(3.5f, 2.0f));
    // The two points are 3 apart in x and 4 apart in y, so the single segment is 5 long.
    EXPECT_FLOAT_EQ(loaded->totalLength(), 5.0f);
    // The flags given at construction decide whether there is a bounds table, and loading does not
    // create one.
    EXPECT_EQ(loaded->bounds(), nullptr);

    // No name, no "path_name".
    line->setName(nullptr);
    // A null name and an empty name are both written without a path_name key.
    ASSERT_EQ(line->saveToFile(path.c_str(), false), 0);
    EXPECT_EQ(readText(path).find("path_name"), std::string::npos);
    line->setName("");
    ASSERT_EQ(line->saveToFile(path.c_str(), false), 0);
    EXPECT_EQ(readText(path).find("path_name"), std::string::npos);
}

TEST(VelPolylineFile, LoadKeepsBoundsItHad)
{
    auto line = VelRef<VelPolyline2F>::adopt(new VelPolyline2F(8, VelPolyline::TableBounds));
    line->appendPoint(-50, -50);
    // The point (-50, -50) appended beforehand does not survive: bounds start at x 0, so loading
    // replaces the points rather than adding to them.
    ASSERT_EQ(line->loadFromFile(fixture("polyline.json").c_str()), 0);
    ASSERT_NE(line->bounds(), nullptr);
    EXPECT_FLOAT_EQ(line->bounds()->x(), 0.0f);
    EXPECT_FLOAT_EQ(line->bounds()->width(), 3.0f);
    EXPECT_FLOAT_EQ(line->bounds()->height(), 10.0f);
    EXPECT_STREQ(line->name(), "stroke");
    EXPECT_FLOAT_EQ(line->lengthAt(2), 11.0f);
    EXPECT_FLOAT_EQ(line->angleAt(1), 90.0f);
}

TEST(VelPolylineFile, LoadsWhatIsThere)
{
    veltest::TempDir dir;
    const std::string path = dir.file("path.json");
    auto line = VelRef<VelPolyline2F>::adopt(new VelPolyline2F(8, 0));

    // Mistyped entries: a short coordinate array, a string entry (skipped),
    // coordinates of the wrong type and a point without any (both at 0).
    ASSERT_EQ(line->loadFromFile(fixture("mistyped.json").c_str()), 0);
    ASSERT_EQ(line->count(), 4u);
    EXPECT_TRUE(line->point(0)->equals(5.0f, 0.0f));
    EXPECT_TRUE(line->point(1)->equals(0.0f, 0.0f));
    EXPECT_TRUE(line->point(2)->equals(0.0f, 0.0f));
    EXPECT_TRUE(line->point(3)->equals(1.0f, 2.0f));
    EXPECT_EQ(line->name(), nullptr);

    // Each text is well-formed JSON that yields no points: an empty paths array, an empty points
    // array, a path without points, a non-object path, paths given as an object, and a top-level
    // array.
    const char* empty[] = {
        "{\"paths\": []}",
        "{\"paths\": [{\"points\": []}]}",
        "{\"paths\": [{}]}",
        "{\"paths\": [7]}",
        "{\"paths\": {\"points\": [{\"point_coords\": [1, 2]}]}}",
        "[]",
    };
    for (const char* text : empty) {
        // A point is added before each load, so a count of 0 shows that the load emptied the
        // polyline.
        line->appendPoint(1, 1);
        writeText(path, text);
        EXPECT_EQ(line->loadFromFile(path.c_str()), 0) << text;
        EXPECT_EQ(line->count(), 0u) << text;
    }
}

TEST(VelPolylineFile, ReportsFileFailures)
{
    veltest::TempDir dir;
    auto line = VelRef<VelPolyline2F>::adopt(new VelPolyline2F(8, 0));
    line->appendPoint(1, 1);
    // Load codes: -1 for a null path, -2 for a file that cannot be opened, -3 for an empty file,
    // -4 for text that does not parse.
    EXPECT_EQ(line->loadFromFile(nullptr), -1);
    EXPECT_EQ(line->loadFromFile(dir.file("missing.json").c_str()), -2);
    writeText(dir.file("empty.json"), "");
    EXPECT_EQ(line->loadFromFile(dir.file("empty.json").c_str()), -3);
    writeText(dir.file("broken.json"), "{\"paths\": [");
    EXPECT_EQ(line->loadFromFile(dir.file("broken.json").c_str()), -4);
    // A failed load leaves the polyline as it was.
    EXPECT_EQ(line->count(), 1u);

    // Save codes: -1 for a null path, -2 when the file cannot be created, -3 when writing fails;
    // /dev/full opens but refuses every write.
    EXPECT_EQ(line->saveToFile(nullptr, false), -1);
    EXPECT_EQ(line->saveToFile(dir.file("no/such/dir.json").c_str(), false), -2);
    EXPECT_EQ(line->saveToFile("/dev/full", false), -3);
}

TEST(VelBezierFile, SavesAndLoadsBack)
{
    veltest::TempDir dir;
    auto path = VelRef<VelBezier3F>::adopt(new VelBezier3F(4));
    path->setName("swoop");
    const VelPoint3F a(0, 0, 0), b(10, 0, 0), ca(1, 2, 3), cb(4, 5, 6);
    // The one control given is written as both control_1 and control_2 of node 0.
    path->appendNode(&a, &ca);
    path->appendNode(&b, nullptr);
    // Only control 1 of node 1 changes; the null point and null second control leave the point
    // (10, 0, 0) and the zero control 2 from the null append as they were.
    path->setNode(1, nullptr, &cb, nullptr);
    const std::string file = dir.file("path.vpt");
    ASSERT_EQ(path->saveToFile(file.c_str(), true), 0);
    veltest::JSONPtr json = veltest::parseJSON(readText(file).c_str());
    EXPECT_EQ(veltest::printJSON(json.get()),
              "{\"vel_info\":{\"data_type\":\"VELPTH\",\"version\":\"2.0\"},\"path_type\":\"bezier_curve\","
              "\"num_dimensions\":3,\"path_name\":\"swoop\",\"paths\":[{\"points\":["
              "{\"point_coords\":[0,0,0],\"control_1_coords\":[1,2,3],\"control_2_coords\":[1,2,3]},"
              "{\"point_coords\":[10,0,0],\"control_1_coords\":[4,5,6],\"control_2_coords\":[0,0,0]}]}]}");

    VelBezier3F loaded(2);
    // The loaded name replaces "old".
    loaded.setName("old");
    ASSERT_EQ(loaded.loadFromFile(file.c_str()), 0);
    EXPECT_STREQ(loaded.name(), "swoop");
    ASSERT_EQ(loaded.count(), 2u);
    EXPECT_TRUE(loaded.node(0)->control2.equals(ca));
    EXPECT_TRUE(loaded.node(1)->control1.equals(cb));
    EXPECT_TRUE(loaded.node(1)->point.equals(b));
    // Loading measures the curve.
    EXPECT_NEAR(loaded.totalLength(), path->measureSegment(0, 32), 1e-4f);

    path->clearName();
    // toJSON hands back a document the caller frees with cJSON_Delete.
    cJSON* unnamed = path->toJSON();
    EXPECT_EQ(cJSON_GetObjectItem(unnamed, "path_name"), nullptr);
    cJSON_Delete(unnamed);
}

TEST(VelBezierFile, LoadsWhatIsThere)
{
    VelBezier3F path;
    ASSERT_EQ(path.loadFromFile(fixture("bezier.json").c_str()), 0);
    EXPECT_STREQ(path.name(), "swoop");
    ASSERT_EQ(path.count(), 3u);
    EXPECT_NEAR(path.lengthAt(1), 10.0f, 1e-4f);
    EXPECT_NEAR(path.lengthAt(2), 30.0f, 1e-4f);

    // Loading into the same object replaces all three nodes, and the name from the earlier load
    // survives, since the polyline test shows this fixture gives none.
    ASSERT_EQ(path.loadFromFile(fixture("mistyped.json").c_str()), 0);
    ASSERT_EQ(path.count(), 4u);
    EXPECT_TRUE(path.node(0)->point.equals(VelPoint3F(5, 0, 0)));
    EXPECT_TRUE(path.node(1)->point.isZero());
    EXPECT_TRUE(path.node(2)->control1.equals(VelPoint3F(1, 2, 3)));
    EXPECT_TRUE(path.node(3)->point.equals(VelPoint3F(1, 2, 3)));
    EXPECT_TRUE(path.node(3)->control2.equals(VelPoint3F(4, 0, 0)));
    EXPECT_STREQ(path.name(), "swoop");

    veltest::JSONPtr empty = veltest::parseJSON("{\"paths\": []}");
    EXPECT_EQ(path.fromJSON(empty.get()), 0);
    EXPECT_EQ(path.count(), 0u);
    EXPECT_FLOAT_EQ(path.totalLength(), 0.0f);
    // A null document returns -1.
    EXPECT_EQ(path.fromJSON(nullptr), -1);
}

TEST(VelBezierFile, OverflowedCoordinatesStayHarmless)
{
    // 1e39 reads as infinity: lengths turn infinite or NaN, and every
    // lookup and walk still answers.
    for (const char* name : {"overflow.json", "bezier.json", "polyline.json", "mistyped.json"}) {
        VelBezier3F path;
        ASSERT_EQ(path.loadFromFile(fixture(name).c_str()), 0) << name;
        // Two loops with ping-pong, stepped 7 at a time, so the locator bounces off both ends.
        VelBezierLocator locator(&path, 2, VelProgress::FlagPingPong);
        float out[3];
        for (int step = 0; step < 8; ++step) {
            locator.update(7.0f);
            EXPECT_LE(locator.segmentIndex(), path.count()) << name;
            // The evaluated values are not checked; only the segment index bound and the calls
            // returning matter.
            path.evaluateAtLocator(&locator, out);
        }
        VelPolyline2F line;
        ASSERT_EQ(line.loadFromFile(fixture(name).c_str()), 0) << name;
        VelPolylineLocator walker(&line, 2, 0);
        VelPoint2F p;
        for (int step = 0; step < 8; ++step) {
            walker.update(3.0f);
            EXPECT_LE(walker.segmentIndex(), line.count()) << name;
            line.pointAtLocator(&walker, &p);
        }
    }
}

TEST(VelBezierFile, ReportsFileFailures)
{
    veltest::TempDir dir;
    VelBezier3F path(4);
    const VelPoint3F a(1, 2, 3);
    path.appendNode(&a, nullptr);
    EXPECT_EQ(path.loadFromFile(nullptr), -1);
    EXPECT_EQ(path.loadFromFile(dir.file("missing.json").c_str()), -2);
    writeText(dir.file("empty.json"), "");
    EXPECT_EQ(path.loadFromFile(dir.file("empty.json").c_str()), -3);
    // A lone brace is the unparsable case, giving -4; the single node appended above is still
    // there afterwards.
    writeText(dir.file("broken.json"), "{");
    EXPECT_EQ(path.loadFromFile(dir.file("broken.json").c_str()), -4);
    EXPECT_EQ(path.count(), 1u);
    EXPECT_EQ(path.saveToFile(nullptr, true), -1);
    EXPECT_EQ(path.saveToFile(dir.file("no/such/dir.json").c_str(), true), -2);
    EXPECT_EQ(path.saveToFile("/dev/full", true), -3);
}

}  // namespace
