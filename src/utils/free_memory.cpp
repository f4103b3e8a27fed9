// SPDX-License-Identifier: GPL-3.0-or-later
#include "utils/free_memory.h"

#include <malloc.h>

namespace FreeMemory {

void keepThresholdsFixed()
{
    // Setting either turns the allocator's own raising of both off.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
}

void giveBack()
{
    malloc_trim(0);
}

} // namespace FreeMemory
