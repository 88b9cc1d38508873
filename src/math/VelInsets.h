// Edge insets: VelInsets4F holds the margins and paddings of views (stored
// left, right, top, bottom); VelInsets describes how far an inner rectangle
// lies inside an outer one (stored left, top, right, bottom).
#pragma once

struct VelRectF;

struct VelInsets4F {
    VelInsets4F() = default;
    VelInsets4F(float left, float right, float top, float bottom)
        : left_(left), right_(right), top_(top), bottom_(bottom)
    {
    }
    // How far inner lies inside outer on each side; a null rectangle gives
    // zero insets.
    VelInsets4F(const VelRectF* inner, const VelRectF* outer);

    void setZero() { set(0.0f, 0.0f, 0.0f, 0.0f); }
    void set(float left, float right, float top, float bottom)
    {
        left_ = left;
        right_ = right;
        top_ = top;
        bottom_ = bottom;
    }
    void set(const VelInsets4F& other) { *this = other; }
    void setLeft(float v) { left_ = v; }
    void setRight(float v) { right_ = v; }
    void setTop(float v) { top_ = v; }
    void setBottom(float v) { bottom_ = v; }
    float left() const { return left_; }
    float right() const { return right_; }
    float top() const { return top_; }
    float bottom() const { return bottom_; }
    // Heap copy; null when memory is short.
    VelInsets4F* clone() const;

private:
    float left_ = 0.0f;
    float right_ = 0.0f;
    float top_ = 0.0f;
    float bottom_ = 0.0f;
};

struct VelInsets {
    VelInsets() = default;
    explicit VelInsets(const VelInsets* other)
    {
        if (other)
            set(*other);
    }
    VelInsets(float left, float top, float right, float bottom)
        : left_(left), top_(top), right_(right), bottom_(bottom)
    {
    }
    // How far inner lies inside outer on each side (negative where it
    // sticks out); zero when either rectangle is null.
    static VelInsets fromRects(const VelRectF* outer, const VelRectF* inner);

    void setZero() { set(0.0f, 0.0f, 0.0f, 0.0f); }
    void set(float left, float top, float right, float bottom)
    {
        left_ = left;
        top_ = top;
        right_ = right;
        bottom_ = bottom;
    }
    void set(const VelInsets& other) { *this = other; }
    void setLeft(float v) { left_ = v; }
    void setTop(float v) { top_ = v; }
    void setRight(float v) { right_ = v; }
    void setBottom(float v) { bottom_ = v; }
    float left() const { return left_; }
    float top() const { return top_; }
    float right() const { return right_; }
    float bottom() const { return bottom_; }
    // Heap copy; null when memory is short.
    VelInsets* clone() const;

private:
    float left_ = 0.0f;
    float top_ = 0.0f;
    float right_ = 0.0f;
    float bottom_ = 0.0f;
};
