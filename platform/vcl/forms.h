#pragma once
// The window-framework stand-in: an application object, forms with paint, mouse and close
// events, and a message timer. Events are dispatched only by ProcessMessages (or Run's own
// loop), so handlers always run between two frames of a game loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32/types.h"

class TObject {
public:
    virtual ~TObject() = default;
};

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

protected:
    // Destroys the owned components, newest first.
    void DestroyComponents();

private:
    std::vector<TComponent*> owned_;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

// A message timer: ticks on a fixed schedule counted from the moment it is switched on, and
// only while messages are dispatched. A tick dispatched late does not move the next one; ticks
// missed while nothing was dispatched collapse into one.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    // Switching on starts a new period; switching on while on changes nothing.
    void SetEnabled(bool enabled);
    uint32_t Interval() const { return interval_; }
    TNotifyEvent OnTimer;

    // Fires OnTimer once when a tick is due at `now_ms`.
    void DispatchDue(int64_t now_ms);

private:
    bool enabled_ = false;
    const uint32_t interval_ = 1000;  // the component's default; the game never changes it
    int64_t due_ms_ = 0;
};

enum TMouseButton : int32_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };
using TShiftState = uint32_t;
enum TCloseAction : int32_t { caNone = 0, caHide = 1, caFree = 2, caMinimize = 3 };
enum TFormBorderStyle : int32_t { bsNone = 0, bsSingle = 1, bsSizeable = 2 };
enum TPosition : int32_t { poDesigned = 0, poScreenCenter = 1 };
using TColor = uint32_t;  // 0x00BBGGRR

class TForm : public TComponent {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    TFormBorderStyle BorderStyle = bsSizeable;
    std::string Caption;
    int32_t ClientWidth = 0;
    int32_t ClientHeight = 0;
    TPosition Position = poDesigned;
    TColor Color = 0xCECECE;

    std::function<void(TObject* sender)> OnPaint;
    std::function<void(TObject* sender, TShiftState shift, int32_t x, int32_t y)> OnMouseMove;
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int32_t x,
                       int32_t y)>
        OnMouseDown;
    std::function<void(TObject* sender, TCloseAction& action)> OnClose;

    HWND Handle() const;
    // Runs OnClose; closing the main form ends the application after the current turn.
    void Close();
};

// An exception the application object shows (its message in a message box).
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    void Initialize();
    // Creates a form; the first one becomes the main form.
    template <class Form>
    void CreateForm(Form*& reference) {
        reference = new Form(this);
        if (!MainForm) MainForm = reference;
    }
    // Shows the main form and dispatches messages until Terminate.
    void Run();
    // Dispatches every pending message and every due timer tick, then returns.
    void ProcessMessages();
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    void ShowException(const std::exception& e);

    TForm* MainForm = nullptr;
    // What the program's entry returns: 0 unless a start-up failure or an exception was met.
    int ExitCode = 0;

    // Timers register themselves here so ProcessMessages can tick them.
    void AddTimer(TTimer* timer);
    void RemoveTimer(TTimer* timer);

private:
    bool terminated_ = false;
    std::vector<TTimer*> timers_;
};

extern TApplication* Application;
