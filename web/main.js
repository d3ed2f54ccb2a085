// The page around the program: an 80x25 xterm.js screen fed with the
// program's own terminal output, the keyboard turned into kitty key reports
// for the program's key decoder, the beep, copy and paste, the line under the
// screen that says how the program ended, "Copy results", and "Start again"
// after the end. The program calls the functions of globalThis.shuntcalcHost;
// nothing else passes between it and the page but its colours, which the
// build writes into pc_colours.js from the program's own table.

import { kittyKeyBytes, kittyTextBytes, namedKeyBytes, pageShortcut, shouldPreventDefault } from './keys.js';
import { ANSI_TO_PC, PC_COLOURS } from './pc_colours.js';

const COLS = 80;
const ROWS = 25;

const hex = ([r, g, b]) => '#' + [r, g, b].map((v) => v.toString(16).padStart(2, '0')).join('');
// The terminal's 16 colours in ANSI order are the PC colours rearranged.
const ANSI_NAMES = ['black', 'red', 'green', 'yellow', 'blue', 'magenta', 'cyan', 'white'];
// The default background is the program's blue, so that no seam between rows
// of the screen shows another colour.
const theme = { background: hex(PC_COLOURS[1]), foreground: hex(PC_COLOURS[7]), cursor: hex(PC_COLOURS[14]) };
ANSI_TO_PC.forEach((pc, ansi) => {
    const name = ansi < 8 ? ANSI_NAMES[ansi] : 'bright' + ANSI_NAMES[ansi - 8][0].toUpperCase() + ANSI_NAMES[ansi - 8].slice(1);
    theme[name] = hex(PC_COLOURS[pc]);
});
const PC_OF_RGB = new Map(PC_COLOURS.map(([r, g, b], pc) => [(r << 16) | (g << 8) | b, pc]));

// The program's code, compiled once: Start again makes a fresh program of
// it without the network.
const programUrl = new URL('shuntcalc.wasm', import.meta.url);
let compiled = null;
function compileProgram() {
    compiled ??= (async () => {
        const response = await fetch(programUrl);
        if (!response.ok) throw new Error(`${programUrl.pathname}: ${response.status} ${response.statusText}`);
        if (response.headers.get('content-type')?.startsWith('application/wasm'))
            return WebAssembly.compileStreaming(response);
        return WebAssembly.compile(await response.arrayBuffer());
    })();
    compiled.catch(() => { compiled = null; });  // tried again by Start again
    return compiled;
}

// The page's own words: the line under the screen, which says "loading"
// (index.html's own first words) until the program waits for its first key.
const TEXTS = {
    loading: document.getElementById('status').textContent,
    running: 'Keys go to the program, Tab too: Ctrl+Shift+L leaves the screen. ' +
             'Ctrl+Shift+C copies what the mouse selects, Ctrl+Shift+V pastes.',
    escape: 'The program ended: Esc was pressed.',
    fault: (detail) => `The program ended at a fault, ${detail}; as on a terminal, it cleared the screen.`,
    break: 'The program ended with the break (Ctrl+C or Ctrl+Break at a prompt).',
    error: (detail) => `The program stopped: ${detail}`,
    load: (detail) => `The program could not be loaded (${detail}). Start again tries once more.`,
    page: (detail) => `The page could not be loaded (${detail}). Start again loads it once more.`,
    copy: 'Copy results',
    copied: 'Copied',
    notCopied: 'Not copied',
};

const screenElement = document.getElementById('screen');
const frame = document.getElementById('frame');
const bar = document.getElementById('bar');
const statusLine = document.getElementById('status');
const againButton = document.getElementById('again');
const copyButton = document.getElementById('copy');
const touchKeys = document.getElementById('touch-keys');
const turnHint = document.getElementById('turn');

// What the program has said about the cursor (DECSCUSR, DECTCEM), for the screen reader hook.
const cursorState = { visible: true, shape: 0 };
let pendingWrites = 0;
let bells = 0;
let running = false;
let exitStatus = null;
let ending = null;
let keys = '';
let waiter = null;
let audio = null;
let audioAsked = false;
// Whether the line under the screen has said that keys go to the program.
let announced = false;
// The results screen as text, once the program has shown one; the text
// the program offers with a results screen waits for the writes that draw
// that screen (offered), then until they are drawn (drawing).
let results = null;
let offeredResults = null;
let drawingResults = null;

// The program's loader and code are fetched while the font loads and the
// screen is made; a failure is reported when the program is started.
let loader = null;
let loaderTries = 0;
function loadLoader() {
    // A module that failed to load stays failed under its address: another
    // try asks for it under another.
    loader ??= import(loaderTries++ === 0 ? './shuntcalc.js' : `./shuntcalc.js?try=${loaderTries}`);
    loader.catch(() => { loader = null; });
    return loader;
}
loadLoader().catch(() => {});
compileProgram().catch(() => {});

// Without xterm.js or the screen's font there is no screen: the line under
// it says which file failed, and Start again loads the page once more (the
// program's own failures are told when it starts, and Start again retries
// only the program).
function failToLoadPage(file) {
    showStatus(TEXTS.page(`${file} did not load`));
    againButton.addEventListener('click', () => location.reload());
    againButton.classList.remove('unseen');
    touchKeys.classList.add('unseen');
    throw new Error(`the page stops: ${file} did not load`);
}
if (typeof globalThis.Terminal !== 'function') failToLoadPage('vendor/xterm.js');
const faces = await document.fonts.load('16px ShuntcalcMono').catch(() => []);
if (faces.length === 0) failToLoadPage('fonts/DejaVuSansMono-cp866.woff2');
// The screen as large as the window allows, by the size of its font rather
// than by scaling the drawn screen: the terminal then maps the pointer to
// the cells it draws, and a selection is where it is dragged. Below a
// readable cell (upright on a phone) the whole screen still shows, and the
// page asks for the phone to be turned.
const main = document.querySelector('main');
const READABLE_CELL_WIDTH = 6;
function roomForScreen() {
    const style = getComputedStyle(main);
    const visibleBelow = [bar, turnHint, document.getElementById('about')].filter((e) => e.offsetParent !== null);
    const below = visibleBelow.reduce((sum, e) => sum + e.offsetHeight, 0);
    const gaps = parseFloat(style.rowGap || '0') * visibleBelow.length + parseFloat(style.paddingTop) +
                 parseFloat(style.paddingBottom);
    const width = main.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    return [width, Math.max(50, window.innerHeight - below - gaps)];
}
// Cells grow with the font, give or take the rounding to device pixels: the
// font size that fills the room, from the screen's size at `size`, is close,
// and quarter pixels down make it fit.
function sizeToFill([roomWidth, roomHeight], size, width, height) {
    return Math.max(2, Math.floor(size * Math.min(roomWidth / width, roomHeight / height) * 4) / 4);
}
function screenSize() {
    const inner = screenElement.querySelector('.xterm-screen');
    return inner ? [inner.offsetWidth, inner.offsetHeight] : [0, 0];
}
function setFontSize(size) {
    if (terminal.options.fontSize !== size) terminal.options.fontSize = size;
    return screenSize();
}
let fontSize = 16;
// Each change of the font draws the whole screen again: none while the
// room stays the same.
let fittedRoom = '';
function fit() {
    let [width, height] = screenSize();
    if (!width) return;
    const room = roomForScreen();
    let size = fontSize;
    if (String(room) !== fittedRoom) {
        fittedRoom = String(room);
        size = sizeToFill(room, fontSize, width, height);
        [width, height] = setFontSize(size);
    }
    while ((width > room[0] || height > room[1]) && size > 2) {
        size -= 0.25;
        [width, height] = setFontSize(size);
    }
    fontSize = size;
    frame.style.width = `${width}px`;
    frame.style.height = `${height}px`;
    const small = width / COLS < READABLE_CELL_WIDTH && window.innerHeight > window.innerWidth;
    if (turnHint.classList.contains('shown') !== small) {
        turnHint.classList.toggle('shown', small);
        requestAnimationFrame(fit);  // the line takes room of its own
    }
}
// The first font size, before the terminal is made, from the cell at 16 px
// as the terminal measures it (a row of W): the screen is drawn once at the
// size it keeps.
function firstFontSize() {
    const probe = document.createElement('span');
    probe.style.cssText = 'position: absolute; visibility: hidden; white-space: pre; font: 16px ShuntcalcMono';
    probe.textContent = 'W'.repeat(32);
    document.body.append(probe);
    const { width, height } = probe.getBoundingClientRect();
    probe.remove();
    const room = roomForScreen();
    fittedRoom = String(room);
    fontSize = sizeToFill(room, 16, (width / 32) * COLS, height * ROWS);
    return fontSize;
}

const terminal = new globalThis.Terminal({
    cols: COLS,
    rows: ROWS,
    fontFamily: 'ShuntcalcMono, monospace',
    fontSize: firstFontSize(),
    lineHeight: 1,
    letterSpacing: 0,
    scrollback: 0,
    theme,
    cursorStyle: 'underline',
    cursorBlink: true,
    cursorInactiveStyle: 'none',
    drawBoldTextInBrightColors: false,
    minimumContrastRatio: 1,
    // A screen reader reads the rows and hears what the program writes.
    screenReaderMode: true,
});
terminal.open(screenElement);
// With a keyboard the key events are all the page needs: a read-only input
// field still receives them but has no caret to blink while the program
// waits. A touch screen needs it editable to bring up its keyboard.
const touchScreen = matchMedia('(pointer: coarse)').matches;
if (!touchScreen) terminal.textarea.readOnly = true;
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

window.addEventListener('resize', fit);
const resized = new ResizeObserver(fit);
resized.observe(bar);
resized.observe(document.getElementById('about'));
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

// One beep at a time, as a terminal's bell rings: a burst of refused keys
// would otherwise start hundreds of tones at once, whose gains add up far
// past full scale.
const BEEP_SECONDS = 0.15;
let beepEnds = 0;

function beep() {
    bells += 1;
    if (audio && audio.state === 'running') {
        const now = audio.currentTime;
        if (now < beepEnds) return;
        beepEnds = now + BEEP_SECONDS;
        const tone = audio.createOscillator();
        const gain = audio.createGain();
        tone.type = 'square';
        tone.frequency.value = 800;
        gain.gain.setValueAtTime(0.08, now);
        gain.gain.setTargetAtTime(0, now + 0.1, 0.01);
        tone.connect(gain).connect(audio.destination);
        tone.start(now);
        tone.stop(beepEnds);
        return;
    }
    screenElement.classList.remove('flash');
    void screenElement.offsetWidth;  // restarts the animation
    screenElement.classList.add('flash');
}

// The results screen's rows as the program gives them with each results
// screen it draws: the rows the command line's `--format text` gives for the
// same inputs, before the designer's figures it adds below them.
function setResults(text) {
    results = text;
    copyButton.disabled = text === null;
}
function forgetResults() {
    offeredResults = null;
    drawingResults = null;
    setResults(null);
}

function showStatus(text) {
    statusLine.textContent = text;
}

function endingText(how, detail) {
    const text = TEXTS[how] ?? TEXTS.error;
    return typeof text === 'function' ? text(detail) : text;
}

globalThis.shuntcalcHost = {
    write(bytes) {
        pendingWrites += 1;
        if (offeredResults !== null) {
            drawingResults = offeredResults;
            offeredResults = null;
        }
        terminal.write(new Uint8Array(bytes), () => {
            pendingWrites -= 1;
            if (pendingWrites === 0 && drawingResults !== null) {
                setResults(drawingResults);
                drawingResults = null;
            }
        });
    },
    // The results can be copied once the screen that shows them is drawn.
    results(text) {
        offeredResults = text;
    },
    async readKeys(timeoutMs) {
        // The program runs: from now on keys go to it.
        if (!announced) {
            announced = true;
            showStatus(TEXTS.running);
        }
        if (keys !== '') {
            const taken = keys;
            keys = '';
            return taken;
        }
        return new Promise((resolve) => {
            const timer = timeoutMs >= 0 ? setTimeout(() => { waiter = null; resolve(''); }, timeoutMs) : undefined;
            waiter = { resolve, timer, unlimited: timeoutMs < 0 };
            if (timeoutMs < 0) registerServiceWorker();
        });
    },
    bell: beep,
    // `how` is 'escape', 'fault', 'break' or 'error' ('load' from the page
    // itself); `detail` the fault's text or the error's message.
    exit(status, how = 'escape', detail = '') {
        running = false;
        exitStatus = status;
        ending = how;
        keys = '';
        // After a fault the screen is empty: results copied then would be
        // those of inputs before the last.
        if (how === 'fault') forgetResults();
        showStatus(endingText(how, detail));
        againButton.classList.remove('unseen');
        touchKeys.classList.add('unseen');
    },
};

// Copying: what is selected on the screen, or the results.
async function copyText(text) {
    try {
        await navigator.clipboard.writeText(text);
        return true;
    } catch {
        // No asynchronous clipboard (a page served over plain http from
        // another machine): the copy command of the key or click at hand.
        const put = (event) => {
            event.clipboardData.setData('text/plain', text);
            event.preventDefault();
        };
        document.addEventListener('copy', put, { once: true });
        const done = document.execCommand('copy');
        document.removeEventListener('copy', put);
        return done;
    }
}

// Pasting: the browser's own paste, which needs no permission, into the
// screen's input field made editable for it; the paste event below then
// types the text as keys.
function letPaste() {
    terminal.textarea.readOnly = false;
    setTimeout(() => { terminal.textarea.readOnly = !touchScreen; });
}

// Off the screen to the first button that can take the focus, so that Tab
// goes on from there.
function leaveScreen() {
    const next = [...bar.querySelectorAll('button')].find((b) => !b.disabled && b.offsetParent !== null &&
                                                                !b.closest('.unseen'));
    if (next) next.focus();
    else terminal.blur();
}

// A shortcut's key is the page's; its release is kept from the program too.
const keptKeys = new Set();
function onPageShortcut(event) {
    if (event.type === 'keyup') {
        if (!keptKeys.delete(event.code)) return false;
        event.preventDefault();
        event.stopPropagation();
        return true;
    }
    const action = pageShortcut(event);
    if (!action) return false;
    keptKeys.add(event.code);
    event.stopPropagation();
    if (action === 'paste') {
        letPaste();  // the default action is the paste
        return true;
    }
    event.preventDefault();
    if (action === 'copy' && terminal.hasSelection()) copyText(terminal.getSelection());
    if (action === 'leave') leaveScreen();
    return true;
}

function onKey(event) {
    if (onPageShortcut(event)) return;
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
// A paste types its characters as keys. No line holds more than 255, and
// two million keys would keep the page busy for many seconds, each past the
// line's end refused with a beep: a paste is cut after the 255 characters a
// line holds, with one beep of its own.
const PASTE_LIMIT = 255;
function typePaste(text) {
    let length = 0;
    let characters = 0;
    for (const c of text) {
        if (characters === PASTE_LIMIT) break;
        length += c.length;
        characters += 1;
    }
    if (length < text.length) beep();
    deliver(kittyTextBytes(text.slice(0, length)));
}
screenElement.addEventListener('paste', (event) => {
    event.preventDefault();
    event.stopPropagation();
    typePaste(event.clipboardData?.getData('text/plain') ?? '');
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
// A click anywhere else but on a button leaves the focus on the screen:
// keys typed after it would otherwise go nowhere, without a sign.
document.addEventListener('mousedown', (event) => {
    if (event.target.closest('#frame, button, a')) return;
    event.preventDefault();
    terminal.focus();
});

// The button says for a moment whether the copy went through.
let copyNote = null;
copyButton.addEventListener('click', async () => {
    if (results === null) return;
    const copied = await copyText(results);
    copyButton.textContent = copied ? TEXTS.copied : TEXTS.notCopied;
    clearTimeout(copyNote);
    copyNote = setTimeout(() => { copyButton.textContent = TEXTS.copy; }, 1500);
    terminal.focus();
});

function failToStart(error) {
    console.error(error);
    if (running) globalThis.shuntcalcHost.exit(1, 'load', error?.message ?? String(error));
}

async function start() {
    againButton.classList.add('unseen');
    touchKeys.classList.remove('unseen');
    terminal.reset();
    cursorState.visible = true;
    cursorState.shape = 0;
    keys = '';
    waiter = null;
    exitStatus = null;
    ending = null;
    forgetResults();
    showStatus(TEXTS.loading);
    announced = false;
    running = true;
    terminal.focus();
    try {
        const { default: createShuntcalc } = await loadLoader();
        await createShuntcalc({
            print: (text) => console.log(text),
            printErr: (text) => console.error(text),
            instantiateWasm(imports, receiveInstance) {
                compileProgram()
                    .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receiveInstance(instance, module)))
                    .catch(failToStart);
                return {};
            },
        });
    } catch (error) {
        failToStart(error);
    }
}
againButton.addEventListener('click', start);

// Once the program waits for its first key, the page and the program are
// kept for use without a network (sw.js).
let workerAsked = false;
function registerServiceWorker() {
    if (workerAsked || !('serviceWorker' in navigator)) return;
    workerAsked = true;
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('no offline copy:', error.message));
}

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
        running, exitStatus, ending, bells,
        settled: pendingWrites === 0,
        // The program waits for a key with no time limit (not in a pause).
        waitingForKeys: waiter !== null && waiter.unlimited,
        startAgainShown: !againButton.classList.contains('unseen'),
        results,
    };
};
// The same view of any other xterm.js terminal, so that a test can show the
// terminal program's own output beside the page's.
globalThis.shuntcalcScreen.of = readScreen;

start();
