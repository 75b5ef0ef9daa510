#pragma once
// The page's program run to show a replay (a second program in the page, beside the player's
// own, which the page holds meanwhile): `--watch NAME [--at MS] [--paused]` plays the demo
// /watch/NAME at its recorded pace on the data the page put in /kvim3, from recorded
// millisecond MS (made up to there unshown), paused there if asked. The page hears of it
// through Module.onWatchOpened(length ms), onWatchResult(ms, score) and
// onWatchEnded(outcome, line, ms), and stops it as a player stops a game (Esc, F10, a close).
// Returns the program's exit status.
int WatchReplay(int argc, char** argv);
