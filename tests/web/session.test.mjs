// The program in Chromium, typed at with real key events, against the
// terminal program given the same keys: the page's last screen must have the
// text of the terminal program's last page and the colours of its terminal
// output, cell by cell. Needs the web build (build/web/site, scripts/web.sh) and
// the native build (build/default).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { screenOf, waitForScreen } from './support/browser.mjs';
import { pipeLastPage, terminalOutput, trimPage } from './support/native.mjs';
import { built, servedInChromium, testTheBuildIsThere } from './support/site.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));

// A key as the page types it (a playwright key name) and as the pipe gives it.
const key = (browser, pipe) => ({ browser, pipe });
const Enter = key('Enter', '\r');
const Esc = key('Escape', '\x1b');
const Home = key('Home', '\x1b[H');
const End = key('End', '\x1b[F');
const Left = key('ArrowLeft', '\x1b[D');
const Right = key('ArrowRight', '\x1b[C');
const CtrlLeft = key('Control+ArrowLeft', '\x1b[1;5D');
const Delete = key('Delete', '\x1b[3~');
const Insert = key('Insert', '\x1b[2~');
const Up = key('ArrowUp', '\x1b[A');
const CtrlC = key('Control+KeyC', '\x03');
// A key of a Russian layout: playwright knows only the US one, so the event
// goes to Chromium as the system would send it.
const russian = (letter, code) => ({ russian: { key: letter, code }, pipe: letter });
// Shift alone reaches no pipe; there any key closes the credits box.
const ShiftAlone = key('Shift', 'x');
// Waits of the page only: the edit dialog drops keys typed before its menu
// is up, and waitKey sees only keys pressed while it waits. Each wait also
// waits until the program is blocked on its next key (`type` adds it), so
// that a screen already drawn but not yet listening never lets a key through
// early.
const wait = (condition) => ({ wait: condition });
const menu = wait({ text: 'нажать ESC', cursorVisible: false });

const startUp = (rh, ih, th, hh, code) => [rh, Enter, ih, Enter, th, Enter, hh, Enter, code];
const reference = startUp('0.001', '10', '50', '0', 'cu');

function pipeKeys(steps) {
    return steps.map((s) => (typeof s === 'string' ? s : s.pipe ?? '')).join('');
}

async function type(page, steps) {
    for (const step of steps) {
        if (typeof step === 'string') await page.keyboard.type(step);
        else if (step.wait) await waitForScreen(page, { waitingForKeys: true, ...step.wait });
        else if (step.russian) await pressRussian(page, step.russian);
        else await page.keyboard.press(step.browser);
    }
}

async function pressRussian(page, { key: letter, code }) {
    const cdp = await page.context().newCDPSession(page);
    const vk = code.charCodeAt(3);  // KeyS: S
    const event = { key: letter, code, windowsVirtualKeyCode: vk, nativeVirtualKeyCode: vk };
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', text: letter, ...event });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
    await cdp.detach();
}

// The terminal program's screen after `keys`, seen through a terminal of the
// same make as the page's, from its own output.
async function nativeScreen(page, keys) {
    const { bytes } = terminalOutput(keys);
    return page.evaluate(async (base64) => {
        const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const term = new globalThis.Terminal({ cols: 80, rows: 25, scrollback: 0, allowProposedApi: true });
        await new Promise((resolve) => term.write(data, resolve));
        const screen = globalThis.shuntcalcScreen.of(term);
        term.dispose();
        return screen;
    }, bytes.toString('base64'));
}

// A blank shows no foreground: only the background counts there.
function colourDifferences(page, native) {
    const differences = [];
    for (let y = 0; y < 25; ++y) {
        for (let x = 0; x < 80; ++x) {
            const blank = page.rows[y][x] === ' ' && native.rows[y][x] === ' ';
            if (page.bg[y][x] !== native.bg[y][x] || (!blank && page.fg[y][x] !== native.fg[y][x]))
                differences.push(`row ${y + 1} column ${x + 1}: ${page.fg[y][x]} on ${page.bg[y][x]}, ` +
                                 `the terminal program ${native.fg[y][x]} on ${native.bg[y][x]}`);
        }
    }
    return differences;
}

// The comparison every case ends with.
async function assertSameAsNative(page, shown, steps) {
    const keys = pipeKeys(steps);
    const pipe = pipeLastPage(keys);
    const native = await nativeScreen(page, keys);
    assert.deepEqual(trimPage(shown.rows), pipe.rows, 'the text differs from the terminal program\'s last page');
    assert.deepEqual(trimPage(shown.rows), trimPage(native.rows), 'the text differs from the terminal program\'s screen');
    assert.deepEqual(colourDifferences(shown, native).slice(0, 10), [], 'the colours differ');
    return pipe;
}

const columnOf = (screen, text) => screen.rows.findIndex((row) => row.includes(text));

testTheBuildIsThere('the web build is there');

describe('shuntcalc in Chromium', { skip: !built && 'no web build' }, () => {
    const suite = servedInChromium();
    const errors = [];

    async function open() {
        const page = await suite.browser.newPage();
        page.on('pageerror', (error) => errors.push(error.message));
        page.on('requestfailed', (request) => errors.push(`${request.url()} failed`));
        page.on('response', (response) => { if (response.status() >= 400) errors.push(`${response.url()}: ${response.status()}`); });
        page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
        await page.goto(suite.server.url);
        await waitForScreen(page, { text: ', Ом =', waitingForKeys: true });
        return page;
    }

    test('the reference round wire: results screen row by row', async () => {
        const page = await open();
        const steps = [...reference, menu, Esc];
        await type(page, steps);
        const shown = await waitForScreen(page, { ended: true });
        const expected = readFileSync(`${root}tests/scripts/expected/typical.txt`, 'utf8').split('\f\n').pop();
        assert.deepEqual(trimPage(shown.rows), trimPage(expected.split('\n')));
        await assertSameAsNative(page, shown, steps);
        assert.equal(shown.exitStatus, 0);
        // Yellow on blue everywhere the results are, on a blue screen.
        assert.ok(shown.bg.every((row) => row.every((c) => c === 1)), 'a cell that is not blue');
        for (const y of [1, 2, 4, 5, 6, 7])
            for (let x = 0; x < 80; ++x)
                if (shown.rows[y][x] !== ' ') assert.equal(shown.fg[y][x], 14, `row ${y + 1} column ${x + 1}`);
        await page.close();
    });

    test('a strip through hh', async () => {
        const page = await open();
        const steps = [...reference, menu, 'hh', '0.5', Enter, menu, Esc];
        await type(page, steps);
        const shown = await waitForScreen(page, { ended: true });
        await assertSameAsNative(page, shown, steps);
        assert.ok(shown.rows.some((row) => row.includes('Толщина (hh) = .5 мм;')));
        await page.close();
    });

    test('dh and wh turn the calculation round', async () => {
        const page = await open();
        const steps = [...reference, menu, 'dh', '1', Enter, menu];
        await type(page, steps);
        const diameter = await screenOf(page);
        await assertSameAsNative(page, diameter, [...steps, Esc]);
        assert.ok(diameter.rows.some((row) => row.includes('Пеpегpев = 35.5 гpад.С')));

        const strip = [...steps, 'wh', '2', Enter, '0.3', Enter, menu, Esc];
        await type(page, strip.slice(steps.length));
        const shown = await waitForScreen(page, { ended: true });
        await assertSameAsNative(page, shown, strip);
        assert.ok(shown.rows.some((row) => row.includes('Шиpина (wh) = 2 мм;')));
        await page.close();
    });

    test('Redo from start and the line editor keys', async () => {
        const page = await open();
        // ы1 is no number; then 0.01 is typed, spoilt and mended with every
        // editing key, the cursor showing overwrite and insert.
        const first = [russian('ы', 'KeyS'), '1', Enter, wait({ text: 'Redo from start' }), '9', Esc, '0.01x', Left, Delete, Home];
        await type(page, first);
        await waitForScreen(page, { shape: 4, cursorVisible: true });  // underline: overwrite
        const mend = [Insert, wait({ shape: 2 }), '0', End, wait({ shape: 4 }), '1', CtrlLeft, Right, Delete, Up,
                      Enter, wait({ text: 'шунт, A =' })];
        await type(page, mend);
        // The start-up page so far, as the terminal program has it when its keys run out there.
        const startPage = await screenOf(page);
        assert.deepEqual(trimPage(startPage.rows), pipeLastPage(pipeKeys([...first, ...mend])).rows);
        assert.deepEqual(trimPage(startPage.rows).slice(0, 4), [' Сопpотивление шунта, Ом = ы1', '', 'Redo from start',
                                                                ' Сопpотивление шунта, Ом = 00.01']);
        assert.equal(startPage.bells, 1, 'Up at a prompt beeps once');

        const rest = ['10', Enter, '50', Enter, '0', Enter, 'cu', menu, Esc];
        await type(page, rest);
        const shown = await waitForScreen(page, { ended: true });
        assert.ok(shown.rows.some((row) => row.includes('Rшунта = .01 Ом;')), 'the mended number was not read as .01');
        await assertSameAsNative(page, shown, [...first, ...mend, ...rest]);
        await page.close();
    });

    test('** shows the credits box, and Shift alone closes it', async () => {
        const page = await open();
        const toBox = [...reference, menu, '**', wait({ text: '┌' })];
        await type(page, toBox);
        const box = await screenOf(page);
        // The terminal program with the same keys, its keys running out at the box.
        const pipe = pipeLastPage(pipeKeys(toBox));
        assert.deepEqual(trimPage(box.rows), pipe.rows);
        const native = await nativeScreen(page, pipeKeys(toBox));
        assert.deepEqual(colourDifferences(box, native).slice(0, 10), []);
        const top = columnOf(box, '┌');
        for (let y = top; y < top + 5; ++y) {
            for (let x = 0; x < 80; ++x) {
                const c = box.rows[y][x];
                if (c === ' ') continue;
                const frame = '┌─┐│└┘'.includes(c);
                assert.equal(box.fg[y][x], frame ? 12 : 10, `row ${y + 1} column ${x + 1} '${c}'`);
            }
        }
        const steps = [...toBox, ShiftAlone, wait({ gone: '┌', text: 'нажать ESC', cursorVisible: false }), Esc];
        await type(page, steps.slice(toBox.length));
        const shown = await waitForScreen(page, { ended: true });
        await assertSameAsNative(page, shown, steps);
        await page.close();
    });

    test('a fault clears the screen and ends the program', async () => {
        const page = await open();
        const steps = startUp('0.001', '10', '0', '0', 'cu');
        await type(page, steps);
        const shown = await waitForScreen(page, { ended: true });
        assert.ok(shown.rows.every((row) => row.trim() === ''), 'the screen is not empty');
        assert.equal(shown.exitStatus, 0);
        assert.ok(shown.startAgainShown);
        const pipe = await assertSameAsNative(page, shown, steps);
        assert.equal(pipe.status, 0);
        await page.close();
    });

    test('Ctrl+C at a prompt is the break', async () => {
        const page = await open();
        // Keys typed in the short pause before the wait are dropped.
        const steps = ['0.001', Enter, '12', CtrlC, wait({ text: 'Hit any key to return to system', waitingForKeys: true }), 'x'];
        await type(page, steps);
        const shown = await waitForScreen(page, { ended: true });
        assert.ok(shown.rows.some((row) => row.trimEnd().endsWith('= 12*Break*')), '*Break* is not behind the 12');
        // With keys from a pipe the terminal program asks for no key to end:
        // its screen is the page's without that last line, which a keyboard
        // brings (the end-to-end tests see it on a pseudo-terminal).
        const hitAnyKey = 'Hit any key to return to system';
        const native = await nativeScreen(page, pipeKeys(steps));
        assert.deepEqual(trimPage(shown.rows), [...trimPage(native.rows), hitAnyKey]);
        assert.deepEqual(trimPage(native.rows), pipeLastPage(pipeKeys(steps)).rows);
        const row = shown.rows.findIndex((r) => r.startsWith(hitAnyKey));
        native.rows[row] = shown.rows[row];
        native.fg[row] = native.fg[row].map((c, x) => (x < hitAnyKey.length ? 14 : c));
        assert.deepEqual(colourDifferences(shown, native).slice(0, 10), []);
        await page.close();
    });

    test('Esc ends it, and Start again starts afresh', async () => {
        const page = await open();
        await type(page, [...reference, menu, Esc]);
        const ended = await waitForScreen(page, { ended: true });
        assert.ok(ended.startAgainShown);
        assert.equal(ended.exitStatus, 0);
        assert.ok(ended.rows.some((row) => row.includes('нажать ESC')), 'the last screen was not kept');
        // Keys after the end go nowhere.
        await page.keyboard.type('0.5');
        assert.deepEqual((await screenOf(page)).rows, ended.rows);

        await page.click('#again');
        const fresh = await waitForScreen(page, { text: ', Ом =', ended: false });
        assert.equal(fresh.startAgainShown, false);
        assert.deepEqual(trimPage(fresh.rows), [' Сопpотивление шунта, Ом =']);
        // A fresh program: the parameter set starts from zero again, so the
        // material code alone (no resistivity for a round wire) is a fault.
        await page.focus('#screen textarea');
        const steps = startUp('0.001', '10', '50', '0', 'xx');
        await type(page, steps);
        const shown = await waitForScreen(page, { ended: true });
        await assertSameAsNative(page, shown, steps);
        await page.close();
    });

    test('nothing failed in the pages', () => {
        assert.deepEqual(errors, []);
    });
});
