// SPDX-License-Identifier: GPL-3.0-or-later
// The page's engine: the session's run in slices against one run, and the
// worker's commands through client.js against the runner of the same core.
//
//   node web/test/session.mjs WASM_JS
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { test } from 'node:test';

import { startEngine } from './support/node-engine.mjs';

const wasmJs = path.resolve(process.argv[2] ?? 'build-web/web/pelmora_web.js');
const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const require = createRequire(import.meta.url);
const core = await require(wasmJs)({
    wasmBinary: fs.readFileSync(wasmJs.replace(/\.js$/, '.wasm')),
    print: () => {},
    printErr: () => {},
});

// The runner of the same module, as pelmora-run prints --json.
function runnerJson(source, args = []) {
    core.FS.writeFile('/prog.asm', source);
    const list = new core.StringList();
    for (const a of [...args, '--json', '/prog.asm']) list.push_back(a);
    const r = core.runner(list);
    list.delete();
    return { code: r.code, json: r.out ? JSON.parse(r.out) : null, err: r.err };
}

// The session's snapshot with copies of memory and ports, as the worker takes it.
function snapshotOf(session) {
    const s = session.snapshot();
    s.memory = session.memoryView().slice();
    s.ports = session.portsView().slice();
    return s;
}

function plain(state) {
    const s = { ...state };
    s.memory = Buffer.from(s.memory).toString('hex');
    s.ports = Buffer.from(s.ports).toString('hex');
    return s;
}

const hex = (n, w) => n.toString(16).toUpperCase().padStart(w, '0');

// A subroutine called in a loop that runs long enough for many slices.
const Looping = `        LXI SP,FFF0
        MVI B,03
OUTER:  LXI D,0400
INNER:  CALL WORK
        DCX D
        MOV A,D
        ORA E
        JNZ INNER
        DCR B
        JNZ OUTER
        HLT
WORK:   PUSH B
        MVI C,05
SPIN:   DCR C
        JNZ SPIN
        STA 9000
        POP B
        RET
`;
// Lines after the label split (LOOP: goes on a line of its own).
const CallLine = 6, DcxLine = 7, SpinLine = 20;

// Each command as one slice and in slices of every size given, from the
// same start: the same state at the end, every field of the snapshot.
test('a run in slices ends exactly as one run does', () => {
    const cases = [
        { name: 'run to HLT', setup: [], command: 'run' },
        { name: 'run to a breakpoint', setup: [], breakpoints: [SpinLine], command: 'run' },
        { name: 'step over a CALL', setup: ['step', 'step', 'step'], command: 'stepOver' },
        { name: 'step out', setup: ['step', 'step', 'step', 'step'], command: 'stepOut' },
        { name: 'run to cursor', setup: [], command: 'runToCursor', line: DcxLine },
        { name: 'step over into a breakpoint', setup: ['step', 'step', 'step'], breakpoints: [SpinLine], command: 'stepOver' },
    ];
    for (const c of cases) {
        const results = [];
        for (const size of [1e12, 1, 7, 1000]) {
            const s = new core.Session();
            const a = s.assemble(Looping, 'classic', 'classic', 16);
            assert.ok(a.ok, a.errors[0]?.message);
            s.setBreakpoints(c.breakpoints ?? []);
            for (const cmd of c.setup) s.begin(cmd, 0);
            let slices = 0;
            if (s.begin(c.command, c.line ?? 0)) {
                while (s.continue(size)) slices++;
            }
            const end = plain(snapshotOf(s));
            // Then Step Back twice: history is the same too.
            s.begin('stepBack', 0);
            s.begin('stepBack', 0);
            results.push({ size, slices, end, back: plain(snapshotOf(s)) });
            s.delete();
        }
        const [one, ...sliced] = results;
        assert.equal(one.slices, 0, `${c.name}: one slice`);
        for (const r of sliced) {
            assert.ok(r.slices > 0 || r.size >= 1000, `${c.name}: slices of ${r.size}`);
            assert.deepEqual(r.end, one.end, `${c.name}: slices of ${r.size}`);
            assert.deepEqual(r.back, one.back, `${c.name}: back after slices of ${r.size}`);
        }
    }
});

test('slow run in slices stops ahead of a breakpoint and at the end as the window does', () => {
    const s = new core.Session();
    s.assemble('MVI A,02\nLOOP: DCR A\nJNZ LOOP\nHLT\n', 'classic', 'classic', 16);
    s.setBreakpoints([4]); // JNZ LOOP
    assert.ok(s.begin('slowRun', 0));
    let steps = 0;
    while (s.continue(1)) steps++;
    let st = snapshotOf(s);
    assert.equal(st.registers.PC, 0x8003);
    assert.equal(st.line, 4);
    assert.equal(st.phase, 'stopped');
    assert.equal(st.message, 'Breakpoint at line 4 (8003h)');
    assert.equal(st.instructions, 2);
    s.setBreakpoints([]);
    assert.ok(s.begin('slowRun', 0));
    while (s.continue(1));
    st = snapshotOf(s);
    // Up to the HLT: PC on it, no highlight, Halted cleared, nothing reset.
    assert.equal(st.registers.PC, 0x8006);
    assert.equal(st.line, 0);
    assert.equal(st.phase, 'stopped');
    assert.equal(st.report, null);
    assert.ok(st.tStates > 0);
    s.delete();
});

const examples = fs.readdirSync(path.join(repo, 'examples')).filter((f) => f.endsWith('.asm')).sort();

// An example's inputs ("; Input --mem 9000=9C,8B --port 01=25 ...") as the
// session's edits after assembly; null when it needs more than these.
function exampleInputs(source) {
    const words = (source.match(/^; Input\s+(.*)$/m)?.[1] ?? '').trim().split(/\s+/).filter(Boolean);
    const inputs = { args: words, syntax: 'classic', cpu: 'classic', memory: [], ports: [] };
    for (let i = 0; i < words.length; i++) {
        const [option, value] = [words[i], words[i + 1]];
        if (option === '--syntax') inputs.syntax = value;
        else if (option === '--full-8085') { inputs.cpu = 'full'; continue; }
        else if (option === '--mem') {
            const [at, bytes] = value.split('=');
            bytes.split(',').forEach((b, k) => inputs.memory.push([parseInt(at, 16) + k, parseInt(b, 16)]));
        } else if (option === '--port') {
            const [port, byte] = value.split('=');
            inputs.ports.push([parseInt(port, 16), parseInt(byte, 16)]);
        } else return null;
        i++;
    }
    return inputs;
}

test('the session runs every example as the runner does', () => {
    let compared = 0;
    let kit = 0; // the trainer kit's programs need their chips attached
    for (const file of examples) {
        const source = fs.readFileSync(path.join(repo, 'examples', file), 'latin1');
        if (/^; Input .*--device /m.test(source)) {
            kit++;
            continue;
        }
        const inputs = exampleInputs(source);
        if (!inputs) continue; // interrupts on a schedule: the parity test's
        const native = runnerJson(source, [...inputs.args, '--max-steps', '5000000']);
        assert.equal(native.code, 0, `${file}: ${native.err}`);
        // A new machine each, as the runner's.
        const session = new core.Session();
        const a = session.assemble(source, inputs.syntax, inputs.cpu, 16);
        assert.ok(a.ok, `${file}: ${a.errors[0]?.message}`);
        for (const [at, byte] of inputs.memory) session.setMemory(at, byte);
        for (const [port, byte] of inputs.ports) session.setPort(port, byte);
        if (session.begin('run', 0)) while (session.continue(100000));
        const s = snapshotOf(session);
        session.delete();
        const r = native.json;
        for (const name of ['A', 'B', 'C', 'D', 'E', 'H', 'L']) {
            assert.equal(hex(s.registers[name], 2), r.registers[name], `${file} register ${name}`);
        }
        for (const name of ['S', 'Z', 'AC', 'P', 'CY']) {
            assert.equal(s.flags[name] ? 1 : 0, r.flags[name], `${file} flag ${name}`);
        }
        assert.match(s.report, new RegExp(`\\(${r.tstates} T-States\\)$`), file);
        // The report's Reset.
        assert.equal(s.registers.SP, 0xFFF0, file);
        assert.equal(s.tStates, 0, file);
        assert.equal(s.phase, 'idle', file);
        compared++;
    }
    assert.ok(compared >= examples.length - kit - 2, `only ${compared} examples compared`);
});

test('the engine\'s commands', async (t) => {
    const engine = await startEngine(wasmJs);
    t.after(() => engine.terminate());

    await t.test('assembly errors, the label split and the hint', async () => {
        let a = await engine.assemble('MVI A,05\nLOOP: DCR A\nJNZ NOWHERE\n', { syntax: 'classic', cpu: 'classic' });
        assert.equal(a.ok, false);
        assert.equal(a.text, 'MVI A,05\nLOOP: \nDCR A\nJNZ NOWHERE\n');
        assert.equal(a.error.line, a.errors[0].line);
        assert.ok(a.error.message.length > 0);
        assert.equal(a.state.assembled, false);
        assert.deepEqual(await engine.run().then((s) => s.phase), 'idle');

        a = await engine.assemble('COUNT EQU 5\nMVI A,COUNT\nHLT\n', { syntax: 'classic' });
        assert.equal(a.ok, false);
        assert.match(a.hint, /extended syntax/i);

        a = await engine.assemble('ORG 2000H\nMVI A,UNDEF1\nMVI B,UNDEF2\nHLT\n', { syntax: 'extended' });
        assert.equal(a.ok, false);
        assert.deepEqual(a.errors.map((e) => e.line), [2, 3]);

        a = await engine.assemble('ORG 2000H\nMVI A,5\nHLT\n', { syntax: 'extended' });
        assert.ok(a.ok);
        assert.equal(a.state.registers.PC, 0x2000);
        assert.equal(a.state.syntax, 'extended');
        assert.match(a.listing.at(-1), /2000h/);
    });

    await t.test('steps, changes, explanations, step back and its edits', async () => {
        await engine.assemble('MVI A,3A\nMVI B,C6\nADD B\nSTA 9000\nHLT\n', { syntax: 'classic', cpu: 'classic' });
        await engine.setMemory(0x9000, 0x11);
        await engine.step();
        await engine.step();
        let s = await engine.step();
        assert.equal(s.registers.A, 0);
        assert.deepEqual(s.changed.registers.sort(), ['A', 'PC']);
        assert.ok(s.changed.flags.includes('Z') && s.changed.flags.includes('CY'));
        assert.match(s.explanation.line, /^ADD B: 3A \+ C6 = 100h, A = 00; Z=1/);
        assert.equal(s.line, 4);
        assert.equal(s.cycles.text, 'ADD B');
        s = await engine.step();
        assert.deepEqual(s.changed.memory, [0x9000]);
        assert.match(s.cycles.line, /MW 9000 00/);
        // The window's Timing Diagram of that step, in both inks.
        assert.match(s.timing.heading, /^8005h +STA 9000 +13 T-states$/);
        for (const svg of [s.timing.light, s.timing.dark]) {
            assert.match(svg, /<svg[^>]*>/);
            assert.match(svg, /<title>Timing diagram of STA 9000<\/title>/);
        }
        assert.notEqual(s.timing.light, s.timing.dark);
        assert.equal(s.timingSvg, s.timing.light);

        // An edit between two commands is one position of history.
        s = await engine.setRegister('C', 0x42);
        assert.equal(s.registers.C, 0x42);
        s = await engine.setMemory(0x9001, 0x99);
        assert.equal(s.memory[0x9001], 0x99);
        s = await engine.stepBack();
        assert.equal(s.registers.C, 0);
        assert.equal(s.memory[0x9001], 0);
        assert.equal(s.registers.PC, 0x8008);
        s = await engine.stepBack();
        assert.equal(s.memory[0x9000], 0x11);
        assert.equal(s.registers.PC, 0x8005);
        assert.match(s.explanation.line, /^ADD B/);
        s = await engine.runBack();
        assert.equal(s.registers.PC, 0x8000);
        assert.equal(s.memory[0x9000], 0);
        assert.equal(s.canStepBack, false);
        s = await engine.stepBack();
        assert.equal(s.message, 'Nothing to step back to');

        s = await engine.setFlag('CY', true);
        assert.equal(s.flags.CY, true);
        assert.equal(s.flagByte & 1, 1);
        await assert.rejects(engine.setFlag('K', true), /no flag/);
        await assert.rejects(engine.setRegister('Q', 1), /no register/);
        s = await engine.setPort(0x10, 0x55);
        assert.equal(s.ports[0x10], 0x55);
    });

    await t.test('breakpoints, run to cursor, step out, reset', async () => {
        await engine.assemble(Looping, { syntax: 'classic', cpu: 'classic' });
        let s = await engine.setBreakpoints([SpinLine]);
        s = await engine.run();
        assert.equal(s.phase, 'stopped');
        assert.equal(s.line, SpinLine);
        assert.match(s.message, /^Breakpoint at line 20 \(/);
        s = await engine.stepOut();
        assert.equal(s.line, DcxLine);
        assert.equal(s.stack[0].value, s.memory[s.registers.SP] | s.memory[s.registers.SP + 1] << 8);
        await engine.setBreakpoints([]);
        s = await engine.runToCursor(CallLine + 1);
        assert.equal(s.line, DcxLine);
        assert.equal(s.message, '');
        s = await engine.runToCursor(999);
        assert.equal(s.message, 'No instruction on line 999 or after it');
        s = await engine.reset();
        assert.equal(s.registers.PC, 0x8000);
        assert.equal(s.phase, 'idle');
        s = await engine.step();
        s = await engine.step();
        s = await engine.step(); // CALL WORK
        s = await engine.step(); // PUSH B
        s = await engine.step();
        assert.match(s.stack[0].note, /^PUSH B at [0-9A-F]{4}h \(line \d+\)$/);
        assert.match(s.stack[1].note, /^return address of CALL at 8008h \(line 6\)$/);
        s = await engine.run();
        assert.equal(s.stack.every((w) => w.note === ''), true);
        assert.match(s.report, /^End of code encountered\./);
    });

    await t.test('stop ends a run and a slow run', async () => {
        await engine.assemble('LOOP: INR A\nJMP LOOP\n', { syntax: 'classic', cpu: 'classic' });
        const states = [];
        const listen = (e) => states.push(e.detail.phase);
        engine.addEventListener('state', listen);
        const running = engine.run();
        await new Promise((r) => setTimeout(r, 300));
        const stopped = await engine.stop();
        const ended = await running;
        assert.equal(stopped.phase, 'stopped');
        assert.equal(ended.phase, 'stopped');
        assert.equal(stopped.tStates, ended.tStates);
        assert.ok(ended.instructions > 1000);
        assert.ok(states.includes('running'));
        // A command given during the run waited for it.
        const slow = engine.slowRun();
        const after = engine.step();
        await new Promise((r) => setTimeout(r, 150));
        const s = await engine.stop();
        assert.equal((await slow).phase, 'stopped');
        assert.ok(s.instructions >= 1);
        assert.equal((await after).instructions, 1);
        assert.ok(states.includes('slow'));
        engine.removeEventListener('state', listen);
        assert.equal((await engine.stop()).phase, 'stopped'); // nothing to stop
    });

    await t.test('interrupts from outside during a run', async () => {
        let a = await engine.assemble('LOOP: JMP LOOP\n', { syntax: 'classic', cpu: 'full' });
        assert.ok(a.ok, a.error?.message);
        assert.equal(a.state.cpu, 'full');
        assert.equal(a.state.interrupts.M75, true);
        // TRAP's vector holds a HLT: taking it ends the run by itself.
        await engine.setMemory(0x24, 0x76);
        const running = engine.run();
        await new Promise((r) => setTimeout(r, 100));
        await engine.setInterrupt('TRAP', true);
        const s = await running;
        assert.match(s.report, /^End of code encountered\./);
        assert.equal(s.phase, 'idle');
        await assert.rejects(engine.setInterrupt('NMI', true), /no input/);
        a = await engine.assemble('HLT\n', { cpu: 'classic' });
        assert.equal(a.state.interrupts, null);
    });

    await t.test('Intel HEX and data files', async () => {
        await engine.assemble('MVI A,05\nSTA 9000\nHLT\n', { syntax: 'classic', cpu: 'classic' });
        let r = await engine.exportHex();
        assert.equal(r.text, ':068000003E0532009076FF\r\n:00000001FF\r\n');
        r = await engine.exportHex(0x8000, 0x8001);
        assert.equal(r.text, ':028000003E053B\r\n:00000001FF\r\n');
        let l = await engine.importHex(':02900000ABCDF6\r\n:00000001FF\r\n', 'x.hex');
        assert.ok(l.ok, l.error);
        assert.equal(l.state.memory[0x9000], 0xAB);
        assert.equal(l.state.message, 'Loaded 2 bytes at 9000h-9001h');
        l = await engine.importHex(':02900000ABCD00\r\n', 'bad.hex');
        assert.equal(l.ok, false);
        assert.match(l.error, /^Nothing was loaded from bad\.hex\.\nLine 1: checksum/);
        const saved = await engine.saveData(0x9000, 0x9001, '01/02/2027\t10:00:00');
        assert.match(saved.text, /^; Data file created on 01\/02\/2027 at 10:00:00\r\n/);
        await engine.setMemory(0x9000, 0);
        await engine.setMemory(0x9001, 0);
        l = await engine.loadData(saved.text);
        assert.ok(l.ok);
        assert.equal(l.state.memory[0x9001], 0xCD);
        l = await engine.loadData('FFFF: 01 02\r\n');
        assert.equal(l.ok, false);
        assert.match(l.error, /not in the right format/);
    });

    await t.test('Clear, and the words the editor colours', async () => {
        await engine.assemble('MVI A,05\nSTA 9000\nHLT\n', { syntax: 'classic', cpu: 'classic' });
        await engine.step();
        let s = await engine.clearMemory();
        assert.equal(s.memory.every((b) => b === 0), true);
        assert.equal(s.assembled, false);
        assert.equal((await engine.step()).registers.PC, 0x8002); // nothing ran
        s = await engine.stepBack();
        assert.equal(s.memory[0x8000], 0x3E);
        assert.equal(s.assembled, true);

        const classic = await engine.vocabulary({ syntax: 'classic', cpu: 'classic' });
        assert.equal(classic.mnemonics.length, 75);
        assert.deepEqual(classic.directives, []);
        assert.equal(classic.mnemonics.includes('RIM'), false);
        const full = await engine.vocabulary({ syntax: 'extended', cpu: 'full' });
        assert.ok(full.mnemonics.includes('RIM') && full.mnemonics.includes('RST'));
        assert.ok(full.directives.includes('ORG') && full.directives.includes('EQU'));
        const chip = await engine.vocabulary({ cpu: 'intel' });
        assert.ok(chip.mnemonics.length > full.mnemonics.length);
    });

    await t.test('the kit: chips on the ports, keys, switches, digits', async () => {
        let r = await engine.setDevices(['8255@80', '8279@C0,digits=8']);
        assert.ok(r.ok, r.error);
        assert.deepEqual(r.state.kit.devices.map((d) => [d.kind, d.base]), [['8255', 0x80], ['8279', 0xC0]]);
        r = await engine.setDevices(['8255@80', '8279@82']);
        assert.equal(r.ok, false);
        assert.match(r.error, /^8279@82: /);
        assert.equal(r.state.kit.devices.length, 2); // all or nothing
        assert.equal((await engine.setDevices(['9999@10'])).ok, false);

        const source = `MVI A,90
OUT C1
MVI A,06
OUT C0
IN 81
MOV B,A
MVI A,89
OUT 83
MVI A,55
OUT 80
WAIT: IN C1
ANI 07
JZ WAIT
MVI A,40
OUT C1
IN C0
HLT
`;
        await engine.assemble(source, { syntax: 'classic', cpu: 'classic' });
        // Port B of the 8255 is an input until the control word: its switches.
        await engine.setSwitches(0x81, 0xA5);
        const running = engine.run();
        await new Promise((r) => setTimeout(r, 50));
        await engine.kitKey('5'); // the program waits for a key
        const s = await running;
        assert.match(s.report, /^End of code encountered\./);
        const [ppi, kdc] = s.kit.devices;
        assert.equal(s.registers.B, 0xA5);
        assert.equal(s.registers.A, 0x05);
        assert.equal(ppi.pins.A, 0x55);
        assert.equal(ppi.outputs.A, 0xFF);
        assert.equal(kdc.digits.length, 8);
        assert.equal(kdc.digits[0], 0x06); // b and c: a 1
        assert.match(kdc.text, /^1/);
        await assert.rejects(engine.kitKey('NOKEY'), /no key/);
        assert.equal((await engine.setDevices([])).state.kit, null);
    });

    await t.test('explain after a run', async () => {
        await engine.assemble('MVI A,3A\nADI C6\nHLT\n', { syntax: 'classic', cpu: 'classic' });
        const s = await engine.run();
        assert.equal(s.explanation, null);
        // The report's Reset came last: no instruction led here.
        assert.equal(await engine.explain(), null);
        await engine.stepBack();
        assert.equal((await engine.explain()).line, 'HLT: flags unchanged');
        await engine.stepBack();
        assert.match((await engine.explain()).line, /^ADI C6: 3A \+ C6 = 100h/);
    });
});
