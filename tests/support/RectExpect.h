// Shared assertion for rectangles in test tables.
#pragma once

#include <gtest/gtest.h>

#include "math/VelRect.h"

namespace veltest {

inline void expectRect(const VelRectF& r, float x, float y, float w, float h)
{
    EXPECT_FLOAT_EQ(r.x(), x);
    EXPECT_FLOAT_EQ(r.y(), y);
    EXPECT_FLOAT_EQ(r.width(), w);
    EXPECT_FLOAT_EQ(r.height(), h);
}

}  // namespace veltest
