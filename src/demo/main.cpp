/*
 * Hands the SDL backend and the demo host to the platform, whose main runs the program.
 */
#include "demo/DemoHost.h"
#include "platform/VelPlatform.h"
#include "platform/VelSDLBackend.h"

int main(int argc, char** argv)
{
    VelSDLBackend backend;
    DemoHost host;
    VelPlatform platform(backend, host);
    return platform.main(argc, argv);
}
