#include "cli/json_output.h"

#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/shortest_decimal.h"

namespace shuntcalc::cli {

namespace {

// The library escapes every string; the numbers are written by
// shortestDecimal, because the library would write a single through the
// double it widens to ("0.0010000000474974513") or as "10.0".
std::string jsonString(std::string_view text) {
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

class JsonObject {
public:
    JsonObject& text(std::string_view key, std::string_view value) { return raw(key, jsonString(value)); }
    JsonObject& number(std::string_view key, float value) { return raw(key, shortestDecimal(value)); }
    JsonObject& integer(std::string_view key, long value) { return raw(key, std::to_string(value)); }
    JsonObject& object(std::string_view key, JsonObject value) {
        members_.emplace_back(std::string(key), std::make_shared<JsonObject>(std::move(value)));
        return *this;
    }

    // Indented, an object that holds objects puts each member on a line of
    // its own; one of plain values (a figure) stays on one line.
    std::string render(JsonLayout layout, int depth = 0) const {
        const bool indented = layout == JsonLayout::Indented && holdsObjects();
        const std::string inner = "\n" + std::string(static_cast<std::size_t>(depth + 1) * 2, ' ');
        std::string out = "{";
        bool first = true;
        for (const auto& [key, value] : members_) {
            if (!first) out += ",";
            if (indented) out += inner;
            else if (!first) out += " ";
            first = false;
            out += jsonString(key) + ": ";
            if (const auto* rawText = std::get_if<std::string>(&value)) out += *rawText;
            else out += std::get<std::shared_ptr<JsonObject>>(value)->render(layout, depth + 1);
        }
        if (indented) out += "\n" + std::string(static_cast<std::size_t>(depth) * 2, ' ');
        return out + "}";
    }

private:
    JsonObject& raw(std::string_view key, std::string text) {
        members_.emplace_back(std::string(key), std::move(text));
        return *this;
    }
    bool holdsObjects() const {
        for (const auto& member : members_)
            if (std::holds_alternative<std::shared_ptr<JsonObject>>(member.second)) return true;
        return false;
    }

    std::vector<std::pair<std::string, std::variant<std::string, std::shared_ptr<JsonObject>>>> members_;
};

JsonObject figureJson(const Figure& figure) {
    JsonObject object;
    object.number("value", figure.value).text("shown", shownText(figure.displayed)).text("unit", figure.unit);
    return object;
}

void addFigures(JsonObject& object, const Sizing& sizing) {
    for (const Figure& figure : sizing.figures) object.object(figure.key, figureJson(figure));
}

}  // namespace

std::string outcomeJson(const Outcome& outcome, std::optional<long> line, JsonLayout layout) {
    JsonObject object;
    if (line) object.integer("line", *line);
    object.text("case", caseName(outcome.designed.sizingCase)).text("material", outcome.designed.material);
    addFigures(object, outcome.designed);
    if (const auto& wire = outcome.standardWire) {
        JsonObject standard;
        standard.text("series", seriesName(wire->series)).text("name", wire->wire.name);
        for (std::string_view key : {"diameter", "length", "cross_section", "surface", "overheating", "temperature_error"}) {
            if (const Figure* figure = findFigure(wire->sizing, key)) standard.object(key, figureJson(*figure));
        }
        object.object("standard_wire", std::move(standard));
    }
    return object.render(layout);
}

std::string errorJson(long line, std::string_view message) {
    JsonObject object;
    object.integer("line", line).text("error", message);
    return object.render(JsonLayout::OneLine);
}

}  // namespace shuntcalc::cli
