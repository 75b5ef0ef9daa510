/*
 * Turns platform events and clock time into calls of the handlers set on the main form and on
 * timers. Run opens the window from the main form's fields, then repeats ProcessMessages until
 * Terminate has set its flag; game code may call ProcessMessages itself. Components delete what
 * they own, and timers enter and leave the global application's list as they are built and
 * destroyed, so that application must outlive them.
 */
#include "platform/vcl/forms.h"

#include <algorithm>
#include <cstdio>

#include "platform/events/events.h"
#include "platform/host/host.h"
#include "platform/win32/clock.h"
#include "platform/win32/win32.h"

namespace {

int64_t NowMs() { return platform::CurrentClock().Nanoseconds() / 1000000; }

TApplication g_application;

// Colours in the framework are 0x00BBGGRR; the host takes 0xRRGGBB.
uint32_t ToRgb(TColor c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// Unset handlers are skipped, and the shift state passed on is 0 whatever keys are held.
void DispatchToForm(TForm& form, const platform::Event& e) {
    switch (e.kind) {
    case platform::EventKind::PointerMove:
        if (form.OnMouseMove) form.OnMouseMove(&form, 0, e.x, e.y);
        break;
    case platform::EventKind::ButtonDown:
        if (form.OnMouseDown) {
            TMouseButton button = e.button == platform::MouseButton::Left    ? mbLeft
                                  : e.button == platform::MouseButton::Right ? mbRight
                                                                             : mbMiddle;
            form.OnMouseDown(&form, button, 0, e.x, e.y);
        }
        break;
    case platform::EventKind::CloseRequest: form.Close(); break;
    case platform::EventKind::Expose:
        if (form.OnPaint) form.OnPaint(&form);
        break;
    default: break;
    }
}

}  // namespace

TApplication* Application = &g_application;

// The owner deletes this component later and nothing else takes it off the list, so an owned
// component must come from new and be deleted by its owner alone.
TComponent::TComponent(TComponent* owner) {
    if (owner) owner->owned_.push_back(this);
}

TComponent::~TComponent() { DestroyComponents(); }

void TComponent::DestroyComponents() {
    while (!owned_.empty()) {
        // Off the list before its destructor runs, so no later round meets it again.
        TComponent* child = owned_.back();
        owned_.pop_back();
        delete child;
    }
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) { Application->AddTimer(this); }

TTimer::~TTimer() { Application->RemoveTimer(this); }

void TTimer::SetEnabled(bool enabled) {
    if (enabled && !enabled_) due_ms_ = NowMs() + interval_;
    enabled_ = enabled;
}

void TTimer::DispatchDue(int64_t now_ms) {
    if (!enabled_ || now_ms < due_ms_) return;
    // Stay on the schedule; any further ticks that fell due meanwhile are dropped.
    int64_t missed = (now_ms - due_ms_) / interval_;
    // Due at 6000 and called at 8300, missed is 2 and the next tick is due at 9000. This is set
    // before the handler runs, so a handler that dispatches messages itself does not get the same
    // tick again.
    due_ms_ += (missed + 1) * int64_t(interval_);
    if (OnTimer) OnTimer(this);
}

TForm::TForm(TComponent* owner) : TComponent(owner) {}

TForm::~TForm() = default;

HWND TForm::Handle() const { return reinterpret_cast<HWND>(const_cast<TForm*>(this)); }

void TForm::Close() {
    // The handler may change this: caNone keeps the form open, while any other value ends the
    // program if this is the main form.
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    if (Application->MainForm == this) Application->Terminate();
}

TApplication::TApplication() : TComponent(nullptr) {}

// The forms go while this is still the application: their timers unregister from it.
TApplication::~TApplication() { DestroyComponents(); }

void TApplication::Initialize() {}

void TApplication::AddTimer(TTimer* timer) { timers_.push_back(timer); }

void TApplication::RemoveTimer(TTimer* timer) {
    timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
}

void TApplication::ProcessMessages() {
    platform::PumpEvents();
    platform::Event e;
    while (MainForm && platform::TakeMessage(e)) DispatchToForm(*MainForm, e);
    // Timer messages come after every other message, as with the platform's message queue.
    int64_t now = NowMs();
    // A handler may create or delete timers, so the loop walks a copy and skips those no longer
    // registered; new ones wait for the next call.
    std::vector<TTimer*> timers = timers_;
    for (TTimer* timer : timers)
        if (std::find(timers_.begin(), timers_.end(), timer) != timers_.end())
            timer->DispatchDue(now);
}

void TApplication::Run() {
    if (!MainForm) return;
    std::string error;
    if (!platform::CurrentHost().OpenWindow(MainForm->Caption.c_str(), MainForm->ClientWidth,
                                            MainForm->ClientHeight, ToRgb(MainForm->Color),
                                            error)) {
        std::fprintf(stderr, "kvim3: %s\n", error.c_str());
        ExitCode = 1;
        return;
    }
    // A newly shown window is painted first.
    if (MainForm->OnPaint) MainForm->OnPaint(MainForm);
    while (!terminated_) {
        ProcessMessages();
        if (!terminated_) Sleep(5);
    }
    platform::CurrentHost().CloseWindow();
}

void TApplication::ShowException(const std::exception& e) {
    MessageBoxA(MainForm ? MainForm->Handle() : nullptr, e.what(), "Kvim3", MB_OK);
    ExitCode = 1;
}
