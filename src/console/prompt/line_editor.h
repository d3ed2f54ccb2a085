#pragma once
// The numeric prompt's line editor: all editing state in one struct, a pure
// step that applies one key to it, and a separate step that shows the text
// on the console's screen model.

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/screen/frame.h"
#include "console/keyboard/keys.h"

namespace shuntcalc {

inline constexpr std::size_t kMaxLineLength = 255;

struct LineEditor {
    std::string text;      // the typed line, code-page-866 bytes
    std::size_t pos = 0;   // edit position, 0..text.size(); the visible cursor stands there
    bool insert = false;   // off at the start of every line: typed characters overwrite
    int startRow = 1;      // where text[0] stands on the screen; moves up when the window scrolls
    int startCol = 1;      // 1..80
    std::size_t shown = 0; // how many cells of the line are on the screen now
};

enum class EditOutcome : std::uint8_t {
    Continue,  // keep editing
    Enter,     // the line is done
    Break,     // Ctrl+C or Ctrl+Break: the program is to end
};

struct EditStep {
    EditOutcome outcome = EditOutcome::Continue;
    int bells = 0;  // refused keys and characters beyond the length limit
    // The text changed from this index on and must be rewritten there;
    // npos when only the edit position (or nothing) changed.
    std::size_t changedFrom = std::string::npos;
};

// A fresh line at the given screen position (the cursor after the prompt).
LineEditor startEditing(int row, int col);

// What the key does to the line. Touches neither the screen nor the bell.
EditStep applyKey(LineEditor& editor, const Key& key);

// Rewrites the text from `from` to its end into the screen model, blanks the
// cells a shorter text has freed, scrolls the window when the line reaches
// below row 24 (moving startRow up) and puts the console cursor at the edit
// position. Pass 0 to draw the whole line.
void showLine(LineEditor& editor, std::size_t from);

// Screen position of text index `index` (index may be text.size()). The end
// of a text that fills its last row exactly is the pending-wrap column 81 of
// that row, as after any output that ends in column 80.
struct ScreenPos {
    int row;
    int col;
};
ScreenPos screenPosOf(const LineEditor& editor, std::size_t index);

// The cursor shape the editor shows while it waits for a key.
CursorShape editorCursorShape(const LineEditor& editor);

}  // namespace shuntcalc
