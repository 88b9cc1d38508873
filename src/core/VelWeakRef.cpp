/*
 * Counting helpers for the shared weak block; the last drop deletes it.
 */
#include "core/VelWeakRef.h"

void VelWeakRef::drop(VelWeakRef* block)
{
    if (block && --block->count < 1)
        delete block;
}

VelWeakRef* VelWeakRef::take(VelWeakRef* block)
{
    if (block)
        ++block->count;
    return block;
}
