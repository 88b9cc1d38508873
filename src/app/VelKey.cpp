/*
 * Looks up a key's display name; codes above INT_MAX are refused before the signed cast.
 */
#include "app/VelKey.h"

#include <climits>

#include "app/VelKeyNames.h"

const char* VelKey::name() const
{
    const VelKeyNames* names = VelKeyNames::instance();
    if (!names || code_ > static_cast<uint32_t>(INT_MAX))
        return nullptr;
    return names->name(static_cast<int32_t>(code_));
}
