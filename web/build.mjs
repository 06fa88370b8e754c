// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the page into a folder of static files:
//
//   node web/build.mjs OUTDIR [--core DIR]
//
// main.js (the page, with CodeMirror) and worker.js (the engine) bundled by
// esbuild, the core's pelmora_web.js/.wasm (default build-web/web), the
// service worker, the manifest, the icons, the help pages and the examples.
import * as esbuild from 'esbuild';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const webDir = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(webDir, '..');

function parseArgs(argv) {
    const args = { out: null, core: path.join(repo, 'build-web/web') };
    for (let i = 0; i < argv.length; ++i) {
        if (argv[i] === '--core') args.core = path.resolve(argv[++i] ?? '');
        else if (!args.out) args.out = path.resolve(argv[i]);
        else throw new Error(`unexpected argument: ${argv[i]}`);
    }
    if (!args.out) throw new Error('usage: node web/build.mjs OUTDIR [--core DIR]');
    return args;
}

function copy(from, to) {
    fs.mkdirSync(path.dirname(to), { recursive: true });
    fs.copyFileSync(from, to);
}

async function build({ out, core }) {
    fs.mkdirSync(out, { recursive: true });
    const common = { bundle: true, minify: true, target: 'es2022', logLevel: 'warning', legalComments: 'none' };
    await esbuild.build({
        ...common, entryPoints: [path.join(webDir, 'src/main.js')], outdir: out,
        format: 'esm', loader: { '.svg': 'text' },
    });
    const worker = path.join(webDir, 'src/engine/worker.js');
    if (fs.existsSync(worker)) {
        // A classic worker: it loads the core with importScripts.
        await esbuild.build({ ...common, entryPoints: [worker], outfile: path.join(out, 'worker.js'), format: 'iife' });
    }
    for (const name of ['pelmora_web.js', 'pelmora_web.wasm']) {
        const from = path.join(core, name);
        if (!fs.existsSync(from)) throw new Error(`${from} is missing: build the core first (./dev web-core)`);
        copy(from, path.join(out, name));
    }
    for (const name of ['index.html', 'manifest.webmanifest']) copy(path.join(webDir, name), path.join(out, name));
    for (const size of [32, 128, 256]) {
        copy(path.join(repo, `packaging/icons/hicolor/${size}x${size}/apps/pelmora.png`), path.join(out, `icons/pelmora-${size}.png`));
    }
    copy(path.join(repo, 'packaging/icons/pelmora.svg'), path.join(out, 'icons/pelmora.svg'));
    const help = path.join(repo, 'docs/help');
    for (const name of fs.readdirSync(help).filter((n) => /\.(html|css|png|svg)$/.test(n))) {
        copy(path.join(help, name), path.join(out, 'help', name));
    }
    copyExamples(path.join(out, 'examples'));
    writeServiceWorker(out);
}

function listFiles(dir, base = dir) {
    return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
        const full = path.join(dir, e.name);
        return e.isDirectory() ? listFiles(full, base) : [path.relative(base, full).split(path.sep).join('/')];
    });
}

// The service worker with the list of every file to cache and a version
// that changes whenever one of them does.
function writeServiceWorker(out) {
    const files = listFiles(out).filter((f) => f !== 'sw.js').sort();
    const hash = crypto.createHash('sha256');
    for (const f of files) hash.update(f).update(fs.readFileSync(path.join(out, f)));
    const assets = ['./', ...files];
    const text = fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8')
        .replace("'__VERSION__'", JSON.stringify(hash.digest('hex').slice(0, 16)))
        .replace('__ASSETS__', JSON.stringify(assets));
    fs.writeFileSync(path.join(out, 'sw.js'), text);
}

// The examples and an index of them (file name and first comment line).
function copyExamples(outDir) {
    const from = path.join(repo, 'examples');
    const list = [];
    for (const name of fs.readdirSync(from).filter((n) => n.endsWith('.asm')).sort()) {
        const text = fs.readFileSync(path.join(from, name), 'utf8');
        copy(path.join(from, name), path.join(outDir, name));
        const comment = text.split('\n').find((l) => l.trim().startsWith(';'));
        list.push({ file: name, title: comment ? comment.trim().replace(/^;+\s*/, '') : name });
    }
    fs.writeFileSync(path.join(outDir, 'index.json'), JSON.stringify(list, null, 1));
}

try {
    await build(parseArgs(process.argv.slice(2)));
} catch (e) {
    console.error(`build.mjs: ${e.message}`);
    process.exit(1);
}
