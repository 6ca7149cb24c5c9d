#pragma once

#include <cstddef>

namespace vesk {

// Tells the system that [begin, begin + bytes) is about to be written in full, so that it may back
// it with large pages. Only a hint: it changes no content and does nothing where unsupported.
void AdviseBulkWrite(const void* begin, size_t bytes);

}  // namespace vesk
