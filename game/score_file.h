#pragma once

// Writes the score, 4 bytes little-endian, over the start of "Frags.frg" in the current
// folder (or of the file it links to), in place: the file is created when missing, its later
// bytes, owner, mode and links are kept. A file that cannot be written is left as it is and
// one stderr line says so, once until a write succeeds again (the result screen writes in
// every frame Enter is held); a new file that could not be written whole is removed.
void WriteScoreFile();
