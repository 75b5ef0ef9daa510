#pragma once

// One frame of the game: the play step while a game runs, then the menu or result step.
void GameFrame();
