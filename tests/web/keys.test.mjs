// The page's key translation: real key events in Chromium must reach the
// program as the kitty key reports its key decoder reads (the decoder's own
// tests check the same reports against tests/data/terminal_keys.tsv). The
// page runs here from web/ with a stand-in module that records what it is
// handed, and with the colours the web build writes from the program's table.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { serve } from './support/server.mjs';
import { launch, waitForScreen } from './support/browser.mjs';
import { built, webDir } from './support/site.mjs';
import { kittyKeyBytes, kittyTextBytes, pageShortcut } from '../../web/keys.js';

const root = fileURLToPath(new URL('../../', import.meta.url));
const E = '\x1b[';

// Key events as a browser reports them, against the kitty reports of the
// same keys recorded from kitty in tests/data/terminal_keys.tsv (rows
// kitty-push): every report of a press and a release, in order.
const event = (key, code, mods = {}) => ({
    key, code, shiftKey: false, ctrlKey: false, altKey: false, metaKey: false,
    getModifierState: (state) => (mods.locks ?? []).includes(state), ...mods,
});
const shift = { shiftKey: true };
const ctrl = { ctrlKey: true };
const alt = { altKey: true };
function alone(key, code, mods = {}) {
    return [[event(key, code, mods), 'press'], [event(key, code, mods), 'release']];
}
function withModifier(modKey, modCode, flag, key, code, typedKey = key) {
    const held = { [flag]: true };
    return [[event(modKey, modCode, held), 'press'], [event(typedKey, code, held), 'press'],
            [event(modKey, modCode), 'release'], [event(key, code), 'release']];
}
const TSV_CASES = {
    'a': alone('a', 'KeyA'),
    'Shift+a': withModifier('Shift', 'ShiftLeft', 'shiftKey', 'a', 'KeyA', 'A'),
    '*': withModifier('Shift', 'ShiftLeft', 'shiftKey', '8', 'Digit8', '*'),
    'space': alone(' ', 'Space'),
    'Enter': alone('Enter', 'Enter'),
    'Ctrl+Enter': withModifier('Control', 'ControlLeft', 'ctrlKey', 'Enter', 'Enter'),
    'Backspace': alone('Backspace', 'Backspace'),
    'Tab': alone('Tab', 'Tab'),
    'Shift+Tab': withModifier('Shift', 'ShiftLeft', 'shiftKey', 'Tab', 'Tab'),
    'Esc': alone('Escape', 'Escape'),
    'Insert': alone('Insert', 'Insert'),
    'Delete': alone('Delete', 'Delete'),
    'Home': alone('Home', 'Home'),
    'End': alone('End', 'End'),
    'PgDn': alone('PageDown', 'PageDown'),
    'Up': alone('ArrowUp', 'ArrowUp'),
    'Left': alone('ArrowLeft', 'ArrowLeft'),
    'Ctrl+Left': withModifier('Control', 'ControlLeft', 'ctrlKey', 'ArrowLeft', 'ArrowLeft'),
    'Ctrl+PgDn': withModifier('Control', 'ControlLeft', 'ctrlKey', 'PageDown', 'PageDown'),
    'F1': alone('F1', 'F1'),
    'F5': alone('F5', 'F5'),
    'F12': alone('F12', 'F12'),
    'Shift+F1': withModifier('Shift', 'ShiftLeft', 'shiftKey', 'F1', 'F1'),
    'Alt+F1': withModifier('Alt', 'AltLeft', 'altKey', 'F1', 'F1'),
    'Ctrl+F12': withModifier('Control', 'ControlLeft', 'ctrlKey', 'F12', 'F12'),
    'Alt+x': withModifier('Alt', 'AltLeft', 'altKey', 'x', 'KeyX'),
    'Ctrl+c': withModifier('Control', 'ControlLeft', 'ctrlKey', 'c', 'KeyC'),
    'Pause': alone('Pause', 'Pause'),
    'Ctrl+Break': withModifier('Control', 'ControlLeft', 'ctrlKey', 'Cancel', 'Pause'),
    'KP7 Home': alone('Home', 'Numpad7'),
    'KP5 centre': alone('Clear', 'Numpad5'),
    'KP. Del': alone('Delete', 'NumpadDecimal'),
    'KP Enter': alone('Enter', 'NumpadEnter'),
    'KP +': alone('+', 'NumpadAdd'),
    'NumLock KP7': alone('7', 'Numpad7', { locks: ['NumLock'] }),
    'NumLock KP Enter': alone('Enter', 'NumpadEnter', { locks: ['NumLock'] }),
    'ru Ctrl+с': withModifier('Control', 'ControlLeft', 'ctrlKey', 'с', 'KeyC'),
};

function kittyRows() {
    const rows = {};
    for (const line of readFileSync(`${root}tests/data/terminal_keys.tsv`, 'utf8').split('\n')) {
        const [terminal, key, bytes] = line.split('\t');
        if (terminal !== 'kitty-push') continue;
        rows[key] = String.fromCharCode(...bytes.split(' ').map((h) => parseInt(h, 16)));
    }
    return rows;
}

describe('kitty reports of browser key events', () => {
    const rows = kittyRows();
    for (const [name, events] of Object.entries(TSV_CASES)) {
        test(name, () => {
            const bytes = events.map(([e, type]) => kittyKeyBytes(e, type)).join('');
            assert.equal(JSON.stringify(bytes), JSON.stringify(rows[name]));
        });
    }

    // kitty's associated text: what the layout types, by which a Russian
    // layout types Cyrillic; the base key is the US key of the same place.
    test('a Russian layout types its letters, with the US key as the base', () => {
        assert.equal(kittyKeyBytes(event('ф', 'KeyA')), `${E}1092::97;;1092u`);
        assert.equal(kittyKeyBytes(event('Ф', 'KeyA', shift)), `${E}1092:1060:97;2;1060u`);
        assert.equal(kittyKeyBytes(event('ф', 'KeyA', alt)), `${E}1092::97;3u`);
        assert.equal(kittyKeyBytes(event('.', 'Slash')), `${E}46::47;;46u`);
    });

    test('repeats, modifiers held together, AltGr and keys without a report', () => {
        assert.equal(kittyKeyBytes(event('a', 'KeyA'), 'repeat'), `${E}97;1:2;97u`);
        assert.equal(kittyKeyBytes(event('Shift', 'ShiftLeft', { shiftKey: true, ctrlKey: true })), `${E}57441;5u`);
        assert.equal(kittyKeyBytes(event('Control', 'ControlRight', ctrl)), `${E}57448u`);
        assert.equal(kittyKeyBytes(event('AltGraph', 'AltRight', { ctrlKey: true, altKey: true })), `${E}57453u`);
        const altGr = { ctrlKey: true, altKey: true, getModifierState: (s) => s === 'AltGraph' };
        assert.equal(kittyKeyBytes(event('€', 'KeyE', altGr)), `${E}8364::101;;8364u`);
        assert.equal(kittyKeyBytes(event('Dead', 'Quote')), '');
        assert.equal(kittyKeyBytes(event('Unidentified', '')), '');
        assert.equal(kittyKeyBytes(event('A', 'KeyA', { locks: ['CapsLock'] })), `${E}97;65;65u`);
    });

    test('text without key events is typed key by key', () => {
        assert.equal(kittyTextBytes('1д\n'),
                     `${E}49;;49u${E}49;1:3u${E}1076;;1076u${E}1076;1:3u${E}13u${E}13;1:3u`);
        assert.equal(kittyTextBytes('Q'), `${E}113:81;2;81u${E}113:81;2:3u`);
    });

    test('a pasted line ends in one Enter, whatever ends it', () => {
        const enter = `${E}13u${E}13;1:3u`;
        const one = `${E}49;;49u${E}49;1:3u`;
        for (const text of ['1\n1\n', '1\r\n1\r\n', '1\r1\r'])
            assert.equal(kittyTextBytes(text), one + enter + one + enter, JSON.stringify(text));
        assert.equal(kittyTextBytes('\r\n\r\n'), enter + enter);
    });
});

describe('the keys the page keeps for itself', () => {
    // [what is pressed, the page's action or null for a key of the program]
    const ctrlShift = { ctrlKey: true, shiftKey: true };
    const cases = [
        [event('C', 'KeyC', ctrlShift), 'copy'],
        [event('V', 'KeyV', ctrlShift), 'paste'],
        [event('L', 'KeyL', ctrlShift), 'leave'],
        [event('С', 'KeyC', ctrlShift), 'copy'],  // a Russian layout's С on the same key
        [event('М', 'KeyV', ctrlShift), 'paste'],
        [event('Insert', 'Insert', shift), 'paste'],
        [event('Insert', 'Numpad0', shift), 'paste'],
        [event('c', 'KeyC', ctrl), null],  // the break
        [event('v', 'KeyV', ctrl), null],
        [event('Insert', 'Insert'), null],
        [event('Insert', 'Insert', ctrl), null],
        [event('C', 'KeyC', { ...ctrlShift, altKey: true }), null],
        [event('C', 'KeyC', { ...ctrlShift, metaKey: true }), null],
        [event('C', 'KeyC', shift), null],
        [event('X', 'KeyX', ctrlShift), null],
        [event('Tab', 'Tab'), null],
        [event('0', 'Numpad0', { ...shift, locks: ['NumLock'] }), null],
    ];
    for (const [e, action] of cases) {
        const held = ['ctrlKey', 'shiftKey', 'altKey', 'metaKey'].filter((m) => e[m]).map((m) => m.replace('Key', ''));
        test(`${[...held, e.code].join('+')} (${e.key}): ${action ?? 'the program\'s'}`, () => {
            assert.equal(pageShortcut(e), action);
        });
    }
});

describe('the page in Chromium with a stand-in program', { skip: !built && 'no web build' }, () => {
    let server;
    let browser;
    let page;
    before(async () => {
        server = await serve({
            '/': `${root}web`,
            '/vendor/xterm.js': `${root}web/node_modules/@xterm/xterm/lib/xterm.js`,
            '/vendor/xterm.css': `${root}web/node_modules/@xterm/xterm/css/xterm.css`,
            '/shuntcalc.js': `${root}tests/web/stub/shuntcalc.js`,
            '/pc_colours.js': `${webDir}/pc_colours.js`,
        });
        browser = await launch();
    });
    after(async () => {
        await browser?.close();
        await server?.close();
    });

    test('key events reach the program as kitty reports, and the browser keeps none', async () => {
        page = await browser.newPage();
        const errors = [];
        page.on('pageerror', (error) => errors.push(error));
        await page.goto(server.url);
        await waitForScreen(page, { text: 'stub ready' });
        const typed = [
            ['a', `${E}97;;97u${E}97;1:3u`],
            ['Shift+KeyA', `${E}57441u${E}97:65;2;65u${E}97:65;2:3u${E}57441;2:3u`],
            ['Control+KeyC', `${E}57442u${E}99;5u${E}99;5:3u${E}57442;5:3u`],
            ['Control+Pause', `${E}57442u${E}57362;5u${E}57362;5:3u${E}57442;5:3u`],
            ['Control+ArrowLeft', `${E}57442u${E}1;5D${E}1;5:3D${E}57442;5:3u`],
            ['Shift', `${E}57441u${E}57441;2:3u`],
            ['Alt', `${E}57443u${E}57443;3:3u`],
            ['Tab', `${E}9u${E}9;1:3u`],
            ['Backspace', `${E}127u${E}127;1:3u`],
            ['F1', `${E}P${E}1;1:3P`],
            ['Home', `${E}H${E}1;1:3H`],
            ['Insert', `${E}2~${E}2;1:3~`],
            ['Delete', `${E}3~${E}3;1:3~`],
            ['Enter', `${E}13u${E}13;1:3u`],
            ['b', `${E}98;;98u${E}98;1:3u`],
        ];
        let expected = '';
        for (const [key, bytes] of typed) {
            await page.keyboard.press(key);
            expected += bytes;
        }
        // A Russian layout: the key A types ф. Playwright knows only the US
        // layout, so the event goes to Chromium as the system would send it.
        const cdp = await page.context().newCDPSession(page);
        const russianA = { key: 'ф', code: 'KeyA', windowsVirtualKeyCode: 65, nativeVirtualKeyCode: 65 };
        await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', text: 'ф', ...russianA });
        await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...russianA });
        expected += `${E}1092::97;;1092u${E}1092::97;1:3u`;
        await page.waitForFunction((n) => globalThis.stubKeys.length >= n, expected.length);
        assert.equal(JSON.stringify(await page.evaluate(() => globalThis.stubKeys)), JSON.stringify(expected));
        // Tab and the others stayed with the screen.
        assert.ok(await page.evaluate(() => document.getElementById('screen').contains(document.activeElement)));
        const screen = await page.evaluate(() => globalThis.shuntcalcScreen());
        assert.equal(screen.bells, 1);
        assert.equal(screen.startAgainShown, false);

        await page.keyboard.press('Escape');
        await waitForScreen(page, { ended: true });
        assert.ok((await page.evaluate(() => globalThis.shuntcalcScreen())).startAgainShown);
        // After the end the keys are the browser's again and reach no program.
        await page.keyboard.press('x');
        assert.ok(!(await page.evaluate(() => globalThis.stubKeys)).includes(`${E}120;;120u`));
        await page.click('#again');
        await waitForScreen(page, { text: 'stub ready', ended: false });
        assert.equal(await page.evaluate(() => globalThis.stubKeys), '');
        assert.deepEqual(errors, []);
    });

    test('on a touch screen: text without key events, and Esc and Enter on the screen', async () => {
        const context = await browser.newContext({ viewport: { width: 390, height: 800 }, isMobile: true, hasTouch: true });
        const phone = await context.newPage();
        await phone.goto(server.url);
        await waitForScreen(phone, { text: 'stub ready' });
        assert.ok(await phone.isVisible('#touch-keys button[data-key=Enter]'));
        // A phone's keyboard types text into the input field; the keys come of it.
        await phone.tap('#screen');
        await phone.keyboard.insertText('д');
        await phone.tap('#touch-keys button[data-key=Enter]');
        const expected = `${E}1076;;1076u${E}1076;1:3u${E}13u${E}13;1:3u`;
        await phone.waitForFunction((n) => globalThis.stubKeys.length >= n, expected.length);
        assert.equal(JSON.stringify(await phone.evaluate(() => globalThis.stubKeys)), JSON.stringify(expected));
        await phone.tap('#touch-keys button[data-key=Escape]');
        await waitForScreen(phone, { ended: true });
        // The whole screen fits the narrow window, undistorted.
        const box = await phone.locator('#screen .xterm-screen').boundingBox();
        assert.ok(box.x >= 0 && box.x + box.width <= 390, `the screen is ${box.width} wide at ${box.x}`);
        await context.close();
    });
});
