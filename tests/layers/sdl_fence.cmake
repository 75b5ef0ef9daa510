# Compiles probe sources with the very command that compiles a file of engine/, of game/, of
# the platform's services and of the replay harness (from compile_commands.json): a probe
# including only platform headers must compile, and one including SDL in any spelling must
# not.
# usage: cmake -DCOMMANDS=compile_commands.json -DSOURCE_DIR=... -DWORK=folder -P sdl_fence.cmake
file(READ ${COMMANDS} json)
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")
file(MAKE_DIRECTORY ${WORK})

set(probes
  "platform_only|1|#include <vector>\n#include \"platform/win32/win32.h\"\n"
  "sdl2_prefixed|0|#include <SDL2/SDL.h>\n"
  "sdl_plain|0|#include <SDL.h>\n"
  "sdl_ttf|0|#include <SDL2/SDL_ttf.h>\n"
  "sdl_quoted|0|#include \"SDL.h\"\n")

set(failures "")
foreach(folder engine game platform/ddraw platform/dsound tools/replay)
  # The first file of the folder in the compile database.
  unset(command)
  foreach(i RANGE ${last})
    string(JSON file GET "${json}" ${i} file)
    if(file MATCHES "^${SOURCE_DIR}/${folder}/")
      string(JSON command GET "${json}" ${i} command)
      string(JSON directory GET "${json}" ${i} directory)
      break()
    endif()
  endforeach()
  if(NOT DEFINED command)
    message(FATAL_ERROR "no file of ${folder}/ in ${COMMANDS}")
  endif()
  # Check the syntax of the probe instead of compiling the file.
  string(REGEX REPLACE " -o [^ ]+" "" command "${command}")
  foreach(probe IN LISTS probes)
    string(REPLACE "|" ";" fields "${probe}")
    list(GET fields 0 name)
    list(GET fields 1 should_compile)
    list(GET fields 2 text)
    set(source ${WORK}/${folder}_${name}.cpp)
    file(WRITE ${source} "${text}int probe_${name};\n")
    string(REGEX REPLACE " -c [^ ]+" " -fsyntax-only ${source}" probe_command "${command}")
    execute_process(COMMAND sh -c "${probe_command}" WORKING_DIRECTORY ${directory}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(should_compile AND NOT status EQUAL 0)
      string(APPEND failures "${folder}: ${name} should compile but does not:\n${out}\n")
    elseif(NOT should_compile AND status EQUAL 0)
      string(APPEND failures "${folder}: ${name} compiles, but SDL must stay in its backends\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "SDL is fenced off from engine/, game/, the services and the tools")
