// Debian's Chromium driven by playwright-core: the system browser, never a
// downloaded one, headless with a fresh profile and nothing reaching out.
import { existsSync } from 'node:fs';
import { delimiter, join } from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(new URL('../../../web/package.json', import.meta.url));
const { chromium } = require('playwright-core');

export function chromiumPath() {
    if (process.env.SHUNTCALC_CHROMIUM) return process.env.SHUNTCALC_CHROMIUM;
    for (const dir of (process.env.PATH ?? '').split(delimiter)) {
        const candidate = join(dir, 'chromium');
        if (dir && existsSync(candidate)) return candidate;
    }
    return '/usr/bin/chromium';
}

export async function launch() {
    // playwright starts every launch on a new temporary profile and adds
    // --no-sandbox itself (the sandbox cannot start as root).
    return chromium.launch({
        executablePath: chromiumPath(),
        headless: true,
        args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync'],
    });
}

// What the page's screen shows (window.shuntcalcScreen).
export function screenOf(page) {
    return page.evaluate(() => globalThis.shuntcalcScreen());
}

// Waits, frame by frame, until the settled screen meets `condition`:
// { text } shown somewhere, { gone } shown nowhere, { ended } the program
// has ended (or not), { shape } the cursor shape the program set (DECSCUSR),
// { cursorVisible }, { waitingForKeys } the program waits for a key
// without a time limit. On timeout the
// error shows the screen as it was.
export async function waitForScreen(page, condition, timeout = 15000) {
    try {
        await page.waitForFunction((c) => {
            const s = globalThis.shuntcalcScreen?.();
            if (!s || !s.settled) return false;
            if (c.text !== undefined && !s.rows.some((row) => row.includes(c.text))) return false;
            if (c.gone !== undefined && s.rows.some((row) => row.includes(c.gone))) return false;
            if (c.ended !== undefined && s.running === c.ended) return false;
            if (c.shape !== undefined && s.cursor.shape !== c.shape) return false;
            if (c.cursorVisible !== undefined && s.cursor.visible !== c.cursorVisible) return false;
            if (c.waitingForKeys !== undefined && s.waitingForKeys !== c.waitingForKeys) return false;
            return true;
        }, condition, { timeout, polling: 'raf' });
    } catch (error) {
        const screen = await page.evaluate(() => globalThis.shuntcalcScreen?.() ?? null).catch(() => null);
        const shown = screen ? screen.rows.map((r) => r.trimEnd()).join('\n') : '(no screen)';
        throw new Error(`timed out waiting for ${JSON.stringify(condition)}; the screen shows:\n${shown}`, { cause: error });
    }
    return screenOf(page);
}
