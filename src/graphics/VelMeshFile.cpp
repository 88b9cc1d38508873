// VelMesh: the mesh file (VELMSH, JSON). The reader checks what it read
// against the mesh's invariants before it loads any texture, so a file
// whose indices or array lengths disagree is refused instead of drawn.
#include "graphics/VelMesh.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/VelPropertyMap.h"
#include "graphics/VelJSONFileWriter.h"
#include "graphics/VelMeshShape.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelMeshVertexColorsLayer.h"
#include "graphics/VelTexture.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelFilePath.h"
#include "io/VelHash.h"
#include "io/VelJSON.h"
#include "io/VelLoadFailures.h"
#include "math/VelColor4F.h"
#include "util/VelNumberCast.h"

namespace {

// Out-of-range doubles become infinities (which the invariant check
// refuses) instead of an undefined conversion.
float toFloat(const cJSON* item)
{
    // Non-numbers, including a missing item, read as 0.
    if (!cJSON_IsNumber(item))
        return 0.0f;
    const double v = item->valuedouble;
    if (v > FLT_MAX)
        return std::numeric_limits<float>::infinity();
    if (v < -FLT_MAX)
        return -std::numeric_limits<float>::infinity();
    return float(v);
}

int32_t toInt(const cJSON* item)
{
    // Non-numbers and missing items read as 0.
    return cJSON_IsNumber(item) ? saturatingInt32(item->valuedouble) : 0;
}

// Lists longer than a 16-bit count are cut.
uint16_t cappedCount(const cJSON* array)
{
    // A longer list yields kMaxParts, and the loops that use this count read only that many
    // children.
    return uint16_t(std::min<int>(cJSON_GetArraySize(array), int(VelMesh::kMaxParts)));
}

// Fills count points from the first 3 * count numbers of a flat array.
void readPoints(const cJSON* array, VelPoint3F* out, uint32_t count)
{
    // Callers derive count as size / 3, which keeps item non-null for every step. Leftover numbers
    // are ignored: 7 numbers give 2 points.
    const cJSON* item = array->child;
    for (uint32_t i = 0; i < count; ++i) {
        float xyz[3];
        for (float& c : xyz) {
            c = toFloat(item);
            item = item->next;
        }
        out[i].set(xyz[0], xyz[1], xyz[2]);
    }
}

cJSON* writePoints(const VelPoint3F* points, uint32_t count)
{
    cJSON* array = cJSON_CreateArray();
    for (uint32_t i = 0; array && i < count; ++i) {
        cJSON_AddItemToArray(array, cJSON_CreateNumber(points[i].x()));
        cJSON_AddItemToArray(array, cJSON_CreateNumber(points[i].y()));
        cJSON_AddItemToArray(array, cJSON_CreateNumber(points[i].z()));
    }
    return array;
}

void readVertexColorLayer(const cJSON* item, VelMeshVertexColorsLayer* layer)
{
    const cJSON* name = cJSON_GetObjectItem(item, "name");
    if (cJSON_IsString(name))
        layer->setName(name->valuestring);
    const cJSON* values = cJSON_GetObjectItem(item, "values");
    if (!values)
        return;
    const cJSON* format = cJSON_GetObjectItem(item, "format");
    // -1 means no recognised format; the layer then keeps only its name.
    int isFloat = -1;
    if (cJSON_IsString(format) && std::strcmp(format->valuestring, "float") == 0)
        isFloat = 1;
    else if (cJSON_IsString(format) && std::strcmp(format->valuestring, "ubyte") == 0)
        isFloat = 0;
    const cJSON* components = cJSON_GetObjectItem(item, "components");
    const uint8_t c = cJSON_IsString(components) ? VelMesh::parseComponents(components->valuestring) : 0;
    if (isFloat < 0 || c == 0)
        return;
    // Only whole points are read: 10 values with 3 components give 3 points, and the last value is
    // not read.
    const uint32_t n = uint32_t(cJSON_GetArraySize(values)) / c;
    if (n == 0 || layer->alloc(n, c) < 0)
        return;
    float* out = layer->values();
    const cJSON* v = values->child;
    for (size_t i = 0; i < size_t(n) * c; ++i, v = v->next)
        out[i] = isFloat ? toFloat(v) : float(toInt(v) / 255.0);
}

void readTextureLayer(const cJSON* item, VelMeshTextureLayer* layer)
{
    const cJSON* name = cJSON_GetObjectItem(item, "name");
    if (cJSON_IsString(name))
        layer->setName(name->valuestring);
    const cJSON* uvs = cJSON_GetObjectItem(item, "tex_coords_uv");
    const int uvElements = cJSON_IsArray(uvs) ? cJSON_GetArraySize(uvs) : 0;
    // Numbers are taken in pairs as UVs. An odd trailing number is ignored, and a single number
    // gives no UV.
    if (uvElements > 1 && layer->allocUVs(uint32_t(uvElements / 2)) >= 0) {
        const cJSON* v = uvs->child;
        for (uint32_t i = 0; i < layer->uvCount(); ++i) {
            const float u = toFloat(v);
            v = v->next;
            layer->setUV(i, u, toFloat(v));
            v = v->next;
        }
    }
    const cJSON* indices = cJSON_GetObjectItem(item, "tex_indices");
    const cJSON* single = cJSON_GetObjectItem(item, "tex_index");
    // Per-element indices are used only when a UV array is present too; otherwise the single
    // tex_index is tried.
    if (cJSON_IsArray(indices) && cJSON_IsArray(uvs) && cJSON_GetArraySize(indices) > 0) {
        if (layer->allocTexIndices(uint32_t(cJSON_GetArraySize(indices))) >= 0) {
            uint32_t i = 0;
            // Reading stops at the first non-number. Each value is cast to 16 bits.
            for (const cJSON* v = indices->child; v && cJSON_IsNumber(v); v = v->next)
                layer->setTexIndexAt(i++, uint16_t(toInt(v)));
        }
    } else if (cJSON_IsNumber(single) && single->valuedouble >= 0 && single->valuedouble <= 32767) {
        // Larger values would wrap through the signed store into a valid index.
        layer->setTexIndex(int16_t(single->valuedouble));
    }
    const cJSON* wrap = cJSON_GetObjectItem(item, "wrap");
    // A string sets both axes. An array sets s and t from its first two strings, with 0 for a
    // non-string. Any other present value resets both to 0, and an absent key leaves the modes
    // unchanged.
    if (cJSON_IsString(wrap)) {
        const uint8_t mode = parseWrapMode(wrap->valuestring);
        layer->setWrapModes(mode, mode);
    } else if (cJSON_IsArray(wrap)) {
        const cJSON* s = cJSON_GetArrayItem(wrap, 0);
        const cJSON* t = cJSON_GetArrayItem(wrap, 1);
        layer->setWrapModes(cJSON_IsString(s) ? parseWrapMode(s->valuestring) : 0,
                            cJSON_IsString(t) ? parseWrapMode(t->valuestring) : 0);
    } else if (wrap) {
        layer->setWrapModes(0, 0);
    }
}

void readShape(const cJSON* item, VelMeshShape* shape)
{
    // Listed in part order, the same indices as the shape's arrays and counts.
    static constexpr const char* kKeys[VelMeshShape::kPartCount] = {"vertices_xyz", "vertex_normals_xyz",
                                                                    "face_normals_xyz"};
    const cJSON* name = cJSON_GetObjectItem(item, "name");
    if (cJSON_IsString(name))
        shape->setName(name->valuestring);
    for (uint32_t part = 0; part < VelMeshShape::kPartCount; ++part) {
        const cJSON* array = cJSON_GetObjectItem(item, kKeys[part]);
        const int elements = cJSON_IsArray(array) ? cJSON_GetArraySize(array) : 0;
        // Fewer than three numbers allocate nothing; otherwise elements / 3 points are read, so 8
        // numbers give 2.
        if (elements > 2 && shape->alloc(part, uint32_t(elements / 3)))
            readPoints(array, shape->arrays[part].get(), shape->counts[part]);
    }
}

// The texture's file name without ".tga", the form the reader extends.
std::string textureStem(const VelTexture* texture)
{
    const std::string* name = texture ? texture->name() : nullptr;
    // A null texture or an unnamed one becomes "-", the marker that readTextures skips.
    if (!name || name->empty())
        return "-";
    const size_t n = name->size();
    // For example, "rock.tga" gives "rock", while "rock.png" stays whole.
    return n >= 4 && name->compare(n - 4, 4, ".tga") == 0 ? name->substr(0, n - 4) : *name;
}

}  // namespace

// Returns -4 for a null root, -5 when the data read breaks checkInvariants, and 0 otherwise.
// clear() first drops the previous content, and the second clear() on -5 means a refused file
// leaves the mesh empty.
int32_t VelMesh::fromJSON(const cJSON* root, const char* textureDirectory)
{
    if (!root)
        return -4;
    clear();
    const cJSON* name = cJSON_GetObjectItem(root, "name");
    if (cJSON_IsString(name))
        setName(name->valuestring);

    const cJSON* material = cJSON_GetObjectItem(root, "material");
    // rgba is preferred, and rgb is read only when rgba is absent. A colour that jsonReadColor
    // rejects leaves the material colour unset.
    const cJSON* diffuse = cJSON_GetObjectItem(material, "diffuse_color_rgba");
    if (!diffuse)
        diffuse = cJSON_GetObjectItem(material, "diffuse_color_rgb");
    VelColor4F colour;
    if (diffuse && jsonReadColor(diffuse, &colour) == 0)
        setMaterialColor(&colour);

    // Binds each point array's key, allocator and storage, so one loop reads all three arrays.
    struct PointArray {
        const char* key;
        int32_t (VelMesh::*alloc)(uint32_t);
        std::unique_ptr<VelPoint3F[]>* array;
    };
    const PointArray pointArrays[] = {{"vertices_xyz", &VelMesh::allocVertices, &vertices_},
                                      {"vertex_normals_xyz", &VelMesh::allocVertexNormals, &vertexNormals_},
                                      {"face_normals_xyz", &VelMesh::allocFaceNormals, &faceNormals_}};
    for (const PointArray& p : pointArrays) {
        const cJSON* array = cJSON_GetObjectItem(root, p.key);
        const uint32_t n = cJSON_IsArray(array) ? uint32_t(cJSON_GetArraySize(array)) / 3 : 0;
        // readPoints writes through p.array only after alloc has sized it; if allocation fails,
        // that key is skipped.
        if (n > 0 && (this->*p.alloc)(n) == 0)
            readPoints(array, p.array->get(), n);
    }
    const cJSON* triangles = cJSON_GetObjectItem(root, "triangles");
    // Each triangle takes three numbers, so 10 numbers give 3 triangles. Corner indices are not
    // range-checked here; checkInvariants does that.
    const uint32_t triangleTotal = cJSON_IsArray(triangles) ? uint32_t(cJSON_GetArraySize(triangles)) / 3 : 0;
    if (triangleTotal > 0 && allocTriangles(triangleTotal) == 0) {
        const cJSON* v = triangles->child;
        for (uint32_t i = 0; i < triangleTotal; ++i) {
            int32_t abc[3];
            for (int32_t& c : abc) {
                c = toInt(v);
                v = v->next;
            }
            triangles_[i].set(abc[0], abc[1], abc[2]);
        }
    }

    const cJSON* colours = cJSON_GetObjectItem(root, "vertex_colors");
    // The loop walks as many children as vertexColorLayerCount_, and cappedCount keeps that within
    // the list's length.
    if (cJSON_IsArray(colours) && cappedCount(colours) > 0 && allocVertexColorLayers(cappedCount(colours)) == 0) {
        const cJSON* item = colours->child;
        for (uint16_t i = 0; i < vertexColorLayerCount_; ++i, item = item->next)
            readVertexColorLayer(item, vertexColorLayers_[i]);
    }
    const cJSON* layers = cJSON_GetObjectItem(root, "texture_layers");
    if (cJSON_IsArray(layers) && cappedCount(layers) > 0 && allocTextureLayers(cappedCount(layers)) == 0) {
        const cJSON* item = layers->child;
        for (uint16_t i = 0; i < textureLayerCount_; ++i, item = item->next)
            readTextureLayer(item, textureLayers_[i]);
    }
    const cJSON* shapes = cJSON_GetObjectItem(root, "shapes");
    if (cJSON_IsArray(shapes) && cappedCount(shapes) > 0 && allocShapes(cappedCount(shapes)) == 0) {
        const cJSON* item = shapes->child;
        for (uint16_t i = 0; i < shapeCount_; ++i, item = item->next)
            readShape(item, shapes_[i]);
    }
    const cJSON* properties = cJSON_GetObjectItem(root, "properties");
    // A properties object that addFromJSON rejects is dropped entirely instead of being kept
    // partly filled.
    if (cJSON_IsObject(properties) && properties->child && ensureProperties() >= 0 &&
        properties_->addFromJSON(properties) != 0)
        deleteProperties();

    // Runs before readTextures, so a refused file loads and retains no texture.
    if (checkInvariants() != 0) {
        clear();
        return -5;
    }
    // Textures are optional: a missing list or a failed texture never changes the 0 result.
    readTextures(cJSON_GetObjectItem(root, "textures"), textureDirectory);
    return 0;
}

void VelMesh::readTextures(const cJSON* list, const char* textureDirectory)
{
    if (!cJSON_IsArray(list) || cappedCount(list) == 0)
        return;
    allocTextures(cappedCount(list));
    const cJSON* item = list->child;
    // Slots start empty. A slot stays null when its entry has no usable name or its file fails to
    // load.
    for (uint16_t i = 0; i < textureCount_; ++i, item = item->next) {
        const cJSON* name = cJSON_GetObjectItem(item, "name");
        // "-" is how the writer marks an empty slot.
        if (!cJSON_IsString(name) || std::strcmp(name->valuestring, "-") == 0)
            continue;
        // The name is a stem joined with the "tga" extension, which matches what textureStem
        // writes.
        const std::string path = buildFilePath("tga", {textureDirectory, name->valuestring});
        VelTexture* texture = nullptr;
        if (loadTexture(path.c_str(), &texture) >= 0)
            textures_[i] = texture;
        else
            velRelease(texture);  // a failed texture must not be found by later loads
    }
}

int8_t VelMesh::loadFromFile(const char* path)
{
    if (!path)
        return -1;
    cJSON* json = nullptr;
    const int32_t loaded = jsonLoadFile(path, &json);
    // Any failure other than -4 returns at once. With -4, json stays null and fromJSON returns -4
    // for it, but the hash and name are still set from the path.
    if (loaded < 0 && loaded != -4)
        return int8_t(loaded);
    const std::string textureDirectory = joinDirectoryPath({dataDirectory, "data/textures/"});
    const int32_t result = fromJSON(json, textureDirectory.c_str());
    // Only JSON that parsed but that the reader refused is noted as unusable.
    if (json && result < 0)
        noteLoadFailure(path, VelLoadFailure::Unusable);
    cJSON_Delete(json);
    // Uses the same djb2 hash of the path that createFromFile looks meshes up by.
    hash_ = djb2Hash(path);
    // A name from the file wins; otherwise the mesh takes the file name from the path.
    if (!name_ || name_->empty())
        setName(fileNameOfPath(path).c_str());
    return int8_t(result);
}

cJSON* VelMesh::toJSON() const
{
    cJSON* json = cJSON_CreateObject();
    if (!json)
        return nullptr;
    jsonSetDataType(json, "VELMSH");
    jsonSetVersion(json, "2.0");
    if (name_ && !name_->empty())
        cJSON_AddStringToObject(json, "name", name_->c_str());
    if (materialColor_) {
        cJSON* material = cJSON_AddObjectToObject(json, "material");
        cJSON* rgba = cJSON_CreateArray();
        jsonWriteColor4F(rgba, materialColor_.get());
        // Always written as rgba, the key the reader tries first.
        cJSON_AddItemToObject(material, "diffuse_color_rgba", rgba);
    }
    if (vertexCount_ && vertices_)
        cJSON_AddItemToObject(json, "vertices_xyz", writePoints(vertices_.get(), vertexCount_));
    if (triangleCount_ && triangles_) {
        cJSON* array = cJSON_AddArrayToObject(json, "triangles");
        for (uint32_t i = 0; array && i < triangleCount_; ++i) {
            // Three corners are written per triangle, the layout the reader regroups in threes.
            for (int32_t corner : {triangles_[i].x(), triangles_[i].y(), triangles_[i].z()})
                cJSON_AddItemToArray(array, cJSON_CreateNumber(corner));
        }
    }
    if (vertexNormalCount_ && vertexNormals_)
        cJSON_AddItemToObject(json, "vertex_normals_xyz", writePoints(vertexNormals_.get(), vertexNormalCount_));
    if (faceNormalCount_ && faceNormals_)
        cJSON_AddItemToObject(json, "face_normals_xyz", writePoints(faceNormals_.get(), faceNormalCount_));

    if (vertexColorLayerCount_) {
        cJSON* array = cJSON_AddArrayToObject(json, "vertex_colors");
        for (uint16_t i = 0; array && i < vertexColorLayerCount_; ++i) {
            const VelMeshVertexColorsLayer* layer = vertexColorLayers_[i];
            if (!layer)
                continue;
            cJSON* item = cJSON_CreateObject();
            if (layer->name() && !layer->name()->empty())
                cJSON_AddStringToObject(item, "name", layer->name()->c_str());
            // An empty layer is written with only its name, which the reader loads as a named
            // layer without values.
            if (!layer->isEmpty()) {
                cJSON* values = cJSON_AddArrayToObject(item, "values");
                const size_t n = size_t(layer->count()) * layer->components();
                for (size_t k = 0; values && k < n; ++k)
                    cJSON_AddItemToArray(values, cJSON_CreateNumber(layer->values()[k]));
                // Values are always written as floats, so ubyte layers come back already scaled to
                // 0..1.
                cJSON_AddStringToObject(item, "format", "float");
                cJSON_AddStringToObject(item, "components", componentsName(layer->components()));
            }
            cJSON_AddItemToArray(array, item);
        }
    }
    if (textureLayerCount_) {
        cJSON* array = cJSON_AddArrayToObject(json, "texture_layers");
        for (uint16_t i = 0; array && i < textureLayerCount_; ++i) {
            const VelMeshTextureLayer* layer = textureLayers_[i];
            if (!layer)
                continue;
            cJSON* item = cJSON_CreateObject();
            if (layer->name() && !layer->name()->empty())
                cJSON_AddStringToObject(item, "name", layer->name()->c_str());
            if (layer->uvs() && layer->uvCount()) {
                cJSON* uvs = cJSON_AddArrayToObject(item, "tex_coords_uv");
                for (uint32_t k = 0; uvs && k < layer->uvCount(); ++k) {
                    cJSON_AddItemToArray(uvs, cJSON_CreateNumber(layer->uvs()[k].x()));
                    cJSON_AddItemToArray(uvs, cJSON_CreateNumber(layer->uvs()[k].y()));
                }
            }
            if (layer->texIndices() && layer->texIndexCount()) {
                cJSON* indices = cJSON_AddArrayToObject(item, "tex_indices");
                for (uint32_t k = 0; indices && k < layer->texIndexCount(); ++k)
                    cJSON_AddItemToArray(indices, cJSON_CreateNumber(layer->texIndices()[k]));
            } else if (layer->texIndex() >= 0) {
                cJSON_AddNumberToObject(item, "tex_index", layer->texIndex());
            }
            // Written only when a mode is nonzero; when the key is absent, the reader leaves the
            // modes unchanged.
            if (layer->wrapMode(0) || layer->wrapMode(1)) {
                const char* s = wrapModeName(layer->wrapMode(0));
                const char* t = wrapModeName(layer->wrapMode(1));
                cJSON* wrap = cJSON_AddArrayToObject(item, "wrap");
                cJSON_AddItemToArray(wrap, cJSON_CreateString(s ? s : ""));
                cJSON_AddItemToArray(wrap, cJSON_CreateString(t ? t : ""));
            }
            cJSON_AddItemToArray(array, item);
        }
    }
    if (textureCount_ && textures_) {
        cJSON* array = cJSON_AddArrayToObject(json, "textures");
        for (uint16_t i = 0; array && i < textureCount_; ++i) {
            cJSON* item = cJSON_CreateObject();
            // Every slot is written, with empty ones as "-", so texture indices keep their
            // positions when read back.
            cJSON_AddStringToObject(item, "name", textureStem(textures_[i]).c_str());
            cJSON_AddItemToArray(array, item);
        }
    }
    const uint16_t shapeTotal = shapeCount();
    if (shapeTotal) {
        static constexpr const char* kKeys[VelMeshShape::kPartCount] = {"vertices_xyz", "vertex_normals_xyz",
                                                                        "face_normals_xyz"};
        cJSON* array = cJSON_AddArrayToObject(json, "shapes");
        for (uint16_t i = 0; array && i < shapeTotal; ++i) {
            const VelMeshShape* s = shape(i);
            if (!s)
                continue;
            cJSON* item = cJSON_CreateObject();
            if (s->name() && s->name()[0])
                cJSON_AddStringToObject(item, "name", s->name());
            // Each array with its own count, so a shape never reads past its end.
            for (uint32_t part = 0; part < VelMeshShape::kPartCount; ++part) {
                if (s->arrays[part] && s->counts[part])
                    cJSON_AddItemToObject(item, kKeys[part], writePoints(s->arrays[part].get(), s->counts[part]));
            }
            cJSON_AddItemToArray(array, item);
        }
    }
    // An empty property map is left out, like the other empty parts.
    if (properties_ && properties_->count() > 0)
        cJSON_AddItemToObject(json, "properties", properties_->toJSON());
    return json;
}

int8_t VelMesh::saveToFile(const char* path, bool formatted)
{
    if (!path)
        return -1;
    cJSON* json = toJSON();
    const int32_t result = writeJSONFile(json, path, formatted);
    cJSON_Delete(json);
    // A -2 from writeJSONFile is passed on; any other nonzero result becomes -3.
    if (result == -2)
        return -2;
    if (result != 0)
        return -3;
    // After a successful write, an unnamed mesh takes the file name and an unhashed mesh takes the
    // path's hash, so it can later be found like a loaded mesh.
    if (!name_ || name_->empty())
        setName(fileNameOfPath(path).c_str());
    if (hash_ == 0)
        hash_ = djb2Hash(path);
    return 0;
}
