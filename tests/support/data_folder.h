#pragma once
// A scratch folder for a test's game run: links to the generated data's entries, and a name
// that is this process's own.
#include <filesystem>
#include <string>

// Makes `folder` hold the data folder's top entries (KVIM_DATA_DIR). On Linux they are
// symbolic links; on Windows, where making one needs an administrator, the folders are copied
// as hard links to the files.
void LinkDataInto(const std::filesystem::path& folder);

// `prefix` followed by this process's id: test processes run side by side.
std::string ProcessUniqueName(const std::string& prefix);
