// Makes docs/web-screenshot.png: the page in headless Chromium after the
// sizing of a round copper wire, with the menu below the results.
// Usage: node docs/make_web_screenshot.mjs [build/web/site]   (after scripts/web.sh)
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../tests/web/support/server.mjs';
import { launch, waitForScreen } from '../tests/web/support/browser.mjs';

const root = fileURLToPath(new URL('../', import.meta.url));
const server = await serve({ '/': process.argv[2] ?? join(root, 'build/web/site') });
const browser = await launch();
try {
    const page = await browser.newPage({ viewport: { width: 960, height: 640 } });
    await page.goto(server.url);
    await waitForScreen(page, { text: ', Ом =' });
    for (const answer of ['0.001', '10', '50', '0']) {
        await page.keyboard.type(answer);
        await page.keyboard.press('Enter');
    }
    await page.keyboard.type('cu');
    await waitForScreen(page, { text: 'нажать ESC', cursorVisible: false });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const out = join(root, 'docs/web-screenshot.png');
    await page.screenshot({ path: out });
    console.log(`Wrote ${out}`);
} finally {
    await browser.close();
    await server.close();
}
