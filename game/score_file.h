#pragma once

// Writes the score, 4 bytes little-endian, over the start of "Frags.frg" in the current
// folder; the file is created when missing and never truncated. Failures are silent.
void WriteScoreFile();
