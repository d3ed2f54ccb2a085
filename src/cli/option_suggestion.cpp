#include "cli/option_suggestion.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "cli/reading/text_helpers.h"

namespace shuntcalc::cli {

namespace {

// The edit distance of two names with a swap of two neighbouring letters as
// one edit, as a typist makes it ("--currnet"): the restricted
// Damerau-Levenshtein distance (optimal string alignment).
std::size_t editDistance(std::string_view a, std::string_view b) {
    const std::size_t width = b.size() + 1;
    std::vector<std::size_t> d((a.size() + 1) * width);
    auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * width + j]; };
    for (std::size_t i = 0; i <= a.size(); ++i) at(i, 0) = i;
    for (std::size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    }
    return at(a.size(), b.size());
}

}  // namespace

std::string suggestion(std::span<const std::string_view> names, std::string_view written) {
    const std::string name = lowered(written);
    std::size_t best = 3;
    std::vector<std::string_view> nearest;
    for (const std::string_view candidate : names) {
        const std::size_t distance = editDistance(name, candidate);
        if (distance > (candidate.size() <= 3 ? 1U : 2U) || distance > best) continue;
        if (distance < best) nearest.clear();
        best = distance;
        nearest.push_back(candidate);
    }
    if (nearest.empty()) return {};
    std::string text = "; did you mean ";
    for (std::size_t i = 0; i < nearest.size(); ++i) {
        if (i > 0) text += i + 1 == nearest.size() ? " or " : ", ";
        text += "'--" + std::string(nearest[i]) + "'";
    }
    return text + "?";
}

}  // namespace shuntcalc::cli
