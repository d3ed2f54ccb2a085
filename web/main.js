// The page around the program: an 80x25 xterm.js screen fed with the
// program's own terminal output, the keyboard turned into kitty key reports
// for the program's key decoder, the beep, and "Start again" after the end.
// The program calls the functions of globalThis.shuntcalcHost; nothing else
// passes between it and the page.

import createShuntcalc from './shuntcalc.js';
import { kittyKeyBytes, kittyTextBytes, namedKeyBytes, shouldPreventDefault } from './keys.js';

const COLS = 80;
const ROWS = 25;

// The 16 PC text colours by their PC numbers (0 black, 1 blue, ... 14 yellow, 15 white).
const PC_COLOURS = [
    [0, 0, 0], [0, 0, 170], [0, 170, 0], [0, 170, 170], [170, 0, 0], [170, 0, 170], [170, 85, 0], [170, 170, 170],
    [85, 85, 85], [85, 85, 255], [85, 255, 85], [85, 255, 255], [255, 85, 85], [255, 85, 255], [255, 255, 85],
    [255, 255, 255],
];
const hex = ([r, g, b]) => '#' + [r, g, b].map((v) => v.toString(16).padStart(2, '0')).join('');
// The terminal's 16 colours in ANSI order (black, red, green, yellow, blue,
// magenta, cyan, white, then the bright ones) are the PC colours rearranged.
const ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15];
const ANSI_NAMES = ['black', 'red', 'green', 'yellow', 'blue', 'magenta', 'cyan', 'white'];
// The default background is the program's blue, so that no seam between rows
// of a scaled screen shows another colour.
const theme = { background: hex(PC_COLOURS[1]), foreground: hex(PC_COLOURS[7]), cursor: hex(PC_COLOURS[14]) };
ANSI_TO_PC.forEach((pc, ansi) => {
    const name = ansi < 8 ? ANSI_NAMES[ansi] : 'bright' + ANSI_NAMES[ansi - 8][0].toUpperCase() + ANSI_NAMES[ansi - 8].slice(1);
    theme[name] = hex(PC_COLOURS[pc]);
});
const PC_OF_RGB = new Map(PC_COLOURS.map(([r, g, b], pc) => [(r << 16) | (g << 8) | b, pc]));

const screenElement = document.getElementById('screen');
const frame = document.getElementById('frame');
const againButton = document.getElementById('again');
const touchKeys = document.getElementById('touch-keys');

// What the program has said about the cursor (DECSCUSR, DECTCEM), for the screen reader hook.
const cursorState = { visible: true, shape: 0 };
let pendingWrites = 0;
let bells = 0;
let running = false;
let exitStatus = null;
let keys = '';
let waiter = null;
let audio = null;
let audioAsked = false;

await document.fonts.load('16px ShuntcalcMono');
const terminal = new globalThis.Terminal({
    cols: COLS,
    rows: ROWS,
    fontFamily: 'ShuntcalcMono, monospace',
    fontSize: 16,
    lineHeight: 1,
    letterSpacing: 0,
    scrollback: 0,
    theme,
    cursorStyle: 'underline',
    cursorBlink: true,
    cursorInactiveStyle: 'none',
    drawBoldTextInBrightColors: false,
    minimumContrastRatio: 1,
});
terminal.open(screenElement);
// With a keyboard the key events are all the page needs: a read-only input
// field still receives them but has no caret to blink while the program
// waits. A touch screen needs it editable to bring up its keyboard.
if (!matchMedia('(pointer: coarse)').matches) terminal.textarea.readOnly = true;
terminal.parser.registerCsiHandler({ intermediates: ' ', final: 'q' }, (params) => {
    cursorState.shape = params.length ? Number(params[0]) : 0;
    return false;  // xterm.js draws the shape itself
});
for (const final of ['h', 'l']) {
    terminal.parser.registerCsiHandler({ prefix: '?', final }, (params) => {
        if (params.includes(25)) cursorState.visible = final === 'h';
        return false;
    });
}

// The screen as large as the window allows in its own proportions, with the
// line below it and the buttons kept in view.
const main = document.querySelector('main');
function fit() {
    const inner = screenElement.querySelector('.xterm-screen');
    if (!inner || !inner.offsetWidth) return;
    const width = inner.offsetWidth;
    const height = inner.offsetHeight;
    const style = getComputedStyle(main);
    const gaps = parseFloat(style.rowGap || '0') * 2 + parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
    const below = document.getElementById('controls').offsetHeight + document.getElementById('about').offsetHeight;
    const roomWidth = main.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const roomHeight = Math.max(50, window.innerHeight - below - gaps);
    const scale = Math.min(roomWidth / width, roomHeight / height);
    frame.style.width = `${width * scale}px`;
    frame.style.height = `${height * scale}px`;
    screenElement.style.transform = `scale(${scale})`;
}
window.addEventListener('resize', fit);
const resized = new ResizeObserver(fit);
resized.observe(document.getElementById('about'));
resized.observe(document.getElementById('controls'));
fit();

// Keys wait here until the program asks for them; a pending request is
// answered at once, so that nothing polls.
function deliver(bytes) {
    if (!running || bytes === '') return;
    keys += bytes;
    if (waiter) {
        const { resolve, timer } = waiter;
        waiter = null;
        clearTimeout(timer);
        const taken = keys;
        keys = '';
        resolve(taken);
    }
}

// Making an AudioContext takes a while; it waits until the key that allows
// it has been drawn.
function ensureAudio() {
    if (audio) {
        if (audio.state === 'suspended') audio.resume();
        return;
    }
    if (audioAsked) return;
    audioAsked = true;
    requestAnimationFrame(() => setTimeout(() => {
        try {
            audio = new AudioContext();
            if (audio.state === 'suspended') audio.resume();
        } catch {
            audio = null;  // no Web Audio: the beep flashes
        }
    }));
}

function beep() {
    bells += 1;
    if (audio && audio.state === 'running') {
        const now = audio.currentTime;
        const tone = audio.createOscillator();
        const gain = audio.createGain();
        tone.type = 'square';
        tone.frequency.value = 800;
        gain.gain.setValueAtTime(0.08, now);
        gain.gain.setTargetAtTime(0, now + 0.1, 0.01);
        tone.connect(gain).connect(audio.destination);
        tone.start(now);
        tone.stop(now + 0.15);
        return;
    }
    screenElement.classList.remove('flash');
    void screenElement.offsetWidth;  // restarts the animation
    screenElement.classList.add('flash');
}

globalThis.shuntcalcHost = {
    write(bytes) {
        pendingWrites += 1;
        terminal.write(new Uint8Array(bytes), () => { pendingWrites -= 1; });
    },
    async readKeys(timeoutMs) {
        if (keys !== '') {
            const taken = keys;
            keys = '';
            return taken;
        }
        return new Promise((resolve) => {
            const timer = timeoutMs >= 0 ? setTimeout(() => { waiter = null; resolve(''); }, timeoutMs) : undefined;
            waiter = { resolve, timer, unlimited: timeoutMs < 0 };
        });
    },
    bell: beep,
    exit(status) {
        running = false;
        exitStatus = status;
        keys = '';
        againButton.hidden = false;
        touchKeys.hidden = true;
    },
};

function onKey(event) {
    if (!running || event.isComposing || event.keyCode === 229) return;  // an input method's keys come as text
    const type = event.type === 'keyup' ? 'release' : event.repeat ? 'repeat' : 'press';
    const bytes = kittyKeyBytes(event, type);
    if (shouldPreventDefault(bytes)) {
        event.preventDefault();
        event.stopPropagation();
    }
    deliver(bytes);
    if (type === 'press') ensureAudio();
}
// xterm.js's own key handling stays out: the program decodes the keys itself.
terminal.attachCustomKeyEventHandler(() => false);
screenElement.addEventListener('keydown', onKey, true);
screenElement.addEventListener('keyup', onKey, true);
// Text without key events: a phone's keyboard, an input method, a paste.
screenElement.addEventListener('input', (event) => {
    if (event.isComposing || !running) return;
    if (event.inputType === 'insertText' && event.data) deliver(kittyTextBytes(event.data));
    if (event.inputType === 'deleteContentBackward') deliver(namedKeyBytes('Backspace'));
}, true);
screenElement.addEventListener('compositionend', (event) => {
    if (event.data) deliver(kittyTextBytes(event.data));
}, true);
screenElement.addEventListener('paste', (event) => {
    event.preventDefault();
    event.stopPropagation();
    deliver(kittyTextBytes(event.clipboardData?.getData('text/plain') ?? ''));
}, true);

for (const button of touchKeys.querySelectorAll('button')) {
    button.addEventListener('pointerdown', (event) => event.preventDefault());  // the screen keeps the focus
    button.addEventListener('click', () => {
        ensureAudio();
        deliver(namedKeyBytes(button.dataset.key));
        terminal.focus();
    });
}
frame.addEventListener('pointerdown', () => { ensureAudio(); terminal.focus(); });

async function start() {
    againButton.hidden = true;
    touchKeys.hidden = false;
    terminal.reset();
    cursorState.visible = true;
    cursorState.shape = 0;
    keys = '';
    waiter = null;
    exitStatus = null;
    running = true;
    terminal.focus();
    try {
        await createShuntcalc({ print: (text) => console.log(text), printErr: (text) => console.error(text) });
    } catch (error) {
        console.error(error);
        globalThis.shuntcalcHost.exit(1);
    }
}
againButton.addEventListener('click', start);

// A read-only view of what the screen shows, for the browser tests: the
// rows' text and each cell's colours as PC numbers (a colour that is no PC
// colour as #rrggbb, the terminal's default as -1).
function colourOf(cell, foreground) {
    const isDefault = foreground ? cell.isFgDefault() : cell.isBgDefault();
    if (isDefault) return -1;
    const value = foreground ? cell.getFgColor() : cell.getBgColor();
    if (foreground ? cell.isFgRGB() : cell.isBgRGB()) return PC_OF_RGB.get(value) ?? '#' + value.toString(16).padStart(6, '0');
    return value < 16 ? ANSI_TO_PC[value] : `palette ${value}`;
}
function readScreen(term) {
    const buffer = term.buffer.active;
    const rows = [];
    const fg = [];
    const bg = [];
    const cell = buffer.getNullCell();
    for (let y = 0; y < ROWS; ++y) {
        const line = buffer.getLine(buffer.viewportY + y);
        let text = '';
        const fgRow = [];
        const bgRow = [];
        for (let x = 0; x < COLS; ++x) {
            line.getCell(x, cell);
            text += cell.getChars() || ' ';
            const inverse = cell.isInverse() !== 0;
            fgRow.push(colourOf(cell, !inverse));
            bgRow.push(colourOf(cell, inverse));
        }
        rows.push(text);
        fg.push(fgRow);
        bg.push(bgRow);
    }
    return { rows, fg, bg, cursorX: buffer.cursorX, cursorY: buffer.cursorY };
}
globalThis.shuntcalcScreen = () => {
    const { rows, fg, bg, cursorX, cursorY } = readScreen(terminal);
    return {
        rows, fg, bg,
        cursor: { x: cursorX, y: cursorY, ...cursorState },
        running, exitStatus, bells,
        settled: pendingWrites === 0,
        // The program waits for a key with no time limit (not in a pause).
        waitingForKeys: waiter !== null && waiter.unlimited,
        startAgainShown: !againButton.hidden,
    };
};
// The same view of any other xterm.js terminal, so that a test can show the
// terminal program's own output beside the page's.
globalThis.shuntcalcScreen.of = readScreen;

start();
