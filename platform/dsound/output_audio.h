#pragma once
// The sound card of the program: the mixer feeds a backend's audio output (its thread pulls
// the mix). A stopped output loses every buffer; the output is opened again when a lost
// buffer is restored.
#include "platform/host/audio_output.h"

namespace platform {

// From now on DirectSoundCreate opens an output with this opener and fails when it gives none.
// Every DirectSound object shares the one open output.
void UseAudioOutput(AudioOutputOpener opener);

}  // namespace platform
