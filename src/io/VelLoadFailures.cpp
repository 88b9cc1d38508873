#include "io/VelLoadFailures.h"

namespace {

VelLoadFailureHandler handler = nullptr;

}  // namespace

void setLoadFailureHandler(VelLoadFailureHandler newHandler)
{
    handler = newHandler;
}

VelLoadFailureHandler loadFailureHandler()
{
    return handler;
}

void noteLoadFailure(const char* path, VelLoadFailure failure, int error)
{
    if (handler && path)
        handler(path, failure, error);
}
