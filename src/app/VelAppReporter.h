// Performance statistics of a run: a frame-rate counter and a list of
// closed sections plus one open section that the frames are charged to.
#pragma once

#include <cstdint>
#include <vector>

#include "app/VelAppReportSection.h"
#include "app/VelFrameRateCounter.h"
#include "core/VelObject.h"

class VelAppReporter : public VelObject {
public:
    enum Feature : uint8_t {
        FeatureFrameRate = 1,
        FeatureSections = 2,
    };

    VelAppReporter() = default;
    // Stores the mask only; no record is created.
    explicit VelAppReporter(uint8_t features) : features_(features) {}
    ~VelAppReporter() override;

    // Frees any records and stores the mask.
    void init(uint8_t features);

    // 0 when no feature is on; else charges the frame and returns 1.
    int update(VelObject* sender, double dt) override;

    // 0, or -1 / -2 when a record could not be created.
    int enable(uint8_t features, bool create);
    void disable(uint8_t features, bool free);
    uint8_t features() const { return features_; }

    // 1 existed, 0 created, -1 allocation failed.
    int createFrameRateCounter();
    void deleteFrameRateCounter();
    VelFrameRateCounter* frameRateCounter() const { return counter_; }

    // 1 both existed, 0 created, negative on allocation failure (both removed).
    int createSections();
    void deleteSections();
    void deleteCurrentSection();
    VelAppReportSection* currentSection() const { return current_; }
    // 0 when no section is open; else closes it (opening a new one while
    // sections are enabled) and returns 1.
    int nextSection();

    const std::vector<VelAppReportSection*>* sections() const { return sections_; }
    uint32_t sectionCount() const;
    VelAppReportSection* section(uint32_t index) const;
    // The first closed section with that id; the open one is not searched.
    VelAppReportSection* findSection(uint32_t id) const;
    static float sectionFrameRate(const VelAppReportSection* section);

private:
    VelFrameRateCounter* counter_ = nullptr;
    std::vector<VelAppReportSection*>* sections_ = nullptr;
    VelAppReportSection* current_ = nullptr;
    uint8_t features_ = 0;
};
