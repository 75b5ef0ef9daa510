#pragma once
// The engine objects the game creates at start-up and keeps for the life of the process.
#include "engine/graphics/ndx_screen.h"
#include "engine/graphics/ndx_surface.h"
#include "engine/input/ndx_input.h"
#include "engine/input/ndx_timer.h"
#include "engine/sound/ndx_sample.h"
#include "engine/sound/ndx_sound.h"

extern NDX_Screen* MainScreen;
extern NDX_Surface* CursorPic;
extern NDX_Surface* PanelPic;
extern NDX_Surface* BackgroundPic;
extern NDX_Surface* WeaponPic;
extern NDX_Surface* FacesPic;
extern NDX_Surface* BloodPic;
extern NDX_Sound* MainSound;
extern NDX_Sample* ShotSamples[3];
extern NDX_Sample* MusicSamples[3];
extern NDX_Sample* HitSamples[3];
extern NDX_Timer* MainTimer;
extern NDX_Input* MainInput;
