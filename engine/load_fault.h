#pragma once
// Why the last picture or sound load of this thread failed, in the player's words: what the
// file is or lacks, with its figures ("a BMP of 16 bits per pixel; the game reads 8-bit and
// 24-bit ones"). The loaders set it with every failure they return and clear it when a load
// succeeds; the game prints it with the file's name and the load's code.
#include <string>

const std::string& LastLoadFault();
void SetLoadFault(std::string fault);
