// The demo's line for each data file that did not load. The engine's
// readers tell why through the load-failure hook; this names the file as
// seen from the data folder's parent ("data/scenes/tunnel.vsc: not JSON")
// on stderr, once per file and run. A folder that is missing or cannot be
// entered is named once instead of every file in it. While a resource is
// loaded the line of its own file waits, so the resources manager can say
// what goes without it.
#pragma once

#include <string>

#include "io/VelLoadFailures.h"

class DataFileWarnings {
public:
    // Makes these lines the answer to every load failure.
    static void install();
    static void uninstall();
    // The load-failure handler.
    static void note(const char* path, VelLoadFailure failure, int error);

    // Around the load of one resource whose file is path.
    static void beginResource(const std::string& path);
    // Tells the resource's own file when it failed, or when nothing was
    // loaded (what is known of why), followed by "; " and consequence when
    // that is not null.
    static void endResource(bool loaded, const char* consequence);

    // Whether a line already covers the file at path (itself or its folder).
    static bool told(const std::string& path);
    // A line of what about the data file at path, unless one covers it.
    static void tellAbout(const std::string& path, const std::string& what);
    // The line that covers the file ("data/sounds/music.ogg: missing",
    // without the consequence and the program's name); empty when none.
    static std::string toldAbout(const std::string& path);
    // Whether any line named a mesh file or a folder.
    static bool toldMeshFailure();
    // Forgets every line told and any resource under way.
    static void reset();
};
