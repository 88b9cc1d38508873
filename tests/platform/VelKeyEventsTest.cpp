/*
 * Feeds SDL key and text events through the platform loop into the demo application and checks the
 * VelKey each case produces: code, modifier bits, character and repeat flag. A key-down followed
 * by its text event yields a single record that takes its character from the text. A key without
 * text, or with text beyond 16 bits, has character 0.
 */
#include <gtest/gtest.h>

#include "FakeHost.h"
#include "platform/VelPlatform.h"

using namespace platformtest;

TEST(VelKeyEvents, EventsBecomeKeyRecords)
{
    struct Case {
        std::vector<SDL_Event> events;
        bool down;
        uint32_t code;
        uint16_t modifiers;
        uint16_t character;
        int8_t repeat;
    } cases[] = {
        {{keyEvent(true, SDLK_1), textEvent("1")}, true, 49, 0, '1', 0},
        {{keyEvent(false, SDLK_1)}, false, 49, 0, 0, 0},
        {{keyEvent(true, SDLK_a, KMOD_LSHIFT | KMOD_CAPS), textEvent("A")}, true, 97, 0x0201, 'A', 0},
        {{keyEvent(true, SDLK_a, KMOD_RSHIFT, true), textEvent("A")}, true, 97, 0x0002, 'A', 1},
        {{keyEvent(true, SDLK_e, KMOD_RALT), textEvent("\xE2\x82\xAC")}, true, 101, 0x0020, 0x20AC, 0},
        {{keyEvent(true, SDLK_x, KMOD_RCTRL | KMOD_LALT | KMOD_LGUI)}, true, 120, 0x0058, 0, 0},
        {{keyEvent(true, SDLK_KP_5, KMOD_NUM), textEvent("5")}, true, 261, 0x0100, '5', 0},
        {{keyEvent(true, SDLK_UP)}, true, 273, 0, 0, 0},
        {{keyEvent(true, SDLK_F24)}, true, 65535, 0, 0, 0},
        // A character beyond 16 bits is not typed.
        {{keyEvent(true, SDLK_z), textEvent("\xF0\x9F\x98\x80")}, true, 122, 0, 0, 0},
    };
    Log log;
    FakeBackend backend(log);
    FakeHost host(log);
    VelPlatform platform(backend, host);
    ASSERT_EQ(platform.init(), VelPlatform::InitReady);
    // With the launcher disabled, init is expected to have created the demo app, which the host
    // keeps in demoApp.
    TestApp& app = *host.demoApp;
    for (const Case& c : cases) {
        app.keysDown.clear();
        app.keysUp.clear();
        // Each case's events are passed together in one call, so a key-down and the text after it
        // are handled as one batch.
        platform.loop().handleEvents(c.events.data(), c.events.size());
        const std::vector<VelKey>& keys = c.down ? app.keysDown : app.keysUp;
        // Each case must produce exactly one record, on the side that matches down.
        ASSERT_EQ(keys.size(), 1u) << c.code;
        EXPECT_EQ(keys[0].code(), c.code);
        EXPECT_EQ(keys[0].modifiers(), c.modifiers) << c.code;
        EXPECT_EQ(keys[0].character(), c.character) << c.code;
        EXPECT_EQ(keys[0].repeat(), c.repeat) << c.code;
        // The opposite list must stay empty, so a key-down never also reports a key-up.
        EXPECT_TRUE((c.down ? app.keysUp : app.keysDown).empty());
    }
    platform.shutdown();
}
