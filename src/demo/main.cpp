#include <cstdio>

int main(int, char**)
{
    std::fprintf(stderr, "wingdrift: the demo is not built yet\n");
    return 1;
}
