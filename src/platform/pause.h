#pragma once

#include <functional>

namespace vesk {

// Blocks the user-interface thread for a moment (the blink of a clicked picture): nothing else is
// handled meanwhile.
void PauseBlocking(int milliseconds);

// Replaces what PauseBlocking does, for tests that must not sleep; an empty function restores the
// real pause.
void SetPauseHandler(std::function<void(int milliseconds)> handler);

}  // namespace vesk
