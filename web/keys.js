// Browser key events as a kitty terminal reports them after CSI > 31 u
// (disambiguate, event types, alternate keys, all keys as escape codes,
// associated text): the program's key decoder reads exactly that, so the
// page needs no key table of its own beyond naming the keys.

const CSI = '\x1b[';

// kitty's numbers for the keys that have no character.
const KITTY = {
    Escape: 27, Enter: 13, Tab: 9, Backspace: 127,
    CapsLock: 57358, ScrollLock: 57359, NumLock: 57360, PrintScreen: 57361, Pause: 57362, ContextMenu: 57363,
    F13: 57376,
    Keypad0: 57399, KeypadDecimal: 57409, KeypadDivide: 57410, KeypadMultiply: 57411,
    KeypadSubtract: 57412, KeypadAdd: 57413, KeypadEnter: 57414, KeypadEqual: 57415, KeypadSeparator: 57416,
    KeypadLeft: 57417, KeypadRight: 57418, KeypadUp: 57419, KeypadDown: 57420, KeypadPageUp: 57421,
    KeypadPageDown: 57422, KeypadHome: 57423, KeypadEnd: 57424, KeypadInsert: 57425, KeypadDelete: 57426,
};

// The keys reported as CSI number u by their KeyboardEvent.key.
const NAMED_KEYS = new Set(['Escape', 'Enter', 'Tab', 'Backspace', 'CapsLock', 'ScrollLock', 'NumLock',
                            'PrintScreen', 'ContextMenu']);

// Modifier keys alone, by KeyboardEvent.code.
const MODIFIER_KEYS = {
    ShiftLeft: 57441, ControlLeft: 57442, AltLeft: 57443, MetaLeft: 57444, OSLeft: 57444,
    ShiftRight: 57447, ControlRight: 57448, AltRight: 57449, MetaRight: 57450, OSRight: 57450,
};
const ISO_LEVEL3_SHIFT = 57453;  // AltGr

// The keys kitty keeps in their legacy forms: CSI 1;mods X and CSI n;mods ~.
const LETTER_KEYS = {
    ArrowUp: 'A', ArrowDown: 'B', ArrowRight: 'C', ArrowLeft: 'D', Home: 'H', End: 'F',
    F1: 'P', F2: 'Q', F3: 'R', F4: 'S',
};
const TILDE_KEYS = {
    Insert: 2, Delete: 3, PageUp: 5, PageDown: 6,
    F5: 15, F6: 17, F7: 18, F8: 19, F9: 20, F10: 21, F11: 23, F12: 24,
};

// The keypad without Num Lock works the cursor pad; kitty names those keys apart.
const KEYPAD_NAVIGATION = {
    ArrowLeft: KITTY.KeypadLeft, ArrowRight: KITTY.KeypadRight, ArrowUp: KITTY.KeypadUp,
    ArrowDown: KITTY.KeypadDown, PageUp: KITTY.KeypadPageUp, PageDown: KITTY.KeypadPageDown,
    Home: KITTY.KeypadHome, End: KITTY.KeypadEnd, Insert: KITTY.KeypadInsert, Delete: KITTY.KeypadDelete,
};
const KEYPAD_OPERATORS = {
    NumpadDecimal: KITTY.KeypadDecimal, NumpadDivide: KITTY.KeypadDivide, NumpadMultiply: KITTY.KeypadMultiply,
    NumpadSubtract: KITTY.KeypadSubtract, NumpadAdd: KITTY.KeypadAdd, NumpadEnter: KITTY.KeypadEnter,
    NumpadEqual: KITTY.KeypadEqual, NumpadComma: KITTY.KeypadSeparator,
};

// The US-layout characters of the physical keys (KeyboardEvent.code): kitty's
// "base layout key", by which Ctrl+С on a Russian layout is still Ctrl+C.
const US_KEYS = (() => {
    const keys = {
        Backquote: '`', Minus: '-', Equal: '=', BracketLeft: '[', BracketRight: ']', Backslash: '\\',
        IntlBackslash: '\\', Semicolon: ';', Quote: "'", Comma: ',', Period: '.', Slash: '/', Space: ' ',
    };
    for (let c = 0; c < 26; ++c) keys['Key' + String.fromCharCode(65 + c)] = String.fromCharCode(97 + c);
    for (let d = 0; d < 10; ++d) keys['Digit' + d] = String(d);
    return keys;
})();

const EVENT = { press: 1, repeat: 2, release: 3 };

function has(event, state) {
    return typeof event.getModifierState === 'function' && event.getModifierState(state);
}

// kitty's modifier value: 1 + Shift 1, Alt 2, Ctrl 4, Super 8, Caps Lock 64,
// Num Lock 128. AltGr is its own key that types characters: the Ctrl and Alt
// that some systems report with it are not held by the user.
function modifierBits(event) {
    const altGraph = has(event, 'AltGraph');
    let bits = 0;
    if (event.shiftKey) bits |= 1;
    if (event.altKey && !altGraph) bits |= 2;
    if (event.ctrlKey && !altGraph) bits |= 4;
    if (event.metaKey) bits |= 8;
    if (has(event, 'CapsLock')) bits |= 64;
    if (has(event, 'NumLock')) bits |= 128;
    return bits;
}

// The bit a modifier key itself stands for. kitty reports the state before
// the event: the key's own bit is off when it goes down and on when it comes up.
function ownBit(code) {
    if (code.startsWith('Shift')) return 1;
    if (code.startsWith('Alt')) return 2;
    if (code.startsWith('Control')) return 4;
    if (code.startsWith('Meta') || code.startsWith('OS')) return 8;
    return 0;
}

// The code points of a printable `key`, or null for a named key ("Enter",
// "Dead", "Unidentified", ...).
function textOf(key) {
    if (typeof key !== 'string' || key.length === 0) return null;
    const points = Array.from(key, (c) => c.codePointAt(0));
    if (points.length > 1 && /^[A-Z][A-Za-z0-9]+$/.test(key)) return null;  // a key name
    if (points.some((p) => p < 0x20 || (p >= 0x7f && p < 0xa0))) return null;
    return points;
}

function isCased(c) {
    return c.toLowerCase() !== c.toUpperCase();
}

// "mods[:event]", empty when both are the defaults.
function modifierField(mods, type) {
    const event = EVENT[type];
    if (event === 1) return mods === 1 ? '' : String(mods);
    return `${mods}:${event}`;
}

function numbered(code, mods, type, alternates = '', text = null) {
    const fields = [String(code) + alternates, modifierField(mods, type)];
    if (text) fields.push(text.join(':'));
    while (fields.length > 1 && fields[fields.length - 1] === '') fields.pop();
    return CSI + fields.join(';') + 'u';
}

function legacyLetter(letter, mods, type) {
    const field = modifierField(mods, type);
    return CSI + (field ? `1;${field}` : '') + letter;
}

function legacyTilde(number, mods, type) {
    const field = modifierField(mods, type);
    return CSI + number + (field ? `;${field}` : '') + '~';
}

// A printable key: CSI code[:shifted[:base]];mods[:event];text u, where code
// is the key unshifted in the current layout, shifted what Shift makes of it,
// base the US-layout key, and text what it types (presses only, and only
// when no Ctrl or Alt turns it into a command).
function characterKey(event, points, bits, type) {
    const typed = String.fromCodePoint(points[0]);
    const us = US_KEYS[event.code];
    let unshifted = typed;
    if (isCased(typed)) unshifted = typed.toLowerCase();
    else if ((bits & 1) && us !== undefined) unshifted = us;
    const code = unshifted.codePointAt(0);
    const shifted = (bits & 1) && typed !== unshifted ? typed.codePointAt(0) : null;
    const base = us !== undefined && us !== unshifted ? us.codePointAt(0) : null;
    let alternates = '';
    if (shifted !== null || base !== null) alternates = ':' + (shifted ?? '');
    if (base !== null) alternates += ':' + base;
    const sendsText = type !== 'release' && (bits & (2 | 4 | 8)) === 0;
    return numbered(code, bits + 1, type, alternates, sendsText ? points : null);
}

function keypadKey(event, bits, type) {
    const text = textOf(event.key);
    const sendsText = type !== 'release' && (bits & (2 | 4 | 8)) === 0 && text;
    const digit = /^Numpad(\d)$/.exec(event.code);
    if (digit) {
        const navigation = KEYPAD_NAVIGATION[event.key];
        if (navigation) return numbered(navigation, bits + 1, type);
        if (event.key === 'Clear') return legacyLetter('E', bits + 1, type);  // the centre key
        return numbered(KITTY.Keypad0 + Number(digit[1]), bits + 1, type, '', sendsText ? text : null);
    }
    if (event.code === 'NumpadDecimal' && KEYPAD_NAVIGATION[event.key])
        return numbered(KEYPAD_NAVIGATION[event.key], bits + 1, type);
    return numbered(KEYPAD_OPERATORS[event.code], bits + 1, type, '', sendsText ? text : null);
}

// The bytes for one key event, or '' for an event no key report stands for
// (a dead key, an input method at work). `type` is 'press', 'repeat' or 'release'.
export function kittyKeyBytes(event, type = 'press') {
    const code = event.code || '';
    const key = event.key || '';
    let bits = modifierBits(event);

    if (key === 'AltGraph') {
        bits &= ~(2 | 4);
        return numbered(ISO_LEVEL3_SHIFT, bits + 1, type);
    }
    if (MODIFIER_KEYS[code] !== undefined) {
        const own = ownBit(code);
        bits = type === 'release' ? bits | own : bits & ~own;
        return numbered(MODIFIER_KEYS[code], bits + 1, type);
    }
    // Ctrl+Pause is Ctrl+Break; browsers name it "Cancel".
    if (code === 'Pause' || key === 'Pause' || key === 'Cancel') return numbered(KITTY.Pause, bits + 1, type);
    if (code.startsWith('Numpad') && (code in KEYPAD_OPERATORS || /^Numpad\d$/.test(code)))
        return keypadKey(event, bits, type);

    if (LETTER_KEYS[key]) return legacyLetter(LETTER_KEYS[key], bits + 1, type);
    if (TILDE_KEYS[key]) return legacyTilde(TILDE_KEYS[key], bits + 1, type);
    const f = /^F(\d\d?)$/.exec(key);
    if (f && Number(f[1]) >= 13 && Number(f[1]) <= 35) return numbered(KITTY.F13 + Number(f[1]) - 13, bits + 1, type);
    if (NAMED_KEYS.has(key)) return numbered(KITTY[key], bits + 1, type);

    const points = textOf(key);
    if (points) return characterKey(event, points, bits, type);
    // Ctrl (or Alt) with a key some layouts give no character (key is then
    // a name such as "Unidentified"): the US key on that place still counts.
    if ((bits & (2 | 4)) && US_KEYS[code] !== undefined)
        return numbered(US_KEYS[code].codePointAt(0), bits + 1, type);
    return '';
}

// Text typed without key events (a phone's on-screen keyboard, a paste):
// each character as a key press and release, as kitty would report typing it.
export function kittyTextBytes(text) {
    let out = '';
    // A line ends in one Enter, however the text that was copied ends it.
    for (const c of text.replace(/\r\n?/g, '\n')) {
        const p = c.codePointAt(0);
        if (c === '\n') {
            out += numbered(KITTY.Enter, 1, 'press') + numbered(KITTY.Enter, 1, 'release');
        } else if (p >= 0x20 && p !== 0x7f) {
            const lower = isCased(c) ? c.toLowerCase() : c;
            const shifted = lower !== c ? ':' + p : '';
            const mods = lower !== c ? 2 : 1;
            out += numbered(lower.codePointAt(0), mods, 'press', shifted, [p]);
            out += numbered(lower.codePointAt(0), mods, 'release', shifted);
        }
    }
    return out;
}

// Named keys for the on-screen buttons.
export function namedKeyBytes(name) {
    const code = KITTY[name];
    return numbered(code, 1, 'press') + numbered(code, 1, 'release');
}

// The keys whose default the browser must not act on while the screen has
// focus: everything sent to the program. (Some combinations, such as Ctrl+W
// and Ctrl+T, never reach a page; nothing can keep them.)
export function shouldPreventDefault(bytes) {
    return bytes !== '';
}

// The keys the page keeps for itself, as web terminals do: Ctrl+Shift+C
// copies the selection, Ctrl+Shift+V and Shift+Insert paste, and
// Ctrl+Shift+L takes the focus off the screen, where every other key (Tab
// too) goes to the program. Letters by their place (KeyboardEvent.code), so
// that a Cyrillic layout's С and М work as well. Ctrl+C alone stays the
// program's break. Returns 'copy', 'paste', 'leave' or null.
export function pageShortcut(event) {
    const code = event.code || '';
    const alt = event.altKey && !has(event, 'AltGraph');
    if (alt || event.metaKey || !event.shiftKey) return null;
    if (event.ctrlKey) {
        if (code === 'KeyC') return 'copy';
        if (code === 'KeyV') return 'paste';
        if (code === 'KeyL') return 'leave';
        return null;
    }
    // Shift+Insert, on the cursor pad or the keypad's 0 without Num Lock.
    return event.key === 'Insert' ? 'paste' : null;
}
