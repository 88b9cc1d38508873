#include <cstdio>

#include "demo/DemoHost.h"
#include "platform/VelPlatform.h"
#include "platform/VelSDLBackend.h"

int main(int argc, char** argv)
{
    VelSDLBackend backend;
    DemoHost host;
    VelPlatform platform(backend, host);
    const int status = platform.main(argc, argv);
    if (status == 0 && host.ranApplication())
        std::printf("wingdrift: the demo is not built yet\n");
    return status;
}
