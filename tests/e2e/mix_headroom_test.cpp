// The game's mix as a player hears it, from the harness's capture: a busy game never reaches
// full scale, and a shot stands clearly over the music.
#include <cmath>
#include <cstring>
#include <string>

#include "replay_run.h"

namespace {

// Starting clocks whose games play music track 0, 1 and 2.
const char* const kClockOfTrack[] = {"08:30:00.000", "08:30:01.000", "08:30:03.000"};
constexpr int kRate = 44100;

// The interleaved 16-bit stereo samples of a capture the harness wrote.
std::vector<int16_t> Samples(const std::vector<uint8_t>& wav) {
    if (wav.size() < 44) return {};
    std::vector<int16_t> out((wav.size() - 44) / 2);
    std::memcpy(out.data(), wav.data() + 44, out.size() * 2);
    return out;
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(to - from));
}

double Db(double ratio) { return 20.0 * std::log10(ratio); }

// A shot every 150 ms for 90 s: ten seconds in each band in turn, the crosshair stepping
// over the whole band; the first shot hits the three faces that start at the top-left.
std::string BusyGame(const char* clock) {
    const int band_top[] = {20, 160, 310}, band_height[] = {110, 130, 130};
    std::string script = std::string("clock ") + clock + "\n0 key SPACE down\n30 key SPACE up\n";
    int band = 0;
    int t = 200;
    for (int i = 0; t < 90000; ++i, t += 150) {
        if ((t / 10000) % 3 != band) {
            band = (t / 10000) % 3;
            std::string key = std::to_string(band + 1);
            script += std::to_string(t) + " key " + key + " down\n" + std::to_string(t + 20) +
                      " key " + key + " up\n";
            t += 40;
        }
        script += std::to_string(t) + " move " + std::to_string(i * 37 % 640) + " " +
                  std::to_string(band_top[band] + i * 53 % band_height[band]) + "\n" +
                  std::to_string(t) + " down left\n" + std::to_string(t + 20) + " up left\n";
    }
    return script + "90200 end\n";
}

TEST_F(ReplayTest, ABusyGameWithHitsNeverReachesFullScale) {
    for (int track = 0; track < 3; ++track) {
        SCOPED_TRACE("music track " + std::to_string(track));
        ASSERT_EQ(Replay(BusyGame(kClockOfTrack[track]), "--trace trace.csv --audio audio.wav"), 0)
            << stderr_;
        auto trace = Trace();
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.back().at("music_track"), track);
        int hits = 0;
        for (size_t i = 1; i < trace.size(); ++i)
            hits += trace[i].at("score") != trace[i - 1].at("score");
        EXPECT_GE(hits, 5);

        std::vector<int16_t> mix = Samples(Bytes(work_ / "audio.wav"));
        ASSERT_GT(mix.size(), size_t(90) * kRate * 2);
        size_t full_scale = 0;
        int peak = 0;
        for (int16_t s : mix) {
            full_scale += s == INT16_MAX || s == INT16_MIN;
            peak = std::max(peak, std::abs(int(s)));
        }
        EXPECT_EQ(full_scale, 0u);
        EXPECT_GT(peak, INT16_MAX / 4) << "the shots and hits are heard";
    }
}

TEST_F(ReplayTest, EachBandsShotStandsSixToTenDecibelsOverTheMusic) {
    // One shot per band, each at a spot with no face; the same game without the clicks gives
    // the music alone, and the difference of the two captures the shot alone.
    struct Shot {
        int ms;
        const char* band_key;
        int x, y;
    };
    const Shot shots[] = {{5000, "1", 300, 100}, {10000, "2", 300, 200}, {15000, "3", 300, 400}};
    auto script = [&](const char* clock, bool clicks) {
        std::string s = std::string("clock ") + clock + "\n0 key SPACE down\n30 key SPACE up\n";
        for (const Shot& shot : shots) {
            s += std::to_string(shot.ms - 1000) + " key " + shot.band_key + " down\n" +
                 std::to_string(shot.ms - 980) + " key " + shot.band_key + " up\n" +
                 std::to_string(shot.ms - 500) + " move " + std::to_string(shot.x) + " " +
                 std::to_string(shot.y) + "\n";
            if (clicks)
                s += std::to_string(shot.ms) + " down left\n" + std::to_string(shot.ms + 20) +
                     " up left\n";
        }
        return s + "18000 end\n";
    };
    for (int track = 0; track < 3; ++track) {
        SCOPED_TRACE("music track " + std::to_string(track));
        ASSERT_EQ(Replay(script(kClockOfTrack[track], false), "--audio music.wav"), 0) << stderr_;
        ASSERT_EQ(Replay(script(kClockOfTrack[track], true), "--trace trace.csv --audio all.wav"),
                  0)
            << stderr_;
        ASSERT_EQ(Trace().back().at("score"), 0) << "every shot missed: no hit sounds";
        std::vector<int16_t> music = Samples(Bytes(work_ / "music.wav"));
        std::vector<int16_t> all = Samples(Bytes(work_ / "all.wav"));
        ASSERT_EQ(all.size(), music.size());
        std::vector<int16_t> shot_alone(all.size());
        for (size_t i = 0; i < all.size(); ++i) shot_alone[i] = int16_t(all[i] - music[i]);

        for (const Shot& shot : shots) {
            SCOPED_TRACE(std::string("band key ") + shot.band_key);
            // Heard from the first frame at or after the click: frames start every 15 ms.
            size_t onset = size_t((shot.ms + 14) / 15 * 15) * kRate / 1000 * 2;
            ASSERT_LT(onset + 2 * kRate * 2, all.size());
            // The shot's loudest 150 ms within its first second, against the music's level
            // over the two seconds around it.
            const size_t window = size_t(kRate) * 15 / 100 * 2;
            double loudest = 0;
            for (size_t at = onset; at + window <= onset + kRate * 2; at += 882 * 2)
                loudest = std::max(loudest, Rms(shot_alone, at, at + window));
            double music_level = Rms(music, onset - kRate * 2, onset + kRate * 2);
            ASSERT_GT(music_level, 0);
            double over = Db(loudest / music_level);
            EXPECT_GE(over, 6.0);
            EXPECT_LE(over, 10.0);
        }
    }
}

}  // namespace
