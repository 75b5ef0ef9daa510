#pragma once
// A scratch folder for a test's game run: links to the generated data's entries, and a name
// that is this process's own.
#include <filesystem>
#include <string>

// Makes `folder` hold the data folder's top entries (KVIM_DATA_DIR). On Linux they are
// symbolic links; on Windows, where making one needs an administrator, they are copied. (Not as
// hard links: tests run side by side, and Wine removes a name of a file only once no other
// name of it is open, so one test's clean-up failed while another read the same file.)
void LinkDataInto(const std::filesystem::path& folder);

// `prefix` followed by this process's id: test processes run side by side.
std::string ProcessUniqueName(const std::string& prefix);
