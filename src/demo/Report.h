// The last page of the show: two green columns that type themselves out
// (the program, engine and machine on the left, the frames per second of
// each part on the right), a separator that fades in between them and a
// help line. S saves the report to a file the user picks.
#pragma once

#include <cstdint>
#include <string>

#include "core/VelRef.h"
#include "demo/BaseActivity.h"

class ReportTextLabel;
class VelDrawStyle;
class VelDrawTextStyle;
class VelFont;
class VelUILabel;
class VelUIView;

class Report : public BaseActivity {
public:
    // Indices of the typing countdown, one per column.
    static constexpr int32_t kColumn0Index = 4444;
    static constexpr int32_t kColumn1Index = 4445;

    explicit Report(const char* defaultFileName);
    ~Report() override;

    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;
    int8_t render(double dt) override;
    void didLayoutView() override;
    int keyUp(VelKey* key) override;
    int activated(bool firstTime) override;

    // Sizes the text and the margins from the page's size.
    void layoutColumns();
    // 1 written (its full path goes to stdout); -1 null or empty path; -2
    // the file cannot be opened or is no regular file (a FIFO is refused at
    // once); -3 the write, flush or close failed. Failures go to stderr.
    int32_t saveReport(const char* path);

    ReportTextLabel* textLabel(uint32_t column) const { return column < 2 ? textLabels_[column].get() : nullptr; }
    VelUILabel* helpLabel() const { return helpLabel_.get(); }
    VelUIView* separatorView() const { return separatorView_.get(); }
    const std::string& reportText() const { return reportText_; }
    const std::string& fileName() const { return fileName_; }

private:
    void buildPage();

    VelRef<ReportTextLabel> textLabels_[2];
    VelRef<VelUILabel> helpLabel_;
    VelRef<VelUIView> separatorView_;
    std::string reportText_;
    std::string fileName_;
    VelRef<VelFont> font_;
    VelRef<VelDrawTextStyle> columnStyle_;
};
