// A free-form property from a data file: a boolean, integer, float or text
// that converts to each of the other kinds. The base class is the empty
// value.
#pragma once

#include <cstdint>
#include <string>

class VelPropertyValue {
public:
    enum Type : int32_t {
        TypeNone = -1,
        TypeBool = 0,
        TypeInt = 1,
        TypeFloat = 2,
        TypeString = 3,
    };

    virtual ~VelPropertyValue() = default;
    virtual int32_t type() const { return TypeNone; }
    virtual bool toBool() const { return false; }
    virtual int32_t toInt() const { return 0; }
    virtual float toFloat() const { return 0.0f; }
    virtual std::string toString() const { return {}; }
};

class VelPropertyValueBool : public VelPropertyValue {
public:
    explicit VelPropertyValueBool(bool value) : value_(value ? 1 : 0) {}
    int32_t type() const override { return TypeBool; }
    bool toBool() const override { return value_ != 0; }
    int32_t toInt() const override { return value_; }
    float toFloat() const override { return value_; }
    // "1" or "0".
    std::string toString() const override;

private:
    uint8_t value_;
};

class VelPropertyValueInt : public VelPropertyValue {
public:
    explicit VelPropertyValueInt(int32_t value) : value_(value) {}
    int32_t type() const override { return TypeInt; }
    bool toBool() const override { return value_ != 0; }
    int32_t toInt() const override { return value_; }
    float toFloat() const override { return static_cast<float>(value_); }
    std::string toString() const override;

private:
    int32_t value_;
};

class VelPropertyValueFloat : public VelPropertyValue {
public:
    explicit VelPropertyValueFloat(float value) : value_(value) {}
    int32_t type() const override { return TypeFloat; }
    bool toBool() const override { return value_ != 0.0f; }
    // Truncated toward zero and clamped to the int32 range; NaN gives 0.
    int32_t toInt() const override;
    float toFloat() const override { return value_; }
    // Six decimals with a '.', whatever the process locale ("0.500000").
    std::string toString() const override;

private:
    float value_;
};

// A text does not parse itself: its numeric values are its byte length.
class VelPropertyValueString : public VelPropertyValue {
public:
    // A null text gives an empty one.
    explicit VelPropertyValueString(const char* text) : value_(text ? text : "") {}
    int32_t type() const override { return TypeString; }
    bool toBool() const override { return !value_.empty(); }
    int32_t toInt() const override;
    float toFloat() const override { return static_cast<float>(value_.size()); }
    std::string toString() const override { return value_; }

private:
    std::string value_;
};
