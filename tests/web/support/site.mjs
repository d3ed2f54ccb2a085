// The web build the browser tests run, and the set-up their suites share:
// the site served and one Chromium for all the cases of a suite.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { serve } from './server.mjs';
import { launch } from './browser.mjs';
import { nativeBinary } from './native.mjs';

const root = fileURLToPath(new URL('../../../', import.meta.url));
export const webDir = process.env.SHUNTCALC_WEB_DIR ?? `${root}build/web/site`;
export const built = existsSync(`${webDir}/shuntcalc.wasm`);

// By hand the cases wait for a web build; scripts/test.sh sets
// SHUNTCALC_WEB_REQUIRED, so that a missing one fails there.
export function testTheBuildIsThere(name) {
    test(name, { skip: !built && !process.env.SHUNTCALC_WEB_REQUIRED && `no web build in ${webDir}` }, () => {
        assert.ok(built, `no web build in ${webDir}: scripts/web.sh makes it`);
    });
}

// Called inside a describe: its server and browser are there from the
// suite's first case on, and go when its last has run.
export function servedInChromium() {
    const suite = { server: undefined, browser: undefined };
    before(async () => {
        assert.ok(existsSync(nativeBinary()), `no terminal program at ${nativeBinary()}`);
        suite.server = await serve({ '/': webDir });
        suite.browser = await launch();
    });
    after(async () => {
        await suite.browser?.close();
        await suite.server?.close();
    });
    return suite;
}
