// The documents the build makes from the option table: --help has an entry
// for every row, made from this very table, and a template that leaves an
// option out, places one twice or names an unknown one is refused rather
// than made into a document that lacks it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "cli/option_docs.h"
#include "cli/option_table.h"
#include "cli/options.h"
#include "cli/reading/inputs.h"

namespace shuntcalc::cli {
namespace {

// Every option as {{option NAME}} lines, with some prose around them.
std::string templatePlacingEvery(std::string_view except = {}) {
    std::string text = "Options:\n";
    for (const OptionRow& row : optionRows())
        if (row.name != except) text += "{{option " + std::string(row.name) + "}}\n";
    return text + "The end.\n";
}

TEST(OptionDocs, HelpHasEveryRowOfTheTable) {
    // The program's --help was made at build time; each row's names, value
    // and every line of its description stand in it, in that order.
    const std::string usage = usageText();
    for (const OptionRow& row : optionRows()) {
        std::string names = "--" + std::string(row.name);
        if (row.letter != 0) names = std::string{'-', row.letter} + ", " + names;
        if (!row.code.empty()) names += ", --" + std::string(row.code);
        if (!row.argument.empty()) names += " " + std::string(row.argument);
        const std::size_t at = usage.find(" " + names + "  ");
        ASSERT_NE(at, std::string::npos) << row.name;
        std::size_t from = at;
        std::string_view help = row.help;
        while (!help.empty()) {
            const std::string_view line = help.substr(0, help.find('\n'));
            from = usage.find(std::string(line) + "\n", from);
            EXPECT_NE(from, std::string::npos) << row.name << ": " << line;
            help.remove_prefix(std::min(help.size(), line.size() + 1));
        }
    }
}

TEST(OptionDocs, EveryDocumentHasEveryOption) {
    for (const OptionDocument document : {OptionDocument::Help, OptionDocument::Manual}) {
        const std::string filled = fillOptionTemplate(templatePlacingEvery(), document);
        EXPECT_TRUE(filled.starts_with("Options:\n"));
        EXPECT_TRUE(filled.ends_with("\nThe end.\n"));
        for (const OptionRow& row : optionRows()) {
            std::string name = "--" + std::string(row.name);
            if (document == OptionDocument::Manual) {
                std::string roff;
                for (const char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
                name = roff;
            }
            EXPECT_NE(filled.find(name), std::string::npos) << name;
        }
        EXPECT_EQ(filled.find("{{"), std::string::npos);
    }
}

TEST(OptionDocs, ATemplateThatMisplacesAnOptionIsRefused) {
    const std::string_view first = optionRows().front().name;
    const struct {
        std::string text;
        std::string problem;
    } cases[] = {
        {templatePlacingEvery(first), "no line {{option " + std::string(first) + "}}"},
        {templatePlacingEvery() + "{{option " + std::string(first) + "}}\n", "stands twice"},
        {templatePlacingEvery() + "{{option no-such-option}}\n", "the option table has no such option"},
        {templatePlacingEvery() + "text {{optoin format}}\n", "an unknown mark {{optoin format}}"},
    };
    for (const OptionDocument document : {OptionDocument::Help, OptionDocument::Manual}) {
        for (const auto& c : cases) {
            try {
                (void)fillOptionTemplate(c.text, document);
                ADD_FAILURE() << "no refusal for: " << c.problem;
            } catch (const TemplateError& error) {
                EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
            }
        }
    }
}

TEST(OptionDocs, ACompletionTemplateNeedsEachMarkOnce) {
    const std::string complete =
        "case $prev in\n{{material-codes}}) ;;\n{{file-names}}) ;;\n{{word-cases}}\n{{no-offer}}) ;;\nesac\n"
        "compgen -W '{{options}}'\n";
    const std::string filled = fillOptionTemplate(complete, OptionDocument::Completion);
    for (const OptionRow& row : optionRows())
        EXPECT_NE(filled.find("--" + std::string(row.name)), std::string::npos) << row.name;
    EXPECT_EQ(filled.find("{{"), std::string::npos);
    for (const std::string_view mark : {"{{material-codes}}", "{{file-names}}", "{{word-cases}}", "{{no-offer}}", "{{options}}"}) {
        std::string without = complete;
        without.erase(without.find(mark), mark.size());
        EXPECT_THROW((void)fillOptionTemplate(without, OptionDocument::Completion), TemplateError) << mark;
        EXPECT_THROW((void)fillOptionTemplate(complete + std::string(mark) + "\n", OptionDocument::Completion), TemplateError)
            << mark;
    }
}

TEST(OptionDocs, EachInputGoesByItsColumnNameAndCode) {
    // A batch's header names the same inputs as the options do.
    for (const InputName& input : kInputNames) {
        int rows = 0;
        for (const OptionRow& row : optionRows()) {
            if (row.action != OptionAction::Input || row.input != input.input) continue;
            ++rows;
            EXPECT_EQ(row.name, input.name);
            EXPECT_EQ(row.code, input.code);
        }
        EXPECT_EQ(rows, 1) << input.name;
    }
}

}  // namespace
}  // namespace shuntcalc::cli
