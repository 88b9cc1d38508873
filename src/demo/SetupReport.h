// What a part's set-ups, activation and frames could not find in its data.
// Every lookup goes through here: a miss (an absent object, camera, action
// or resource) or a defect (a mesh without what a step needs) is counted
// and written to stderr the first time as one line, never once a frame;
// the caller skips the steps that need it. In strict mode (tests, the
// preview tool) every name looked up is kept too.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/VelRef.h"

class ButterflyObject3D;
class VelCamera3D;
class VelMesh;
class VelMeshTextureLayer;
class VelObject3D;
class VelScene3D;
class VelScene3DAction;

class SetupReport {
public:
    explicit SetupReport(const char* part);

    // A miss when absent.
    VelObject3D* object(const VelScene3D* scene, const char* name);
    // Absent by design is fine: not a miss.
    VelObject3D* optionalObject(const VelScene3D* scene, const char* name);
    VelObject3D* objectByTag(const VelScene3D* scene, int32_t tag);
    VelObject3D* optionalObjectByTag(const VelScene3D* scene, int32_t tag);
    // A miss when absent or when the scene delegate did not make it a
    // butterfly.
    ButterflyObject3D* butterfly(const VelScene3D* scene, const std::string& name);
    VelCamera3D* camera(const VelScene3D* scene, const char* name);
    VelCamera3D* cameraAt(const VelScene3D* scene, uint32_t index);
    VelScene3DAction* action(const VelScene3D* scene, const char* name, uint16_t code);
    // The object's mesh; a defect when it has none.
    VelMesh* meshOf(VelObject3D* object);
    // The mesh's first texture layer; a defect when it has none.
    VelMeshTextureLayer* textureLayerOf(VelObject3D* object);

    // A new reference to the prepared resource as a T; a miss when the
    // shared resource manager has none or one of another class.
    template <typename T>
    VelRef<T> resource(uint32_t index)
    {
        VelObject* object = preparedResource(index);
        T* typed = dynamic_cast<T*>(object);
        if (!typed) {
            velRelease(object);
            // A file already named on stderr needs no second line.
            if (resourceFileTold(index))
                quietMiss("no usable resource " + std::to_string(index));
            else
                miss("no usable resource " + std::to_string(index));
            return {};
        }
        return VelRef<T>::adopt(typed);
    }

    // Counts and reports one miss or defect (the text after the part's
    // name), unless the same text was reported before.
    void miss(const std::string& what);
    // Counts it like a miss without a line: its cause was told already.
    void quietMiss(const std::string& what);
    // A miss of a lookup in a scene, quiet when the scene itself is absent
    // (that was told where it was taken).
    void sceneMiss(const VelScene3D* scene, const std::string& what);

    const std::string& part() const { return part_; }
    // Distinct misses and defects so far.
    uint32_t misses() const { return uint32_t(reported_.size()); }
    const std::set<std::string>& reported() const { return reported_; }
    // Names looked up while strict (object, camera, action and resource
    // names, tags as "#tag").
    const std::vector<std::string>& names() const { return names_; }
    void clear();

    static void setStrict(bool strict);
    static bool isStrict();

private:
    static VelObject* preparedResource(uint32_t index);
    static bool resourceFileTold(uint32_t index);

    void lookedUp(const char* name);
    void lookedUp(int32_t tag);

    std::string part_;
    std::set<std::string> reported_;
    std::vector<std::string> names_;
    // Whether the objects without a mesh were summed up in one line.
    bool meshlessTold_ = false;
};
