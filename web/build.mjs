// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the page into a folder of static files:
//
//   node web/build.mjs OUTDIR [--core DIR]
//
// main.js (the page, with CodeMirror) and worker.js (the engine) bundled by
// esbuild, the core's pelmora_web.js/.wasm (default build-web/web), the
// service worker, the manifest, the icons and the examples.
import * as esbuild from 'esbuild';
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
    for (const name of ['index.html', 'manifest.webmanifest', 'sw.js']) {
        const from = path.join(webDir, name);
        if (fs.existsSync(from)) copy(from, path.join(out, name));
    }
    const icons = path.join(webDir, 'icons');
    if (fs.existsSync(icons)) {
        for (const name of fs.readdirSync(icons)) copy(path.join(icons, name), path.join(out, 'icons', name));
    }
    copyExamples(path.join(out, 'examples'));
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
