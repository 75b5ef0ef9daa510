#include "game/game_init.h"

#include <cstdio>
#include <string>

#include "engine/load_limits.h"
#include "game/data_files.h"
#include "game/engine_objects.h"
#include "game/game_frame.h"
#include "game/random.h"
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

std::string LoadFailure(EngineResult code) {
    switch (code) {
    case LoadResult::FileNotOpened: return "the file cannot be opened";
    case LoadResult::OutOfMemory: return "out of memory";
    case SampleResult::NotAWave: return "not a RIFF WAVE file with a usable format";
    case SampleResult::BufferNotCreated: return "the sound device refused the sound's format";
    case SampleResult::BufferNotFilled: return "the file holds no sound data";
    case SurfaceResult::NotABmp:
        return "not a BMP picture the game reads (8 bits plain or RLE8, or 24 bits plain; at "
               "most " +
               std::to_string(kLargestPicturePixels >> 20) + " megapixels)";
    default: return "the picture's surface could not be made";
    }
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

    for (const PictureAsset& asset : kPictures) {
        NDX_Surface* picture = new NDX_Surface;
        *asset.picture = picture;
        EngineResult r = picture->LoadBitmap(MainScreen, 1, asset.path, false);
        picture->SetTransparent(true);
        picture->SetColorKey(0);
        if (r != 0 || !picture->DDSurface) {
            std::fprintf(stderr, "kvim3: %s: %s (code %d)\n", asset.path, LoadFailure(r).c_str(),
                         int(r));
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
    for (const SoundAsset& asset : kSounds) {
        NDX_Sample* sample = new NDX_Sample;
        *asset.sample = sample;
        EngineResult r = sample->LoadWave(MainSound, asset.path, 1);
        if (r != 0 && sound_device)
            std::fprintf(stderr, "kvim3: %s: %s (code %d); it stays silent\n", asset.path,
                         LoadFailure(r).c_str(), int(r));
    }

    MainTimer = new NDX_Timer;
    MainInput = new NDX_Input;
    MainInput->SetDevices(true, true, false);
    MainInput->Create(GetModuleHandleA(nullptr), window);
    return true;
}

void RunFrame() {
    MainScreen->Back->Fill(0);
    MainInput->Update();
    GameFrame();
    MainScreen->DrawFrameRate(0, 0);
    MainScreen->Flip();
}
