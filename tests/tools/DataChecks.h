// The data set's invariants as rules over every file. Each problem is
// reported as "relative/path: rule: detail", so a test can ask whether a
// given rule bit on a given file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace datatest {

// Rule names used in the reports.
namespace rule {
inline constexpr const char* kResourceList = "resource list";
inline constexpr const char* kMissingFile = "missing file";
inline constexpr const char* kJson = "json";
inline constexpr const char* kHeader = "vel_info";
inline constexpr const char* kName = "file name";
inline constexpr const char* kTga = "tga header";
inline constexpr const char* kTgaSize = "texture size";
inline constexpr const char* kMeshArrays = "mesh arrays";
inline constexpr const char* kCamera = "camera keys";
inline constexpr const char* kTimeLine = "time line";
inline constexpr const char* kAction = "action";
inline constexpr const char* kKeyTime = "key time";
inline constexpr const char* kFirstKey = "first key";
inline constexpr const char* kListener = "listener";
inline constexpr const char* kRings = "rings";
inline constexpr const char* kImageRows = "image rows";
inline constexpr const char* kBlur = "blur distance";
inline constexpr const char* kFont = "font";
inline constexpr const char* kFontPage = "font page";
inline constexpr const char* kParticles = "particles";
inline constexpr const char* kSorting = "sorting type";
} // namespace rule

std::vector<std::string> checkDataSet(const std::filesystem::path& dir);
// The rules of one file (relative to dir) alone.
std::vector<std::string> checkDataFile(const std::filesystem::path& dir, const std::string& file);

// True when some report names the file and the rule.
bool reported(const std::vector<std::string>& problems, const std::string& file, const std::string& ruleName);

} // namespace datatest
