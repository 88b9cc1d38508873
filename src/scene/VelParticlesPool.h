// One particle effect: a fixed set of particle records, the emitters that
// feed it and the affectors that push it, the rules of a particle's life
// (life time, spread, emission rate, up to two draw layers keyed over the
// age) and the texture with its frame grid. Every pool registers in the
// process-wide list the particle system steps and draws.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/VelObject.h"
#include "math/VelPoint.h"
#include "math/VelSize.h"
#include "scene/VelParticle.h"
#include "scene/VelParticlesLayer.h"

class VelParticlesAffector;
class VelParticlesEmiter;
class VelTexture;

// Texture coordinates of one frame, corners 0 to 3 of a particle quad.
struct VelParticlesFrame {
    VelPoint2F corners[4];
};

// One layer's quads in draw order, rebuilt for every draw into arrays
// that only grow, so drawing allocates nothing once they are large enough.
struct VelParticlesQuads {
    std::vector<VelPoint3F> vertices;   // 4 per quad
    std::vector<VelPoint2F> texCoords;  // 4 per quad, when textured
    std::vector<float> colors;          // 4 x rgba per quad, when coloured per particle
    std::vector<uint32_t> indices;      // 6 per quad: two triangles
    int32_t count = 0;
    bool textured = false;
    bool colored = false;
};

// The emitters' locked direction: the spread around it and how long each
// drawn direction holds.
struct VelParticlesLockParams {
    float spread = 0.0f;
    float lockTime = 0.0f;
};

class VelParticlesPool : public VelObject {
public:
    enum State : uint8_t { StateStopped = 0, StatePaused = 1, StateRunning = 2 };
    enum Behaviour : uint8_t {
        BehaviourAutoStart = 1,  // a stopped pool with emitters starts at its next step
        BehaviourAutoStop = 2,   // a running pool without emitters stops once none lives
    };
    enum Sorting : uint8_t {
        SortNone = 0,
        SortCameraDistance = 1,
        SortCameraDistanceX = 2,
        SortCameraDistanceY = 3,
        SortCameraDistanceZ = 4,
        SortAxisX = 5,
        SortAxisY = 6,
        SortAxisZ = 7,
    };
    enum Shape : uint8_t {
        ShapePoint = 0,
        ShapeBillboard = 1,
        ShapePlaneXY = 2,
        ShapePlaneZY = 3,
        ShapePlaneXZ = 4,
        ShapeObject3D = 5,
    };
    // Message code: a one-byte value, non-zero stops, zero starts.
    static constexpr uint32_t kCodeStop = 41;
    // More records than any effect needs; larger sizes from files are refused.
    static constexpr int32_t kMaxRecords = 65536;

    // 300 records, one layer, registered.
    VelParticlesPool();
    explicit VelParticlesPool(bool registerIt);
    VelParticlesPool(int32_t maxParticles, uint8_t layers, bool registerIt);
    ~VelParticlesPool() override;

    // One frame: steps when a whole step period has gathered. Always 1.
    int update(VelObject* sender, double dt) override;
    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;

    // Registration in the particle system's pool list.
    int32_t registerPool();
    void unregisterPool();
    bool isRegistered() const;

    // No records, no layers, no frame table, no texture, no locked
    // direction, every setting at its default; emitters stay, paused.
    void resetToDefaults();

    void start() { state_ = StateRunning; }
    void pause() { state_ = StatePaused; }
    void stop() { state_ = StateStopped; }
    uint8_t state() const { return state_; }
    void setFlags(uint8_t mask) { behaviour_ |= mask; }
    void clearFlags(uint8_t mask) { behaviour_ &= uint8_t(~mask); }
    uint8_t flags() const { return behaviour_; }

    // Storage. -1 for n < 0 or above kMaxRecords; 1 when unchanged; else
    // n new free records: 0, or -2 without memory (no records).
    int8_t setMaxParticles(int32_t n);
    int32_t maxParticles() const { return maxParticles_; }
    int32_t liveCount() const { return liveCount_; }
    void addAlive(int32_t n) { liveCount_ += n; }
    VelParticle* particle(int32_t i) const { return i >= 0 && i < maxParticles_ ? &records_[i] : nullptr; }
    // The next free record in ring order; null when none is free.
    VelParticle* findFreeParticle();
    // Kills every particle; with stopEmitters every emitter is paused and
    // owes nothing.
    void clear(bool stopEmitters);

    // Emitters (they attach themselves through setPool).
    void attachEmitter(VelParticlesEmiter* emitter);
    void detachEmitter(VelParticlesEmiter* emitter);
    // Entries, dead ones included.
    size_t emitterEntryCount() const { return emitters_.size(); }
    // Null for a dead entry or out of range.
    VelParticlesEmiter* emitterAt(size_t i) const;

    // Affectors, retained once each.
    void addAffector(VelParticlesAffector* a);
    void removeAffector(VelParticlesAffector* a);
    void removeAffectorAt(uint32_t index);
    void removeAllAffectors();
    size_t affectorCount() const { return affectors_.size(); }
    VelParticlesAffector* affectorAt(uint32_t index) const
    {
        return index < affectors_.size() ? affectors_[index] : nullptr;
    }

    // Settings.
    void setCreateCount(int32_t n) { createCount_ = n; }
    int32_t createCount() const { return createCount_; }
    void setParticlesPerSecond(float n) { particlesPerSecond_ = n; }
    float particlesPerSecond() const { return particlesPerSecond_; }
    void setSpread(float s) { spread_ = s; }
    float spread() const { return spread_; }
    void setUpdateFreq(uint16_t hz);
    uint16_t updateFreq() const { return updateFreq_; }
    float stepPeriod() const { return stepPeriod_; }
    void setLockedPositionAxis(int8_t axis) { lockedAxis_ = axis; }
    void clearLockedPositionAxis() { lockedAxis_ = -1; }
    int8_t lockedPositionAxis() const { return lockedAxis_; }
    void setShapeType(uint8_t t) { shapeType_ = t; }
    uint8_t shapeType() const { return shapeType_; }
    // Switching between sorted and unsorted resizes the shared sort scratch.
    void setSortingType(uint8_t t);
    uint8_t sortingType() const { return sortingType_; }
    double timeAccumulator() const { return timeAccumulator_; }

    // Life time. With respaceKeys the key times are spaced anew (0, or -2
    // colour, -3 size, -4 texture without memory); without, keys later
    // than the new life time are removed.
    int8_t setLifeTime(bool respaceKeys, float seconds);
    // -1 for seconds <= 0, 1 when unchanged, else setLifeTime.
    int8_t setLifeTimeChecked(bool respaceKeys, float seconds);
    float lifeTime() const { return lifeTime_; }

    // Locked direction of the emitters.
    void setLockedDirection(float spread, float lockTime);
    const VelParticlesLockParams* lockedDirection() const { return lockParams_.get(); }
    void clearLockedDirection();

    // Texture frames. -1 for a zero side or more than 65535 frames (the
    // table is unchanged), -3 without memory, else 0.
    int8_t setTextureFramesMatrix(uint16_t columns, uint16_t rows);
    // 1 when n frames exist already; else n frames at (0, 0): 0, or -1
    // without memory (none).
    int8_t allocFrames(uint16_t n);
    // -1 for a frame outside the table.
    int8_t setFrameTexCoords(uint16_t frame, float top, float bottom, float left, float right);
    void freeFrames();
    const VelSize2US& frameMatrix() const { return frameMatrix_; }
    uint16_t frameCount() const { return frameCount_; }
    const VelParticlesFrame* frame(uint16_t i) const { return i < frameCount_ ? &frames_[i] : nullptr; }

    // Texture: retained; the same one again changes nothing.
    void setTexture(VelTexture* texture);
    VelTexture* texture() const { return texture_; }
    void releaseTexture();
    // -1 for a null path. The file itself: 0; else its file name under
    // data/textures/ in the data directory: 1; -2 when neither loads (no
    // texture).
    int8_t loadTexture(const char* path);

    // Layers. -1 for an index above 1 or without memory.
    int8_t createLayer(uint8_t index);
    VelParticlesLayer* layer(uint8_t index) const { return index < 2 ? layers_[index].get() : nullptr; }
    uint8_t layerCount() const { return layerCount_; }

    // Drawing: every enabled layer as camera-facing or axis-aligned quads
    // with the current camera's view on the modelview matrix. Nothing
    // without live particles.
    void draw();
    // Builds one layer's quads for the view `modelview` (16 doubles, GL
    // order) without touching GL: the number of quads, 0 for a missing or
    // disabled layer.
    int32_t buildLayerQuads(uint8_t index, const double* modelview);
    const VelParticlesQuads& quads() const { return quads_; }

    // The particle file (VELPAR). loadFile: -1 null path or text that does
    // not parse, -2 unreadable, -3 empty, else fromJSON's result.
    int8_t loadFile(const char* path);
    // -1 for a null tree, else 0. filePath only locates the texture.
    int8_t fromJSON(const cJSON* json, const char* filePath);
    // A new tree for the caller; null without memory.
    cJSON* toJSON() const;
    // 0, -1 null path or no tree, -2 cannot open, -3 write failed.
    int8_t saveFile(const char* path, bool formatted) const;

    static const char* sortingTypeName(uint8_t t);
    static uint8_t parseSortingType(const char* name);
    static const char* shapeTypeName(uint8_t t);
    static uint8_t parseShapeType(const char* name);
    // 0, 1, 2 for "axis_x", "axis_y", "axis_z"; -1 otherwise.
    static int8_t parseAxis(const char* name);
    // 2 "alpha", 4 "multiply", 3 for anything else.
    static uint8_t parseBlending(const char* name);

private:
    void init(int32_t maxParticles, uint8_t layers, bool registerIt);
    void countLayers();
    void ageParticles(double stepTime);
    void emitParticles(double stepTime, double dt);
    // Binds the texture for drawing; false when there is none to bind.
    bool bindTexture();
    // "texture_file_name": a name without ".tga" beside the particle file.
    void readTextureName(const cJSON* item, const char* filePath);
    void writeTextureName(cJSON* json) const;
    float sortKey(const VelParticle& p, const double* modelview) const;
    void addQuad(const VelParticle& p, const VelParticlesLayer& layer, const VelPoint3F* corners, bool sized);

    uint8_t state_ = StateStopped;
    uint8_t behaviour_ = 0;
    std::unique_ptr<VelParticlesLayer> layers_[2];
    uint8_t layerCount_ = 0;
    float lifeTime_ = 3.0f;
    int32_t maxParticles_ = 0;
    int32_t liveCount_ = 0;
    int32_t createCount_ = 1;
    uint8_t sortingType_ = SortNone;
    uint8_t shapeType_ = ShapeBillboard;
    float particlesPerSecond_ = 10.0f;
    uint16_t updateFreq_ = 25;
    float stepPeriod_ = 1.0f / 25.0f;
    int8_t lockedAxis_ = -1;
    float spread_ = 1.0f;
    VelSize2US frameMatrix_{uint16_t(1), uint16_t(1)};
    double timeAccumulator_ = 0.0;
    std::unique_ptr<VelParticlesFrame[]> frames_;
    uint16_t frameCount_ = 0;
    std::unique_ptr<VelParticlesLockParams> lockParams_;
    std::unique_ptr<VelParticle[]> records_;
    int32_t nextFree_ = 0;
    std::vector<VelParticlesAffector*> affectors_;
    std::vector<VelWeakRef*> emitters_;
    VelTexture* texture_ = nullptr;
    VelParticlesQuads quads_;
};
