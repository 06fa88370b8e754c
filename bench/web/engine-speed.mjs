// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's speed in Debian's chromium (headless, through playwright-core)
// against the native runner, on one long loop:
//   - the first run in a fresh page (the wasm still in its baseline tier),
//   - the best of the runs after it (warmed up),
//   - the native pelmora-run on the same program (best of six, run in
//     turn with the browser's),
//   - Stop: from stop() to its answer, during a run, several times.
// The engine runs as the page runs it: client.js, worker.js in a Web Worker,
// the run in slices.
//
//   node bench/web/engine-speed.mjs NATIVE_RUNNER CORE_DIR   (CORE_DIR: build-web/web)
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

import { serveStatic } from '../../web/tools/serve.mjs';

const [runner, coreDir] = process.argv.slice(2);
if (!runner || !coreDir) {
    console.error('usage: engine-speed.mjs NATIVE_RUNNER CORE_DIR');
    process.exit(2);
}
const webDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../web');
const { chromium } = createRequire(path.join(webDir, 'package.json'))('playwright-core');

// About 1.07 thousand million instructions: three nested loops.
const Loop = `        MVI C,10
LOOP3:  MVI B,FF
LOOP2:  LXI D,FFFF
LOOP1:  DCX D
        MOV A,E
        ORA D
        JNZ LOOP1
        DCR B
        JNZ LOOP2
        DCR C
        JNZ LOOP3
        HLT
`;
const Forever = 'LOOP: INR A\nJMP LOOP\n';

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pelmora-figures-'));
try {
    // The native runner; its runs go between the browser's, so that both
    // meet the same load on a shared machine.
    fs.writeFileSync(path.join(scratch, 'loop.asm'), Loop);
    let nativeBest = Infinity, instructions = 0;
    const runNative = () => {
        const t0 = process.hrtime.bigint();
        const r = spawnSync(path.resolve(runner), ['--max-steps', '2000000000', '--json', 'loop.asm'],
            { cwd: scratch, encoding: 'utf8' });
        const ms = Number(process.hrtime.bigint() - t0) / 1e6;
        if (r.status !== 0) throw new Error(`runner: ${r.stderr}`);
        nativeBest = Math.min(nativeBest, ms);
    };

    // The engine's files and a page that loads it.
    const site = path.join(scratch, 'site');
    fs.mkdirSync(site);
    for (const f of ['client.js', 'worker.js']) fs.copyFileSync(path.join(webDir, 'src/engine', f), path.join(site, f));
    for (const f of ['pelmora_web.js', 'pelmora_web.wasm']) fs.copyFileSync(path.join(coreDir, f), path.join(site, f));
    fs.writeFileSync(path.join(site, 'index.html'), `<!doctype html><meta charset="utf-8"><title>figures</title>
<script type="module">
import { Engine } from './client.js';
window.engineReady = Engine.create().then((e) => { window.engine = e; return true; });
</script>`);
    const { server, url } = await serveStatic(site);
    const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
    try {
        const page = await browser.newPage();
        await page.goto(url);
        await page.evaluate(() => window.engineReady);
        const timeRun = (source) => page.evaluate(async (src) => {
            await window.engine.assemble(src, { syntax: 'classic', cpu: 'classic' });
            const t0 = performance.now();
            const s = await window.engine.run();
            return { ms: performance.now() - t0, report: s.report, instructions: s.instructions };
        }, source);
        const runs = [];
        for (let i = 0; i < 6; i++) {
            runs.push(await timeRun(Loop));
            runNative();
        }
        instructions = runs[0].instructions;
        const first = runs[0].ms;
        const warm = Math.min(...runs.slice(1).map((r) => r.ms));

        const stops = await page.evaluate(async (src) => {
            const e = window.engine;
            await e.assemble(src, { syntax: 'classic', cpu: 'classic' });
            const times = [];
            for (let i = 0; i < 10; i++) {
                const running = e.run();
                await new Promise((r) => setTimeout(r, 150 + 37 * i));
                const t0 = performance.now();
                await e.stop();
                times.push(performance.now() - t0);
                await running;
            }
            return times;
        }, Forever);

        const rate = (ms) => instructions / ms / 1000; // M instructions/s
        const chromiumVersion = browser.version();
        console.log(`chromium ${chromiumVersion}, ${os.cpus().length} cores, load ${os.loadavg()[0].toFixed(1)}`);
        console.log(`loop: ${instructions} instructions`);
        console.log(`native pelmora-run   ${nativeBest.toFixed(0)} ms  ${rate(nativeBest).toFixed(0)} M instr/s`);
        console.log(`chromium first run   ${first.toFixed(0)} ms  ${rate(first).toFixed(0)} M instr/s  (${(nativeBest / first).toFixed(2)} of native)`);
        console.log(`chromium warmed up   ${warm.toFixed(0)} ms  ${rate(warm).toFixed(0)} M instr/s  (${(nativeBest / warm).toFixed(2)} of native)`);
        stops.sort((a, b) => a - b);
        console.log(`stop latency         median ${stops[5].toFixed(1)} ms, worst ${stops.at(-1).toFixed(1)} ms of ${stops.length}`);
        const wasm = fs.readFileSync(path.join(coreDir, 'pelmora_web.wasm'));
        const glue = fs.readFileSync(path.join(coreDir, 'pelmora_web.js'));
        const { gzipSync } = await import('node:zlib');
        console.log(`core: pelmora_web.wasm ${(wasm.length / 1024).toFixed(0)} KiB (${(gzipSync(wasm, { level: 9 }).length / 1024).toFixed(0)} KiB gzipped), ` +
            `pelmora_web.js ${(glue.length / 1024).toFixed(0)} KiB (${(gzipSync(glue, { level: 9 }).length / 1024).toFixed(0)} KiB gzipped)`);
    } finally {
        await browser.close();
        server.close();
    }
} finally {
    fs.rmSync(scratch, { recursive: true, force: true });
}
