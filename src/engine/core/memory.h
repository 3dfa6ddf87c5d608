#pragma once

namespace velmor {

// Hands the heap's free pages back to the system. After a large release (a board's build
// scratch, geometry that moved to the GPU) the C library keeps the freed memory for later
// allocations and the process stays as large as at its peak; this lets it shrink. Costs a walk of
// the free lists (a few milliseconds), so it is for the moments after such a release, not for
// every frame. Does nothing where the C library has no such call.
void return_free_memory();

}  // namespace velmor
