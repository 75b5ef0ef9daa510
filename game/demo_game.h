#pragma once
// The game's side of its demos: the data files a demo is bound to, and the state it is checked
// against after every frame (named as in the replay harness's trace).
#include <string>
#include <vector>

#include "platform/demo/demo_format.h"

// The version of this program, as its demos name it.
const char* ProgramVersion();
// The version of the program that recorded a demo: demos made before they said so count as
// the first version.
std::string RecordedBy(const platform::demo::Header& header);

// The header for a demo recorded in the current folder: this program's version, its data
// files' digests and the state's field names.
platform::demo::Header GameDemoHeader();
// The state after a frame, in the header's order.
void ReadGameState(std::vector<int64_t>& out);
// Empty when a demo's header fits this game and the data in the current folder; otherwise
// why not, naming the file that differs.
std::string DemoMismatch(const platform::demo::Header& recorded);
