# The game's data layout, read from game/data_files.txt at configure time:
#   KVIM_DATA_FILES    every file's path in the data folder ('/' between folders)
#   KVIM_DATA_ENTRIES  what the data folder holds at its top (its folders and loose files)
#   kvim_data_files    a header-only target: "game/data_files.h", a constant for each file
set(KVIM_DATA_LIST ${CMAKE_CURRENT_LIST_DIR}/data_files.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KVIM_DATA_LIST})

file(STRINGS ${KVIM_DATA_LIST} lines REGEX "^[^#]")
set(KVIM_DATA_FILES)
set(KVIM_DATA_ENTRIES)
set(constants "")
set(all "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([A-Za-z][A-Za-z0-9]*)[ \t]+([A-Za-z0-9_./]+)[ \t]*$")
    message(FATAL_ERROR "${KVIM_DATA_LIST}: not a name and a path: '${line}'")
  endif()
  set(name ${CMAKE_MATCH_1})
  set(path ${CMAKE_MATCH_2})
  list(APPEND KVIM_DATA_FILES ${path})
  string(REGEX REPLACE "/.*" "" entry ${path})
  list(APPEND KVIM_DATA_ENTRIES ${entry})
  # Two backslashes: one backslash inside the C++ string literal.
  string(REPLACE "/" "\\\\" game_path ${path})
  string(APPEND constants "inline constexpr DataFile ${name}{\"${path}\", \"${game_path}\"};\n")
  string(APPEND all "    ${name},\n")
endforeach()
list(REMOVE_DUPLICATES KVIM_DATA_ENTRIES)
string(REPLACE ";" "\", \"" entries "\"${KVIM_DATA_ENTRIES}\"")

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/game/data_files.h @ONLY CONTENT [[
#pragma once
// Made by the build from game/data_files.txt; change that list, not this file.

// One file of the game's data folder.
struct DataFile {
    const char* Path;      // in the data folder, '/' between folders
    const char* GamePath;  // as the game opens it: Windows style, '\' between folders
};

namespace DataFiles {
@constants@
inline constexpr DataFile All[] = {
@all@};
// What the data folder holds at its top: a folder the game runs in links to these.
inline constexpr const char* Entries[] = {@entries@};
}  // namespace DataFiles
]])

add_library(kvim_data_files INTERFACE)
target_include_directories(kvim_data_files INTERFACE ${CMAKE_BINARY_DIR}/generated)
