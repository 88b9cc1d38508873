// The generator's work list: each job builds a few files of the data set on
// one thread. Every source file that makes data adds its jobs here.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "FileSet.h"

namespace datagen {

// The DejaVu faces the fonts and lettering are drawn with.
struct Fonts {
    std::string sans, sansBold, mono, monoBold, serifBold;
};

struct Context {
    Fonts fonts;
};

struct Job {
    std::string stage;
    std::string name;
    std::function<void(const Context&, FileSet&)> run;
};

Fonts fontsIn(const std::string& directory);

void addResourceListJobs(std::vector<Job>& jobs);
void addFontJobs(std::vector<Job>& jobs);
void addTextureJobs(std::vector<Job>& jobs);
void addButterflyJobs(std::vector<Job>& jobs);
void addSceneJobs(std::vector<Job>& jobs);
void addParticleJobs(std::vector<Job>& jobs);
void addInterfaceJobs(std::vector<Job>& jobs);
void addMusicJobs(std::vector<Job>& jobs);

// Line height of one of the baked fonts (0 when its face cannot be read).
int fontLineHeight(const Context& ctx, const char* name);

std::vector<Job> allJobs();

} // namespace datagen
