/*
 * Implements the statistics recorder. update charges each frame to the counter and to the open
 * section, enable and disable toggle feature bits and create or free records, and nextSection
 * moves the open section into the closed list. All records are owned through raw pointers and
 * freed here.
 */
#include "app/VelAppReporter.h"

#include <new>

VelAppReporter::~VelAppReporter()
{
    deleteFrameRateCounter();
    deleteSections();
}

void VelAppReporter::init(uint8_t features)
{
    deleteFrameRateCounter();
    deleteSections();
    features_ = features;
}

int VelAppReporter::update(VelObject*, double dt)
{
    if (features_ == 0)
        return 0;
    // A feature bit without its record still counts as on, so the method returns 1 while charging
    // nothing.
    if ((features_ & FeatureFrameRate) && counter_)
        counter_->addFrame(dt);
    if ((features_ & FeatureSections) && current_)
        current_->addFrame(dt);
    return 1;
}

int VelAppReporter::enable(uint8_t features, bool create)
{
    // Example: both records failing gives -1 and then -2; only sections failing gives -1. A -2
    // from createSections is seen only as below zero.
    int result = 0;
    if ((features & FeatureFrameRate) && create && createFrameRateCounter() < 0)
        result = -1;
    if ((features & FeatureSections) && create && !current_ && createSections() < 0)
        result -= 1;
    features_ |= features;
    return result;
}

void VelAppReporter::disable(uint8_t features, bool free)
{
    // Freeing sections drops only the open section; closed ones stay until deleteSections.
    if ((features & FeatureFrameRate) && free)
        deleteFrameRateCounter();
    if ((features & FeatureSections) && free)
        deleteCurrentSection();
    features_ &= static_cast<uint8_t>(~features);
}

int VelAppReporter::createFrameRateCounter()
{
    if (counter_)
        return 1;
    counter_ = new (std::nothrow) VelFrameRateCounter;
    return counter_ ? 0 : -1;
}

void VelAppReporter::deleteFrameRateCounter()
{
    delete counter_;
    counter_ = nullptr;
}

int VelAppReporter::createSections()
{
    if (current_ && sections_)
        return 1;
    // Each part is created only when missing, so a partly built pair is completed rather than
    // rebuilt.
    if (!current_)
        current_ = new (std::nothrow) VelAppReportSection;
    if (!current_) {
        deleteSections();
        return -1;
    }
    if (!sections_)
        sections_ = new (std::nothrow) std::vector<VelAppReportSection*>;
    if (!sections_) {
        deleteSections();
        return -2;
    }
    return 0;
}

void VelAppReporter::deleteSections()
{
    deleteCurrentSection();
    if (sections_) {
        for (VelAppReportSection* s : *sections_)
            delete s;
        delete sections_;
        sections_ = nullptr;
    }
}

void VelAppReporter::deleteCurrentSection()
{
    delete current_;
    current_ = nullptr;
}

int VelAppReporter::nextSection()
{
    if (!current_)
        return 0;
    if (!sections_)
        sections_ = new (std::nothrow) std::vector<VelAppReportSection*>;
    // Ownership of the closed section moves to the list; the next open section starts with id 0
    // and no frame seen.
    if (sections_)
        sections_->push_back(current_);
    else
        delete current_;  // nowhere to keep it
    current_ = nullptr;
    if (features_ & FeatureSections)
        current_ = new (std::nothrow) VelAppReportSection;
    return 1;
}

uint32_t VelAppReporter::sectionCount() const
{
    return sections_ ? static_cast<uint32_t>(sections_->size()) : 0;
}

VelAppReportSection* VelAppReporter::section(uint32_t index) const
{
    return index < sectionCount() ? (*sections_)[index] : nullptr;
}

VelAppReportSection* VelAppReporter::findSection(uint32_t id) const
{
    if (!sections_)
        return nullptr;
    for (VelAppReportSection* s : *sections_) {
        if (s->id == id)
            return s;
    }
    return nullptr;
}

float VelAppReporter::sectionFrameRate(const VelAppReportSection* section)
{
    // A section that saw exactly one frame has seconds 0 and reports 0. Example: 60 frames over
    // 1.5 seconds gives 40.
    if (!section || section->seconds == 0.0)
        return 0.0f;
    return static_cast<float>(section->frames / section->seconds);
}
