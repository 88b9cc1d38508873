/*
 * Exercises VelMatrixStack against a live GL context from veltest::GLTest, reading the projection
 * and modelview matrices and the matrix mode back with glGet to compare them before push and after
 * pop. The tests cover which matrices a stack saves, capacity growth from 4 to 8, refusal once
 * kMaxCapacity is reached, the -1 and -2 codes that pop returns, and the process-wide current
 * stack with its retain count. Push and pop are paired: each pop undoes its matching push, and a
 * refused push leaves a pop that returns -2 without touching the saved levels.
 */
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <array>
#include <vector>

#include "scene/VelMatrixStack.h"
#include "support/GLTestContext.h"

namespace {

using Matrix = std::array<double, 16>;

// Reads a whole 4x4 GL matrix as doubles, so two matrices can be compared exactly with ==.
Matrix glMatrix(GLenum which)
{
    Matrix m{};
    glGetDoublev(which, m.data());
    return m;
}

GLint glMatrixModeNow()
{
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    return mode;
}

class MatrixStackTest : public veltest::GLTest {};

TEST_F(MatrixStackTest, PopRestoresBothMatricesAsGLSawThem)
{
    VelMatrixStack stack;
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, 10, 0, 5, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(3, 4, 5);
    const Matrix projection = glMatrix(GL_PROJECTION_MATRIX);
    const Matrix modelview = glMatrix(GL_MODELVIEW_MATRIX);

    // push returns 0 on success; everything changed between push and pop must be undone for both
    // matrices.
    ASSERT_EQ(stack.push(), 0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glRotatef(30, 0, 0, 1);
    ASSERT_EQ(stack.pop(), 0);

    EXPECT_EQ(glMatrix(GL_PROJECTION_MATRIX), projection);
    EXPECT_EQ(glMatrix(GL_MODELVIEW_MATRIX), modelview);
    // After pop the mode is GL_MODELVIEW, which was the mode set just before the pop.
    EXPECT_EQ(glMatrixModeNow(), GL_MODELVIEW);
}

TEST_F(MatrixStackTest, ModelviewOnlyStackLeavesProjectionChanges)
{
    VelMatrixStack stack(VelMatrixStack::SaveModelview);
    EXPECT_FALSE(stack.savesProjection());
    const Matrix modelview = glMatrix(GL_MODELVIEW_MATRIX);
    ASSERT_EQ(stack.push(), 0);
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, 2, 0, 2, -1, 1);
    const Matrix changedProjection = glMatrix(GL_PROJECTION_MATRIX);
    glMatrixMode(GL_MODELVIEW);
    glScalef(2, 2, 2);
    ASSERT_EQ(stack.pop(), 0);
    // The projection change survives the pop because this stack saves only the modelview.
    EXPECT_EQ(glMatrix(GL_PROJECTION_MATRIX), changedProjection);
    EXPECT_EQ(glMatrix(GL_MODELVIEW_MATRIX), modelview);
}

TEST_F(MatrixStackTest, NestedPushesGrowAndRestoreEveryLevel)
{
    VelMatrixStack stack;
    // The default capacity is 4; the fifth push (level 4) is expected to double it to 8.
    EXPECT_EQ(stack.capacity(), 4u);
    std::vector<Matrix> saved;
    for (int level = 0; level < 6; ++level) {
        // Multiplies in a translation of (level, 2*level, 1), laid out column-major, so each saved
        // level differs from the one before it.
        glMultMatrixd(std::array<double, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0,
                                             double(level), double(2 * level), 1, 1}.data());
        saved.push_back(glMatrix(GL_MODELVIEW_MATRIX));
        ASSERT_EQ(stack.push(), 0);
        EXPECT_EQ(stack.capacity(), level < 4 ? 4u : 8u) << "after push " << level + 1;
    }
    for (int level = 5; level >= 0; --level) {
        // Loading identity before each pop shows that the pop, not leftover state, brings back the
        // saved level.
        glLoadIdentity();
        ASSERT_EQ(stack.pop(), 0);
        EXPECT_EQ(glMatrix(GL_MODELVIEW_MATRIX), saved[size_t(level)]) << "level " << level;
    }
    EXPECT_EQ(stack.depth(), 0u);
}

TEST_F(MatrixStackTest, PopOnEmptyStackFailsWithoutTouchingGL)
{
    VelMatrixStack stack;
    ASSERT_EQ(stack.push(), 0);
    ASSERT_EQ(stack.pop(), 0);
    glMatrixMode(GL_PROJECTION);
    glTranslatef(1, 1, 1);
    const Matrix projection = glMatrix(GL_PROJECTION_MATRIX);
    // A pop with nothing pushed returns -1 and leaves the projection matrix and the current mode
    // as they were.
    EXPECT_EQ(stack.pop(), -1);
    EXPECT_EQ(glMatrix(GL_PROJECTION_MATRIX), projection);
    EXPECT_EQ(glMatrixModeNow(), GL_PROJECTION);
}

// Unbalanced pushes hit the limit: the push is refused and reported, and
// the pops that match refused pushes do not eat the levels saved before.
TEST_F(MatrixStackTest, PushThatCannotGrowIsRefusedAndPopsStayPaired)
{
    VelMatrixStack stack(VelMatrixStack::SaveModelview);
    const uint32_t max = VelMatrixStack::kMaxCapacity;
    // Grows to exactly kMaxCapacity; reserving one more then fails with -1 and leaves the capacity
    // at the maximum.
    ASSERT_EQ(stack.reserve(max - stack.capacity()), 0);
    EXPECT_EQ(stack.reserve(1), -1);
    EXPECT_EQ(stack.capacity(), max);
    // These max - 1 pushes, plus the one below, fill every level; the translation made between
    // them is what the last level saves.
    for (uint32_t i = 0; i + 1 < max; ++i)
        ASSERT_EQ(stack.push(), 0);
    glTranslatef(7, 0, 0);
    const Matrix top = glMatrix(GL_MODELVIEW_MATRIX);
    ASSERT_EQ(stack.push(), 0);  // the last level

    glTranslatef(0, 9, 0);
    // Further pushes fail with -1 and change neither depth nor capacity.
    EXPECT_EQ(stack.push(), -1);
    EXPECT_EQ(stack.push(), -1);
    EXPECT_EQ(stack.depth(), max);
    EXPECT_EQ(stack.capacity(), max);
    const Matrix moved = glMatrix(GL_MODELVIEW_MATRIX);
    // The two pops that pair with the refused pushes return -2 and leave the modelview as moved;
    // the third pop matches the last real push and restores top.
    EXPECT_EQ(stack.pop(), -2);
    EXPECT_EQ(stack.pop(), -2);
    EXPECT_EQ(glMatrix(GL_MODELVIEW_MATRIX), moved);
    EXPECT_EQ(stack.pop(), 0);
    EXPECT_EQ(glMatrix(GL_MODELVIEW_MATRIX), top);
}

// Counts deletions of stacks made by the test.
struct CountedStack : VelMatrixStack {
    // Counts its own destruction through deaths_, so the test can see when the current slot lets
    // go of it.
    CountedStack(int* deaths) : VelMatrixStack(SaveModelview), deaths_(deaths) {}
    ~CountedStack() override { ++*deaths_; }
    int* deaths_;
};

TEST_F(MatrixStackTest, CurrentStackHoldsOneReference)
{
    int deaths = 0;
    auto* a = new CountedStack(&deaths);
    // makeCurrent retains the stack once; calling it again on the same stack keeps the count at 2.
    a->makeCurrent();
    EXPECT_EQ(a->retainCount(), 2);
    a->makeCurrent();
    EXPECT_EQ(a->retainCount(), 2);
    velRelease(a);  // the current slot alone keeps it

    auto* b = new CountedStack(&deaths);
    // Making b current releases a, whose only remaining reference was the slot, so a is deleted.
    b->makeCurrent();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(VelMatrixStack::current(), b);
    velRelease(b);
    // releaseCurrent drops the slot's reference to b, its last one, and leaves current() null.
    VelMatrixStack::releaseCurrent();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(VelMatrixStack::current(), nullptr);
}

TEST_F(MatrixStackTest, CurrentPushPopAndCreate)
{
    // createCurrent(0) makes no current stack, so pushCurrent and popCurrent return 0 but save
    // nothing; the identity loaded between them stays.
    VelMatrixStack::createCurrent(0);
    EXPECT_EQ(VelMatrixStack::current(), nullptr);
    glTranslatef(1, 2, 3);
    EXPECT_EQ(VelMatrixStack::pushCurrent(), 0);
    glLoadIdentity();
    EXPECT_EQ(VelMatrixStack::popCurrent(), 0);
    Matrix identity{};
    for (int i = 0; i < 4; ++i)
        identity[size_t(i * 5)] = 1;
    EXPECT_EQ(glMatrix(GL_MODELVIEW_MATRIX), identity);  // nothing was saved

    // With SaveModelview a current stack is created holding exactly one reference.
    VelMatrixStack::createCurrent(VelMatrixStack::SaveModelview);
    VelMatrixStack* current = VelMatrixStack::current();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->retainCount(), 1);
    EXPECT_TRUE(current->savesModelview());
    EXPECT_FALSE(current->savesProjection());
    glTranslatef(4, 5, 6);
    const Matrix saved = glMatrix(GL_MODELVIEW_MATRIX);
    EXPECT_EQ(VelMatrixStack::pushCurrent(), 0);
    glLoadIdentity();
    EXPECT_EQ(VelMatrixStack::popCurrent(), 0);
    EXPECT_EQ(glMatrix(GL_MODELVIEW_MATRIX), saved);
    // A second popCurrent has nothing left to pop and returns -1.
    EXPECT_EQ(VelMatrixStack::popCurrent(), -1);
    VelMatrixStack::releaseCurrent();
}

}  // namespace
