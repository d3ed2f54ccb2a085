#include "console/ends/page_display.h"

#include "console/ends/bounded_write.h"

namespace shuntcalc {

PageDisplay::PageDisplay(int fd, std::string_view charsetName, GlyphUse use) : fd_(fd), charset_(charsetName) {
    glyphs_ = glyphBytes(charset_, use);
}

std::string PageDisplay::pageText(const Frame& frame) const {
    std::string text;
    std::size_t keep = 0;  // length of the text up to the last row that holds anything
    for (const auto& row : frame.cells) {
        std::string line;
        std::size_t used = 0;
        for (const Cell& cell : row) {
            line += glyphs_[cell.ch];
            if (glyphs_[cell.ch] != " ") used = line.size();
        }
        line.resize(used);
        text += line;
        text += '\n';
        if (used > 0) keep = text.size();
    }
    text.resize(keep);
    return text;
}

void PageDisplay::aboutToClear(const Frame& frame) {
    if (finished_) return;
    writePage(frame);
}

void PageDisplay::finish(const Frame& frame) {
    if (finished_) return;
    writePage(frame);
    finished_ = true;
}

void PageDisplay::writePage(const Frame& frame) {
    if (failure_.failed()) return;
    std::string page = pageText(frame);
    // The clear at start-up wipes a screen that nothing was written on yet:
    // the output should not begin with an empty page.
    if (!wrotePage_ && page.empty()) return;
    std::string out = wrotePage_ ? "\f\n" + page : page;
    wrotePage_ = true;

    // A pipe left non-blocking by whoever started the program is full only
    // until its reader catches up.
    if (int error = writeAll(fd_, out.data(), out.size()); error != 0) failure_.take(error);
}

}  // namespace shuntcalc
