/*
 * Builds the engine objects behind the global pointers and runs the frames that use them. InitGame
 * goes from display to pictures, sounds, timer and input, because pictures load against MainScreen
 * and samples against MainSound. A display or picture failure ends it early with the later
 * pointers still null, so RunFrame may be called only after it has returned true.
 */
#include "game/game_init.h"

#include <cstdio>
#include <string>

#include "engine/load_fault.h"
#include "game/data_files.h"
#include "game/engine_objects.h"
#include "game/game_frame.h"
#include "game/random.h"
#include "platform/win32/files.h"
#include "platform/win32/win32.h"

NDX_Screen* MainScreen = nullptr;
NDX_Surface* CursorPic = nullptr;
NDX_Surface* PanelPic = nullptr;
NDX_Surface* BackgroundPic = nullptr;
NDX_Surface* WeaponPic = nullptr;
NDX_Surface* FacesPic = nullptr;
NDX_Surface* BloodPic = nullptr;
NDX_Sound* MainSound = nullptr;
NDX_Sample* ShotSamples[3] = {};
NDX_Sample* MusicSamples[3] = {};
NDX_Sample* HitSamples[3] = {};
NDX_Timer* MainTimer = nullptr;
NDX_Input* MainInput = nullptr;

namespace {

struct PictureAsset {
    const char* path;
    NDX_Surface** picture;
};

// Each row holds the address of a global pointer, so that the loop in InitGame can both create the
// object and publish it.
const PictureAsset kPictures[] = {
    {DataFiles::CursorPic.GamePath, &CursorPic},
    {DataFiles::PanelPic.GamePath, &PanelPic},
    {DataFiles::BackgroundPic.GamePath, &BackgroundPic},
    {DataFiles::WeaponPic.GamePath, &WeaponPic},
    {DataFiles::FacesPic.GamePath, &FacesPic},
    {DataFiles::BloodPic.GamePath, &BloodPic},
};

struct SoundAsset {
    const char* path;
    NDX_Sample** sample;
};

const SoundAsset kSounds[] = {
    {DataFiles::ShotSample0.GamePath, &ShotSamples[0]},
    {DataFiles::ShotSample1.GamePath, &ShotSamples[1]},
    {DataFiles::ShotSample2.GamePath, &ShotSamples[2]},
    {DataFiles::MusicSample0.GamePath, &MusicSamples[0]},
    {DataFiles::MusicSample1.GamePath, &MusicSamples[1]},
    {DataFiles::MusicSample2.GamePath, &MusicSamples[2]},
    {DataFiles::HitSample0.GamePath, &HitSamples[0]},
    {DataFiles::HitSample1.GamePath, &HitSamples[1]},
    {DataFiles::HitSample2.GamePath, &HitSamples[2]},
};

// What the player reads about a file that did not load: its path as this system writes it,
// what is wrong with it and the load's code.
void ReportLoadFailure(const char* path, EngineResult code, const char* consequence) {
    // The engine's own description is preferred; when it left none, a general phrase stands in and
    // the code is the only detail.
    const std::string& fault = LastLoadFault();
    std::fprintf(stderr, "kvim3: %s: %s (code %d)%s\n", platform::MapPath(path).c_str(),
                 fault.empty() ? "the file could not be loaded" : fault.c_str(), int(code),
                 consequence);
}

}  // namespace

bool InitGame(HWND window) {
    SeedRandomFromClock();
    MainScreen = new NDX_Screen;
    bool ok = MainScreen->CreateDirectDraw() == 0;
    ShowCursor(0);
    if (!ok) {
        std::fprintf(stderr, "kvim3: display: no DirectDraw object for the primary display\n");
        return false;
    }
    if (EngineResult r = MainScreen->CreateDisplay(0, window, 640, 480, 16); r != 0) {
        std::fprintf(stderr, "kvim3: display: cannot set 640x480 at 16 bits per pixel (code %d)\n",
                     int(r));
        return false;
    }

    // The global is set before the load, so after a failure it points to a picture that did not
    // load. The first failure ends the loop, so only one file is reported.
    for (const PictureAsset& asset : kPictures) {
        NDX_Surface* picture = new NDX_Surface;
        *asset.picture = picture;
        EngineResult r = picture->LoadBitmap(MainScreen, 1, asset.path, false);
        picture->SetTransparent(true);
        // Colour 0 is the key, so black pixels of a picture are left out when it is drawn.
        picture->SetColorKey(0);
        if (r != 0 || !picture->DDSurface) {
            ReportLoadFailure(asset.path, r, "");
            ok = false;
            break;
        }
    }
    if (!ok) return false;

    // Without sound the game still plays: a sound that cannot be had stays silent.
    MainSound = new NDX_Sound;
    bool sound_device = MainSound->Create(window) == 0;
    if (!sound_device)
        std::fprintf(stderr, "kvim3: sound: no sound device could be opened; playing silent\n");
    // The sample objects are created even without a device, since the frame code calls Play on
    // them without a null check. Load failures are then not reported one by one, as the message
    // above already covers them.
    for (const SoundAsset& asset : kSounds) {
        NDX_Sample* sample = new NDX_Sample;
        *asset.sample = sample;
        EngineResult r = sample->LoadWave(MainSound, asset.path, 1);
        if (r != 0 && sound_device) ReportLoadFailure(asset.path, r, "; it stays silent");
    }

    MainTimer = new NDX_Timer;
    MainInput = new NDX_Input;
    MainInput->SetDevices(true, true, false);
    MainInput->Create(GetModuleHandleA(nullptr), window);
    return true;
}

void RunFrame() {
    // The order matters: the clear must come before any drawing, input is updated before the rules
    // read it, and the frame rate is drawn after the game so that it lies on top of the picture
    // that Flip presents.
    MainScreen->Back->Fill(0);
    MainInput->Update();
    GameFrame();
    MainScreen->DrawFrameRate(0, 0);
    MainScreen->Flip();
}
