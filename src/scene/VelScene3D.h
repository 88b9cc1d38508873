// A 3-D scene as a scene file (VELSCN) describes it: cameras, top-level
// objects in draw order, timed actions on an optional time line, and
// properties. Once per frame a part updates it (time line and actions),
// then updates and renders its objects around the camera's projection
// and view. A delegate given at load time may substitute the
// application's own cameras and objects.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/VelObject.h"
#include "core/VelRef.h"

struct cJSON;
class VelCamera3D;
class VelFrameAnim;
class VelLightingManager;
class VelObject3D;
class VelObjectRenderingManager;
class VelProgress;
class VelPropertyMap;
class VelScene3DAction;
class VelScene3DDelegate;

class VelScene3D : public VelObject {
public:
    VelScene3D();
    // Loads the file at once; a failed load leaves the scene empty.
    explicit VelScene3D(const char* path);
    ~VelScene3D() override;

    int objectType() const override { return TypeScene; }
    VelScene3D* retain() { VelObject::retain(); return this; }

    // Forgets the delegate and releases everything the scene holds.
    void clear();

    // Files. createFromFile: 0; -1 bad path or out; -2 no memory; -3 the
    // load failed. load: 0; -1 null path; -2 unreadable; -3 empty; else
    // fromJSON's result (-1 also for text that is not JSON).
    static int createFromFile(const char* path, VelScene3D** out, VelScene3DDelegate* delegate = nullptr);
    int load(const char* path);
    int fromJSON(const cJSON* root);
    cJSON* toJSON() const;
    // 0; -1 null path or no document; -2 cannot open; -3 write failed.
    int saveToFile(const char* path, bool formatted) const;
    // The "frame_anim" of an action object into *animation, or plain
    // numbers of an array or number item into a new array of count floats.
    static int8_t readActionFrameAnim(const cJSON* item, uint32_t count, float** values, VelFrameAnim** animation);

    void setDelegate(VelScene3DDelegate* delegate) { delegate_ = delegate; }
    VelScene3DDelegate* delegate() const { return delegate_; }
    void setFileName(const char* text);  // null deletes
    const char* fileName() const { return fileName_ ? fileName_->c_str() : nullptr; }
    void setName(const char* text);  // null is ignored
    const char* name() const { return name_ ? name_->c_str() : nullptr; }
    int createProperties();
    VelPropertyMap* properties() const { return properties_.get(); }
    void deleteProperties();
    void applyObjectProperties();

    // Objects (retained; the delegate may substitute one).
    void addObject(VelObject3D* object);
    // Nothing, and no delegate asked, for an index not below the count.
    void insertObjectAt(VelObject3D* object, uint32_t index);
    const std::vector<VelObject3D*>& objects() const { return objects_; }
    uint32_t objectCount() const { return uint32_t(objects_.size()); }
    VelObject3D* objectAt(uint32_t index) const;
    VelObject3D* objectByName(const char* text) const;
    VelObject3D* objectByTag(int32_t tag) const;
    uint32_t activeObjectCount() const;
    void removeObject(VelObject3D* object);
    void removeObjectAt(uint32_t index);
    // Every object whose name begins with the text.
    void removeObjectsByName(const char* prefix);
    void removeObjectsByTag(int32_t tag);
    void removeAllObjects();
    void sortObjectsByOrder();
    // Depth writes and test of additive objects; optionally moved last.
    void configureAdditiveObjects(bool depthWrite, bool depthTest, bool moveToEnd);

    // Cameras.
    void addCamera(VelCamera3D* camera);
    void insertCameraAt(VelCamera3D* camera, uint32_t index);
    std::vector<VelCamera3D*> cameras() const { return cameras_; }
    uint32_t cameraCount() const { return uint32_t(cameras_.size()); }
    VelCamera3D* cameraAt(uint32_t index) const;
    VelCamera3D* cameraByName(const char* text) const;
    void removeCamera(VelCamera3D* camera);
    void removeCameraAt(uint32_t index);
    void removeCameraByName(const char* text);
    void removeAllCameras();

    // Actions.
    void addAction(VelScene3DAction* action);
    void insertActionAt(VelScene3DAction* action, uint32_t index);
    std::vector<VelScene3DAction*> actions() const { return actions_; }
    uint32_t actionCount() const { return uint32_t(actions_.size()); }
    VelScene3DAction* actionAt(uint32_t index) const;
    VelScene3DAction* actionByName(const char* text) const;
    VelScene3DAction* findAction(const char* text, uint16_t propertyId) const;
    VelScene3DAction* actionForTarget(const VelObject* target, uint16_t propertyId) const;
    VelScene3DAction* actionForTarget(const VelObject* target) const;
    void removeAction(VelScene3DAction* action);
    void removeActionAt(uint32_t index);
    void removeActionsForTarget(const VelObject* target);
    void removeAllActions();
    void resetActions();

    // Time line.
    VelProgress* timeLine() const { return timeLine_.get(); }
    void createTimeLine(uint16_t loops, uint8_t flags, float seconds);
    void deleteTimeLine();
    // Time line to 0 (paused when pause > 0), every action reset.
    void rewind(int pause);

    // Per frame: the time line and the actions whose time has come: 1.
    int update(VelObject* sender, double dt) override;
    // Every top-level object's update; an object answering 2 leaves.
    int updateObjects(VelObject* sender, VelLightingManager* lights, VelObjectRenderingManager* queue, float dt);
    void renderObjects();
    // Objects whose order lies in the range (the list is sorted by order).
    void renderObjectsInOrderRange(int16_t min, int16_t max);

private:
    void readCameras(const cJSON* list);
    bool readObjects(const cJSON* list);
    void readTimeLine(const cJSON* root);
    void readActions(const cJSON* list);
    void readAction(const cJSON* item);
    VelObject* listenerNamed(const char* text) const;
    VelObject3D* takeObject(VelObject3D* object);
    VelCamera3D* takeCamera(VelCamera3D* camera);

    std::unique_ptr<std::string> fileName_;
    std::unique_ptr<std::string> name_;
    std::vector<VelCamera3D*> cameras_;
    std::vector<VelObject3D*> objects_;
    std::unique_ptr<VelPropertyMap> properties_;
    std::vector<VelScene3DAction*> actions_;
    VelRef<VelProgress> timeLine_;
    VelScene3DDelegate* delegate_ = nullptr;
};
