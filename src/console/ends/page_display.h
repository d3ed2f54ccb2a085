#pragma once
// The program's screens as plain text, for standard output that is no
// terminal (a file or a pipe). Nothing can be redrawn there, so a screen is
// written once, whole, when it is about to go: right before each clear, and
// the last one when the program ends. Pages are separated by a line that
// holds a form feed.

#include <array>
#include <string>

#include "console/ends/charset.h"
#include "console/ends/output_failure.h"
#include "console/screen/display.h"
#include "console/screen/frame.h"

namespace shuntcalc {

class PageDisplay : public Display {
public:
    // `use`: Terminal for text that goes to a terminal all the same (the
    // command line's results), whose C1 bytes must not act on it.
    explicit PageDisplay(int fd, std::string_view charsetName = "UTF-8", GlyphUse use = GlyphUse::Text);

    void present(const Frame&) override {}
    void aboutToClear(const Frame& frame) override;
    bool isTerminal() const override { return false; }

    // Writes the final frame as the last page. Only the first call writes.
    void finish(const Frame& frame);

    // Why a page could not be written; empty when all went out.
    const std::string& failure() const { return failure_.message(); }

    // The page text of a frame: rows in the charset, trailing blanks trimmed,
    // trailing empty rows dropped, each row ended by a line feed.
    std::string pageText(const Frame& frame) const;

private:
    void writePage(const Frame& frame);

    int fd_;
    Charset charset_;
    std::array<std::string, 256> glyphs_;
    bool wrotePage_ = false;
    bool finished_ = false;
    OutputFailure failure_;
};

}  // namespace shuntcalc
