// Measures the page in headless Chromium: the gzip weight of everything it
// loads, the time from navigation to the first prompt on the screen (beside
// the time a page that only loads xterm.js and writes one line takes, in the
// same run, as the machine's load changes both alike), the time from a key
// event to the screen showing its effect, and the CPU the page uses while the
// program waits for a key.
//
// Usage: node bench/web_bench.mjs [build/web/site] [--keys N] [--loads N]
// Needs web/node_modules (npm ci --prefix web) and Debian's chromium.
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { gzipSync } from 'node:zlib';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../tests/web/support/server.mjs';
import { launch } from '../tests/web/support/browser.mjs';

const root = fileURLToPath(new URL('../', import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 ? Number(args[i + 1]) : fallback;
};
const webDir = args.find((a, i) => !a.startsWith('--') && !args[i - 1]?.startsWith('--')) ?? join(root, 'build/web/site');
const keyCount = option('--keys', 300);
const loads = option('--loads', 7);

const percentile = (values, p) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
};
const firstPrompt = () => globalThis.shuntcalcScreen?.().rows.some((row) => row.includes(', Ом ='));

// CPU seconds of the descendants of a process (the browser this script
// started), from /proc.
function cpuSeconds(pid) {
    const ticks = 100;  // USER_HZ on Linux
    const children = new Map();
    let total = 0;
    for (const entry of readdirSync('/proc')) {
        if (!/^\d+$/.test(entry)) continue;
        try {
            const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            children.set(Number(entry), { parent: Number(fields[1]), cpu: (Number(fields[11]) + Number(fields[12])) / ticks });
        } catch {
            // the process ended meanwhile
        }
    }
    const inTree = (p) => {
        for (let q = children.get(p)?.parent ?? 0; q > 1; q = children.get(q)?.parent ?? 0) if (q === pid) return true;
        return false;
    };
    for (const [p, { cpu }] of children) if (inTree(p)) total += cpu;
    return total;
}

// The peer: xterm.js from the same folder, one line written, nothing else.
const peerDir = mkdtempSync(join(tmpdir(), 'shuntcalc-bench-'));
writeFileSync(join(peerDir, 'index.html'), `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>xterm.js alone</title>
<link rel="stylesheet" href="../vendor/xterm.css"><script src="../vendor/xterm.js"></script></head>
<body><div id="screen"></div><script>
const term = new Terminal({ cols: 80, rows: 25, scrollback: 0 });
term.open(document.getElementById('screen'));
term.write(' Сопpотивление шунта, Ом = ', () => { globalThis.peerDone = true; });
</script></body></html>
`);
const peerPrompt = () => globalThis.peerDone === true && document.querySelector('.xterm-rows')?.textContent.includes(', Ом =');

const server = await serve({ '/': webDir, '/peer': peerDir });
const browser = await launch();
try {
    // Weight: every response of one load, each file gzip-compressed at level 9.
    const context = await browser.newContext();
    const page = await context.newPage();
    const loaded = new Set();
    page.on('response', (response) => loaded.add(new URL(response.url()).pathname));
    await page.goto(server.url);
    await page.waitForFunction(firstPrompt, null, { polling: 'raf', timeout: 30000 });
    let raw = 0;
    let gzip = 0;
    const files = [];
    for (const path of [...loaded].sort()) {
        const body = readFileSync(join(webDir, path.endsWith('/') ? path + 'index.html' : path));
        const packed = gzipSync(body, { level: 9 }).length;
        raw += body.length;
        gzip += packed;
        files.push({ path, bytes: body.length, gzip: packed });
    }

    // Key to screen: from a key event's time stamp to the program's output
    // for it (host.write) and to the change of the screen's DOM that follows
    // (xterm.js draws once an animation frame, so that adds up to a frame).
    await page.evaluate(() => {
        globalThis.benchKeys = [];
        let current = null;
        const host = globalThis.shuntcalcHost;
        const write = host.write;
        host.write = (bytes) => {
            if (current && current.output === undefined) current.output = performance.now() - current.key;
            return write(bytes);
        };
        window.addEventListener('keydown', (event) => { current = { key: event.timeStamp }; }, true);
        new MutationObserver(() => {
            if (!current || current.output === undefined) return;
            current.screen = performance.now() - current.key;
            globalThis.benchKeys.push(current);
            current = null;
        }).observe(document.getElementById('screen'), { subtree: true, childList: true, characterData: true });
    });
    for (let i = 0; i < keyCount; ++i) {
        await page.keyboard.press(i % 2 === 0 ? 'Digit1' : 'Backspace');
        await page.waitForFunction((n) => globalThis.benchKeys.length > n, i, { timeout: 10000 });
    }
    const keys = await page.evaluate(() => globalThis.benchKeys);
    const latencies = keys.map((k) => k.screen);
    const outputs = keys.map((k) => k.output);

    // Idle: the program waits at a prompt for three seconds, after one to
    // let the last key's work settle.
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const metric = async (name) => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
    const pid = process.pid;
    await page.evaluate(() => {
        globalThis.benchIdleChanges = 0;
        new MutationObserver((records) => { globalThis.benchIdleChanges += records.length; })
            .observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
    });
    const taskBefore = await metric('TaskDuration');
    const cpuBefore = cpuSeconds(pid);
    const started = performance.now();
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const seconds = (performance.now() - started) / 1000;
    const taskAfter = await metric('TaskDuration');
    const cpuAfter = cpuSeconds(pid);
    const idleChanges = await page.evaluate(() => globalThis.benchIdleChanges);
    await context.close();

    // The same three seconds with an empty page: what the browser costs anyway.
    const blankContext = await browser.newContext();
    await (await blankContext.newPage()).goto('about:blank');
    await new Promise((resolve) => setTimeout(resolve, 1000));  // the new page settles
    const blankBefore = cpuSeconds(pid);
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const blankPercent = ((cpuSeconds(pid) - blankBefore) / 3) * 100;
    await blankContext.close();

    // First prompt: fresh contexts, so nothing comes from a cache; the page
    // and its peer in turn.
    const timeTo = async (url, shown) => {
        const fresh = await browser.newContext();
        const p = await fresh.newPage();
        await p.goto(url);
        await p.waitForFunction(shown, null, { polling: 'raf', timeout: 30000 });
        const ms = await p.evaluate(() => performance.now());
        await fresh.close();
        return ms;
    };
    const promptTimes = [];
    const peerTimes = [];
    for (let i = 0; i < loads; ++i) {
        promptTimes.push(await timeTo(server.url, firstPrompt));
        peerTimes.push(await timeTo(`${server.url}peer/`, peerPrompt));
    }

    const result = {
        files,
        weight: { bytes: raw, gzip },
        firstPromptMs: { median: percentile(promptTimes, 50), max: Math.max(...promptTimes), loads },
        peerLineMs: { median: percentile(peerTimes, 50), max: Math.max(...peerTimes) },
        keyToScreenMs: { median: percentile(latencies, 50), p99: percentile(latencies, 99), keys: latencies.length },
        keyToOutputMs: { median: percentile(outputs, 50), p99: percentile(outputs, 99) },
        idle: {
            seconds,
            pageMainThreadPercent: ((taskAfter - taskBefore) / seconds) * 100,
            browserCpuPercent: ((cpuAfter - cpuBefore) / seconds) * 100,
            blankPageBrowserCpuPercent: blankPercent,
            domChanges: idleChanges,
        },
    };
    for (const f of files) console.log(`${f.path.padEnd(36)} ${String(f.bytes).padStart(8)} B  ${String(f.gzip).padStart(7)} B gzip`);
    console.log(`total ${raw} B, ${(gzip / 1024).toFixed(1)} KiB gzip (limit 400 KB)`);
    console.log(`first prompt: median ${result.firstPromptMs.median.toFixed(0)} ms, worst ${result.firstPromptMs.max.toFixed(0)} ms of ${loads} loads; ` +
                `xterm.js alone writing one line: median ${result.peerLineMs.median.toFixed(0)} ms, worst ${result.peerLineMs.max.toFixed(0)} ms; ` +
                `ratio of the medians ${(result.firstPromptMs.median / result.peerLineMs.median).toFixed(2)}`);
    console.log(`key to the program's output: median ${result.keyToOutputMs.median.toFixed(1)} ms, 99th ${result.keyToOutputMs.p99.toFixed(1)} ms; ` +
                `to the screen: median ${result.keyToScreenMs.median.toFixed(1)} ms, 99th ${result.keyToScreenMs.p99.toFixed(1)} ms over ${latencies.length} keys`);
    console.log(`idle for ${seconds.toFixed(1)} s: page main thread ${result.idle.pageMainThreadPercent.toFixed(2)} %, ` +
                `all browser processes ${result.idle.browserCpuPercent.toFixed(2)} % of one core ` +
                `(${result.idle.blankPageBrowserCpuPercent.toFixed(2)} % with an empty page), ${idleChanges} changes to the page`);
    if (args.includes('--json')) console.log(JSON.stringify(result));
} finally {
    await browser.close();
    await server.close();
    rmSync(peerDir, { recursive: true, force: true });
}
