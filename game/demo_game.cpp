/*
 * Ties a demo to the game that recorded it. GameDemoHeader describes this build and its data when
 * recording starts, ReadGameState supplies the values for each check, and DemoMismatch compares a
 * demo's header with this build before playback. Values carry no names of their own, so
 * kStateNames and the list in ReadGameState must keep the same fields in the same order.
 */
#include "game/demo_game.h"

#include "game/data_files.h"
#include "game/game_state.h"
#include "game/random.h"

namespace {
// Those that change in most frames first: they fit in the frame record's first byte.
const char* const kStateNames[] = {
    "t0_rise", "t1_rise", "t2_rise", "mouse_x", "mouse_y", "fire_flash",  "paused", "gameover",
    "band",    "speed",   "minutes", "seconds", "score",   "music_track", "t0_x",   "t0_base",
    "t1_x",    "t1_base", "t2_x",    "t2_base", "random",  "running"};
}  // namespace

const char* ProgramVersion() { return KVIM_VERSION; }

std::string RecordedBy(const platform::demo::Header& header) {
    return header.program.empty() ? "1.0.0" : header.program;
}

platform::demo::Header GameDemoHeader() {
    platform::demo::Header header;
    header.program = ProgramVersion();
    for (const DataFile& file : DataFiles::All)
        header.data.push_back(platform::demo::DigestFile(file.GamePath, file.Path));
    header.state.assign(std::begin(kStateNames), std::end(kStateNames));
    return header;
}

void ReadGameState(std::vector<int64_t>& out) {
    const GameStateRecord& g = GameState;
    const Target* t = g.Targets;
    // The 64-bit generator state is folded into 32 bits by xoring its halves; the cast through
    // uint32_t keeps the recorded number from being negative.
    uint64_t random = RandomState();
    out = {t[0].Rise,     t[1].Rise,     t[2].Rise,
           g.MouseX,      g.MouseY,      g.FireFlash,
           g.Paused,      g.GameOver,    g.Band,
           g.Speed,       g.Minutes,     g.Seconds,
           g.Score,       g.MusicTrack,  t[0].X,
           t[0].Baseline, t[1].X,        t[1].Baseline,
           t[2].X,        t[2].Baseline, int64_t(uint32_t(random ^ (random >> 32))),
           g.Running};
}

std::string DemoMismatch(const platform::demo::Header& recorded) {
    // The vectors are compared element by element, so the same names in another order are refused
    // too.
    if (recorded.state != std::vector<std::string>(std::begin(kStateNames), std::end(kStateNames)))
        return "checks other state than this game has (made by another version of it)";
    for (const DataFile& file : DataFiles::All) {
        const platform::demo::DataDigest* in_demo = nullptr;
        for (const auto& d : recorded.data)
            if (d.path == file.Path) in_demo = &d;
        if (!in_demo) return std::string("was recorded without the data file ") + file.Path;
        platform::demo::DataDigest here = platform::demo::DigestFile(file.GamePath, file.Path);
        if (here.size != in_demo->size || here.fnv64 != in_demo->fnv64)
            return std::string("was recorded with other data: ") + file.Path +
                   (here.size < 0 ? " is missing here" : " differs");
    }
    // Every file of this game was found in the demo by now, so a different count means the demo
    // lists further entries.
    if (recorded.data.size() != std::size(DataFiles::All))
        return "was recorded with data files this game does not have";
    return "";
}
