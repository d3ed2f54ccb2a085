// The page as a web tool, with the real program in Chromium: selecting and
// copying at every window size, pasting, the focus after a click beside the
// screen, the line that says how the program ended, the language marks and
// the screen reader's rows, the manifest, working without the server, and
// the layout on a phone. Needs the web build (build/web/site, scripts/web.sh)
// and the native build (build/default).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { serve } from './support/server.mjs';
import { launch, screenOf, waitForScreen } from './support/browser.mjs';
import { nativeBinary, terminalOutput } from './support/native.mjs';
import { built, servedInChromium, testTheBuildIsThere, webDir } from './support/site.mjs';

const DESKTOP = { width: 1920, height: 1080 };
const LAPTOP = { width: 1366, height: 768 };
const PHONE = { width: 390, height: 844 };

// Typing that waits, before each key, until the program waits for one.
async function type(page, steps) {
    for (const step of steps) {
        await waitForScreen(page, { waitingForKeys: true });
        if (step.length > 1 && /^[A-Z]/.test(step)) await page.keyboard.press(step);
        else await page.keyboard.type(step);
    }
}
const startUp = (rh, ih, th, hh, code) => [rh, 'Enter', ih, 'Enter', th, 'Enter', hh, 'Enter', code];
const reference = startUp('0.001', '10', '50', '0', 'cu');
const menu = { text: 'нажать ESC', cursorVisible: false, waitingForKeys: true };

// The command line's results for the same inputs: the results screen's rows,
// which are what the page copies, and below them, after an empty line, the
// figures the screen does not have (the power first), which are left off.
function formatText(args) {
    const run = spawnSync(nativeBinary(), [...args, '--format', 'text'], {
        env: { ...process.env, LANG: 'C.UTF-8', LC_ALL: 'C.UTF-8' },
        timeout: 30000,
    });
    assert.equal(run.status, 0, run.stderr.toString());
    const text = run.stdout.toString('utf8');
    const below = text.lastIndexOf('\n\n');
    assert.ok(below > 0 && /\n Мощность = /.test(text.slice(below)), `no figures below the screen's rows:\n${text}`);
    return text.slice(0, below + 1);
}

const readClipboard = (page) => page.evaluate(() => navigator.clipboard.readText());
const writeClipboard = (page, text) => page.evaluate((t) => navigator.clipboard.writeText(t), text);
// The clipboard once something has been put there (a click copies in its own time).
async function waitForClipboard(page) {
    for (;;) {
        const text = await readClipboard(page);
        if (text !== '') return text;
        await page.evaluate(() => new Promise(requestAnimationFrame));
    }
}
const statusText = async (page) => (await page.textContent('#status')).trim();
const screenBox = (page) => page.locator('#screen .xterm-screen').boundingBox();

testTheBuildIsThere('the page build is there');

describe('the page as a web tool', { skip: !built && 'no web build' }, () => {
    const suite = servedInChromium();
    const errors = [];

    function watch(page) {
        page.on('pageerror', (error) => errors.push(error.message));
        page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    }

    // A page in a context of its own, at the first prompt.
    async function open(viewport = DESKTOP, options = {}, url = suite.server.url) {
        const context = await suite.browser.newContext({ viewport, ...options });
        await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(url).origin });
        const page = await context.newPage();
        watch(page);
        await page.goto(url);
        await waitForScreen(page, { text: ', Ом =', waitingForKeys: true });
        return page;
    }

    // A drag with the mouse from the left edge of the first cell to the
    // right edge of the last, on the screen as it is drawn at this size.
    async function drag(page, row, firstColumn, lastColumn) {
        const box = await screenBox(page);
        const cellWidth = box.width / 80;
        const cellHeight = box.height / 25;
        const y = box.y + (row - 0.5) * cellHeight;
        await page.mouse.move(box.x + (firstColumn - 1 + 0.15) * cellWidth, y);
        await page.mouse.down();
        await page.mouse.move(box.x + (lastColumn - 0.15) * cellWidth, y, { steps: 5 });
        await page.mouse.up();
    }

    for (const viewport of [DESKTOP, LAPTOP, PHONE]) {
        test(`at ${viewport.width}x${viewport.height} a drag over a row copies that row with Ctrl+Shift+C`, async () => {
            const page = await open(viewport);
            await type(page, reference);
            const shown = await waitForScreen(page, menu);
            await writeClipboard(page, 'not yet copied');
            for (const [row, first, last] of [[5, 2, 20], [7, 2, 26], [3, 2, 11]]) {
                await drag(page, row, first, last);
                await page.keyboard.press('Control+Shift+KeyC');
                assert.equal(await readClipboard(page), shown.rows[row - 1].slice(first - 1, last).trimEnd(),
                             `row ${row}, columns ${first} to ${last}`);
            }
            // None of it reached the program: Esc is still the first key of a code.
            await page.keyboard.press('Escape');
            const ended = await waitForScreen(page, { ended: true });
            assert.deepEqual(ended.rows, shown.rows);
            await page.context().close();
        });
    }

    test('Ctrl+Shift+V and Shift+Insert paste at a prompt, a line end typing Enter', async () => {
        const page = await open();
        await writeClipboard(page, '0.001');
        await page.keyboard.press('Control+Shift+KeyV');
        await waitForScreen(page, { text: ', Ом = 0.001', waitingForKeys: true });
        await page.keyboard.press('Enter');
        await waitForScreen(page, { text: 'шунт, A =', waitingForKeys: true });
        // Two lines at once, as copied on another system.
        await writeClipboard(page, '10\r\n50\r\n');
        await page.keyboard.press('Shift+Insert');
        await waitForScreen(page, { text: '(для кpуглого ввести 0), мм =', waitingForKeys: true });
        await type(page, ['0', 'Enter', 'cu']);
        let shown = await waitForScreen(page, menu);
        assert.ok(shown.rows.some((row) => row.includes('Расчетный ток = 10 A;     Пеpегpев = 50 гpад.С')));
        await type(page, ['ih']);
        await waitForScreen(page, { text: 'шунт, А =', waitingForKeys: true });
        await writeClipboard(page, '5');
        await page.keyboard.press('Control+Shift+KeyV');
        await waitForScreen(page, { text: 'шунт, А = 5', waitingForKeys: true });
        await page.keyboard.press('Enter');
        shown = await waitForScreen(page, menu);
        assert.ok(shown.rows.some((row) => row.includes('Расчетный ток = 5 A;')));
        await page.context().close();
    });

    test('a paste longer than any prompt is cut, with one beep, and never floods the program', async () => {
        const page = await open();
        const before = (await screenOf(page)).bells;
        // Two million characters: typed as keys, each past the prompt's 255
        // would be refused with a beep of its own.
        await page.evaluate(() => navigator.clipboard.writeText('1'.repeat(2000000)));
        await page.keyboard.press('Control+Shift+KeyV');
        const shown = await waitForScreen(page, { text: ', Ом = 1111111111', waitingForKeys: true });
        const beeps = shown.bells - before;
        assert.ok(beeps >= 1, 'no beep for the cut paste');
        // A paste types no more than a line holds: its one beep, and none of
        // the program's for keys past the line's end.
        assert.equal(beeps, 1, `${beeps} beeps: more keys reached the program than a line holds`);
        await page.context().close();
    });

    test('while the program loads the line under the screen says so, and keys go to it once it runs', async () => {
        const context = await suite.browser.newContext({ viewport: DESKTOP });
        let release;
        const held = new Promise((resolve) => { release = resolve; });
        let asked;
        const requested = new Promise((resolve) => { asked = resolve; });
        await context.route('**/shuntcalc.wasm', async (route) => {
            asked();
            await held;
            await route.continue();
        });
        const page = await context.newPage();
        watch(page);
        await page.goto(suite.server.url);
        await requested;
        await page.waitForFunction(() => document.querySelector('#screen .xterm-screen') !== null);
        assert.equal(await statusText(page), 'Loading the program…');
        release();
        await waitForScreen(page, { text: ', Ом =', waitingForKeys: true });
        assert.match(await statusText(page), /^Keys go to the program/);
        await context.close();
    });

    for (const file of ['vendor/xterm.js', 'fonts/DejaVuSansMono-cp866.woff2']) {
        test(`a failed ${file} is told, with Start again`, async () => {
            const context = await suite.browser.newContext({ viewport: DESKTOP });
            let loads = 0;
            await context.route(`**/${file}`, (route) => route.fulfill({ status: 404, body: 'not found' }));
            const page = await context.newPage();
            page.on('load', () => { loads += 1; });
            await page.goto(suite.server.url);
            await page.waitForFunction(() => !document.getElementById('again').classList.contains('unseen'));
            assert.equal(await statusText(page), `The page could not be loaded (${file} did not load). Start again loads it once more.`);
            await page.click('#again');
            await page.waitForFunction(() => !document.getElementById('again').classList.contains('unseen'));
            assert.equal(loads, 2, 'Start again did not load the page once more');
            await context.close();
        });
    }

    // A Web Audio of the page's own, always running, that records when each
    // tone sounds: headless Chromium plays nothing, and what counts here is
    // how many tones would sound at once.
    function recordTones() {
        const tones = [];
        window.recordedTones = tones;
        const param = () => ({ value: 0, setValueAtTime() {}, setTargetAtTime() {} });
        const node = () => ({ connect: (next) => next, gain: param() });
        window.AudioContext = class {
            constructor() { this.state = 'running'; this.destination = node(); }
            get currentTime() { return performance.now() / 1000; }
            resume() { return Promise.resolve(); }
            createGain() { return node(); }
            createOscillator() {
                const tone = { start: Infinity, stop: Infinity };
                tones.push(tone);
                return { ...node(), frequency: param(), type: '', start(at) { tone.start = at; }, stop(at) { tone.stop = at; } };
            }
        };
    }

    test('a burst of refused keys and a cut paste sound one beep at a time', async () => {
        const context = await suite.browser.newContext({ viewport: DESKTOP });
        await context.addInitScript(recordTones);
        await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(suite.server.url).origin });
        const page = await context.newPage();
        watch(page);
        await page.goto(suite.server.url);
        await waitForScreen(page, { text: ', Ом =', waitingForKeys: true });
        await page.keyboard.type('1');  // a key makes the page's audio
        await page.waitForFunction(() => window.recordedTones !== undefined);
        await page.evaluate(() => navigator.clipboard.writeText('1'.repeat(5000)));
        await page.keyboard.press('Control+Shift+KeyV');
        await waitForScreen(page, { text: ', Ом = 1111111111', waitingForKeys: true });
        // The line is full: each of these keys is refused with a beep.
        await page.keyboard.type('1'.repeat(40));
        await waitForScreen(page, { waitingForKeys: true });
        const { started, atOnce } = await page.evaluate(() => {
            const tones = window.recordedTones;
            let most = 0;
            for (const tone of tones) most = Math.max(most, tones.filter((t) => t.start <= tone.start && tone.start < t.stop).length);
            return { started: tones.length, atOnce: most };
        });
        assert.ok(started >= 1, 'no tone for the refused keys');
        assert.equal(atOnce, 1, `${atOnce} tones sounded at once`);
        await context.close();
    });

    // [inputs typed, the command line's options for them]
    const resultCases = [
        ['a round wire', reference, ['--rh', '0.001', '--ih', '10', '--th', '50', '--hh', '0', '-m', 'cu']],
        ['a strip', [...reference, 'hh', '0.5', 'Enter'], ['--rh', '0.001', '--ih', '10', '--th', '50', '--hh', '0.5', '-m', 'cu']],
        ['a given diameter', [...reference, 'dh', '1', 'Enter'], ['--rh', '0.001', '--ih', '10', '--dh', '1', '-m', 'cu']],
        ['aluminium', [...reference, 'al'], ['--rh', '0.001', '--ih', '10', '--th', '50', '--hh', '0', '-m', 'al']],
    ];
    test('Copy results gives the screen\'s rows of the command line\'s --format text', async () => {
        const page = await open();
        assert.ok(await page.isDisabled('#copy'), 'nothing to copy before the results');
        for (const [name, steps, args] of resultCases) {
            await page.reload();
            await waitForScreen(page, { text: ', Ом =', waitingForKeys: true });
            await type(page, steps);
            await waitForScreen(page, menu);
            await writeClipboard(page, '');
            await page.click('#copy');
            assert.equal(await waitForClipboard(page), formatText(args), name);
            // The focus is back on the screen: the next key is the program's.
            await type(page, ['Escape']);
            await waitForScreen(page, { ended: true });
            assert.ok(await page.isEnabled('#copy'), 'the results stay to be copied after Esc');
        }
        await page.context().close();
    });

    test('a click beside the screen loses no key', async () => {
        const page = await open();
        const clicks = [
            () => page.click('#about'),
            () => page.click('#status'),
            () => page.mouse.click(3, 3),  // the margin
            () => page.mouse.click(DESKTOP.width - 3, DESKTOP.height - 3),
        ];
        let typed = '';
        for (const click of clicks) {
            await click();
            await page.keyboard.type('1');
            typed += '1';
            await waitForScreen(page, { text: `, Ом = ${typed}`, waitingForKeys: true });
        }
        assert.ok(await page.evaluate(() => document.getElementById('screen').contains(document.activeElement)));
        await page.context().close();
    });

    // [name, keys up to the end, what the line under the screen says]
    const endings = [
        ['Esc', [...reference, 'Escape'], /ended: Esc was pressed/],
        ['a fault', startUp('0.001', '10', '0', '0', 'cu'), /ended at a fault, Division by zero;/],
        ['a fault of a round wire without resistivity', startUp('0.001', '10', '50', '0', 'xx'), /ended at a fault, (Division by zero|Overflow|Illegal function call);/],
        ['the break', ['0.001', 'Enter', '12', 'Control+KeyC', 'x'], /ended with the break/],
    ];
    test('the line under the screen says how the program ended, beside Start again', async () => {
        const page = await open();
        assert.match(await statusText(page), /Ctrl\+Shift\+L leaves the screen/);
        for (const [name, steps, expected] of endings) {
            await type(page, steps);
            await waitForScreen(page, { ended: true });
            assert.match(await statusText(page), expected, name);
            assert.ok(await page.isVisible('#again'), name);
            await page.click('#again');
            await waitForScreen(page, { text: ', Ом =', waitingForKeys: true, ended: false });
            assert.match(await statusText(page), /Ctrl\+Shift\+L/, `${name}: the line after Start again`);
        }
        await page.context().close();
    });

    test('at the end the cursor stands where the terminal program leaves it', async () => {
        const page = await open();
        for (const [steps, keys] of [[[...reference, 'Escape'], '0.001\r10\r50\r0\rcu\x1b'],
                                     [startUp('0.001', '10', '0', '0', 'cu'), '0.001\r10\r0\r0\rcu']]) {
            await type(page, steps);
            const shown = await waitForScreen(page, { ended: true });
            const { bytes } = terminalOutput(keys);
            const native = await page.evaluate(async (base64) => {
                const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
                const term = new globalThis.Terminal({ cols: 80, rows: 25, scrollback: 0, allowProposedApi: true });
                await new Promise((resolve) => term.write(data, resolve));
                const { cursorX, cursorY } = globalThis.shuntcalcScreen.of(term);
                term.dispose();
                return { x: cursorX, y: cursorY };
            }, bytes.toString('base64'));
            assert.deepEqual({ x: shown.cursor.x, y: shown.cursor.y }, native);
            assert.equal(shown.cursor.visible, true, 'the cursor is shown again');
            await page.click('#again');
            await waitForScreen(page, { text: ', Ом =', waitingForKeys: true, ended: false });
        }
        await page.context().close();
    });

    test('the screen keeps its size when the program ends', async () => {
        for (const viewport of [DESKTOP, LAPTOP]) {
            const page = await open(viewport);
            const running = await screenBox(page);
            await type(page, [...reference, 'Escape']);
            await waitForScreen(page, { ended: true });
            await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
            assert.deepEqual(await screenBox(page), running, `${viewport.width}x${viewport.height}`);
            await page.context().close();
        }
    });

    test('the screen is Russian, the page English; a screen reader reads the rows; Ctrl+Shift+L leaves', async () => {
        const page = await open();
        const langs = await page.evaluate(() => ({
            page: document.documentElement.lang,
            screen: document.getElementById('screen').closest('[lang]').lang,
            input: document.querySelector('#screen textarea').closest('[lang]').lang,
            status: document.getElementById('status').closest('[lang]').lang,
        }));
        assert.deepEqual(langs, { page: 'en', screen: 'ru', input: 'ru', status: 'en' });
        assert.equal(await page.getAttribute('#status', 'role'), 'status');
        // The accessibility tree has the screen's rows as text.
        await page.keyboard.type('0.5');
        await waitForScreen(page, { text: ', Ом = 0.5', waitingForKeys: true });
        await page.waitForFunction(() => document.querySelector('#screen .xterm-accessibility')?.textContent.includes('Ом = 0.5'));
        // Ctrl+Shift+L takes the focus off the screen, and the program gets no key of it.
        await page.keyboard.press('Control+Shift+KeyL');
        assert.ok(await page.evaluate(() => !document.getElementById('screen').contains(document.activeElement)));
        await page.keyboard.press('Tab');
        assert.ok(await page.evaluate(() => !document.getElementById('screen').contains(document.activeElement)));
        assert.match((await screenOf(page)).rows[0], /, Ом = 0\.5\s*$/);
        await page.context().close();
    });

    test('a manifest, icons, a description and a word for a browser without JavaScript', async () => {
        const page = await open();
        const head = await page.evaluate(async () => {
            const manifestUrl = new URL(document.querySelector('link[rel=manifest]').getAttribute('href'), location.href);
            const manifest = await (await fetch(manifestUrl)).json();
            const icons = await Promise.all(manifest.icons.map(async (icon) => {
                const response = await fetch(new URL(icon.src, manifestUrl));
                return { sizes: icon.sizes, ok: response.ok, type: response.headers.get('content-type') };
            }));
            const favicon = document.querySelector('link[rel=icon]').getAttribute('href');
            return {
                manifest: { name: manifest.name, start_url: manifest.start_url, display: manifest.display }, icons,
                favicon: { href: favicon, ok: (await fetch(favicon)).ok },
                description: document.querySelector('meta[name=description]')?.content ?? '',
                noscript: document.querySelector('noscript')?.textContent ?? '',
            };
        });
        assert.deepEqual(head.manifest, { name: 'shuntcalc', start_url: './', display: 'standalone' });
        for (const size of ['192x192', '512x512'])
            assert.ok(head.icons.some((icon) => icon.sizes === size && icon.ok && icon.type === 'image/png'), size);
        assert.ok(head.favicon.ok && !head.favicon.href.startsWith('data:'), head.favicon.href);
        assert.match(head.description, /shunt/);
        assert.match(head.noscript, /JavaScript/);
        await page.context().close();
    });

    test('on a phone: upright it asks to be turned, sideways the screen reads and fits', async () => {
        const phone = { isMobile: true, hasTouch: true };
        const upright = await open(PHONE, phone);
        assert.ok(await upright.isVisible('#turn'), 'no word about turning the phone');
        const box = await screenBox(upright);
        assert.ok(box.x >= 0 && box.x + box.width <= PHONE.width, `the screen is ${box.width} wide at ${box.x}`);
        await upright.context().close();

        const sideways = await open({ width: PHONE.height, height: PHONE.width }, phone);
        assert.ok(!(await sideways.isVisible('#turn')));
        const wide = await screenBox(sideways);
        assert.ok(wide.width / 80 >= 6 && wide.height / 25 >= 11, `a cell is ${wide.width / 80} by ${wide.height / 25}`);
        for (const selector of ['#screen .xterm-screen', '#status', '#touch-keys button[data-key=Enter]']) {
            const b = await sideways.locator(selector).boundingBox();
            assert.ok(b.y >= 0 && b.y + b.height <= PHONE.width && b.x >= 0 && b.x + b.width <= PHONE.height,
                      `${selector} is out of view: ${JSON.stringify(b)}`);
        }
        await sideways.context().close();
    });

    test('nothing failed in the pages', () => {
        assert.deepEqual(errors, []);
    });
});

describe('the page without its server', { skip: !built && 'no web build' }, () => {
    let browser;
    before(async () => { browser = await launch(); });
    after(async () => { await browser?.close(); });

    // The page's service worker active, with every file of the site kept.
    async function waitForWorker(page) {
        const deadline = Date.now() + 15000;
        const state = () => page.evaluate(async () => (await navigator.serviceWorker.getRegistration())?.active?.state);
        while ((await state()) !== 'activated') {
            assert.ok(Date.now() < deadline, 'no service worker became active');
            await page.evaluate(() => new Promise(requestAnimationFrame));
        }
    }

    // Esc, then Start again, with the server gone.
    async function endAndStartAgain(page) {
        for (const step of [...reference, 'Escape']) {
            await waitForScreen(page, { waitingForKeys: true });
            if (step.length > 1 && /^[A-Z]/.test(step)) await page.keyboard.press(step);
            else await page.keyboard.type(step);
        }
        await waitForScreen(page, { ended: true });
        await page.click('#again');
        const fresh = await waitForScreen(page, { text: ', Ом =', waitingForKeys: true, ended: false });
        assert.deepEqual(fresh.rows[0].trimEnd(), ' Сопpотивление шунта, Ом =');
    }

    test('once loaded it reloads and starts again offline', async () => {
        const server = await serve({ '/': webDir });
        const context = await browser.newContext();
        const page = await context.newPage();
        await page.goto(server.url);
        await waitForScreen(page, { text: ', Ом =', waitingForKeys: true });
        // The worker has kept every file of the site.
        await waitForWorker(page);
        await server.close();
        await page.reload();
        await waitForScreen(page, { text: ', Ом =', waitingForKeys: true });
        await endAndStartAgain(page);
        assert.equal(await page.evaluate(() => fetch('shuntcalc.wasm', { cache: 'no-store' }).then((r) => r.ok, () => 'failed')), true,
                     'the worker answers from its copy');
        await context.close();
    });

    test('the worker answers only the site\'s own addresses: any other goes to the server', async () => {
        const server = await serve({ '/': webDir });
        const context = await browser.newContext();
        const page = await context.newPage();
        try {
            await page.goto(server.url);
            await waitForScreen(page, { text: ', Ом =', waitingForKeys: true });
            await waitForWorker(page);
            for (const address of ['help/', 'help/index.html', 'no-such-file.html', 'fonts/'])
                assert.equal((await page.goto(server.url + address)).status(), 404, `${address} is answered with a page`);
            for (const address of ['', 'index.html']) {
                const response = await page.goto(server.url + address);
                assert.equal(response.status(), 200, `${address || 'the site'} is not the page`);
                await waitForScreen(page, { text: ', Ом =', waitingForKeys: true });
            }
        } finally {
            await context.close();
            await server.close();
        }
    });

    test('without the worker, Start again needs no network either', async () => {
        const server = await serve({ '/': webDir });
        const context = await browser.newContext({ serviceWorkers: 'block' });
        const page = await context.newPage();
        await page.goto(server.url);
        await waitForScreen(page, { text: ', Ом =', waitingForKeys: true });
        await server.close();
        await endAndStartAgain(page);
        await context.close();
    });
});
