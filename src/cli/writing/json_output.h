#pragma once
// An outcome as one JSON object: the case, the material, and every input
// and result as {"value": <the stored single>, "shown": "<as the screen
// prints it>", "unit": "<unit>"}.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/calculating/outcome.h"

namespace shuntcalc::cli {

// The version of the JSON's form, the first member of every object the
// program writes: within a version new keys may appear; a key removed,
// renamed or changed in meaning, or a unit changed, makes a new version.
inline constexpr int kJsonSchema = 1;

enum class JsonLayout { Indented, OneLine };

// `line` is the batch row's line in its file (a sweep's row number); none
// for a single calculation. Kept cells follow it as string members.
std::string outcomeJson(const Outcome& outcome, std::optional<long> line, JsonLayout layout,
                        std::span<const KeptCell> kept = {});
std::string errorJson(long line, std::string_view message, std::span<const KeptCell> kept = {});

// One row of a list (--list-materials, --list-wires), on one line: the
// schema first, then the members in order, each value already JSON.
std::string listRowJson(const std::vector<std::pair<std::string_view, std::string>>& members);
// A text as a JSON string, escaped.
std::string jsonText(std::string_view text);

}  // namespace shuntcalc::cli
