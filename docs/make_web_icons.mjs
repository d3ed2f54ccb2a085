// Makes the page's PNG icons, web/icons/icon-192.png and icon-512.png, from
// web/icons/icon.svg, drawn by headless Chromium. The icons are committed;
// run this again only after changing the SVG.
// Usage: node docs/make_web_icons.mjs
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch } from '../tests/web/support/browser.mjs';

const icons = fileURLToPath(new URL('../web/icons/', import.meta.url));
const svg = readFileSync(join(icons, 'icon.svg'), 'utf8');
const browser = await launch();
try {
    for (const size of [192, 512]) {
        const page = await browser.newPage({ viewport: { width: size, height: size } });
        await page.setContent(`<style>html,body{margin:0;background:transparent}svg{display:block;width:${size}px;height:${size}px}</style>${svg}`);
        const out = join(icons, `icon-${size}.png`);
        await page.screenshot({ path: out, omitBackground: true });
        console.log(`Wrote ${out}`);
        await page.close();
    }
} finally {
    await browser.close();
}
