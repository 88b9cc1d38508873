// A named list of key frames (VelFrameAnimKey), read from and written to
// "VELFAN" JSON files or embedded in scene files. Entries may be empty.
// The controller plays it; the typed frame-anim updaters turn its keys
// into values.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>

#include "anim/VelFrameAnimKey.h"
#include "core/VelObject.h"

class VelFrameAnim : public VelObject {
public:
    VelFrameAnim() = default;
    explicit VelFrameAnim(uint32_t keyCount);
    ~VelFrameAnim() override;

    // Copies the text; null deletes the name.
    void setName(const char* name);
    const char* name() const { return name_; }

    void clearKeys();
    // Clears, then n empty entries: 0, or -1 (left cleared) without memory.
    int32_t reserveKeys(uint32_t n);
    // 0 clears; the same count keeps the keys; any other count reserves
    // afresh, deleting every key.
    int32_t resizeKeys(uint32_t n);
    // Delete the name and every key.
    void clear();
    void reset() { clear(); }

    uint32_t keyCount() const { return keyCount_; }
    VelFrameAnimKey* keyAt(uint32_t i) const { return keys_ && i < keyCount_ ? keys_[i] : nullptr; }
    // Takes ownership of key at entry i, deleting what was there; a key
    // for an index outside the entries is deleted. 0, or -1 for a bad index.
    int32_t setKeyAt(uint32_t i, VelFrameAnimKey* key);

    // The key's operation; 0, 0.0 or null without a key there.
    uint32_t frameIdAt(uint32_t i) const;
    float firstFloatAt(uint32_t i) const;
    const float* floatValuesAt(uint32_t i) const;
    float floatValueAt(uint32_t i, uint16_t j) const;
    uint8_t firstUint8At(uint32_t i) const;
    const uint8_t* uint8ValuesAt(uint32_t i) const;
    uint8_t uint8ValueAt(uint32_t i, uint16_t j) const;
    int32_t firstInt32At(uint32_t i) const;
    const int32_t* int32ValuesAt(uint32_t i) const;
    int32_t int32ValueAt(uint32_t i, uint16_t j) const;
    float keyTimeAt(uint32_t i) const;
    uint8_t keyInterpolationAt(uint32_t i) const;
    // The sum of the key times in key order.
    float totalTime() const;

    // The key listing on standard output; an empty entry shows time 0 and
    // frame 0.
    void dump() const;

    // The file object; the "vel_info" header only when asked for (scene
    // files embed the object without it). Null without memory.
    cJSON* toJSON(bool withHeader = false) const;
    // 0; -1 null path; -2 no object; -3 cannot open; -4 write failed.
    int8_t saveToFile(const char* path, bool formatted) const;
    // 0, or -4 for a null object. Replaces the name and every key.
    int8_t fromJSON(const cJSON* root);
    // 0; -1 null path; -2 unreadable; -3 empty; -4 not JSON.
    int8_t loadFromFile(const char* path);
    // A new animation loaded from path: -1 null argument; -2 *out already
    // holds one; -3 no memory; -4 loading failed (the animation stays in
    // *out for the caller to release); 0.
    static int8_t create(const char* path, VelFrameAnim** out);

private:
    char* name_ = nullptr;
    VelFrameAnimKey** keys_ = nullptr;
    uint32_t keyCount_ = 0;
};
