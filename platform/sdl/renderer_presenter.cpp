// Frames through SDL's renderer: the frame uploaded once into a streaming texture and scaled
// by the GPU into the picture's rectangle.
#include "platform/sdl/presenter.h"

namespace platform {

namespace {

Uint32 TextureFormat(PixelLayout layout) {
    switch (layout) {
    case PixelLayout::Rgb565: return SDL_PIXELFORMAT_RGB565;
    case PixelLayout::Xrgb1555: return SDL_PIXELFORMAT_RGB555;
    case PixelLayout::Xrgb8888: return SDL_PIXELFORMAT_RGB888;
    }
    return SDL_PIXELFORMAT_RGB565;
}

// Owns the renderer and one texture. Draw and Fill only compose the hidden buffer and set
// pending_; Show puts it on the window and clears the flag.
class RendererPresenter final : public Presenter {
public:
    explicit RendererPresenter(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~RendererPresenter() override {
        // The texture goes first, because destroying the renderer frees its textures too and would
        // leave this pointer dangling.
        if (texture_) SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
    }

    void OutputSize(int& w, int& h) override { SDL_GetRendererOutputSize(renderer_, &w, &h); }

    void Invalidate() override {}
    void LeaveBarsToServer() override {}  // the renderer clears its whole target each frame

    void Draw(const Frame& frame, PictureRect where) override {
        Uint32 format = TextureFormat(frame.layout);
        // The texture is reused while layout and size stay the same; a change from 640x480 to
        // 800x600 makes a new one. If creation fails, texture_ stays null, so the next Draw tries
        // again.
        if (!texture_ || format != format_ || frame.width != width_ || frame.height != height_) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING,
                                         frame.width, frame.height);
            format_ = format;
            width_ = frame.width;
            height_ = frame.height;
            if (!texture_) return;
        }
        SDL_UpdateTexture(texture_, nullptr, frame.pixels, frame.pitch_bytes);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        // The buffer's old contents cannot be relied on after a present, and this clear is also
        // what paints the bars black.
        SDL_RenderClear(renderer_);
        SDL_Rect r{where.x, where.y, where.w, where.h};
        SDL_RenderCopy(renderer_, texture_, nullptr, &r);
        pending_ = true;
    }

    void Fill(uint32_t rgb) override {
        // The casts keep the low 8 bits: 0x336699 gives 0x33, 0x66 and 0x99.
        SDL_SetRenderDrawColor(renderer_, Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb), 255);
        SDL_RenderClear(renderer_);
        pending_ = true;
    }

    void Show() override {
        // Without a new picture, presenting again could wait for a vertical blank and show an
        // undefined buffer.
        if (!pending_) return;
        SDL_RenderPresent(renderer_);
        pending_ = false;
    }

private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    Uint32 format_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool pending_ = false;
};

}  // namespace

std::unique_ptr<Presenter> MakeRendererPresenter(SDL_Window* window, std::string& error) {
    // With vertical sync, the wait falls in SDL_RenderPresent, so in Show and not in Draw. The
    // software renderer is the fallback, and error is set only when both fail.
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        error = std::string("cannot draw into the game window: ") + SDL_GetError();
        return nullptr;
    }
    return std::make_unique<RendererPresenter>(r);
}

}  // namespace platform
