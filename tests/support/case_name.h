#pragma once
// Names for the cases of a parameterised test, made from the text that
// describes each case: gtest takes only letters, digits and '_' in a name,
// so every run of other bytes becomes one '_'.

#include <cstddef>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace shuntcalc::testing {

inline std::string caseName(std::string_view text) {
    std::string name;
    for (char c : text) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (kept)
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    if (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

// For cases described by what is typed, where two texts can differ only in
// the bytes a name drops (".5" and "-.5"): the case's index makes it unique.
inline std::string caseName(std::string_view text, std::size_t index) {
    const std::string name = caseName(text);
    return (name.empty() ? std::string("case") : name) + "_" + std::to_string(index);
}

// The name generator for INSTANTIATE_TEST_SUITE_P over cases that carry a
// `name` describing them.
struct NameOfCase {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& p) const {
        return caseName(p.param.name);
    }
};

}  // namespace shuntcalc::testing
