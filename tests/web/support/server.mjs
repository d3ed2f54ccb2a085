// A small static file server on a free localhost port, for the browser tests
// and the benchmark. `routes` maps URL prefixes to directories or files;
// the longest prefix wins.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.woff2': 'font/woff2',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.webmanifest': 'application/manifest+json',
    '.txt': 'text/plain; charset=utf-8',
};

export async function serve(routes) {
    const prefixes = Object.keys(routes).sort((a, b) => b.length - a.length);
    const server = createServer(async (request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        const prefix = prefixes.find((p) => path === p || path.startsWith(p.endsWith('/') ? p : p + '/'));
        let file = null;
        if (prefix !== undefined) {
            const rest = normalize(path.slice(prefix.length)).replace(/^(\.\.[/\\])+/, '');
            file = join(routes[prefix], rest);
            try {
                if ((await stat(file)).isDirectory()) file = join(file, 'index.html');
            } catch {
                file = null;
            }
        }
        if (file === null) {
            response.writeHead(404).end('not found');
            return;
        }
        try {
            const body = await readFile(file);
            response.writeHead(200, {
                'content-type': TYPES[extname(file)] ?? 'application/octet-stream',
                'cache-control': 'no-store',
            });
            response.end(body);
        } catch {
            response.writeHead(404).end('not found');
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const { port } = server.address();
    return {
        url: `http://127.0.0.1:${port}/`,
        // The browser's idle keep-alive connections too: a stopped server
        // answers nothing more, as one that has gone away.
        close: () => new Promise((resolve) => {
            server.close(resolve);
            server.closeAllConnections();
        }),
    };
}
