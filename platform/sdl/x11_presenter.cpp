// Frames through the X server's own scaling: the changed rows of the frame go over shared
// memory into a pixmap, and the server scales them into the window with RENDER's nearest
// filter. At 2x the program writes and the server reads a quarter of the pixels the picture
// has, which matters most for the first picture of a start: a page of fresh shared memory is
// slow to touch the first time, on both sides. At a scale that is not a whole number the
// program scales as elsewhere and the server only copies.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/sdl/changed_rows.h"
#include "platform/sdl/presenter.h"

namespace platform {

namespace {

int ShiftOf(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

XRenderColor RenderColor(uint32_t rgb) {
    auto widen = [](uint32_t c) { return static_cast<unsigned short>((c & 255) * 257); };
    return {widen(rgb >> 16), widen(rgb >> 8), widen(rgb), 0xFFFF};
}

class X11Presenter final : public Presenter {
public:
    X11Presenter(SDL_Window* window, Display* display, ::Window xwindow, Visual* visual, int depth,
                 Picture target)
        : window_(window), display_(display), xwindow_(xwindow), visual_(visual), depth_(depth),
          target_(target) {
        channels_.red_shift = ShiftOf(visual->red_mask);
        channels_.green_shift = ShiftOf(visual->green_mask);
        channels_.blue_shift = ShiftOf(visual->blue_mask);
    }

    ~X11Presenter() override {
        DropSource();
        XRenderFreePicture(display_, target_);
        XSync(display_, False);
    }

    void OutputSize(int& w, int& h) override { SDL_GetWindowSizeInPixels(window_, &w, &h); }

    void Invalidate() override { whole_ = true; }

    void Draw(const Frame& frame, PictureRect where) override {
        if (where.w <= 0 || where.h <= 0) return;
        // At a whole-number scale the server's nearest pixel is ours; any other scale is ours
        // alone, and the server gets the picture at its own size.
        int k = where.w / frame.width;
        bool by_whole_number = k > 0 && where.w == k * frame.width && where.h == k * frame.height;
        PictureRect image = by_whole_number ? PictureRect{0, 0, frame.width, frame.height}
                                            : PictureRect{0, 0, where.w, where.h};
        if (!HasSource(image.w, image.h)) return;
        if (whole_ || where != shown_) {
            whole_ = true;
            if (!server_bars_) FillBars(where);
            Scale(image, where);
        }
        for (RowSpan rows : rows_.Find(frame, whole_)) {
            ScaleFrame(frame, rows, channels_, reinterpret_cast<uint32_t*>(image_->data),
                       image_->bytes_per_line, image);
            spans_.push_back(rows);
        }
        frame_height_ = frame.height;
        shown_ = where;
        whole_ = false;
        pending_ = true;
    }

    void Fill(uint32_t rgb) override {
        int w = 0, h = 0;
        OutputSize(w, h);
        XRenderColor color = RenderColor(rgb);
        spans_.clear();
        XRenderFillRectangle(display_, PictOpSrc, target_, &color, 0, 0, unsigned(w), unsigned(h));
        shown_ = {};
        rows_.Forget();
        whole_ = pending_ = true;
    }

    void LeaveBarsToServer() override { server_bars_ = true; }

    void Show() override {
        if (!pending_) return;
        PictureRect image =
            image_ ? PictureRect{0, 0, image_->width, image_->height} : PictureRect{};
        for (RowSpan rows : spans_) {
            RowSpan in = OutputRows(rows, frame_height_, image);
            XShmPutImage(display_, pixmap_, gc_, image_, 0, in.first, 0, in.first,
                         unsigned(image.w), unsigned(in.end - in.first), False);
            RowSpan out = OutputRows(rows, frame_height_, shown_);
            XRenderComposite(display_, PictOpSrc, source_, None, target_, 0, out.first, 0, 0,
                             shown_.x, shown_.y + out.first, unsigned(shown_.w),
                             unsigned(out.end - out.first));
        }
        spans_.clear();
        // The next Draw writes the shared pixels again: the server must be done with them.
        XSync(display_, False);
        pending_ = false;
    }

    // Makes the shared image, its pixmap and the scaling picture for images of w x h.
    bool HasSource(int w, int h) {
        if (image_ && image_->width == w && image_->height == h) return true;
        DropSource();
        image_ = XShmCreateImage(display_, visual_, unsigned(depth_), ZPixmap, nullptr, &shm_,
                                 unsigned(w), unsigned(h));
        if (!image_) return false;
        shm_.shmid =
            shmget(IPC_PRIVATE, size_t(image_->bytes_per_line) * size_t(h), IPC_CREAT | 0600);
        if (shm_.shmid < 0) return DropSource();
        shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shmctl(shm_.shmid, IPC_RMID, nullptr);  // gone once both sides let go
        if (shm_.shmaddr == reinterpret_cast<char*>(-1)) {
            shm_.shmaddr = image_->data = nullptr;
            return DropSource();
        }
        shm_.readOnly = True;
        if (!Attach()) return DropSource();
        attached_ = true;
        pixmap_ = XCreatePixmap(display_, xwindow_, unsigned(w), unsigned(h), unsigned(depth_));
        gc_ = XCreateGC(display_, pixmap_, 0, nullptr);
        source_ = XRenderCreatePicture(display_, pixmap_,
                                       XRenderFindVisualFormat(display_, visual_), 0, nullptr);
        XRenderSetPictureFilter(display_, source_, FilterNearest, nullptr, 0);
        rows_.Forget();
        scaled_ = {};
        return true;
    }

private:
    // A server on another machine refuses the segment with an error, which must not end the
    // program as Xlib's own handler would.
    bool Attach() {
        static bool refused;
        refused = false;
        auto* previous = XSetErrorHandler([](Display*, XErrorEvent*) {
            refused = true;
            return 0;
        });
        bool sent = XShmAttach(display_, &shm_);
        XSync(display_, False);
        XSetErrorHandler(previous);
        return sent && !refused;
    }

    // The source picture maps the picture's rectangle onto the whole image.
    void Scale(PictureRect image, PictureRect where) {
        if (where.w == scaled_.w && where.h == scaled_.h) return;
        XTransform t{{{XDoubleToFixed(double(image.w) / where.w), 0, 0},
                      {0, XDoubleToFixed(double(image.h) / where.h), 0},
                      {0, 0, XDoubleToFixed(1)}}};
        XRenderSetPictureTransform(display_, source_, &t);
        scaled_ = where;
    }

    // Black around the picture, sent with it.
    void FillBars(PictureRect p) {
        int w = 0, h = 0;
        OutputSize(w, h);
        XRectangle bars[4] = {
            {0, 0, static_cast<unsigned short>(w), static_cast<unsigned short>(p.y)},
            {0, static_cast<short>(p.y + p.h), static_cast<unsigned short>(w),
             static_cast<unsigned short>(h - p.y - p.h)},
            {0, static_cast<short>(p.y), static_cast<unsigned short>(p.x),
             static_cast<unsigned short>(p.h)},
            {static_cast<short>(p.x + p.w), static_cast<short>(p.y),
             static_cast<unsigned short>(w - p.x - p.w), static_cast<unsigned short>(p.h)}};
        XRenderColor black = RenderColor(0);
        XRenderFillRectangles(display_, PictOpSrc, target_, &black, bars, 4);
    }

    bool DropSource() {
        if (source_) XRenderFreePicture(display_, source_);
        if (gc_) XFreeGC(display_, gc_);
        if (pixmap_) XFreePixmap(display_, pixmap_);
        if (attached_) XShmDetach(display_, &shm_);
        if (image_) {
            image_->data = nullptr;
            XDestroyImage(image_);
        }
        if (shm_.shmaddr) shmdt(shm_.shmaddr);
        source_ = 0;
        gc_ = nullptr;
        pixmap_ = 0;
        attached_ = false;
        image_ = nullptr;
        shm_ = {};
        spans_.clear();
        return false;
    }

    SDL_Window* window_;
    Display* display_;
    ::Window xwindow_;
    Visual* visual_;
    int depth_;
    Picture target_;
    Channels32 channels_;
    XShmSegmentInfo shm_{};
    XImage* image_ = nullptr;
    bool attached_ = false;
    Pixmap pixmap_ = 0;
    GC gc_ = nullptr;
    Picture source_ = 0;
    PictureRect scaled_;
    PictureRect shown_;
    int frame_height_ = 0;
    ChangedRows rows_;
    std::vector<RowSpan> spans_;
    bool whole_ = true;
    bool pending_ = false;
    bool server_bars_ = false;
};

}  // namespace

std::unique_ptr<Presenter> MakeX11Presenter(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* display = info.info.x11.display;
    ::Window xwindow = info.info.x11.window;
    int event_base = 0, error_base = 0;
    if (!XShmQueryExtension(display) || !XRenderQueryExtension(display, &event_base, &error_base))
        return nullptr;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, xwindow, &attributes)) return nullptr;
    Visual* visual = attributes.visual;
    // Our rows are 32-bit pixels of 8-bit channels.
    if (attributes.depth != 24 ||
        (visual->c_class != TrueColor && visual->c_class != DirectColor) ||
        visual->red_mask + visual->green_mask + visual->blue_mask != 0xFFFFFF)
        return nullptr;
    XRenderPictFormat* format = XRenderFindVisualFormat(display, visual);
    if (!format) return nullptr;
    Picture target = XRenderCreatePicture(display, xwindow, format, 0, nullptr);
    auto presenter =
        std::make_unique<X11Presenter>(window, display, xwindow, visual, attributes.depth, target);
    if (!presenter->HasSource(1, 1)) return nullptr;
    return presenter;
}

}  // namespace platform
