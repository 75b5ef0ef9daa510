// kvim3-iconpack OUT.cpp ICON.png...: writes the window icon's pictures (square PNGs rendered
// from the game's SVG at build time) as C++ arrays of 0xAARRGGBB pixels, which the SDL host
// hands to the window manager. The program itself reads no PNG.
#include <png.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Icon {
    int size = 0;
    std::vector<uint32_t> argb;
};

bool ReadIcon(const char* path, Icon& icon, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        error = std::string(path) + ": " + image.message;
        return false;
    }
    if (image.width != image.height) {
        png_image_free(&image);
        error = std::string(path) + ": not square";
        return false;
    }
    // BGRA bytes are 0xAARRGGBB words on a little-endian machine; written out as numbers
    // below, so the arrays do not depend on the machine that builds.
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        error = std::string(path) + ": " + image.message;
        return false;
    }
    icon.size = int(image.width);
    icon.argb.resize(size_t(icon.size) * icon.size);
    for (size_t i = 0; i < icon.argb.size(); ++i) {
        const uint8_t* p = &bytes[i * 4];
        icon.argb[i] = uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kvim3-iconpack OUT.cpp ICON.png...\n");
        return 2;
    }
    std::vector<Icon> icons;
    for (int i = 2; i < argc; ++i) {
        Icon icon;
        std::string error;
        if (!ReadIcon(argv[i], icon, error)) {
            std::fprintf(stderr, "kvim3-iconpack: %s\n", error.c_str());
            return 1;
        }
        icons.push_back(std::move(icon));
    }
    std::ofstream out(argv[1]);
    out << "// Made at build time by kvim3-iconpack from the game's SVG icon.\n"
           "#include \"platform/sdl/window_icon.h\"\n\nnamespace platform {\n\nnamespace {\n";
    for (const Icon& icon : icons) {
        out << "const uint32_t kIcon" << icon.size << "[] = {";
        char word[32];
        for (size_t i = 0; i < icon.argb.size(); ++i) {
            std::snprintf(word, sizeof word, "%s0x%08X", i % 8 ? ", " : ",\n    ", icon.argb[i]);
            out << (i == 0 ? word + 1 : word);
        }
        out << "};\n";
    }
    out << "}  // namespace\n\nconst IconPicture kWindowIcons[] = {\n";
    for (const Icon& icon : icons) out << "    {" << icon.size << ", kIcon" << icon.size << "},\n";
    out << "};\nconst int kWindowIconCount = " << icons.size() << ";\n\n}  // namespace platform\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "kvim3-iconpack: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
