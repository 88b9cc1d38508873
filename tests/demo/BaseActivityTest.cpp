#include "demo/BaseActivity.h"

#include <gtest/gtest.h>

#include "anim/VelProgress.h"
#include "core/VelRef.h"
#include "scene/VelScene3D.h"

TEST(BaseActivity, FirstFrameIsSetAfterConstruction)
{
    auto activity = VelRef<BaseActivity>::adopt(new BaseActivity());
    EXPECT_EQ(activity->firstFrame, 1);
}

TEST(BaseActivity, SetSceneTimeMovesTheSceneTimeLineAndSkipsWhatIsMissing)
{
    auto scene = VelRef<VelScene3D>::adopt(new VelScene3D());
    BaseActivity::setSceneTime(scene.get(), 1.5);  // no time line yet: nothing
    EXPECT_EQ(scene->timeLine(), nullptr);
    BaseActivity::setSceneTime(nullptr, 1.5);

    scene->createTimeLine(1, 0, 10.0f);
    ASSERT_NE(scene->timeLine(), nullptr);
    BaseActivity::setSceneTime(scene.get(), 1.5);
    EXPECT_FLOAT_EQ(scene->timeLine()->position(), 1.5f);
}

TEST(BaseActivity, ResumeSceneClearsReversedAndPaused)
{
    auto scene = VelRef<VelScene3D>::adopt(new VelScene3D());
    BaseActivity::resumeScene(scene.get());
    BaseActivity::resumeScene(nullptr);
    scene->createTimeLine(1, 0, 10.0f);
    scene->timeLine()->playReversed();
    scene->timeLine()->pause();
    BaseActivity::resumeScene(scene.get());
    EXPECT_EQ(scene->timeLine()->isReversed(), 0);
    EXPECT_FALSE(scene->timeLine()->isPaused());
}
