/*
 * Tests the 2-D VelCamera: fitting a fixed-aspect viewport inside the display with letterbox or
 * pillarbox bars. It covers the pixel and unit ortho projections and how convertY follows them. It
 * also covers the single reference the current-camera slot holds, the on-demand camera built from
 * stored defaults, auto-fit on makeCurrent, copyTo, and point conversion between display and
 * viewport. The display size comes from the VelDevice singleton, so each test sets it and TearDown
 * resets both it and the stored current-camera defaults.
 */
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <array>
#include <cmath>

#include "app/VelDevice.h"
#include "core/VelPropertyMap.h"
#include "scene/VelCamera.h"
#include "support/GLTestContext.h"

namespace {

void setDisplay(float width, float height)
{
    VelDevice::instance()->setDisplaySize(width, height);
}

std::array<GLint, 4> glViewportNow()
{
    std::array<GLint, 4> v{};
    glGetIntegerv(GL_VIEWPORT, v.data());
    return v;
}

std::array<double, 16> glMatrix(GLenum which)
{
    std::array<double, 16> m{};
    glGetDoublev(which, m.data());
    return m;
}

// Gives the tests the projection a 3-D camera would record.
struct ModeCamera : VelCamera {
    using VelCamera::setProjectionMode;
};

struct FitCase {
    float displayWidth, displayHeight, fixedAspect;
    float x, y, width, height;
    std::array<GLint, 4> glViewport;
};

class CameraTest : public veltest::GLTest {
protected:
    void TearDown() override
    {
        // Storing Kind2D with no flags before releasing means a later on-demand current() builds a
        // plain 2-D camera, whatever defaults the test left.
        VelCamera::createCurrent(VelCamera::Kind2D, 0);
        VelCamera::releaseCurrent();
        setDisplay(veltest::kGLWindowSize, veltest::kGLWindowSize);
    }
};

TEST_F(CameraTest, FitsTheDisplayWithBarsAndMapsToGL)
{
    constexpr float k169 = 16.0f / 9.0f;
    // Bars centre the fitted viewport. 1920 x 1200 at 16:9 gives height 1920 ÷ 16/9 = 1080 and y =
    // (1200 − 1080) ÷ 2 = 60, and 2560 x 1080 gives width 1920 and x = 320. 1366 x 768 gives width
    // 1365.333 and x ≈ 0.333, which GL truncates to 0 and 1365. 720 x 1280 gives height 405 and y
    // = 437.5, truncated to 437. A fixed aspect of -1 or 0 fills the display.
    const FitCase cases[] = {
        {1920, 1200, k169, 0, 60, 1920, 1080, {0, 60, 1920, 1080}},          // letterbox
        {2560, 1080, k169, 320, 0, 1920, 1080, {320, 0, 1920, 1080}},        // pillarbox
        {1280, 720, k169, 0, 0, 1280, 720, {0, 0, 1280, 720}},               // equal aspects
        {1366, 768, k169, 0.333313f, 0, 1365.3334f, 768, {0, 0, 1365, 768}},  // truncated for GL
        {720, 1280, k169, 0, 437.5f, 720, 405, {0, 437, 720, 405}},           // portrait display
        {800, 600, -1, 0, 0, 800, 600, {0, 0, 800, 600}},                     // no fixed aspect
        {800, 600, 0, 0, 0, 800, 600, {0, 0, 800, 600}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.displayWidth << "x" << c.displayHeight << " aspect " << c.fixedAspect);
        setDisplay(c.displayWidth, c.displayHeight);
        VelCamera camera;
        camera.setFixedAspect(c.fixedAspect);
        camera.fitToDisplay();
        EXPECT_FLOAT_EQ(camera.viewportX(), c.x);
        EXPECT_FLOAT_EQ(camera.viewportY(), c.y);
        EXPECT_FLOAT_EQ(camera.viewportWidth(), c.width);
        EXPECT_FLOAT_EQ(camera.viewportHeight(), c.height);
        EXPECT_FLOAT_EQ(camera.aspect(), c.width / c.height);
        EXPECT_FLOAT_EQ(camera.inverseAspect(), c.height / c.width);
        // applyPixelOrtho sets the GL viewport from the float viewport by truncation.
        camera.applyPixelOrtho();
        EXPECT_EQ(glViewportNow(), c.glViewport);
    }
}

TEST_F(CameraTest, FittingKeepsTheGivenOriginAndSizeChangesResetTheDiagonal)
{
    setDisplay(1000, 1000);
    VelCamera camera;
    // A new camera's viewport covers the display, so its diagonal is that of 1000 x 1000.
    EXPECT_FLOAT_EQ(camera.diagonal(), std::hypot(1000.0f, 1000.0f));
    camera.setFixedAspect(2.0f);
    // The fitted box is centred inside the given rectangle: aspect 2 in 400 x 400 gives height 200
    // and y = 20 + (400 − 200) ÷ 2 = 120, while x stays at 10.
    camera.setViewportFitted(10, 20, 400, 400);
    EXPECT_EQ(camera.viewport().x(), 10);
    EXPECT_EQ(camera.viewport().y(), 120);
    EXPECT_EQ(camera.viewport().width(), 400);
    EXPECT_EQ(camera.viewport().height(), 200);
    EXPECT_FLOAT_EQ(camera.diagonal(), std::hypot(400.0f, 200.0f));
    camera.clearFixedAspect();
    camera.setViewportFitted(0, 0, 300, 400);
    // Without a fixed aspect the rectangle is taken as given: the diagonal of 300 x 400 is 500 and
    // the aspect is 0.75.
    EXPECT_FLOAT_EQ(camera.diagonal(), 500.0f);
    EXPECT_FLOAT_EQ(camera.aspect(), 0.75f);
}

TEST_F(CameraTest, ZeroSizedViewportGivesFiniteAspects)
{
    setDisplay(0, 0);
    VelCamera camera;
    // A zero-sized display yields 0 for both aspects instead of dividing by zero, and fitting
    // keeps the origin free of NaN.
    EXPECT_EQ(camera.aspect(), 0.0f);
    EXPECT_EQ(camera.inverseAspect(), 0.0f);
    camera.setFixedAspect(16.0f / 9.0f);
    camera.fitToDisplay();
    EXPECT_FALSE(std::isnan(camera.viewportX()) || std::isnan(camera.viewportY()));
}

TEST_F(CameraTest, ConvertYFollowsTheAppliedProjection)
{
    setDisplay(1920, 1080);
    ModeCamera camera;
    EXPECT_EQ(camera.projectionMode(), VelCamera::ProjectionNone);
    // Before any projection is applied, convertY returns y unchanged.
    EXPECT_FLOAT_EQ(camera.convertY(10), 10);
    camera.applyPixelOrtho();
    EXPECT_EQ(camera.projectionMode(), VelCamera::ProjectionPixel);
    // Pixel ortho flips y about the display height: 1080 − 10 = 1070.
    EXPECT_FLOAT_EQ(camera.convertY(10), 1070);
    camera.applyUnitOrtho();
    EXPECT_EQ(camera.projectionMode(), VelCamera::ProjectionUnit);
    // Unit ortho puts the top at the inverse aspect 1080 ÷ 1920 = 0.5625, so convertY gives 0.5625
    // − 10 = -9.4375.
    EXPECT_FLOAT_EQ(camera.convertY(10), -9.4375f);
    camera.setProjectionMode(VelCamera::ProjectionPerspective);
    // A perspective mode also leaves y unchanged.
    EXPECT_FLOAT_EQ(camera.convertY(10), 10);
}

TEST_F(CameraTest, OrthoProjectionsReachGL)
{
    setDisplay(200, 100);
    VelCamera camera;
    struct Case {
        void (VelCamera::*apply)();
        double right, top;
    } const cases[] = {
        {&VelCamera::applyPixelOrtho, 200, 100},
        {&VelCamera::applyUnitOrtho, 1, 0.5},
    };
    for (const Case& c : cases) {
        // Dirties the modelview, enables culling and leaves the projection matrix mode selected,
        // so the checks show that each apply resets all three.
        glMatrixMode(GL_MODELVIEW);
        glTranslatef(5, 6, 7);
        glEnable(GL_CULL_FACE);
        glMatrixMode(GL_PROJECTION);
        (camera.*c.apply)();
        // The matrix of an ortho from 0 to right and 0 to top with depth -1 to 1. Unit ortho uses
        // width 1 and height 0.5, the inverse aspect of 200 x 100.
        const std::array<double, 16> expected = {2 / c.right, 0, 0, 0, 0, 2 / c.top, 0, 0,
                                                 0, 0, -1, 0, -1, -1, 0, 1};
        const std::array<double, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const std::array<double, 16> projection = glMatrix(GL_PROJECTION_MATRIX);
        for (size_t i = 0; i < 16; ++i)
            EXPECT_NEAR(projection[i], expected[i], 1e-6) << "element " << i << " right " << c.right;
        EXPECT_EQ(glMatrix(GL_MODELVIEW_MATRIX), identity);
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        EXPECT_EQ(glViewportNow(), (std::array<GLint, 4>{0, 0, 200, 100}));
    }
}

// Counts its deletions.
struct CountedCamera : VelCamera {
    explicit CountedCamera(int* deaths) : deaths_(deaths) {}
    ~CountedCamera() override { ++*deaths_; }
    int* deaths_;
};

TEST_F(CameraTest, CurrentCameraHoldsOneReference)
{
    int deaths = 0;
    VelCamera::releaseCurrent();
    auto* a = new CountedCamera(&deaths);
    a->makeCurrent();
    // makeCurrent retains, so the slot and the creator each hold a reference; setCurrent with the
    // same camera adds none.
    EXPECT_EQ(a->retainCount(), 2);
    VelCamera::setCurrent(a);
    EXPECT_EQ(a->retainCount(), 2);
    EXPECT_EQ(VelCameraNode::currentNode(), a);
    // After this release the slot holds a's only reference.
    velRelease(a);

    auto* b = new CountedCamera(&deaths);
    VelCamera::setCurrent(b);
    EXPECT_EQ(deaths, 1);  // the slot held a's last reference
    EXPECT_EQ(b->retainCount(), 2);
    // Clearing the slot releases b's slot reference and leaves only the creator's.
    VelCamera::setCurrent(nullptr);
    EXPECT_EQ(VelCamera::currentCamera(), nullptr);
    EXPECT_EQ(b->retainCount(), 1);
    velRelease(b);
    EXPECT_EQ(deaths, 2);
}

TEST_F(CameraTest, CurrentIsCreatedOnDemandWithTheStoredDefaults)
{
    // Stores a 2-D kind with no flags as the default and then empties the slot, so current() must
    // build a new camera.
    VelCamera::createCurrent(VelCamera::Kind2D, 0);
    VelCamera::releaseCurrent();
    VelCamera* made = VelCamera::current();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->is3D(), 0);
    EXPECT_EQ(made->flags(), 0);
    EXPECT_EQ(made->retainCount(), 1);  // owned by the slot alone
    EXPECT_EQ(VelCamera::current(), made);

    VelCamera* flagged = VelCamera::createCurrent(VelCamera::Kind2D, VelCamera::FlagAutoFit);
    ASSERT_NE(flagged, nullptr);
    VelCamera::releaseCurrent();
    EXPECT_EQ(VelCamera::current()->flags(), VelCamera::FlagAutoFit);

    // An unknown kind makes createCurrent fail and leaves the slot empty. It also keeps current()
    // from building a camera on demand.
    EXPECT_EQ(VelCamera::createCurrent(7, 0), nullptr);
    EXPECT_EQ(VelCamera::currentCamera(), nullptr);
    EXPECT_EQ(VelCamera::current(), nullptr);
}

TEST_F(CameraTest, AutoFitCameraIsFittedWhenMadeCurrent)
{
    setDisplay(1920, 1200);
    VelCamera* camera = new VelCamera;
    camera->setFixedAspect(16.0f / 9.0f);
    // setFixedAspect alone keeps the full 1200-pixel height; fitting happens only later.
    EXPECT_EQ(camera->viewportHeight(), 1200);  // setting the aspect does not fit
    camera->setAutoFit(true);
    EXPECT_TRUE(camera->isAutoFit());
    // With auto-fit on, makeCurrent fits 16:9 into 1920 x 1200, giving height 1080 and y 60.
    camera->makeCurrent();
    EXPECT_EQ(camera->viewportY(), 60);
    EXPECT_EQ(camera->viewportHeight(), 1080);
    // isCurrent2D turns 1 only once a 2-D ortho projection has been applied.
    EXPECT_EQ(VelCameraNode::isCurrent2D(), 0);
    camera->applyUnitOrtho();
    EXPECT_EQ(VelCameraNode::isCurrent2D(), 1);
    velRelease(camera);
}

TEST_F(CameraTest, CopyToCarriesViewNameFlagsAndProperties)
{
    setDisplay(640, 480);
    VelCamera source(VelCamera::FlagAutoFit | VelCamera::FlagViewMatrixOff);
    source.setFixedAspect(2.0f);
    source.setViewport(1, 2, 300, 150);
    source.applyPixelOrtho();
    source.setName("main");
    // A null name leaves the existing name "main" in place, as the copy below shows.
    source.setName(nullptr);
    ASSERT_EQ(source.createProperties(), 0);
    // createProperties returns 0 when it makes a map and 1 when one already exists.
    EXPECT_EQ(source.createProperties(), 1);
    source.properties()->setInt("layer", 3);

    VelCamera dest;
    ASSERT_EQ(dest.createProperties(), 0);
    // A non-exact copy appends " copy" to the name. It gives dest its own properties map holding
    // the same values instead of sharing source's map.
    source.copyTo(false, &dest);
    EXPECT_STREQ(dest.name(), "main copy");
    EXPECT_EQ(dest.viewport().x(), 1);
    EXPECT_EQ(dest.viewport().height(), 150);
    EXPECT_FLOAT_EQ(dest.aspect(), 2.0f);
    EXPECT_EQ(dest.fixedAspect(), 2.0f);
    EXPECT_EQ(dest.projectionMode(), VelCamera::ProjectionPixel);
    EXPECT_EQ(dest.flags(), source.flags());
    ASSERT_NE(dest.properties(), nullptr);
    EXPECT_NE(dest.properties(), source.properties());
    EXPECT_TRUE(dest.properties()->intEquals("layer", 3));

    // An exact copy keeps the name unchanged. Once source has no properties, an exact copy removes
    // dest's too, and a null destination is accepted.
    source.copyTo(true, &dest);
    EXPECT_STREQ(dest.name(), "main");
    source.deleteProperties();
    source.copyTo(true, &dest);
    EXPECT_EQ(dest.properties(), nullptr);
    source.copyTo(true, nullptr);

    VelCamera unnamed;
    unnamed.copyTo(false, &dest);
    EXPECT_STREQ(dest.name(), "main");  // a source without a name leaves it
}

}  // namespace

namespace {

TEST_F(CameraTest, ConvertsBetweenDisplayAndViewport)
{
    VelCamera camera;
    camera.setViewport(10.75f, 20.5f, 300, 150);
    const VelPoint2F inside = camera.displayToViewport(VelPoint2F(15.0f, 30.0f));
    // Float points move by the exact origin: 15 − 10.75 = 4.25 and 30 − 20.5 = 9.5.
    EXPECT_FLOAT_EQ(inside.x(), 4.25f);
    EXPECT_FLOAT_EQ(inside.y(), 9.5f);
    const VelPoint2F back = camera.viewportToDisplay(&inside);
    EXPECT_FLOAT_EQ(back.x(), 15.0f);
    EXPECT_FLOAT_EQ(back.y(), 30.0f);
    // Integer points move by the truncated origin.
    const VelPoint2I pixel = camera.displayToViewport(VelPoint2I(15, 30));
    // The truncated origin (10, 20) gives 15 − 10 = 5 and 30 − 20 = 10.
    EXPECT_EQ(pixel.x(), 5);
    EXPECT_EQ(pixel.y(), 10);
    EXPECT_EQ(camera.viewportToDisplay(pixel).x(), 15);

    VelCamera::releaseCurrent();
    // With the slot emptied, the point comes back unchanged; after makeCurrent it is converted by
    // this camera's viewport.
    EXPECT_FLOAT_EQ(VelCamera::displayToCurrentViewport(VelPoint2F(15.0f, 30.0f)).x(), 15.0f);
    camera.makeCurrent();
    EXPECT_FLOAT_EQ(VelCamera::displayToCurrentViewport(VelPoint2F(15.0f, 30.0f)).x(), 4.25f);
    EXPECT_FLOAT_EQ(VelCamera::currentViewportToDisplay(VelPoint2F(4.25f, 9.5f)).y(), 30.0f);
    VelCamera::releaseCurrent();
}

}  // namespace
