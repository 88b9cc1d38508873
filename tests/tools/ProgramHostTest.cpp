// The in-process program run: a fresh settings directory for the run that
// is gone afterwards, the caller's environment and directories back as they
// were, and the demo application taken from the factory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "ProgramHost.h"
#include "app/VelApplication.h"
#include "io/VelFilePath.h"
#include "platform/VelSDLBackend.h"

namespace {

// Fails start-up at its first step, noting where the settings would go.
class NoVideoBackend : public VelSDLBackend {
public:
    // Checks ProgramHost, which runs the application inside the test process. A run whose backend
    // fails initVideo must return 1 and print a message mentioning the video system. It must also
    // restore XDG_CONFIG_HOME, dataDirectory and preferencesDirectory, while the backend sees a
    // fresh settings directory that existed during the run and is removed afterwards.
    // NoVideoBackend records the XDG_CONFIG_HOME it sees and whether that directory exists, then
    // fails. createApplication must call the factory only in demo mode, and must build the
    // launcher, or a demo when no factory is given, without it.
    bool initVideo() override
    {
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        configHome = xdg ? xdg : "";
        configExisted = xdg && std::filesystem::is_directory(xdg);
        return false;
    }
    std::string configHome;
    bool configExisted = false;
};

TEST(ProgramHost, ARunGetsAFreshSettingsDirectoryAndPutsEverythingBack)
{
    // The real environment and both globals are saved here and restored after the loop, so later
    // tests see them unchanged.
    const char* original = std::getenv("XDG_CONFIG_HOME");
    const std::optional<std::string> saved = original ? std::optional<std::string>(original) : std::nullopt;
    const std::string savedData = dataDirectory;
    const std::string savedPreferences = preferencesDirectory;
    // Runs once with XDG_CONFIG_HOME unset and once set to a path, covering both the
    // restore-to-unset and the restore-to-value paths.
    for (const std::optional<std::string>& before : {std::optional<std::string>(), std::optional<std::string>("/x/y")}) {
        SCOPED_TRACE(before.value_or("unset"));
        if (before)
            setenv("XDG_CONFIG_HOME", before->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        dataDirectory = "/data/before/";
        preferencesDirectory = "/prefs/before/";

        NoVideoBackend backend;
        ProgramHost host("/nowhere/", nullptr);
        testing::internal::CaptureStderr();
        EXPECT_EQ(host.run(backend, {"-sound", "0"}), 1);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("video system"), std::string::npos);

        EXPECT_TRUE(backend.configExisted) << backend.configHome;
        // The directory seen during the run must differ from the caller's value; with the variable
        // unset, it must simply be non-empty.
        EXPECT_NE(backend.configHome, before.value_or(""));
        EXPECT_FALSE(std::filesystem::exists(backend.configHome)) << "removed after the run";
        const char* after = std::getenv("XDG_CONFIG_HOME");
        EXPECT_EQ(after ? std::optional<std::string>(after) : std::nullopt, before);
        EXPECT_EQ(dataDirectory, "/data/before/");
        EXPECT_EQ(preferencesDirectory, "/prefs/before/");
    }
    if (saved)
        setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    dataDirectory = savedData;
    preferencesDirectory = savedPreferences;
}

TEST(ProgramHost, TheDemoComesFromTheFactoryAndTheLauncherDoesNot)
{
    int made = 0;
    VelApplication* demo = nullptr;
    // The factory counts its calls and keeps what it made, so the test can check the host hands
    // back that very object.
    ProgramHost host("/nowhere/", [&]() -> VelApplication* {
        ++made;
        demo = new VelApplication();
        return demo;
    });
    VelApplication* fromHost = host.createApplication(VelApplication::ModeDemo);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(fromHost, demo);
    velRelease(fromHost);

    // Launcher mode must not call the factory, so made stays 1.
    VelApplication* launcher = host.createApplication(VelApplication::ModeLauncher);
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(made, 1);
    velRelease(launcher);

    ProgramHost plain("/nowhere/", nullptr);
    VelApplication* plainDemo = plain.createApplication(VelApplication::ModeDemo);
    EXPECT_NE(plainDemo, nullptr) << "the demo itself";
    velRelease(plainDemo);
}

}  // namespace
