#pragma once
// An outcome as one JSON object: the case, the material, and every input
// and result as {"value": <the stored single>, "shown": "<as the screen
// prints it>", "unit": "<unit>"}.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/outcome.h"

namespace shuntcalc::cli {

enum class JsonLayout { Indented, OneLine };

// `line` is the batch row's line in its file (a sweep's row number); none
// for a single calculation. Kept cells follow it as string members.
std::string outcomeJson(const Outcome& outcome, std::optional<long> line, JsonLayout layout,
                        std::span<const KeptCell> kept = {});
std::string errorJson(long line, std::string_view message, std::span<const KeptCell> kept = {});

}  // namespace shuntcalc::cli
