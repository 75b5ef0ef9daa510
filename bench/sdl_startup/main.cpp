// kvim3-sdl-startup DATA_DIR: the start-up a plain SDL program makes with the game's data,
// beside which the startup benchmark puts the game's: SDL without a subsystem, every picture
// through SDL_LoadBMP and every sound through SDL_LoadWAV, all held until the end.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "game/data_files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvim3-sdl-startup DATA_DIR\n");
        return 2;
    }
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "kvim3-sdl-startup: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<SDL_Surface*> pictures;
    std::vector<Uint8*> sounds;
    int status = 0;
    for (const DataFile& file : DataFiles::All) {
        std::string path = std::string(argv[1]) + "/" + file.Path;
        if (std::string_view(file.Path).ends_with(".bmp")) {
            SDL_Surface* picture = SDL_LoadBMP(path.c_str());
            if (picture)
                pictures.push_back(picture);
            else
                status = 1;
        } else {
            SDL_AudioSpec format;
            Uint8* samples = nullptr;
            Uint32 length = 0;
            if (SDL_LoadWAV(path.c_str(), &format, &samples, &length))
                sounds.push_back(samples);
            else
                status = 1;
        }
        if (status != 0) {
            std::fprintf(stderr, "kvim3-sdl-startup: %s: %s\n", path.c_str(), SDL_GetError());
            break;
        }
    }
    for (SDL_Surface* picture : pictures) SDL_FreeSurface(picture);
    for (Uint8* samples : sounds) SDL_FreeWAV(samples);
    SDL_Quit();
    return status;
}
