// The build's tool that writes the documents of the option table:
//   shuntcalc_option_docs help|manual|completion TEMPLATE OUTPUT
// help writes a C++ source that defines usageText(); manual and completion
// write the filled-in template itself.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "cli/option_docs.h"

namespace {

using shuntcalc::cli::OptionDocument;

// The text as a C++ string literal, a line of source for each of its lines.
std::string cppSource(std::string_view text) {
    std::string source = "// Made by the build from src/cli/usage_text.in and src/cli/option_table.cpp:\n"
                         "// edit those, not this.\n"
                         "#include \"cli/options.h\"\n\n"
                         "namespace shuntcalc::cli {\n\n"
                         "const char* usageText() {\n"
                         "    return \"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            source += "\\n\"";
            if (i + 1 < text.size()) source += "\n           \"";
        } else if (c == '\\' || c == '"') {
            source += '\\';
            source += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", c);
            source += escape;
        } else {
            source += static_cast<char>(c);
        }
    }
    if (!text.ends_with('\n')) source += '"';
    return source + ";\n}\n\n}  // namespace shuntcalc::cli\n";
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string_view usage = "usage: shuntcalc_option_docs help|manual|completion TEMPLATE OUTPUT";
    if (argc != 4) {
        std::cerr << usage << '\n';
        return 2;
    }
    const std::string_view kind = argv[1];
    OptionDocument document;
    if (kind == "help") {
        document = OptionDocument::Help;
    } else if (kind == "manual") {
        document = OptionDocument::Manual;
    } else if (kind == "completion") {
        document = OptionDocument::Completion;
    } else {
        std::cerr << usage << '\n';
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    std::ostringstream templateText;
    templateText << in.rdbuf();
    if (!in) {
        std::cerr << argv[2] << ": cannot be read\n";
        return 1;
    }
    std::string text;
    try {
        text = shuntcalc::cli::fillOptionTemplate(templateText.str(), document);
    } catch (const shuntcalc::cli::TemplateError& error) {
        std::cerr << argv[2] << ": " << error.what() << '\n';
        return 1;
    }
    if (document == OptionDocument::Help) text = cppSource(text);
    std::ofstream out(argv[3], std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::cerr << argv[3] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
