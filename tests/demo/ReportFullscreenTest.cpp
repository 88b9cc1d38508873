/*
 * Runs the demo platform in full screen over SDL, with a host whose application shows only the
 * report page. It presses S once for each file requester outcome and checks the screen as the
 * requester saw it and after it returned. The requester runner is a plain function, so it shares
 * the backend, the recorded screen, the answer to give and the chosen path with the test through
 * globals. The test must set these globals before each key press.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/VelKey.h"
#include "app/VelScreenMode.h"
#include "demo/Application.h"
#include "demo/Report.h"
#include "platform/VelDisplayServices.h"
#include "platform/VelFileRequester.h"
#include "platform/VelPlatform.h"
#include "platform/VelPlatformHost.h"
#include "platform/VelSDLBackend.h"
#include "support/GLTestContext.h"

namespace {

// The demo's application without its show, so the report page is the only
// thing on the screen.
class PageOnlyApplication : public Application {
public:
    // Calls VelApplication::start directly and skips Application's own start, so only the
    // requested page runs.
    int start(const std::vector<std::string>* arguments) override { return VelApplication::start(arguments); }
};

// The demo in full screen at the desktop's mode, with an 800 x 450 window
// to come back to.
class FullscreenHost : public VelPlatformHost {
public:
    // Reads no preferences and asks for full screen at a default screen mode, with an 800 x 450
    // window to fall back to.
    int32_t loadPreferences(const std::vector<std::string>*) override { return 0; }
    void destroyPreferences() override {}
    bool isLauncherEnabled() override { return false; }
    bool isFullscreen() override { return true; }
    VelScreenMode screenMode() override { return VelScreenMode(); }
    int32_t windowWidth() override { return 800; }
    int32_t windowHeight() override { return 450; }
    // nothrow new yields null rather than throwing if the allocation fails.
    VelApplication* createApplication(uint32_t) override { return new (std::nothrow) PageOnlyApplication(); }
};

// What the screen looked like while the dialog was up.
struct DialogScreen {
    // Every default is the opposite of what the test expects, so a runner that was never called
    // cannot pass by accident. calls counts its invocations.
    int calls = 0;
    int16_t fullscreen = -1;
    bool sdlFullscreen = true;
    int width = 0;
    int height = 0;
    bool pointerHidden = true;
};

VelSDLBackend* backend = nullptr;
DialogScreen seen;
VelFileRequestOutcome answer = VelFileRequestOutcome::Cancelled;
std::string chosenPath;

// Records the window state at the moment the dialog would show. On Chosen it splits chosenPath
// into a directory with a trailing slash and a file name, for example dir/chosen.txt into "dir/"
// and "chosen.txt".
VelFileRequestOutcome lookingRunner(const VelFileRequest&, std::string* drawer, std::string* file)
{
    ++seen.calls;
    seen.fullscreen = isFullscreen();
    seen.sdlFullscreen = (SDL_GetWindowFlags(backend->window()) & SDL_WINDOW_FULLSCREEN) != 0;
    backend->windowSize(&seen.width, &seen.height);
    seen.pointerHidden = isMousePointerHidden();
    if (answer == VelFileRequestOutcome::Chosen) {
        *drawer = std::filesystem::path(chosenPath).parent_path().string() + "/";
        *file = std::filesystem::path(chosenPath).filename().string();
    }
    return answer;
}

std::string readText(const std::string& path)
{
    // Read in binary mode so the text comes back byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The save dialog cannot show over a full screen: S leaves it for the
// dialog, with the pointer visible, and returns to it whatever the user
// did. Needs a real X server: CI runs it under xvfb-run with the x11 driver.
TEST(ReportFullscreen, TheDialogGetsAWindowAndFullScreenComesBack)
{
    // Skips rather than fails when there is no X display or the video driver is not x11.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "needs an X display (DISPLAY is not set)";
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::strcmp(driver, "x11") != 0)
        GTEST_SKIP() << "needs the x11 video driver (SDL_VIDEODRIVER=x11)";
    // Keeps the video system and GL driver loaded past the platform's shutdown.
    ASSERT_TRUE(veltest::ensureGLContext());

    VelSDLBackend sdl;
    backend = &sdl;
    FullscreenHost host;
    VelPlatform platform(sdl, host);
    // init must reach InitReady, and full screen must already be on before any case runs.
    ASSERT_EQ(platform.init(), VelPlatform::InitReady) << platform.failure();
    VelScreenMode desktop;
    ASSERT_TRUE(sdl.desktopMode(&desktop));
    ASSERT_EQ(isFullscreen(), 1);

    auto* app = static_cast<Application*>(platform.application());
    // The report page is requested and applied at once, so it is the current activity before S is
    // pressed.
    app->requestActivity(Application::ActivityReport, VelApplication::OptionLeavePrevious);
    app->applyRequestedActivity();
    auto* report = dynamic_cast<Report*>(VelActivity::current());
    ASSERT_NE(report, nullptr);
    ASSERT_FALSE(report->reportText().empty());

    veltest::TempDir dir;
    const std::filesystem::path before = std::filesystem::current_path();
    // The working directory becomes the temporary directory because the Unavailable case writes
    // the default file name there. It is restored after the loop.
    std::filesystem::current_path(dir.path());
    setFileRequesterRunner(lookingRunner);
    chosenPath = dir.file("chosen.txt");
    struct Case {
        VelFileRequestOutcome outcome;
        const char* written;  // the file S leaves behind, or null
    };
    // Chosen writes the chosen file, Cancelled writes nothing, and Unavailable writes the default
    // report name into the working directory.
    const Case cases[] = {
        {VelFileRequestOutcome::Chosen, "chosen.txt"},
        {VelFileRequestOutcome::Cancelled, nullptr},
        {VelFileRequestOutcome::Unavailable, Application::kReportFileName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        // Both files are removed before each case, so existence reflects only that case.
        std::filesystem::remove(chosenPath);
        std::filesystem::remove(dir.file(Application::kReportFileName));
        seen = DialogScreen();
        answer = c.outcome;
        // Stderr is captured to keep the save messages out of the log. Its text is not checked.
        testing::internal::CaptureStderr();
        VelKey s('s', 0, 's', 0);
        // keyUp returns 1 when the page handles S.
        EXPECT_EQ(app->keyUp(&s), 1);
        testing::internal::GetCapturedStderr();

        // While the dialog is up, the runner must have been called once, with full screen off in
        // both the platform and SDL flags, the window at 800 x 450, and the pointer shown.
        EXPECT_EQ(seen.calls, 1);
        EXPECT_EQ(seen.fullscreen, 0);
        EXPECT_FALSE(seen.sdlFullscreen);
        EXPECT_EQ(seen.width, 800);
        EXPECT_EQ(seen.height, 450);
        EXPECT_FALSE(seen.pointerHidden);

        // Afterwards, full screen is back at the desktop mode's size with the pointer hidden, and
        // the report page is still current.
        EXPECT_EQ(isFullscreen(), 1);
        EXPECT_NE(SDL_GetWindowFlags(sdl.window()) & SDL_WINDOW_FULLSCREEN, 0u);
        int width = 0, height = 0;
        sdl.windowSize(&width, &height);
        EXPECT_EQ(width, desktop.width());
        EXPECT_EQ(height, desktop.height());
        EXPECT_TRUE(isMousePointerHidden());
        EXPECT_EQ(VelActivity::current(), report);

        // Both file names are checked in every case: only the expected one may exist, and it must
        // hold exactly the report text.
        for (const std::string name : {"chosen.txt", Application::kReportFileName}) {
            const bool wanted = c.written && name == c.written;
            EXPECT_EQ(std::filesystem::exists(dir.file(name)), wanted) << name;
            if (wanted) {
                EXPECT_EQ(readText(dir.file(name)), report->reportText());
            }
        }
    }
    // The runner is cleared and the working directory restored before shutdown. backend is nulled
    // so no later runner call can reach the destroyed backend.
    setFileRequesterRunner(nullptr);
    std::filesystem::current_path(before);
    platform.shutdown();
    backend = nullptr;
}

}  // namespace
