#pragma once
// The game's pictures and sounds in the page: made by the asset generator at the first visit
// and kept in the page's stored folder for the next ones. A stamp of the generator's sources
// tells a folder made by another generator, which is made again.
#include <functional>
#include <string>

// Makes the data in the current folder unless it holds data of this generator. `progress`
// hears each file's path before it is made. False, with a line naming the file, on failure.
bool MakePageData(const std::function<void(const std::string& path)>& progress, std::string& error);
