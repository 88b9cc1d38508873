/*
 * Checks the report text against a golden copy and then changes one input per case to see which
 * lines appear or go; it also checks the timed reveal of ReportTextLabel. SetUp fills a VelDevice
 * and a list of heap-allocated VelAppReportSection records. inputs() points a ReportInputs at
 * both, so changes made to the fixture are seen by the next format call. Cases loop inside one
 * test, so each case resets the fixture itself through SetUp or setSections.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/VelAppReportSection.h"
#include "app/VelDevice.h"
#include "demo/ReportText.h"
#include "demo/ReportTextLabel.h"

namespace {

const char* const kGolden =
    "Wingdrift 1.3.0 (Sep 14 2023)\n"
    "Copyright (c) 2020-2023 Sorvel\n"
    " \n"
    "Sorvel Engine 4.7.0\n"
    "Copyright (c) 2016-2023 Sorvel\n"
    " \n"
    "device: Test Board Mk 2\n"
    "producer: Example Works\n"
    "cpu: Example CPU 2.40 GHz \n"
    "ram: 8.00 GB\n"
    "system: TestOS 1.0\n"
    " \n"
    "window size: 800 x 600\n"
    "viewport size: 800 x 450\n"
    "sound: played from memory\n"
    "\n"
    "----------------\n"
    "\n"
    "performance:\n"
    " \n"
    "part 1 (title scenes): 60.0 fps\n"
    "part 2 (highways): 59.5 fps\n"
    "part 3 (tunnel): 50.0 fps\n"
    "part 4 (credits): 45.0 fps\n"
    "part 5 (scream): 60.0 fps\n"
    "part 6 (greetings): 58.4 fps\n"
    "part 7 (end scroller): 60.0 fps\n"
    " \n"
    "average: 56.5 fps\n"
    "\n";

// The fixed record of the golden report, changed per case.
class ReportTextTest : public ::testing::Test {
public:
    void SetUp() override
    {
        device.setDeviceName("Test Board");
        device.setModel("Mk 2");
        device.setProducer("Example Works");
        device.setCpuName("Example CPU");
        // The golden text shows this clock as "2.40 GHz" and 8589934592 bytes (8 × 1024³) as "8.00
        // GB".
        device.setCpuClock(2400000000ull);
        device.setRamSize(8589934592ull);
        device.setSystemName("TestOS");
        device.setSystemVersion("1.0");
        // Each record is id, seconds, frames. Ids 4 to 10 give parts 1 to 7 of the golden text,
        // and a part's rate is frames over seconds: 1000 / 20 = 50.0 fps for part 3. The average
        // is total frames over total seconds: 5929 / 105 = 56.47, printed as 56.5.
        setSections({{4, 10, 600}, {5, 10, 595}, {6, 20, 1000}, {7, 10, 450}, {8, 5, 300}, {9, 10, 584},
                     {10, 40, 2400}});
    }
    void TearDown() override
    {
        for (VelAppReportSection* s : sections)
            delete s;
    }

    struct Section {
        uint32_t id;
        double seconds;
        uint32_t frames;
    };
    void setSections(std::initializer_list<Section> list)
    {
        // Deletes the old records before clearing the pointers so that replacing the list leaks
        // nothing. On the first call from SetUp the list is still empty.
        TearDown();
        sections.clear();
        for (const Section& s : list) {
            auto* section = new VelAppReportSection(s.id);
            section->seconds = s.seconds;
            section->frames = s.frames;
            sections.push_back(section);
        }
    }
    // Only pointers to the fixture's device and sections go in. The fullscreen flag keeps its
    // default unless a case sets it.
    ReportInputs inputs() const
    {
        ReportInputs in;
        in.device = &device;
        in.displayWidth = 800;
        in.displayHeight = 600;
        in.viewportWidth = 800;
        in.viewportHeight = 450;
        in.sound = "played from memory";
        in.sections = &sections;
        return in;
    }
    // The flags pick the system column, the performance column and the blank separator lines.
    // ColumnSelectionAndBlankLines pins down what each flag does.
    std::string system(const ReportInputs& in) const { return formatReportText(in, true, false, true); }
    std::string performance(const ReportInputs& in) const { return formatReportText(in, false, true, true); }

    VelDevice device;
    std::vector<VelAppReportSection*> sections;
};

TEST_F(ReportTextTest, GoldenReport)
{
    EXPECT_EQ(joinReportColumns(system(inputs()), performance(inputs())), kGolden);
}

TEST_F(ReportTextTest, SystemColumnVariants)
{
    struct Case {
        const char* name;
        std::function<void(ReportTextTest&, ReportInputs&)> change;
        const char* present;
        const char* absent;
    };
    const Case cases[] = {
        {"clock 0", [](ReportTextTest& t, ReportInputs&) { t.device.setCpuClock(0); }, "cpu: Example CPU \n",
         "GHz"},
        {"no producer", [](ReportTextTest& t, ReportInputs&) { t.device.setProducer(""); }, "device:", "producer:"},
        {"no cpu", [](ReportTextTest& t, ReportInputs&) { t.device.setCpuName(""); }, "device:", "cpu:"},
        {"no ram", [](ReportTextTest& t, ReportInputs&) { t.device.setRamSize(0); }, "device:", "ram:"},
        {"no version", [](ReportTextTest& t, ReportInputs&) { t.device.setSystemVersion(""); },
         "system: TestOS\n", "1.0\n"},
        {"no device name", [](ReportTextTest& t, ReportInputs&) { t.device.setDeviceName(""); },
         "device: unknown\n", "Mk 2"},
        {"full screen", [](ReportTextTest&, ReportInputs& in) { in.fullscreen = true; }, "screen size: 800 x 600\n",
         "window size"},
    };
    for (const Case& c : cases) {
        // Puts back the device fields that the previous case changed.
        SetUp();
        ReportInputs in = inputs();
        c.change(*this, in);
        const std::string text = system(in);
        EXPECT_NE(text.find(c.present), std::string::npos) << c.name << "\n" << text;
        EXPECT_EQ(text.find(c.absent), std::string::npos) << c.name << "\n" << text;
    }
}

TEST_F(ReportTextTest, PerformanceColumnVariants)
{
    struct Case {
        const char* name;
        std::initializer_list<Section> sections;
        int nones;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Cases with a second record for id 4 show that only the first record counts: neither 100 / 10
    // = 10.0 nor 700 / 20 = 35.0 appears. Zero seconds prints 0.0 fps with no average. A negative
    // time prints 0.0, not -0.0, and leaves that part out of the average, which becomes 600 / 10 =
    // 60.0 from id 5 alone.
    const Case cases[] = {
        {"title only", {{4, 10, 600}}, 6, {"part 1 (title scenes): 60.0 fps\n", "average: 60.0 fps\n"}, {}},
        {"no sections", {}, 7, {"part 7 (end scroller): none\n"}, {"average"}},
        {"second section of a part",
         {{4, 10, 600}, {4, 10, 100}},
         6,
         {"part 1 (title scenes): 60.0 fps\n", "average: 60.0 fps\n"},
         {"10.0 fps", "35.0"}},
        {"zero seconds", {{4, 0, 0}}, 6, {"part 1 (title scenes): 0.0 fps\n"}, {"average"}},
        {"no frame seen", {{4, -1, 0}, {5, 10, 600}}, 5, {"part 1 (title scenes): 0.0 fps\n", "average: 60.0 fps\n"},
         {"-0.0"}},
    };
    for (const Case& c : cases) {
        setSections(c.sections);
        const std::string text = performance(inputs());
        int nones = 0;
        // Steps one past each match so that every ": none" is counted once.
        for (size_t at = text.find(": none"); at != std::string::npos; at = text.find(": none", at + 1))
            ++nones;
        EXPECT_EQ(nones, c.nones) << c.name;
        for (const std::string& p : c.present)
            EXPECT_NE(text.find(p), std::string::npos) << c.name << "\n" << text;
        for (const std::string& a : c.absent)
            EXPECT_EQ(text.find(a), std::string::npos) << c.name << "\n" << text;
    }
}

TEST_F(ReportTextTest, ColumnSelectionAndBlankLines)
{
    const ReportInputs in = inputs();
    // With no column chosen the text is empty.
    EXPECT_EQ(formatReportText(in, false, false, true), "");
    // The cpu line ends in a blank of its own; only the separator lines go.
    const std::string plain = formatReportText(in, true, false, false);
    EXPECT_EQ(plain.find("\n \n"), std::string::npos);
    EXPECT_NE(plain.find("GHz \n"), std::string::npos);
    // Both columns together are the system text, one " \n" line, then the performance text.
    EXPECT_EQ(formatReportText(in, true, true, true), system(in) + " \n" + performance(in));
}

TEST(ReportTextLabel, RevealsFiftyCharactersASecond)
{
    struct Case {
        size_t length;
        float remaining;
        int32_t answer;
        uint32_t shown;
    };
    // Read across the cases, 86400 remaining reveals nothing, 86399 reveals 50 characters and
    // 86380 reveals 20 × 50 = 1000, the whole text, so reveal returns 1. Zero, negative and larger
    // values reveal nothing.
    const Case cases[] = {
        {100, 86400.0f, 0, 0}, {100, 86399.0f, 0, 50}, {1000, 86380.0f, 1, 1000},
        {100, 0.0f, 0, 0},     {100, -1.0f, 0, 0},     {100, 90000.0f, 0, 0},
    };
    for (const Case& c : cases) {
        ReportTextLabel* label = new ReportTextLabel(1, 0);
        label->fullText = std::string(c.length, 'x');
        EXPECT_EQ(label->reveal(c.remaining), c.answer) << c.remaining;
        EXPECT_EQ(label->revealedLength, c.shown) << c.remaining;
        EXPECT_EQ(label->isComplete(), c.shown >= c.length ? 1 : 0);
        const std::string text = label->text() ? label->text()->toStdString(0) : std::string();
        EXPECT_EQ(text.size(), std::min<size_t>(c.shown, c.length)) << c.remaining;
        // Labels are released through velRelease, not deleted.
        velRelease(label);
    }
}

}  // namespace
