#include "quantize.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace assetgen {

namespace {

struct Entry {
    uint8_t c[3];
    uint32_t count;
};

struct Bucket {
    size_t begin, end;  // into the entry list
};

int Range(const std::vector<Entry>& e, const Bucket& b, int* channel) {
    int best = -1;
    for (int ch = 0; ch < 3; ++ch) {
        int lo = 255, hi = 0;
        for (size_t i = b.begin; i < b.end; ++i) {
            lo = std::min<int>(lo, e[i].c[ch]);
            hi = std::max<int>(hi, e[i].c[ch]);
        }
        if (hi - lo > best) {
            best = hi - lo;
            *channel = ch;
        }
    }
    return best;
}

uint64_t Weight(const std::vector<Entry>& e, const Bucket& b) {
    uint64_t w = 0;
    for (size_t i = b.begin; i < b.end; ++i) w += e[i].count;
    return w;
}

std::vector<Entry> CountColours(const RgbaImage& image) {
    std::vector<uint32_t> keys;
    keys.reserve(image.pixels.size());
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        if (!image.opaque[i]) continue;
        const Rgb c = KeepVisible(image.pixels[i]);
        keys.push_back(static_cast<uint32_t>(c.r) << 16 | c.g << 8 | c.b);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<Entry> entries;
    for (size_t i = 0; i < keys.size();) {
        size_t j = i;
        while (j < keys.size() && keys[j] == keys[i]) ++j;
        entries.push_back({{static_cast<uint8_t>(keys[i] >> 16), static_cast<uint8_t>(keys[i] >> 8),
                            static_cast<uint8_t>(keys[i])},
                           static_cast<uint32_t>(j - i)});
        i = j;
    }
    return entries;
}

std::vector<Rgb> MedianCut(std::vector<Entry>& entries, int colours) {
    std::vector<Bucket> buckets;
    if (!entries.empty()) buckets.push_back({0, entries.size()});
    while (static_cast<int>(buckets.size()) < colours) {
        // Split the bucket with the widest spread, favouring buckets that cover many pixels.
        double best = 0;
        int pick = -1, pick_channel = 0;
        for (size_t i = 0; i < buckets.size(); ++i) {
            if (buckets[i].end - buckets[i].begin < 2) continue;
            int channel = 0;
            const int range = Range(entries, buckets[i], &channel);
            const double score =
                range * std::sqrt(static_cast<double>(Weight(entries, buckets[i])));
            if (range > 0 && score > best) {
                best = score;
                pick = static_cast<int>(i);
                pick_channel = channel;
            }
        }
        if (pick < 0) break;
        Bucket& b = buckets[pick];
        std::sort(entries.begin() + b.begin, entries.begin() + b.end,
                  [&](const Entry& p, const Entry& q) {
                      if (p.c[pick_channel] != q.c[pick_channel])
                          return p.c[pick_channel] < q.c[pick_channel];
                      return (p.c[0] << 16 | p.c[1] << 8 | p.c[2]) <
                             (q.c[0] << 16 | q.c[1] << 8 | q.c[2]);
                  });
        const uint64_t half = Weight(entries, b) / 2;
        uint64_t acc = 0;
        size_t split = b.begin + 1;
        for (size_t i = b.begin; i < b.end - 1; ++i) {
            acc += entries[i].count;
            split = i + 1;
            if (acc >= half) break;
        }
        const Bucket upper{split, b.end};
        b.end = split;
        buckets.push_back(upper);
    }
    std::vector<Rgb> palette;
    for (const Bucket& b : buckets) {
        double sum[3] = {0, 0, 0};
        const double w = static_cast<double>(Weight(entries, b));
        for (size_t i = b.begin; i < b.end; ++i)
            for (int ch = 0; ch < 3; ++ch) sum[ch] += entries[i].c[ch] * double(entries[i].count);
        palette.push_back(KeepVisible({static_cast<uint8_t>(std::lround(sum[0] / w)),
                                       static_cast<uint8_t>(std::lround(sum[1] / w)),
                                       static_cast<uint8_t>(std::lround(sum[2] / w))}));
    }
    return palette;
}

}  // namespace

IndexedImage Quantize(const RgbaImage& image, float dither) {
    std::vector<Entry> entries = CountColours(image);
    const std::vector<Rgb> colours = MedianCut(entries, 255);

    IndexedImage out;
    out.width = image.width;
    out.height = image.height;
    out.pixels.assign(image.pixels.size(), 0);
    for (size_t i = 0; i < colours.size(); ++i) out.palette[i + 1] = colours[i];

    static constexpr int kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::unordered_map<uint32_t, uint8_t> nearest;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (!image.IsOpaque(x, y)) continue;
            const Rgb c = KeepVisible(image.At(x, y));
            const float offset = dither * ((kBayer[y & 3][x & 3] + 0.5f) / 16.0f - 0.5f);
            int v[3] = {c.r, c.g, c.b};
            for (int& ch : v) ch = std::clamp(static_cast<int>(std::lround(ch + offset)), 0, 255);
            const uint32_t key = static_cast<uint32_t>(v[0]) << 16 | v[1] << 8 | v[2];
            auto found = nearest.find(key);
            if (found == nearest.end()) {
                int best = 1;
                long best_d = -1;
                for (size_t k = 0; k < colours.size(); ++k) {
                    const long dr = v[0] - colours[k].r, dg = v[1] - colours[k].g,
                               db = v[2] - colours[k].b;
                    const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                    if (best_d < 0 || d < best_d) {
                        best_d = d;
                        best = static_cast<int>(k) + 1;
                    }
                }
                found = nearest.emplace(key, static_cast<uint8_t>(best)).first;
            }
            out.pixels[y * image.width + x] = found->second;
        }
    }
    return out;
}

}  // namespace assetgen
