// A cubic Bezier path through 3-D nodes, each with a handle towards the
// previous node (control1) and one towards the next (control2), and its
// path file form. Segment i runs from node i's point, pulled by node i's
// control2 and node i + 1's control1, to node i + 1's point.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <memory>

#include "anim/VelBezier.h"
#include "math/VelPoint.h"

class VelBezierLocator;

struct VelBezierNode3F {
    VelPoint3F point;
    VelPoint3F control1;
    VelPoint3F control2;
};

class VelBezier3F : public VelBezier {
public:
    // Room for 200 nodes.
    VelBezier3F();
    // Room for capacity nodes; growth 0 for a capacity of 1 or less.
    explicit VelBezier3F(uint32_t capacity);
    ~VelBezier3F() override;

    // reserve (capacity): 0, or -1 when it fails.
    int8_t init(uint32_t capacity);

    int32_t numDimensions() const override;
    // Table and count zero nodes: 0; -1 when the table, -2 when the nodes
    // cannot be allocated (the path then cleared).
    int32_t reserve(uint32_t count) override;
    // -1 when the table, -2 when the nodes cannot grow (after clear).
    int32_t grow() override;
    void clear() override;

    const VelBezierNode3F* nodes() const { return nodes_.get(); }
    VelBezierNode3F* node(uint32_t i) { return i < count_ ? &nodes_[i] : nullptr; }
    const VelBezierNode3F* node(uint32_t i) const { return i < count_ ? &nodes_[i] : nullptr; }
    const VelBezierNode3F* lastNode() const { return count_ > 0 ? &nodes_[count_ - 1] : nullptr; }

    // Copies each given part into node i (i < count).
    void setNode(uint32_t i, const VelPoint3F* point, const VelPoint3F* control1, const VelPoint3F* control2);
    void setNodeFrom(uint32_t i, const VelBezierNode3F* source);
    // A node at point with control as both handles (each when given):
    // 0, or -2 when no room can be made.
    int32_t appendNode(const VelPoint3F* point, const VelPoint3F* control);
    int32_t appendNodeCopy(const VelBezierNode3F* source);

    // Segment i at t into out[3]: 0; node i's point when it is the last
    // node: 1; -1 for null out; -2 for an index past the nodes.
    int32_t evaluate(uint32_t i, float* out, float t) const;
    // The locator's segment at its place within that segment. -1 for a
    // null argument.
    int32_t evaluateAtLocator(const VelBezierLocator* locator, float* out) const;
    // Length of segment i as the sum of steps chords; 0 for no steps or no
    // segment.
    float measureSegment(uint32_t i, uint32_t steps) const;
    // Remeasures lengths[first .. first + n] (32 chords a segment) and
    // shifts the later entries by the change: 0; -1 for no nodes, first
    // past them or n of 0.
    int32_t updateLengths(uint32_t first, uint32_t n);
    int32_t updateAllLengths() { return updateLengths(0, count_); }

    cJSON* toJSON() const;
    // Replaces the path by the file object's nodes and remeasures: 0; -1
    // for null.
    int32_t fromJSON(const cJSON* json);
    int32_t saveToFile(const char* path, bool formatted) const;
    int8_t loadFromFile(const char* path);

private:
    std::unique_ptr<VelBezierNode3F[]> nodes_;
};
