#include "cli/writing/json_output.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/utf8.h"
#include "cli/reading/shortest_decimal.h"
#include "cli/reading/text_helpers.h"
#include "cli/writing/output_columns.h"

namespace shuntcalc::cli {

namespace {

// Whether a character goes out as a \u escape although JSON would let it
// stand: DEL, the C1 controls (a terminal acts on U+009B as on Esc [) and
// the invisible format characters (a bidi override reverses what follows).
// The escape reads back to the same character, and the JSON can be shown
// on a terminal as it is.
bool unseen(char32_t c) { return c == 0x7F || (c >= 0x80 && c < 0xA0) || isInvisibleFormat(c); }

void appendUnicodeEscape(std::string& out, unsigned unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

// The library writes every character from U+007F as it is: those that
// unseen() names are escaped here, beyond the BMP as a surrogate pair.
std::string withUnseenEscaped(std::string json) {
    std::size_t at = 0;
    while (at < json.size() && static_cast<unsigned char>(json[at]) < 0x7F) ++at;
    if (at == json.size()) return json;
    std::string out(json, 0, at);
    while (at < json.size()) {
        const std::size_t length = std::max<std::size_t>(wellFormedUtf8At(json, at), 1);
        const std::string_view character(json.data() + at, length);
        const char32_t c = length > 1 ? utf8CodePoint(character) : static_cast<unsigned char>(json[at]);
        if (!unseen(c)) {
            out += character;
        } else if (c > 0xFFFF) {
            appendUnicodeEscape(out, 0xD800 + ((c - 0x10000) >> 10));
            appendUnicodeEscape(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            appendUnicodeEscape(out, c);
        }
        at += length;
    }
    return out;
}

// Every string is escaped by the library (and by withUnseenEscaped); the
// numbers are written by shortestDecimal, because the library would write a
// single through the double it widens to ("0.0010000000474974513") or as
// "10.0".
std::string jsonString(std::string_view text) {
    return withUnseenEscaped(
        nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Keys, units, case and material names repeat on every row of a batch:
// each is escaped once.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

const std::string& constantString(std::string_view text) {
    static std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> escaped;
    auto found = escaped.find(text);
    if (found == escaped.end()) found = escaped.emplace(std::string(text), jsonString(text)).first;
    return found->second;
}

// Most of them are printable ASCII without a quote or a backslash, which
// JSON writes as they are: those go out between quotes without a lookup.
void appendConstant(std::string& out, std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
            out += constantString(text);
            return;
        }
    }
    out += '"';
    out += text;
    out += '"';
}

const std::string kSchemaText = std::to_string(kJsonSchema);

// A figure as the screen prints it holds only digits, a point, a minus sign
// and an exponent (E+07): nothing in it needs escaping.
std::string figureString(const std::string& shown) { return '"' + shown + '"'; }

// Writes members in order. Indented, an object that holds objects puts
// each member on a line of its own; a figure stays on one line.
class JsonWriter {
public:
    explicit JsonWriter(JsonLayout layout) : indented_(layout == JsonLayout::Indented) {}

    void open(bool holdsObjects) {
        out_ += '{';
        levels_.push_back({true, indented_ && holdsObjects});
    }
    void close() {
        const Level level = levels_.back();
        levels_.pop_back();
        if (level.multiline) newline();
        out_ += '}';
    }
    // The key of the next member; its value follows with raw() or open().
    void key(std::string_view name) {
        startMember();
        appendConstant(out_, name);
        out_ += ": ";
    }
    // A key already escaped and quoted.
    void rawKey(std::string_view quoted) {
        startMember();
        out_ += quoted;
        out_ += ": ";
    }
    void append(std::string_view value) { out_ += value; }
    // A member whose value is one of the program's own texts.
    void constant(std::string_view key_, std::string_view value) {
        key(key_);
        appendConstant(out_, value);
    }
    void raw(std::string_view key_, std::string_view value) {
        key(key_);
        out_ += value;
    }
    std::string take() { return std::move(out_); }

private:
    void startMember() {
        Level& level = levels_.back();
        if (!level.first) out_ += level.multiline ? "," : ", ";
        level.first = false;
        if (level.multiline) newline();
    }
    struct Level {
        bool first;
        bool multiline;
    };
    void newline() {
        out_ += '\n';
        out_.append(levels_.size() * 2, ' ');
    }

    bool indented_;
    std::vector<Level> levels_;
    std::string out_;
};

void writeFigure(JsonWriter& json, const Figure& figure) {
    json.key(figure.key);
    json.open(false);
    json.raw("value", shortestDecimal(figure.value));
    json.raw("shown", figureString(shownText(figure.shown)));
    json.constant("unit", figure.unit);
    json.close();
}

// Kept names and cells are the file's own text, escaped as every string is.
void writeKept(JsonWriter& json, std::span<const KeptCell> kept) {
    for (const KeptCell& cell : kept) {
        json.rawKey(jsonString(cell.name));
        json.append(jsonString(cell.value));
    }
}

}  // namespace

std::string outcomeJson(const Outcome& outcome, std::optional<long> line, JsonLayout layout,
                        std::span<const KeptCell> kept) {
    JsonWriter json(layout);
    json.open(true);
    json.raw("schema", kSchemaText);
    if (line) json.raw("line", std::to_string(*line));
    writeKept(json, kept);
    json.constant("case", caseName(outcome.designed.sizingCase));
    json.constant("material", outcome.designed.material);
    for (const Figure& figure : outcome.designed.figures) writeFigure(json, figure);
    if (const auto& wire = outcome.standardWire) {
        json.key("standard_wire");
        json.open(true);
        json.constant("series", seriesName(wire->series));
        json.constant("name", wire->wire.name);
        const FigureColumns& columns = figureColumns();
        for (const auto ids : {columns.wireMain, columns.wireDesigner}) {
            for (FigureId id : ids)
                if (const Figure* figure = wire->sizing.figures.find(id)) writeFigure(json, *figure);
        }
        json.close();
    }
    json.close();
    return json.take();
}

std::string errorJson(long line, std::string_view message, std::span<const KeptCell> kept) {
    JsonWriter json(JsonLayout::OneLine);
    json.open(false);
    json.raw("schema", kSchemaText);
    json.raw("line", std::to_string(line));
    writeKept(json, kept);
    json.raw("error", jsonString(message));
    json.close();
    return json.take();
}

std::string listRowJson(const std::vector<std::pair<std::string_view, std::string>>& members) {
    JsonWriter json(JsonLayout::OneLine);
    json.open(false);
    json.raw("schema", kSchemaText);
    for (const auto& [name, value] : members) json.raw(name, value);
    json.close();
    return json.take();
}

std::string jsonText(std::string_view text) { return jsonString(text); }

}  // namespace shuntcalc::cli
