// Runs the demo's parts one at a time through the part harness, strictly
// (every name a part looks up must be in the data), stepped at 1/30 s from
// the part's start, and saves frames at chosen part times plus a burst of
// consecutive frames, with an index saying what each picture should show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PartPreview {
public:
    // One picture time of a part and what it should show.
    struct Shot {
        double seconds;
        std::string shows;
    };
    struct Plan {
        int32_t activityId;
        const char* name;
        std::vector<Shot> shots;
        // The first of 8 consecutive frames; negative: no burst.
        double burstAt;
        // What changes from frame to frame in the burst.
        const char* burstShows;
    };

    // dataRoot: the folder holding data/; frames are width x height.
    PartPreview(std::string dataRoot, int width, int height);

    // The parts and their times; times named by the scene data are read
    // from it. False with *error when a scene file or action is unusable.
    bool plan(std::vector<Plan>* plans, std::string* error) const;

    // Runs the part of the plan, writes <outDir>/<part>_<seconds>.tga for
    // its first frame and its shots (firstOnly: the first frame alone) and
    // appends lines to *index. 0, or -1 with *error (a frame that failed,
    // a miss in the data).
    int render(const Plan& plan, bool firstOnly, const std::string& outDir, std::vector<std::string>* written,
               std::string* index, std::string* error) const;

    // In plain words, what a part (activity id 4 to 10) shows as it plays.
    static const char* partShows(int32_t activityId);

    // "4", "0.05", "4.033": the seconds of a file name.
    static std::string secondsText(double seconds);

private:
    std::string dataRoot_;
    int width_;
    int height_;
};
