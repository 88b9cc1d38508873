// Storage and component-wise arithmetic shared by the point and size value
// types: N components of type T, set, compared and combined one by one.
// D is the concrete value type, so pointer and reference forms take it.
// Integer types compute in 64 bits and store the low bits back in T (so a
// 16-bit point wraps like the hardware would), and skip a component whose
// divisor is zero.
#pragma once

#include <type_traits>

template <typename D, typename T, int N>
struct VelComponents {
    constexpr VelComponents() = default;
    template <typename... A>
        requires(sizeof...(A) == N)
    constexpr VelComponents(A... values) : c_{T(values)...}
    {
    }

    // One value for every component.
    void set(T v)
    {
        for (T& c : c_)
            c = v;
    }
    void set(const D* other)
    {
        if (other)
            set(*other);
    }
    void set(const D& other)
    {
        for (int i = 0; i < N; ++i)
            c_[i] = other.c_[i];
    }
    void set(T a, T b)
        requires(N == 2)
    {
        c_[0] = a;
        c_[1] = b;
    }
    void set(T a, T b, T c)
        requires(N == 3)
    {
        c_[0] = a;
        c_[1] = b;
        c_[2] = c;
    }
    void setZero() { set(T(0)); }

    void copyTo(D* other) const
    {
        if (other)
            other->set(static_cast<const D&>(*this));
    }

    void add(T d) { each([d](T& c) { c = sumOf(c, d); }); }
    void subtract(T d) { each([d](T& c) { c = differenceOf(c, d); }); }
    void scale(T f) { each([f](T& c) { c = productOf(c, f); }); }
    void divide(T d) { each([d](T& c) { c = quotientOf(c, d); }); }

    void add(const D* o) { if (o) add(*o); }
    void subtract(const D* o) { if (o) subtract(*o); }
    void scale(const D* o) { if (o) scale(*o); }
    void divide(const D* o) { if (o) divide(*o); }
    void add(const D& o) { pairwise(o, [](T& c, T d) { c = sumOf(c, d); }); }
    void subtract(const D& o) { pairwise(o, [](T& c, T d) { c = differenceOf(c, d); }); }
    void scale(const D& o) { pairwise(o, [](T& c, T f) { c = productOf(c, f); }); }
    void divide(const D& o) { pairwise(o, [](T& c, T d) { c = quotientOf(c, d); }); }

    void add(T a, T b) requires(N == 2) { add(D(a, b)); }
    void subtract(T a, T b) requires(N == 2) { subtract(D(a, b)); }
    void scale(T a, T b) requires(N == 2) { scale(D(a, b)); }
    void divide(T a, T b) requires(N == 2) { divide(D(a, b)); }
    void add(T a, T b, T c) requires(N == 3) { add(D(a, b, c)); }
    void subtract(T a, T b, T c) requires(N == 3) { subtract(D(a, b, c)); }
    void scale(T a, T b, T c) requires(N == 3) { scale(D(a, b, c)); }
    void divide(T a, T b, T c) requires(N == 3) { divide(D(a, b, c)); }

    bool equals(const D* other) const { return other && equals(*other); }
    bool equals(const D& other) const
    {
        for (int i = 0; i < N; ++i)
            if (c_[i] != other.c_[i])
                return false;
        return true;
    }

protected:
    using Wide = std::conditional_t<std::is_integral_v<T>, long long, T>;
    static T sumOf(T a, T b) { return T(Wide(a) + Wide(b)); }
    static T differenceOf(T a, T b) { return T(Wide(a) - Wide(b)); }
    static T productOf(T a, T b) { return T(Wide(a) * Wide(b)); }
    static T quotientOf(T value, T divisor)
    {
        if constexpr (std::is_integral_v<T>) {
            if (divisor == 0)
                return value;
        }
        return T(Wide(value) / Wide(divisor));
    }

    T at(int i) const { return c_[i]; }
    void setAt(int i, T v) { c_[i] = v; }
    void addAt(int i, T d) { c_[i] = sumOf(c_[i], d); }
    void subtractAt(int i, T d) { c_[i] = differenceOf(c_[i], d); }
    void scaleAt(int i, T f) { c_[i] = productOf(c_[i], f); }
    void divideAt(int i, T d) { c_[i] = quotientOf(c_[i], d); }

    T c_[N] {};

private:
    template <typename F>
    void each(F f)
    {
        for (T& c : c_)
            f(c);
    }
    template <typename F>
    void pairwise(const D& o, F f)
    {
        for (int i = 0; i < N; ++i)
            f(c_[i], o.c_[i]);
    }
};
