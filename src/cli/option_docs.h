#pragma once
// What the build makes from the option table: --help's text, the manual
// page and the bash completion, each from a template that holds their own
// prose and marks with {{...}} lines where the table's part goes. A
// template that leaves an option out, places one twice or names one the
// table does not have is refused, so that no document can lack an option.

#include <stdexcept>
#include <string>
#include <string_view>

namespace shuntcalc::cli {

enum class OptionDocument { Help, Manual, Completion };

class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The template with its marks filled in. Throws TemplateError.
std::string fillOptionTemplate(std::string_view text, OptionDocument document);

}  // namespace shuntcalc::cli
