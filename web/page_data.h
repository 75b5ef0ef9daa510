#pragma once
// The game's pictures and sounds in the page: made by the asset generator at the first visit
// and kept in the page's stored folder for the next ones. A stamp of the generator's sources
// tells a folder made by another generator, which is made again.
#include <string>

// Makes the data in the current folder unless it holds data of this generator; the page's
// loading line names each file as it is made. False, with a line naming the file, on failure.
bool MakePageData(std::string& error);
