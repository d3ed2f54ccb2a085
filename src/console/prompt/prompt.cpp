#include "console/prompt/prompt.h"

#include <string_view>

#include "console/keyboard/key_queue.h"
#include "console/keyboard/keyboard.h"
#include "console/prompt/line_editor.h"
#include "console/numbers/number_reader.h"
#include "base/program_end.h"
#include "console/screen/screen.h"

namespace shuntcalc {

namespace {

// The console's own messages; plain ASCII, so the same bytes in code page 866.
constexpr std::string_view kRedoFromStart = "Redo from start";
constexpr std::string_view kOverflow = "Overflow";
constexpr std::string_view kTypeMismatch = "Type mismatch";
constexpr std::string_view kBreak = "*Break*";

// Character by character at the cursor: the prompt and the messages simply
// continue the row and wrap; they are not placed as one item.
void writeText(std::string_view text) {
    for (char ch : text) writeChar(static_cast<unsigned char>(ch));
}

// Edits one line from the cursor on until Enter or a break.
EditOutcome editLine(LineEditor& editor) {
    showLine(editor, 0);
    for (;;) {
        showCursor(editorCursorShape(editor));
        const Key key = takeKey();
        const EditStep step = applyKey(editor, key);
        for (int i = 0; i < step.bells; ++i) ringBell();
        showLine(editor, step.changedFrom);
        if (step.outcome != EditOutcome::Continue) {
            hideCursor();
            return step.outcome;
        }
    }
}

[[noreturn]] void breakAtPrompt(LineEditor& editor) {
    editor.pos = editor.text.size();
    showLine(editor, std::string::npos);
    discardQueuedKeys();
    writeText(kBreak);
    runClosingSequence();
    throw ProgramEnd{0, ""};
}

}  // namespace

float promptNumber(std::string_view prompt) {
    for (;;) {
        writeText(prompt);
        // A prompt ending in column 80 leaves the pending wrap; the typed
        // text starts on the next row, not behind the prompt.
        if (currentFrame().cursorCol > kCols) lineEnd();
        LineEditor editor = startEditing(currentFrame().cursorRow, currentFrame().cursorCol);
        if (editLine(editor) == EditOutcome::Break) breakAtPrompt(editor);
        lineEnd();
        const NumberReading reading = readNumber(editor.text);
        switch (reading.status) {
            case NumberStatus::Ok:
                return reading.value;
            case NumberStatus::Overflow:
                lineEnd();
                writeText(kOverflow);
                break;
            case NumberStatus::TypeMismatch:
                lineEnd();
                writeText(kTypeMismatch);
                break;
            case NumberStatus::Invalid:
                break;
        }
        lineEnd();
        writeText(kRedoFromStart);
        lineEnd();
    }
}

}  // namespace shuntcalc
