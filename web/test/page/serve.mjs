// SPDX-License-Identifier: GPL-3.0-or-later
// A static file server for a built site on 127.0.0.1, for the page tests.
// Paths are resolved inside the site folder only.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const Types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
    '.css': 'text/css', '.wasm': 'application/wasm', '.json': 'application/json',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml',
    '.asm': 'text/plain; charset=iso-8859-1',
};

// Resolves with {url, close()}; port 0 takes a free one.
export function serve(siteDir, port = 0) {
    const root = path.resolve(siteDir);
    const server = http.createServer((req, res) => {
        let name;
        try {
            name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
        } catch {
            res.writeHead(400).end();
            return;
        }
        if (name.endsWith('/')) name += 'index.html';
        const file = path.join(root, path.normalize(name));
        if (file !== root && !file.startsWith(root + path.sep)) {
            res.writeHead(403).end();
            return;
        }
        fs.readFile(file, (err, data) => {
            if (err) {
                res.writeHead(404, { 'content-type': 'text/plain' }).end('not found');
                return;
            }
            res.writeHead(200, {
                'content-type': Types[path.extname(file)] ?? 'application/octet-stream',
                'cache-control': 'no-cache',
            });
            res.end(data);
        });
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => {
            const { port: p } = server.address();
            resolve({ url: `http://127.0.0.1:${p}/`, close: () => new Promise((r) => server.close(r)) });
        });
    });
}
