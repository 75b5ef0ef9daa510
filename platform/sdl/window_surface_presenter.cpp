// Frames through SDL's window surface: scaled on our side, and only the rows that changed
// since the frame before are scaled and sent (the black bars only when the surface is new or
// was uncovered). A play frame changes where the faces, the crosshair and the texts move;
// the rest of the 1280x960 picture is neither written nor sent again.
#include <vector>

#include "platform/sdl/changed_rows.h"
#include "platform/sdl/presenter.h"

namespace platform {

namespace {

class WindowSurfacePresenter final : public Presenter {
public:
    explicit WindowSurfacePresenter(SDL_Window* window) : window_(window) {}

    void OutputSize(int& w, int& h) override {
        SDL_Surface* s = Surface();
        w = s ? s->w : 0;
        h = s ? s->h : 0;
    }

    void Invalidate() override { whole_ = true; }

    void Draw(const Frame& frame, PictureRect where) override {
        SDL_Surface* s = Surface();
        if (!s) return;
        if (whole_ || where != shown_) {
            if (!server_bars_) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
            whole_ = true;
        }
        for (RowSpan rows : rows_.Find(frame, whole_)) {
            ScaleFrame(frame, rows, channels_, static_cast<uint32_t*>(s->pixels), s->pitch, where);
            RowSpan out = OutputRows(rows, frame.height, where);
            update_.push_back({where.x, where.y + out.first, where.w, out.end - out.first});
        }
        shown_ = where;
        pending_ = true;
    }

    void Fill(uint32_t rgb) override {
        SDL_Surface* s = Surface();
        if (!s) return;
        SDL_FillRect(s, nullptr,
                     SDL_MapRGB(s->format, Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb)));
        shown_ = {};
        rows_.Forget();
        whole_ = pending_ = true;
    }

    void LeaveBarsToServer() override { server_bars_ = true; }

    void Show() override {
        if (!pending_) return;
        // Where the server paints the bars, a drawn frame's rows are all there is to send; a
        // fill (no picture shown) goes out whole.
        if (whole_ && (!server_bars_ || shown_.w == 0)) {
            SDL_UpdateWindowSurface(window_);
        } else if (!update_.empty()) {
            SDL_UpdateWindowSurfaceRects(window_, update_.data(), int(update_.size()));
        }
        update_.clear();
        pending_ = whole_ = false;
    }

    // The surface of the window's current size (SDL makes a new one after a resize).
    SDL_Surface* Surface() {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        if (s != surface_) {
            surface_ = s;
            whole_ = true;
            if (s) {
                channels_.red_shift = s->format->Rshift;
                channels_.green_shift = s->format->Gshift;
                channels_.blue_shift = s->format->Bshift;
            }
        }
        return s;
    }

private:
    SDL_Window* window_;
    SDL_Surface* surface_ = nullptr;
    Channels32 channels_;
    PictureRect shown_;
    ChangedRows rows_;
    std::vector<SDL_Rect> update_;
    bool whole_ = true;
    bool pending_ = false;
    bool server_bars_ = false;
};

// Our scaler writes 32-bit pixels of 8-bit channels; other surfaces go through the renderer.
bool Fits(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    return f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0;
}

}  // namespace

std::unique_ptr<Presenter> MakeWindowSurfacePresenter(SDL_Window* window, std::string& error) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s) {
        error = std::string("cannot draw into the game window: ") + SDL_GetError();
        return nullptr;
    }
    if (!Fits(s)) {
        error = std::string("the window's pixels are not 32-bit: ") +
                SDL_GetPixelFormatName(s->format->format);
        return nullptr;
    }
    auto p = std::make_unique<WindowSurfacePresenter>(window);
    p->Surface();
    return p;
}

}  // namespace platform
