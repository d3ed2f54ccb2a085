#include "cli/option_docs.h"

#include <cstddef>
#include <set>
#include <span>
#include <vector>

#include "cli/option_table.h"

namespace shuntcalc::cli {

namespace {

// --help's descriptions start in this column (from 0), under one another.
constexpr std::size_t kHelpColumn = 29;
// The completion's list of options is broken before this column.
constexpr std::size_t kCompletionWidth = 100;

constexpr std::string_view kOptionMark = "{{option ";
constexpr std::string_view kMarkEnd = "}}";

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        result.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return result;
}

std::string dashed(std::string_view name) { return "--" + std::string(name); }

// A name as roff prints it: a minus sign, not a hyphen, for every dash.
std::string roffName(std::string_view name) {
    std::string text;
    for (const char c : name) {
        if (c == '-') text += '\\';
        text += c;
    }
    return text;
}

// The words that name a row on the command line, long names first.
std::vector<std::string> namesOf(const OptionRow& row) {
    std::vector<std::string> names{dashed(row.name)};
    if (!row.code.empty()) names.push_back(dashed(row.code));
    if (row.letter != 0) names.push_back(std::string{'-', row.letter});
    return names;
}

// "  -m, --material CODE        cu copper, ..." and the lines under it. A
// long name alone right under a row with a letter lines up under that
// row's long name, as "      --version" does under "  -h, --help".
std::string helpEntry(const OptionRow& row, const OptionRow* above) {
    std::string text = "  ";
    if (row.letter != 0) {
        text += std::string{'-', row.letter} + ", ";
    } else if (row.code.empty() && above != nullptr && above->letter != 0) {
        text += "    ";
    }
    text += dashed(row.name);
    if (!row.code.empty()) text += ", " + dashed(row.code);
    if (!row.argument.empty()) text += " " + std::string(row.argument);
    if (text.size() + 2 > kHelpColumn) {
        text += "\n" + std::string(kHelpColumn, ' ');
    } else {
        text += std::string(kHelpColumn - text.size(), ' ');
    }
    const std::vector<std::string_view> help = lines(row.help);
    for (std::size_t i = 0; i < help.size(); ++i) {
        if (i > 0) text += "\n" + std::string(kHelpColumn, ' ');
        text += help[i];
    }
    return text + "\n";
}

// ".TP", the tag line, then the description.
std::string manualEntry(const OptionRow& row) {
    std::string tag;
    if (row.letter != 0 || !row.code.empty()) {
        // Roman commas between the bold names, the value in italics.
        std::vector<std::string> names;
        if (row.letter != 0) names.push_back(std::string{'\\', '-', row.letter});
        names.push_back(roffName(dashed(row.name)));
        if (!row.code.empty()) names.push_back(roffName(dashed(row.code)));
        tag = ".BR ";
        for (std::size_t i = 0; i < names.size(); ++i) tag += (i > 0 ? " \", \" " : "") + names[i];
        if (!row.manualArgument.empty()) tag += " \" \\fI" + std::string(row.manualArgument) + "\\fP\"";
    } else if (!row.manualArgument.empty()) {
        tag = ".BI " + roffName(dashed(row.name)) + " \" " + std::string(row.manualArgument) + "\"";
    } else {
        tag = ".B " + roffName(dashed(row.name));
    }
    return ".TP\n" + tag + "\n" + std::string(row.manual) + "\n";
}

const OptionRow* rowNamed(std::string_view name) {
    for (const OptionRow& row : optionRows())
        if (row.name == name) return &row;
    return nullptr;
}

void refuseOtherMarks(std::string_view text) {
    if (const std::size_t at = text.find("{{"); at != std::string_view::npos)
        throw TemplateError("an unknown mark " + std::string(text.substr(at, text.find(kMarkEnd, at) + 2 - at)));
}

// Help and manual: each line {{option NAME}} becomes that option's entry,
// and every option must have its line.
std::string placeOptions(std::string_view text, OptionDocument document) {
    std::string result;
    std::set<std::string_view> placed;
    const OptionRow* above = nullptr;
    for (const std::string_view line : lines(text)) {
        if (!line.starts_with(kOptionMark) || !line.ends_with(kMarkEnd)) {
            refuseOtherMarks(line);
            result += std::string(line) + "\n";
            above = nullptr;
            continue;
        }
        const std::string_view name = line.substr(kOptionMark.size(), line.size() - kOptionMark.size() - kMarkEnd.size());
        const OptionRow* row = rowNamed(name);
        if (row == nullptr) throw TemplateError("{{option " + std::string(name) + "}}: the option table has no such option");
        if (!placed.insert(name).second) throw TemplateError("{{option " + std::string(name) + "}} stands twice");
        result += document == OptionDocument::Help ? helpEntry(*row, above) : manualEntry(*row);
        above = row;
    }
    for (const OptionRow& row : optionRows())
        if (!placed.contains(row.name))
            throw TemplateError("no line {{option " + std::string(row.name) + "}} places the option --" + std::string(row.name));
    if (!text.ends_with('\n') && !result.empty()) result.pop_back();
    return result;
}

// The words one after another from the column given, a line broken before
// the width and continued at the completion's inner indent: "words" the
// separator, "lineEnd" what ends a broken line.
std::string wrapped(const std::vector<std::string>& words, std::string_view separator, std::string_view lineEnd,
                    std::size_t column) {
    constexpr std::string_view kIndent = "            ";
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) {
            if (column + separator.size() + word.size() > kCompletionWidth) {
                text += std::string(lineEnd) + "\n" + std::string(kIndent);
                column = kIndent.size();
            } else {
                text += separator;
                column += separator.size();
            }
        }
        text += word;
        column += word.size();
    }
    return text;
}

// The names of the rows whose value is completed so.
std::vector<std::string> namesCompleted(ValueCompletion completion) {
    std::vector<std::string> names;
    for (const OptionRow& row : optionRows()) {
        if (row.argument.empty() || row.completion != completion) continue;
        for (std::string& name : namesOf(row)) names.push_back(std::move(name));
    }
    return names;
}

// "--material | -m", a pattern of bash's case; a line broken within it
// ends in " |" and a backslash.
std::string casePattern(const std::vector<std::string>& names, std::size_t column) {
    return wrapped(names, " | ", " | \\", column);
}

std::string wordCases() {
    std::string text;
    for (const OptionRow& row : optionRows()) {
        if (row.argument.empty() || row.completion != ValueCompletion::Words) continue;
        text += "        " + casePattern(namesOf(row), 8) + ")\n";
        text += "            COMPREPLY=($(compgen -W '" + std::string(row.completionWords) + "' -- \"$cur\"))\n";
        text += "            return\n";
        text += "            ;;\n";
    }
    if (!text.empty()) text.pop_back();  // the template's line ends it
    return text;
}

// Every name, for compgen -W: a line break inside the quotes is a blank.
std::string optionWords(std::size_t column) {
    std::vector<std::string> names;
    for (const OptionRow& row : optionRows())
        for (std::string& name : namesOf(row)) names.push_back(std::move(name));
    return wrapped(names, " ", "", column);
}

void replaceOnce(std::string& text, std::string_view mark, const std::string& with) {
    const std::size_t at = text.find(mark);
    if (at == std::string::npos) throw TemplateError("the template has no mark " + std::string(mark));
    if (text.find(mark, at + 1) != std::string::npos) throw TemplateError("the mark " + std::string(mark) + " stands twice");
    text.replace(at, mark.size(), with);
}

// The column a mark starts in (0 when it is missing, which replaceOnce tells).
std::size_t columnOf(const std::string& text, std::string_view mark) {
    const std::size_t at = text.find(mark);
    if (at == std::string::npos) return 0;
    const std::size_t lineEnd = text.rfind('\n', at);
    return lineEnd == std::string::npos ? at : at - lineEnd - 1;
}

std::string fillCompletion(std::string_view templateText) {
    std::string text(templateText);
    for (const auto& [mark, completion] : {std::pair{"{{material-codes}}", ValueCompletion::MaterialCodes},
                                           std::pair{"{{file-names}}", ValueCompletion::FileNames},
                                           std::pair{"{{no-offer}}", ValueCompletion::Nothing}}) {
        const std::vector<std::string> names = namesCompleted(completion);
        // An empty pattern would be no case at all, but a syntax error.
        if (names.empty()) throw TemplateError(std::string(mark) + ": no option's value is completed so");
        replaceOnce(text, mark, casePattern(names, columnOf(text, mark)));
    }
    replaceOnce(text, "{{word-cases}}", wordCases());
    replaceOnce(text, "{{options}}", optionWords(columnOf(text, "{{options}}")));
    refuseOtherMarks(text);
    return text;
}

}  // namespace

std::string fillOptionTemplate(std::string_view text, OptionDocument document) {
    return document == OptionDocument::Completion ? fillCompletion(text) : placeOptions(text, document);
}

}  // namespace shuntcalc::cli
