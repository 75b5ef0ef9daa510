# SDL is for the platform's backends only (platform/font, sdl, web). The fence: a folder of
# headers named like SDL's, each an #error, searched before the system's folders, so
# <SDL2/SDL.h> (found through /usr/include) and <SDL.h> (should SDL's own folder ever reach
# the target) stop the build. tests/layers checks that it holds.
set(KVIM_SDL_FENCE_DIR ${CMAKE_BINARY_DIR}/sdl_fence)
file(GLOB kvim_sdl_headers RELATIVE ${SDL2_INCLUDEDIR}/SDL2 ${SDL2_INCLUDEDIR}/SDL2/*.h)
if(NOT kvim_sdl_headers)
  message(FATAL_ERROR "no SDL headers in ${SDL2_INCLUDEDIR}/SDL2 to fence off")
endif()
foreach(header IN LISTS kvim_sdl_headers)
  set(text "#error \"SDL is for the platform's backends only: use the platform's interfaces\"\n")
  file(CONFIGURE OUTPUT ${KVIM_SDL_FENCE_DIR}/SDL2/${header} CONTENT "${text}")
  file(CONFIGURE OUTPUT ${KVIM_SDL_FENCE_DIR}/${header} CONTENT "${text}")
endforeach()

# Puts the fence in front of a target's own sources.
function(kvim_fence_sdl target)
  target_include_directories(${target} BEFORE PRIVATE ${KVIM_SDL_FENCE_DIR})
endfunction()
