// kvim3-assetgen OUTPUT_FOLDER: writes every picture and sound of the game into the folder.
#include <cstdio>
#include <string>

#include "asset_set.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!assetgen::WriteAssets(argv[1], &error)) {
        std::fprintf(stderr, "kvim3-assetgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
