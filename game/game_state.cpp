/*
 * Defines the one state record, which starts paused with zeroed counters.
 */
#include "game/game_state.h"

GameStateRecord GameState;
