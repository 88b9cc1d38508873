/*
 * Finishes the application as soon as it starts, and returns 0.
 */
#include "demo/PlaceholderApp.h"

int PlaceholderApp::start(const std::vector<std::string>*)
{
    finish();
    return 0;
}
