#pragma once
// The two screens shown while the game is paused: the menu and the result after a game.

void MenuStep();
void ResultStep();
