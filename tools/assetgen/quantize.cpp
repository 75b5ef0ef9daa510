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

// A run of the entry list, with its spread and weight kept: they are asked for at every
// split, of every bucket.
struct Bucket {
    size_t begin, end;
    int range = 0, channel = 0;  // the widest channel and its spread
    uint64_t weight = 0;         // pixels covered
};

Bucket Measure(const std::vector<Entry>& e, size_t begin, size_t end) {
    Bucket b{begin, end};
    b.range = -1;
    for (int ch = 0; ch < 3; ++ch) {
        int lo = 255, hi = 0;
        for (size_t i = begin; i < end; ++i) {
            lo = std::min<int>(lo, e[i].c[ch]);
            hi = std::max<int>(hi, e[i].c[ch]);
        }
        if (hi - lo > b.range) {
            b.range = hi - lo;
            b.channel = ch;
        }
    }
    for (size_t i = begin; i < end; ++i) b.weight += e[i].count;
    return b;
}

// Sorts 24-bit keys a byte at a time, lowest first (a radix sort): there is one key per
// pixel, and std::sort takes several times as long over so many.
void SortKeys(std::vector<uint32_t>& keys) {
    std::vector<uint32_t> spare(keys.size());
    for (int shift = 0; shift < 24; shift += 8) {
        size_t start[257] = {};
        for (uint32_t k : keys) ++start[((k >> shift) & 0xFF) + 1];
        for (int b = 0; b < 256; ++b) start[b + 1] += start[b];
        for (uint32_t k : keys) spare[start[(k >> shift) & 0xFF]++] = k;
        keys.swap(spare);
    }
}

std::vector<Entry> CountColours(const RgbaImage& image) {
    std::vector<uint32_t> keys;
    keys.reserve(image.pixels.size());
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        if (!image.opaque[i]) continue;
        const Rgb c = KeepVisible(image.pixels[i]);
        keys.push_back(static_cast<uint32_t>(c.r) << 16 | c.g << 8 | c.b);
    }
    SortKeys(keys);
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
    if (!entries.empty()) buckets.push_back(Measure(entries, 0, entries.size()));
    while (static_cast<int>(buckets.size()) < colours) {
        // Split the bucket with the widest spread, favouring buckets that cover many pixels.
        double best = 0;
        int pick = -1;
        for (size_t i = 0; i < buckets.size(); ++i) {
            const Bucket& b = buckets[i];
            if (b.end - b.begin < 2) continue;
            const double score = b.range * std::sqrt(static_cast<double>(b.weight));
            if (b.range > 0 && score > best) {
                best = score;
                pick = static_cast<int>(i);
            }
        }
        if (pick < 0) break;
        const Bucket b = buckets[pick];
        const int channel = b.channel;
        std::sort(entries.begin() + b.begin, entries.begin() + b.end,
                  [&](const Entry& p, const Entry& q) {
                      if (p.c[channel] != q.c[channel]) return p.c[channel] < q.c[channel];
                      return (p.c[0] << 16 | p.c[1] << 8 | p.c[2]) <
                             (q.c[0] << 16 | q.c[1] << 8 | q.c[2]);
                  });
        const uint64_t half = b.weight / 2;
        uint64_t acc = 0;
        size_t split = b.begin + 1;
        for (size_t i = b.begin; i < b.end - 1; ++i) {
            acc += entries[i].count;
            split = i + 1;
            if (acc >= half) break;
        }
        buckets[pick] = Measure(entries, b.begin, split);
        buckets.push_back(Measure(entries, split, b.end));
    }
    std::vector<Rgb> palette;
    for (const Bucket& b : buckets) {
        double sum[3] = {0, 0, 0};
        const double w = static_cast<double>(b.weight);
        for (size_t i = b.begin; i < b.end; ++i)
            for (int ch = 0; ch < 3; ++ch) sum[ch] += entries[i].c[ch] * double(entries[i].count);
        palette.push_back(KeepVisible({static_cast<uint8_t>(std::lround(sum[0] / w)),
                                       static_cast<uint8_t>(std::lround(sum[1] / w)),
                                       static_cast<uint8_t>(std::lround(sum[2] / w))}));
    }
    return palette;
}

// The nearest palette colour by a weighted distance (green counts most, as the eye sees it).
// The colours are searched in order of green outwards from the one asked for, and the search
// stops once green alone is farther than the best found; ties go to the lower index.
class Nearest {
public:
    explicit Nearest(const std::vector<Rgb>& colours) : colours_(colours) {
        for (size_t k = 0; k < colours.size(); ++k) by_green_.push_back(static_cast<int>(k));
        std::sort(by_green_.begin(), by_green_.end(),
                  [&](int a, int b) { return colours[a].g < colours[b].g; });
    }

    // A palette index, 1 up (0 is the transparent black).
    uint8_t operator()(int r, int g, int b) const {
        const auto first = std::partition_point(by_green_.begin(), by_green_.end(),
                                                [&](int k) { return colours_[k].g < g; });
        const size_t middle = static_cast<size_t>(first - by_green_.begin());
        int best = 0;
        long best_d = -1;
        auto visit = [&](int k) {
            const long dr = r - colours_[k].r, dg = g - colours_[k].g, db = b - colours_[k].b;
            if (best_d >= 0 && 4 * dg * dg > best_d) return false;  // and all beyond it
            const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (best_d < 0 || d < best_d || (d == best_d && k < best)) {
                best_d = d;
                best = k;
            }
            return true;
        };
        for (size_t i = middle; i < by_green_.size(); ++i)  // as green as asked, or more
            if (!visit(by_green_[i])) break;
        for (size_t i = middle; i > 0; --i)  // less green
            if (!visit(by_green_[i - 1])) break;
        return static_cast<uint8_t>(best + 1);
    }

private:
    const std::vector<Rgb>& colours_;
    std::vector<int> by_green_;  // palette indices, least green first
};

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
    const Nearest search(colours);
    std::unordered_map<uint32_t, uint8_t> nearest;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (!image.IsOpaque(x, y)) continue;
            const Rgb c = KeepVisible(image.At(x, y));
            const float offset = dither * ((kBayer[y & 3][x & 3] + 0.5f) / 16.0f - 0.5f);
            int v[3] = {c.r, c.g, c.b};
            for (int& ch : v) ch = std::clamp(static_cast<int>(ch + offset + 0.5f), 0, 255);
            const uint32_t key = static_cast<uint32_t>(v[0]) << 16 | v[1] << 8 | v[2];
            auto found = nearest.find(key);
            if (found == nearest.end())
                found = nearest.emplace(key, search(v[0], v[1], v[2])).first;
            out.pixels[y * image.width + x] = found->second;
        }
    }
    return out;
}

}  // namespace assetgen
