/*
 * Builds and runs the report page. On its first activation it sets up the camera, takes the font,
 * creates the two typing column labels, the separator and the help band, lays them out, and starts
 * a countdown with column 0's index. handleMessage receives the countdown's remaining-time
 * messages. Column 0 reveals its text until reveal returns 1; then the same countdown is
 * re-indexed and reset for column 1, and the separator fades in. When column 1 is done, the
 * countdown is removed. layoutColumns runs again on every layout, and S saves the joined text that
 * was built with the page.
 */
#include "demo/Report.h"

#include <GL/gl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "anim/VelColorUpdaters.h"
#include "anim/VelTimeUpdater.h"
#include "app/VelApplication.h"
#include "app/VelKey.h"
#include "app/VelObjectUpdateManager.h"
#include "demo/Application.h"
#include "demo/DemoResource.h"
#include "demo/ReportText.h"
#include "demo/ReportTextLabel.h"
#include "graphics/VelDrawStyle.h"
#include "graphics/VelDrawTextStyle.h"
#include "io/VelFile.h"
#include "math/VelColor4F.h"
#include "platform/VelDisplayServices.h"
#include "platform/VelFileRequester.h"
#include "scene/VelCamera.h"
#include "text/VelFont.h"
#include "ui/VelUILabel.h"

namespace {

constexpr uint32_t kReportFont = 0;
constexpr uint32_t kRemainingTime = 15;
constexpr uint16_t kAlpha = 14;

}  // namespace

// A null default name becomes empty. setUpScreen runs here, well before buildPage runs on the
// first activation.
Report::Report(const char* defaultFileName) : fileName_(defaultFileName ? defaultFileName : "")
{
    setUpScreen();
}

Report::~Report() = default;

void Report::handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value)
{
    // Only remaining-time messages that carry a float are handled; every other code, and any null
    // value, is ignored.
    if (code != kRemainingTime || !value)
        return;
    const float remaining = *static_cast<const float*>(value);
    // If the sender is not a VelTimeUpdater, finishing column 0 still fades in the separator, but
    // nothing moves on to column 1.
    auto* countdown = dynamic_cast<VelTimeUpdater*>(sender);
    // Each message feeds the remaining time to reveal, and only the message on which it returns 1
    // moves on.
    if (index == uint32_t(kColumn0Index)) {
        if (!textLabels_[0] || textLabels_[0]->reveal(remaining) != 1)
            return;
        if (countdown) {
            // The same countdown serves column 1: its index changes and it starts over, so column
            // 1 types after column 0 has finished.
            countdown->setIndex(kColumn1Index);
            countdown->reset();
        }
        if (separatorView_ && separatorView_->backgroundStyle())
            VelColor1FUpdater::start(kAlpha, 255, separatorView_->backgroundStyle(), 3.0f, 0.0f, 0.25f);
        return;
    }
    // Any index other than column 0's counts as column 1; once it has been fully revealed, the
    // countdown is taken out of the update manager.
    if (textLabels_[1] && textLabels_[1]->reveal(remaining) == 1 && sender)
        if (VelObjectUpdateManager* manager = updateManager(false))
            manager->removeUpdater(sender, false);
}

int8_t Report::render(double dt)
{
    // A result of 1 from the base render skips drawing the page.
    const int8_t result = VelActivity::render(dt);
    if (result == 1)
        return result;
    firstFrame = 0;
    // The UI draws in pixel ortho with depth test and depth writes off; both are turned back on
    // for whatever draws next.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    if (VelCamera* camera = VelCamera::currentCamera())
        camera->applyPixelOrtho();
    drawUI();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    return result;
}

void Report::didLayoutView()
{
    VelActivity::didLayoutView();
    layoutColumns();
}

int Report::keyUp(VelKey* key)
{
    // Only the s key is handled; every other key returns 0.
    if (!key || key->code() != 's')
        return 0;
    // The requester does not run in fullscreen, so fullscreen is left before it opens and restored
    // afterwards, with the screen brought to the front.
    const bool wasFullscreen = isFullscreen() == 1;
    if (wasFullscreen)
        toggleFullscreen();
    std::string path;
    VelFileRequestOutcome outcome = VelFileRequestOutcome::Unavailable;
    requestFilePath(&path, "Select the report file path", "", fileName_.c_str(), "", true, !wasFullscreen,
                    &outcome);
    if (wasFullscreen) {
        toggleFullscreen();
        screenToFront();
    }
    // A chosen path is saved. With no requester at all, the default file name is used. Any other
    // outcome saves nothing.
    if (outcome == VelFileRequestOutcome::Chosen) {
        saveReport(path.c_str());
    } else if (outcome == VelFileRequestOutcome::Unavailable) {
        std::fprintf(stderr, "wingdrift: no file requester; saving the report as %s\n", fileName_.c_str());
        saveReport(fileName_.c_str());
    }
    // The s key returns 1, whatever the outcome.
    return 1;
}

int Report::activated(bool firstTime)
{
    // When the base activation returns more than 0, this returns 1 and builds no page.
    if (VelActivity::activated(firstTime) > 0)
        return 1;
    // The page is built only on the first activation; later activations return 0.
    if (!firstTime)
        return 0;
    buildPage();
    return 0;
}

void Report::buildPage()
{
    using namespace VelViewFlags;
    if (VelCamera* camera = VelCamera::currentCamera()) {
        camera->setFixedAspect(kWideAspect);
        camera->setAutoFit(true);
        camera->fitToDisplay();
    }
    // The font may be null; layoutColumns then skips the text scaling.
    font_ = takeDemoResource<VelFont>(kReportFont, "the report font", "the report page");
    const VelColor4F green(0.7f, 1.0f, 0.7f, 1.0f);
    const VelColor4F black(0, 0, 0, 1);
    // Both column labels share one text style. Its colours are set at slots 255 and 1, and
    // layoutColumns sets its scale.
    columnStyle_ = VelRef<VelDrawTextStyle>::adopt(new (std::nothrow) VelDrawTextStyle(1, nullptr, 1));
    if (columnStyle_) {
        columnStyle_->setColorAt(255, &green);
        columnStyle_->setColorAt(1, &black);
    }
    const VelColor4F pageColour(0, 0.15f, 0, 1);
    VelRef<VelDrawStyle> page = VelRef<VelDrawStyle>::adopt(new (std::nothrow) VelDrawStyle(1, &pageColour));
    auto* root = static_cast<VelUIView*>(rootView());

    auto* app = dynamic_cast<Application*>(VelApplication::shared());
    std::string columns[2];
    for (uint32_t c = 0; c < 2; ++c) {
        // Without the demo Application both columns are empty. Column 0 asks for the first text
        // kind and column 1 for the second, both with the third flag true.
        columns[c] = app ? app->buildReportText(c == 0, c == 1, true) : std::string();
        // Column 0 aligns left and column 1 aligns right; both wrap to their height, align to the
        // top and clip.
        const uint32_t flags = needsLayout | clipsChildren | wrapHeight | alignTop | (c == 0 ? alignLeft : alignRight);
        textLabels_[c] = VelRef<ReportTextLabel>::adopt(new (std::nothrow) ReportTextLabel(1, flags));
        if (ReportTextLabel* label = textLabels_[c].get()) {
            // The full column text waits in fullText while the shown text starts empty, and the
            // countdown reveals it step by step.
            label->fullText = columns[c];
            label->applyCurrentTheme(true);
            label->setTextStyle(columnStyle_.get());
            label->setMaxLines(0);
            label->setText("", 0);
            label->setFont(font_.get());
            if (root)
                root->addChild(label);
        }
    }
    // The saved text joins the same two strings the labels type out, so a saved report matches the
    // page.
    reportText_ = joinReportColumns(columns[0], columns[1]);

    // The separator is 2 units wide, fills the height and sits in the horizontal centre. Its
    // colour starts at alpha 0, ready for the fade.
    separatorView_ = VelRef<VelUIView>::adopt(
        new (std::nothrow) VelUIView(VelRectF(0, 0, 2, 0), fillHeight | alignTop | alignCenterX));
    if (separatorView_) {
        const VelColor4F line(0.7f, 1.0f, 0.7f, 0.0f);
        separatorView_->setBackgroundColor(&line);
        if (root)
            root->addChild(separatorView_.get());
    }
    if (root)
        root->setBackgroundStyle(page.get());

    helpLabel_ = VelRef<VelUILabel>::adopt(new (std::nothrow) VelUILabel(0, fillWidth | alignBottom | alignLeft));
    if (VelUILabel* help = helpLabel_.get()) {
        // The help text's colour also starts at alpha 0 and fades in after the layout.
        const VelColor4F helpColour(0.32f, 0.6f, 0.32f, 0.0f);
        VelRef<VelDrawTextStyle> helpStyle =
            VelRef<VelDrawTextStyle>::adopt(new (std::nothrow) VelDrawTextStyle(1, nullptr, 0));
        if (helpStyle)
            helpStyle->setColorAt(255, &helpColour);
        help->setTextStyle(helpStyle.get());
        help->setAlignment(0x24);
        const VelColor4F band(0, 0.1f, 0, 1);
        VelRef<VelDrawStyle> bandStyle = VelRef<VelDrawStyle>::adopt(new (std::nothrow) VelDrawStyle(1, &band));
        help->setBackgroundStyle(bandStyle.get());
        help->setMaxLines(1);
        help->setFont(font_.get());
        help->setClipsChildren(false);
        help->setText("S - save the report to file         ESC/RETURN - exit", 0);
        if (root)
            root->addChild(help);
    }

    // Laid out now because a layout that ran before the labels existed found nothing to size.
    layoutColumns();
    if (helpLabel_ && helpLabel_->textStyle())
        VelColor1FUpdater::start(kAlpha, 255, helpLabel_->textStyle(), 3.0f, 0.0f, 1.0f);
    // The countdown starts with column 0's index; handleMessage carries it on to column 1.
    if (VelTimeUpdater* countdown = VelTimeUpdater::start(this, ReportTextLabel::kCountdown))
        countdown->setIndex(kColumn0Index);
}

void Report::layoutColumns()
{
    auto* root = static_cast<VelUIView*>(rootView());
    if (!root)
        return;
    const float width = root->frame().width();
    const float height = root->frame().height();
    const float lineHeight = font_ ? font_->lineHeight() : 0.0f;
    // Without a usable font the page keeps its background, separator and band.
    if (lineHeight > 0.0f) {
        // Example: a page 720 high with a line height of 20 gives a scale of 0.046 * 720 / 20 =
        // 1.656, so one text line takes about 4.6% of the page height.
        const float scale = 0.046f * height / lineHeight;
        if (columnStyle_)
            columnStyle_->setScale(scale);
        if (helpLabel_ && helpLabel_->textStyle())
            helpLabel_->editableTextStyle()->setScale(scale);
    }
    // Example: on a page 1280 wide, each outer margin is 51.2 and each column is 537.6 wide. The
    // 0.07 * height margin equals the help band's height.
    const float side = 0.04f * width;
    for (uint32_t c = 0; c < 2; ++c) {
        ReportTextLabel* label = textLabels_[c].get();
        if (!label)
            continue;
        label->setMargins(c == 0 ? VelInsets4F(side, 0, 0.02f * height, 0.07f * height)
                                 : VelInsets4F(0, side, 0.02f * height, 0.07f * height));
        label->setContentWidth(0.42f * width);
    }
    if (helpLabel_)
        helpLabel_->setContentHeight(0.07f * height);
}

int32_t Report::saveReport(const char* path)
{
    // A null or empty path returns -1 before any file is touched.
    if (!path || !*path)
        return -1;
    // A FIFO or a device would block the whole program or swallow the text.
    int error = 0;
    FILE* file = openRegularFileForWriting(path, &error);
    if (!file) {
        std::fprintf(stderr, "wingdrift: cannot write the report to %s: %s\n", path, writeErrorText(error));
        return -2;
    }
    // A full disk shows only when the buffer is flushed, so every step counts.
    errno = 0;
    bool ok = std::fputs(reportText_.c_str(), file) >= 0;
    // fflush runs before ok is tested, and fclose runs the same way, so the file is closed even
    // after a failed write.
    ok = std::fflush(file) == 0 && ok;
    const int savedErrno = errno;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "wingdrift: cannot write the report to %s: %s\n", path,
                     std::strerror(savedErrno ? savedErrno : errno));
        return -3;
    }
    // The requester may hand back a relative name; say where it went.
    char* full = realpath(path, nullptr);
    std::printf("wingdrift: report saved to %s\n", full ? full : path);
    std::fflush(stdout);
    std::free(full);
    return 1;
}
