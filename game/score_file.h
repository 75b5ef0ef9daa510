#pragma once

// Writes the score, 4 bytes little-endian, over the start of "Frags.frg" in the current
// folder (or of the file it links to); the file is created when missing and its later bytes
// are kept. A failed write leaves the file as it was and says so in one stderr line, once
// until a write succeeds again (the result screen writes in every frame Enter is held).
void WriteScoreFile();
