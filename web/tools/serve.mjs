// SPDX-License-Identifier: GPL-3.0-or-later
// A static file server for the built page (./dev web, the page tests):
// the folder's files only, on 127.0.0.1, with the types a browser needs
// (application/wasm for streaming compilation, the manifest's own type).
//
//   node web/tools/serve.mjs SITE_DIR [--port N]   (N = 0: a free port)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const Types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.wasm': 'application/wasm',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
    '.txt': 'text/plain; charset=utf-8',
    '.asm': 'text/plain; charset=utf-8',
    '.hex': 'text/plain; charset=utf-8',
    '.map': 'application/json',
};

// Resolves to {server, url} once listening.
export function serveStatic(root, { port = 0, host = '127.0.0.1' } = {}) {
    const base = fs.realpathSync(path.resolve(root));
    const server = http.createServer((req, res) => {
        if (req.method !== 'GET' && req.method !== 'HEAD') {
            res.writeHead(405, { Allow: 'GET, HEAD' }).end();
            return;
        }
        let name;
        try {
            name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
        } catch {
            res.writeHead(400).end();
            return;
        }
        if (name.endsWith('/')) name += 'index.html';
        // Nothing outside the folder, also not through a link.
        let file;
        try {
            file = fs.realpathSync(path.join(base, path.normalize(name)));
        } catch {
            res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
            return;
        }
        if (file !== base && !file.startsWith(base + path.sep)) {
            res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
            return;
        }
        fs.stat(file, (err, stat) => {
            if (err || !stat.isFile()) {
                res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
                return;
            }
            res.writeHead(200, {
                'Content-Type': Types[path.extname(file).toLowerCase()] ?? 'application/octet-stream',
                'Content-Length': stat.size,
                // A rebuilt page is seen on reload; offline use is the service worker's.
                'Cache-Control': 'no-cache',
            });
            if (req.method === 'HEAD') res.end();
            else fs.createReadStream(file).pipe(res);
        });
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, host, () => {
            const { port: actual } = server.address();
            resolve({ server, url: `http://${host}:${actual}/` });
        });
    });
}

if (import.meta.url === `file://${process.argv[1]}`) {
    const args = process.argv.slice(2);
    const dir = args.find((a, i) => !a.startsWith('--') && args[i - 1] !== '--port');
    const portAt = args.indexOf('--port');
    const port = portAt >= 0 ? Number(args[portAt + 1]) : 8085;
    if (!dir || !Number.isInteger(port) || port < 0 || port > 65535) {
        console.error('usage: serve.mjs SITE_DIR [--port N]');
        process.exit(2);
    }
    try {
        const { url } = await serveStatic(dir, { port });
        console.log(`Pelmora in the browser: ${url}  (Ctrl+C ends)`);
    } catch (e) {
        console.error(`serve.mjs: ${e.code === 'EADDRINUSE' ? `port ${port} is in use` : e.message}`);
        process.exit(1);
    }
}
