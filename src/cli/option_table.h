#pragma once
// The command line's options, one row each: the names a user types, the
// value's name, the texts of --help and of the manual page, what the bash
// completion offers for the value, and what the option sets. The parser
// reads its options from here, and the build writes --help, the manual
// page's option entries and the completion from here too (option_docs),
// so that none of them keeps a copy that could go stale.

#include <span>
#include <string_view>

#include "cli/reading/inputs.h"

namespace shuntcalc::cli {

// What an option sets; parseCommandLine has one case for each.
enum class OptionAction {
    Input,  // the row's number input
    Material,
    Format,
    Batch,
    Wire,
    ListMaterials,
    ListWires,
    ListColumns,
    Drop,
    Meter,
    Keep,
    CsvSafe,
    Help,
    Version,
};

// What the completion offers for an option's value.
enum class ValueCompletion {
    Nothing,        // a number or a free text
    Words,          // the row's completionWords
    MaterialCodes,  // the codes the program being completed lists
    FileNames,      // the names of files, and - for standard input
};

struct OptionRow {
    // Every name is a string literal: getopt_long takes it as a C string.
    std::string_view name;  // the long option, "resistance"
    std::string_view code;  // the menu's two-letter code, a second long name ("rh"); empty when none
    char letter;            // the one-letter option ('m' for -m); 0 when none
    // The value's name in --help ("OHM") and in the manual page ("ohm", in
    // roff); both empty when the option takes no value.
    std::string_view argument;
    std::string_view manualArgument;
    // --help's description, its lines as they are broken there (the build
    // indents them under one another).
    std::string_view help;
    // The manual page's description, roff, after the tag line the build makes.
    std::string_view manual;
    ValueCompletion completion;
    std::string_view completionWords;  // for ValueCompletion::Words
    OptionAction action;
    Input input;  // for OptionAction::Input
};

// In the order getopt_long is given them, which is also the order in which
// a refusal lists the names an unknown or ambiguous option may mean; --help
// and the manual page place each row where their text names it.
std::span<const OptionRow> optionRows();

}  // namespace shuntcalc::cli
