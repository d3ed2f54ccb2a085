// The terminal program itself with the same keys, for comparison: its
// plain-text pages with the keys from a pipe, and its terminal output (the
// same presenter the page shows) on a pseudo-terminal made by script(1),
// still with the keys from a pipe so that they mean exactly what they say.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('../../../', import.meta.url));

export function nativeBinary() {
    return process.env.SHUNTCALC_NATIVE ?? join(root, 'build/default/bin/shuntcalc');
}

// The last page of the plain-text output, one string per row, without the
// blanks that end a row and without empty rows at the bottom.
export function pipeLastPage(keys) {
    const run = spawnSync(nativeBinary(), [], {
        input: Buffer.from(keys, 'utf8'),
        env: { ...process.env, LANG: 'C.UTF-8', LC_ALL: 'C.UTF-8' },
        timeout: 30000,
    });
    if (run.error) throw run.error;
    const pages = run.stdout.toString('utf8').split('\f\n');
    return { status: run.status, rows: trimPage(pages[pages.length - 1].split('\n')) };
}

// What the program writes to an 80x25 terminal, as bytes.
export function terminalOutput(keys) {
    const dir = mkdtempSync(join(tmpdir(), 'shuntcalc-web-'));
    try {
        const input = join(dir, 'keys');
        writeFileSync(input, Buffer.from(keys, 'utf8'));
        const quote = (s) => `'${s.replaceAll("'", "'\\''")}'`;
        const run = spawnSync('script', ['-q', '-e', '-c',
            `stty cols 80 rows 25; exec ${quote(nativeBinary())} < ${quote(input)} 2>/dev/null`, '/dev/null'], {
            stdio: ['ignore', 'pipe', 'pipe'],
            env: { ...process.env, TERM: 'xterm-256color', COLORTERM: 'truecolor', LANG: 'C.UTF-8', LC_ALL: 'C.UTF-8' },
            timeout: 30000,
        });
        if (run.error) throw run.error;
        return { status: run.status, bytes: run.stdout };
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}

export function trimPage(rows) {
    const trimmed = rows.map((row) => row.trimEnd());
    while (trimmed.length && trimmed[trimmed.length - 1] === '') trimmed.pop();
    return trimmed;
}
