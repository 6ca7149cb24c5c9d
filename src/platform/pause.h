#pragma once

#include <functional>

namespace vesk {

// Blocks the user-interface thread for a moment (the blink of a clicked picture): nothing else is
// handled meanwhile.
void PauseBlocking(int milliseconds);

// Replaces what PauseBlocking does, for tests that must not sleep; an empty function restores the
// real pause.
void SetPauseHandler(std::function<void(int milliseconds)> handler);

// The blink that shows where a clicked thing stands: `set_marked(true)` (a picture hidden, an
// area's outline widened), the view painted now (`repaint`), a pause, then `set_marked(false)`
// and `repaint` again.
void Blink(const std::function<void(bool marked)>& set_marked,
           const std::function<void()>& repaint);

}  // namespace vesk
