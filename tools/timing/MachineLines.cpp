/*
 * Builds the text that records what a timing ran on: the GL renderer and version strings, the
 * cores online and those the process's affinity allows, and the LP_NUM_THREADS setting.
 */
#include "MachineLines.h"

#include <GL/gl.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

const char* glText(GLenum name)
{
    const GLubyte* text = glGetString(name);
    // A null string from glGetString prints as unknown.
    return text ? reinterpret_cast<const char*>(text) : "unknown";
}

}  // namespace

std::string machineLines()
{
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    // taskset narrows the set; llvmpipe sizes its threads from it unless
    // LP_NUM_THREADS says otherwise.
    long usable = online;
    cpu_set_t set;
    CPU_ZERO(&set);
    // When the affinity mask cannot be read, usable stays the online count.
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        usable = CPU_COUNT(&set);
    const char* threads = std::getenv("LP_NUM_THREADS");
    char line[512];
    std::snprintf(line, sizeof line,
                  "GL renderer: %s\nGL version: %s\ncores: %ld usable of %ld online, LP_NUM_THREADS %s\n",
                  glText(GL_RENDERER), glText(GL_VERSION), usable, online, threads ? threads : "unset");
    return line;
}
