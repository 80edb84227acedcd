// Median-cut colour reduction and the nearest-colour refinement after it.
#include "Quantise.h"

#include <algorithm>
#include <limits>

namespace slidora::art {
namespace {

using Members = std::vector<std::size_t>;

struct Box {
    Members members;
    int widestChannel = 0;
    double width = 0;
};

Box MakeBox(const std::vector<Colour>& colours, Members members) {
    Box box{std::move(members), 0, 0};
    for (int c = 0; c < 3; ++c) {
        double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
        for (auto i : box.members) {
            low = std::min(low, colours[i].Channel(c));
            high = std::max(high, colours[i].Channel(c));
        }
        if (high - low > box.width) {
            box.width = high - low;
            box.widestChannel = c;
        }
    }
    return box;
}

std::vector<Box> MedianCut(const std::vector<Colour>& colours, int maxColours) {
    Members all(colours.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    std::vector<Box> boxes{MakeBox(colours, std::move(all))};
    while (static_cast<int>(boxes.size()) < maxColours) {
        // Split the box whose colours spread furthest, weighted by its size.
        auto score = [](const Box& b) { return b.members.size() < 2 ? -1.0 : b.width * double(b.members.size()); };
        auto widest = std::max_element(boxes.begin(), boxes.end(),
                                       [&](const Box& a, const Box& b) { return score(a) < score(b); });
        if (score(*widest) <= 0) break;
        Box box = std::move(*widest);
        boxes.erase(widest);
        const int c = box.widestChannel;
        auto middle = box.members.begin() + static_cast<std::ptrdiff_t>(box.members.size() / 2);
        std::nth_element(box.members.begin(), middle, box.members.end(),
                         [&](std::size_t a, std::size_t b) { return colours[a].Channel(c) < colours[b].Channel(c); });
        boxes.push_back(MakeBox(colours, Members(box.members.begin(), middle)));
        boxes.push_back(MakeBox(colours, Members(middle, box.members.end())));
    }
    return boxes;
}

double Distance2(const Colour& a, const Colour& b) {
    const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return 2 * dr * dr + 4 * dg * dg + db * db;
}

}  // namespace

Quantised Quantise(const std::vector<Colour>& colours, int maxColours) {
    std::vector<Colour> centres;
    for (const auto& box : MedianCut(colours, maxColours)) {
        Colour sum;
        for (auto i : box.members)
            for (int c = 0; c < 3; ++c) sum.Channel(c) += colours[i].Channel(c);
        centres.push_back(Scaled(sum, 1.0 / double(box.members.size())));
    }

    std::vector<std::uint8_t> nearest(colours.size(), 0);
    for (int round = 0; round < 8; ++round) {
        for (std::size_t i = 0; i < colours.size(); ++i) {
            double best = std::numeric_limits<double>::max();
            for (std::size_t k = 0; k < centres.size(); ++k) {
                const double d = Distance2(colours[i], centres[k]);
                if (d < best) {
                    best = d;
                    nearest[i] = static_cast<std::uint8_t>(k);
                }
            }
        }
        std::vector<Colour> sums(centres.size());
        std::vector<int> counts(centres.size(), 0);
        for (std::size_t i = 0; i < colours.size(); ++i) {
            for (int c = 0; c < 3; ++c) sums[nearest[i]].Channel(c) += colours[i].Channel(c);
            ++counts[nearest[i]];
        }
        for (std::size_t k = 0; k < centres.size(); ++k)
            if (counts[k] > 0) centres[k] = Scaled(sums[k], 1.0 / counts[k]);
    }

    Quantised result;
    for (const auto& centre : centres) result.palette.push_back(ToRgb(centre));
    result.indices = std::move(nearest);
    return result;
}

}  // namespace slidora::art
