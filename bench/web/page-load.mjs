// SPDX-License-Identifier: GPL-3.0-or-later
// The page's load figures in Debian's chromium: from navigation to an editor
// that takes typing, and to the engine ready (the core compiled in its
// worker), first visit and cached visit; and the size of every file of the
// built site, plain and gzipped.
//
//   node bench/web/page-load.mjs SITE_DIR [RUNS]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';

const [site, runsArg] = process.argv.slice(2);
if (!site) {
    console.error('usage: page-load.mjs SITE_DIR [RUNS]');
    process.exit(2);
}
const runs = Number(runsArg ?? 5);
const web = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../web');
const require = createRequire(path.join(web, 'package.json'));
const { chromium } = require('playwright-core');
const { serve } = await import(path.join(web, 'test/page/serve.mjs'));

function sizes(dir) {
    const rows = [];
    const walk = (d) => {
        for (const e of fs.readdirSync(d, { withFileTypes: true })) {
            const full = path.join(d, e.name);
            if (e.isDirectory()) walk(full);
            else {
                const data = fs.readFileSync(full);
                rows.push({ file: path.relative(dir, full), bytes: data.length, gzip: zlib.gzipSync(data, { level: 9 }).length });
            }
        }
    };
    walk(dir);
    return rows.sort((a, b) => b.gzip - a.gzip);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const server = await serve(site);
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium' });
const first = { editor: [], engine: [] };
const cached = { editor: [], engine: [] };
for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext();
    const page = await context.newPage();
    for (const into of [first, cached]) {
        const t0 = Date.now();
        await page.goto(server.url);
        await page.waitForFunction(() => document.body.dataset.editor === 'ready');
        into.editor.push(Date.now() - t0);
        await page.waitForFunction(() => document.body.dataset.engine === 'ready');
        into.engine.push(Date.now() - t0);
        await page.evaluate(() => navigator.serviceWorker.ready);
    }
    await context.close();
}
await browser.close();
await server.close();

console.log(`page load on localhost, median of ${runs} (ms):`);
console.log(`  first visit:  editor usable ${median(first.editor)}, engine ready ${median(first.engine)}`);
console.log(`  cached visit: editor usable ${median(cached.editor)}, engine ready ${median(cached.engine)}`);
const rows = sizes(site);
const code = rows.filter((r) => /\.(js|wasm|css|html|webmanifest)$/.test(r.file) && !r.file.startsWith('help/'));
const total = (list, key) => list.reduce((n, r) => n + r[key], 0);
console.log('bundle (bytes, gzipped):');
for (const r of code) console.log(`  ${r.file.padEnd(22)} ${String(r.bytes).padStart(8)} ${String(r.gzip).padStart(8)}`);
console.log(`  ${'page and core'.padEnd(22)} ${String(total(code, 'bytes')).padStart(8)} ${String(total(code, 'gzip')).padStart(8)}`);
console.log(`  ${'whole site'.padEnd(22)} ${String(total(rows, 'bytes')).padStart(8)} ${String(total(rows, 'gzip')).padStart(8)}`);
