// The process-wide string manager for the current language: reads the
// language's strings file (data/locale/CODE/strings.vst) and keeps its
// code, its name and a string table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct cJSON;

class VelStringManager {
public:
    virtual ~VelStringManager();

    // -1 when a manager exists, -2 for a null or empty code, else setLanguage's result.
    static int32_t create(const char* languageCode);
    static void destroy();
    // Deletes the current manager and installs the given one (null allowed).
    static void setInstance(VelStringManager* manager);
    static VelStringManager* instance();

    // -1 null or empty code; 1 already loaded; else load's result.
    int32_t setLanguage(const char* code);
    // 0; -2 unreadable, -3 empty, -4 not JSON.
    int32_t load();
    // The read after the file was parsed. 0.
    int32_t readJSON(const cJSON* root);
    void reset();

    const std::string& languageCode() const { return languageCode_; }
    const std::string& languageName() const { return languageName_; }
    uint32_t stringCount() const { return stringCount_; }
    const char* stringAt(uint32_t index) const;
    std::string* stringObjectAt(uint32_t index) const;

private:
    std::string languageCode_;
    std::string languageName_;
    std::unique_ptr<std::string[]> strings_;
    uint32_t stringCount_ = 0;
};
