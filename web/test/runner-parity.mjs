// SPDX-License-Identifier: GPL-3.0-or-later
// The wasm core against the native pelmora-run: every example under several
// option sets, then random programs; exit code, standard output, standard
// error and any --hex-out file must be the same byte for byte.
//
//   node web/test/runner-parity.mjs NATIVE_RUNNER WASM_JS [RANDOM_COUNT]
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const [nativeRunner, wasmJs, randomArg] = process.argv.slice(2);
if (!nativeRunner || !wasmJs) {
    console.error('usage: runner-parity.mjs NATIVE_RUNNER WASM_JS [RANDOM_COUNT]');
    process.exit(2);
}
const randomCount = Number(randomArg ?? 200);
const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');

const require = createRequire(import.meta.url);
const factory = require(path.resolve(wasmJs));
// Given the binary, the module needs no fetch (node's is experimental).
const core = await factory({
    wasmBinary: fs.readFileSync(path.resolve(wasmJs).replace(/\.js$/, '.wasm')),
    print: () => {},
    printErr: () => {},
});
core.FS.mkdir('/run');
core.FS.chdir('/run');

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pelmora-parity-'));

function runNative(source, args) {
    fs.writeFileSync(path.join(scratch, 'prog.asm'), source);
    fs.rmSync(path.join(scratch, 'out.hex'), { force: true });
    const r = spawnSync(path.resolve(nativeRunner), [...args, 'prog.asm'],
        { cwd: scratch, encoding: 'latin1', stdio: ['ignore', 'pipe', 'pipe'] });
    if (r.error) throw r.error;
    const code = r.status, out = r.stdout, err = r.stderr;
    const hexPath = path.join(scratch, 'out.hex');
    const hex = fs.existsSync(hexPath) ? fs.readFileSync(hexPath, 'latin1') : null;
    return { code, out, err, hex };
}

function runWasm(source, args) {
    core.FS.writeFile('prog.asm', source);
    try { core.FS.unlink('out.hex'); } catch { /* not there */ }
    const list = new core.StringList();
    for (const a of [...args, 'prog.asm']) list.push_back(a);
    const r = core.runner(list);
    list.delete();
    let hex = null;
    try { hex = Buffer.from(core.FS.readFile('out.hex')).toString('latin1'); } catch { /* none */ }
    // The native side sees bytes; compare the same way.
    const bytes = (s) => Buffer.from(s, 'utf8').toString('latin1');
    return { code: r.code, out: bytes(r.out), err: bytes(r.err), hex };
}

let failures = 0, cases = 0;
function compare(name, source, args) {
    cases++;
    const n = runNative(source, args);
    const w = runWasm(source, args);
    for (const key of ['code', 'out', 'err', 'hex']) {
        if (n[key] !== w[key]) {
            failures++;
            console.error(`DIFF ${name} [${args.join(' ')}] in ${key}\n--- native\n${n[key]}\n--- wasm\n${w[key]}`);
            return;
        }
    }
}

// Every example, with its own inputs, under each way of printing.
const optionSets = [[], ['--json'], ['--listing'], ['--explain'], ['--back', '3'],
    ['--json', '--back', '1'], ['--max-steps', '25', '--dump', '9000-900F'],
    ['--hex-out', 'out.hex'], ['--trace', '--max-steps', '40']];
const examples = fs.readdirSync(path.join(repo, 'examples')).filter((f) => f.endsWith('.asm')).sort();
for (const file of examples) {
    const source = fs.readFileSync(path.join(repo, 'examples', file), 'latin1');
    const input = (source.match(/^; Input\s+(.*)$/m)?.[1] ?? '').trim();
    const inputArgs = input ? input.split(/\s+/) : [];
    for (const set of optionSets) compare(file, source, [...inputArgs, ...set]);
}

// Random straight-line programs with forward jumps, so that every one ends.
let seed = 0x8085;
const rand = (n) => { seed = (seed * 1103515245 + 12345) & 0x7fffffff; return seed % n; };
const pick = (list) => list[rand(list.length)];
const hex2 = () => rand(256).toString(16).toUpperCase().padStart(2, '0');
const regs = ['A', 'B', 'C', 'D', 'E', 'H', 'L'];
const pairs = ['B', 'D', 'H'];
function randomProgram() {
    const lines = ['        LXI H,9000'];
    const count = 5 + rand(30);
    let label = 0;
    for (let i = 0; i < count; i++) {
        const r = pick(regs), s = pick(regs), p = pick(pairs);
        const forms = [
            `MVI ${r},${hex2()}`, `MOV ${r},${s}`, `ADD ${r}`, `ADC ${r}`, `SUB ${r}`, `SBB ${r}`,
            `ANA ${r}`, `XRA ${r}`, `ORA ${r}`, `CMP ${r}`, `ADI ${hex2()}`, `ACI ${hex2()}`,
            `SUI ${hex2()}`, `SBI ${hex2()}`, `ANI ${hex2()}`, `XRI ${hex2()}`, `ORI ${hex2()}`,
            `CPI ${hex2()}`, `INR ${r}`, `DCR ${r}`, `INX ${p}`, `DCX ${p}`, `DAD ${p}`,
            'RLC', 'RRC', 'RAL', 'RAR', 'CMA', 'STC', 'CMC', 'DAA', 'XCHG', `PUSH ${p}`,
            'PUSH PSW', `POP ${p}`, 'POP PSW', `STA 90${hex2()}`, `LDA 90${hex2()}`,
            `MOV M,${r}`, `MOV ${r},M`, `LXI ${p},${hex2()}${hex2()}`, 'LXI H,9000',
            `OUT ${hex2()}`, `IN ${hex2()}`,
        ];
        if (rand(8) === 0) {
            lines.push(`        ${pick(['JZ', 'JNZ', 'JC', 'JNC', 'JP', 'JM', 'JPE', 'JPO'])} L${label}`);
            lines.push(`        ${pick(forms)}`);
            lines.push(`L${label}:`);
            label++;
        } else {
            lines.push(`        ${pick(forms)}`);
        }
    }
    lines.push('        HLT');
    return lines.join('\n') + '\n';
}
const randomSets = [['--json'], ['--explain', '--dump', '9000-90FF'], ['--back', '2']];
for (let i = 0; i < randomCount; i++) {
    compare(`random #${i}`, randomProgram(), pick(randomSets));
}

fs.rmSync(scratch, { recursive: true, force: true });
console.log(`${cases} runs, ${failures} different`);
process.exit(failures === 0 ? 0 : 1);
