#include "platform/font/default_font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <memory>

#ifdef _WIN32
#include "platform/windows/system.h"
// Windows has no DejaVu: the font file travels inside the program (windows/font_data.cpp).
extern "C" const unsigned char kvim_font_start[];
extern "C" const unsigned char kvim_font_end[];
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// Pixel size giving a 16-pixel line, about the height of the classic bold system font.
constexpr int kFontPixels = 13;

struct FontState {
    TTF_Font* font = nullptr;
    std::string error;
    bool tried = false;
    std::array<std::unique_ptr<GlyphMask>, 256> glyphs;
};

FontState& State() {
    static FontState state;
    return state;
}

#ifndef _WIN32
// The font file mapped whole for the program's life, or null. FreeType reads a font in many
// small pieces, and from a file each is a seek and a read: at start-up that cost milliseconds.
SDL_RWops* MapFontFile(const char* path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    void* bytes = fstat(fd, &st) == 0 && st.st_size > 0
                      ? mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                      : MAP_FAILED;
    close(fd);
    return bytes == MAP_FAILED ? nullptr : SDL_RWFromConstMem(bytes, int(st.st_size));
}
#endif

TTF_Font* OpenFont(std::string& error) {
    FontState& state = State();
    if (!state.tried) {
        state.tried = true;
        // Only the TrueType engine is needed: no video subsystem, so it works headless.
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            state.error = std::string("font engine: ") + TTF_GetError();
        } else {
#ifdef _WIN32
            state.font = TTF_OpenFontRW(
                SDL_RWFromConstMem(kvim_font_start, int(kvim_font_end - kvim_font_start)), 1,
                kFontPixels);
#else
            SDL_RWops* mapped = MapFontFile(KVIM_FONT_PATH);
            state.font = mapped ? TTF_OpenFontRW(mapped, 1, kFontPixels)
                                : TTF_OpenFont(KVIM_FONT_PATH, kFontPixels);
#endif
            if (!state.font)
                state.error = std::string(KVIM_FONT_PATH) + ": cannot open font: " + TTF_GetError();
        }
    }
    if (!state.font) error = state.error;
    return state.font;
}

// The UTF-8 text of a Windows-1251 character; empty for a byte without one.
std::string Utf8Of(uint8_t character) {
#ifdef _WIN32
    // SDL's own converter, which it uses on Windows, knows no Windows-1251; Windows does.
    return windows::Utf8FromCodePage1251(char(character));
#else
    char source[2] = {char(character), 0};
    char* converted = SDL_iconv_string("UTF-8", "WINDOWS-1251", source, 1);
    std::string utf8 = converted ? converted : "";
    SDL_free(converted);
    return utf8;
#endif
}

std::unique_ptr<GlyphMask> RenderGlyph(TTF_Font* font, uint8_t character) {
    auto glyph = std::make_unique<GlyphMask>();
    glyph->height = TTF_FontHeight(font);
    if (character < 0x20) return glyph;
    std::string utf8 = Utf8Of(character);
    // A byte without a character in the code page draws nothing.
    if (utf8.empty()) return glyph;
    SDL_Surface* surface = TTF_RenderUTF8_Solid(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) {
        int width = 0, height = 0;
        if (TTF_SizeUTF8(font, utf8.c_str(), &width, &height) == 0) glyph->width = width;
        glyph->ink.assign(size_t(glyph->width) * glyph->height, 0);
        return glyph;
    }
    glyph->width = surface->w;
    glyph->ink.assign(size_t(glyph->width) * glyph->height, 0);
    // The solid renderer gives an 8-bit surface: index 0 is the background.
    SDL_LockSurface(surface);
    int rows = surface->h < glyph->height ? surface->h : glyph->height;
    for (int y = 0; y < rows; ++y) {
        const auto* line = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x)
            glyph->ink[size_t(y) * glyph->width + x] = line[x] != 0 ? 1 : 0;
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return glyph;
}

}  // namespace

const GlyphMask* DefaultFontGlyph(uint8_t character, std::string& error) {
    TTF_Font* font = OpenFont(error);
    if (!font) return nullptr;
    auto& slot = State().glyphs[character];
    if (!slot) slot = RenderGlyph(font, character);
    return slot.get();
}

int DefaultFontLineHeight(std::string& error) {
    TTF_Font* font = OpenFont(error);
    return font ? TTF_FontHeight(font) : 0;
}

}  // namespace platform
