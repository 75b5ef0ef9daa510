#pragma once
// The real game, started once in the data folder on the null display and the virtual clock.
// Every benchmark of ours draws on its screen, as the game does.
#include "bench_pictures.h"
#include "engine/graphics/ndx_surface.h"

namespace bench {

// Starts the game on first use; false (with the reason on stderr) when it cannot start.
bool GameStarted();
// A system-memory surface on the game's screen holding the picture; transparent with key 0
// when `keyed`.
NDX_Surface* MakeSurface(const Picture565& picture, bool keyed);
// The game's back surface, holding the backdrop.
NDX_Surface* BackWithBackdrop();

}  // namespace bench
