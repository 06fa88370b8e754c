// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's Web Worker: the core (pelmora_web.js and .wasm) and one
// session, driven by the messages of client.js.
//
// Messages in: {id, cmd, args}. The first is 'init' ({coreUrl, wasmBinary?}).
// Messages out: {id, ok, result} or {id, ok: false, error} answering one
// command, and {type: 'state', state} while a run goes on.
//
// Commands are carried out in order; a run-type command holds the ones
// after it until it ends. It runs in slices of about SliceMs, and between
// two slices the worker reads its messages: 'stop', 'setBreakpoints' and
// 'setInterrupt' are taken at once, the rest wait for the run to end.
/* eslint-env worker */
'use strict';

const SliceMs = 8;
const ProgressMs = 200;
const RunCommands = new Set(['run', 'slowRun', 'stepOver', 'stepOut', 'runToCursor']);
const AtOnce = new Set(['stop', 'setBreakpoints', 'setInterrupt', 'setSlowPace', 'kitKey', 'setSwitches']);

let core = null;
let session = null;
const queue = [];
let current = null; // the run in progress: {msg, timer, lastPost, stoppers}
let sliceSteps = 200000; // instructions a slice, adjusted to take SliceMs
let slowPaceMs = 30; // between two instructions of Slow Run

// A yield to the event loop without setTimeout's clamping to 4 ms: a
// message to ourselves, which a browser queues behind the page's messages.
// Node (the tests) runs its ports' messages late that way: it has
// setImmediate, which lets them in.
const yieldThen = typeof setImmediate === 'function' ? setImmediate : (() => {
    const channel = new MessageChannel();
    let next = null;
    channel.port1.onmessage = () => {
        const fn = next;
        next = null;
        if (fn) fn();
    };
    return (fn) => {
        next = fn;
        channel.port2.postMessage(0);
    };
})();

function snapshot() {
    const s = session.snapshot();
    // Views into the module's memory: copied before the next call can move it.
    s.memory = session.memoryView().slice();
    s.ports = session.portsView().slice();
    return s;
}

function transferOf(value) {
    const list = [];
    const walk = (v) => {
        if (v && v.memory instanceof Uint8Array) list.push(v.memory.buffer, v.ports.buffer);
    };
    walk(value);
    if (value && value.state) walk(value.state);
    return list;
}

function reply(id, result) {
    self.postMessage({ id, ok: true, result }, transferOf(result));
}

function fail(id, error) {
    self.postMessage({ id, ok: false, error: String(error && error.message ? error.message : error) });
}

function postState() {
    const state = snapshot();
    self.postMessage({ type: 'state', state }, transferOf(state));
}

function dateText(d) {
    const two = (n) => String(n).padStart(2, '0');
    return `${two(d.getDate())}/${two(d.getMonth() + 1)}/${d.getFullYear()}\t` +
        `${two(d.getHours())}:${two(d.getMinutes())}:${two(d.getSeconds())}`;
}

function number(value, fallback = 0) {
    const n = Number(value);
    return Number.isFinite(n) ? Math.trunc(n) : fallback;
}

// The commands that answer at once.
const commands = {
    assemble(source, options = {}) {
        const result = session.assemble(String(source ?? ''), String(options.syntax ?? ''),
            String(options.cpu ?? ''), number(options.radix, 0));
        result.state = snapshot();
        return result;
    },
    step: () => { session.begin('step', 0); return snapshot(); },
    stepBack: () => { session.begin('stepBack', 0); return snapshot(); },
    runBack: () => { session.begin('runBack', 0); return snapshot(); },
    reset: () => { session.begin('reset', 0); return snapshot(); },
    stop: () => snapshot(),
    setBreakpoints(lines) {
        session.setBreakpoints((Array.isArray(lines) ? lines : []).map((l) => number(l)));
        return snapshot();
    },
    setRegister(name, value) {
        if (!session.setRegister(String(name), number(value))) throw new Error(`no register ${name}`);
        return snapshot();
    },
    setFlag(name, on) {
        if (!session.setFlag(String(name), !!on)) throw new Error(`no flag ${name}`);
        return snapshot();
    },
    setMemory(addr, value) { session.setMemory(number(addr), number(value)); return snapshot(); },
    setPort(port, value) { session.setPort(number(port), number(value)); return snapshot(); },
    clearMemory() { session.clearMemory(); return snapshot(); },
    setDevices(devices) {
        const error = session.setDevices((Array.isArray(devices) ? devices : []).map(String));
        return { ok: error === '', error, state: snapshot() };
    },
    kitKey(key, action = 'click') {
        if (!session.kitKey(String(key), String(action))) throw new Error(`no key ${key} on an 8279`);
        return snapshot();
    },
    setSwitches(port, value) { session.setSwitches(number(port), number(value)); return snapshot(); },
    vocabulary(options = {}) {
        return session.vocabulary(String(options.syntax ?? 'classic'), String(options.cpu ?? 'classic'));
    },
    setInterrupt(name, on, rst = 7) {
        if (!session.setInterrupt(String(name), !!on, number(rst, 7))) throw new Error(`no input ${name}`);
        return snapshot();
    },
    setSlowPace(ms) {
        slowPaceMs = Math.max(0, Math.min(2000, number(ms, slowPaceMs)));
        return snapshot();
    },
    exportHex(from, to) {
        const f = from === undefined ? 1 : number(from), t = to === undefined ? 0 : number(to);
        return { ok: true, text: session.exportHex(f, t), error: '', state: snapshot() };
    },
    importHex(text, name = 'the file') {
        const error = session.importHex(String(text ?? ''), String(name));
        return { ok: error === '', error, state: snapshot() };
    },
    loadData(text) {
        const ok = session.loadData(String(text ?? ''));
        return {
            ok,
            error: ok ? '' : 'There was some problem with opening the data file. ' +
                'It is probably not in the right format.',
            state: snapshot(),
        };
    },
    saveData(from, to, now) {
        const text = session.saveData(number(from), number(to), now ? String(now) : dateText(new Date()));
        return { ok: true, text, error: '', state: snapshot() };
    },
    explain: () => session.explain(),
};

function endRun() {
    const run = current;
    current = null;
    // The run's own promise and any stop() waiting for it get the same state.
    for (const id of [run.msg.id, ...run.stoppers]) reply(id, snapshot());
    pump();
}

function slice(run) {
    // Ended by stop() while this slice waited.
    if (run !== current) return;
    run.timer = null;
    const slow = run.msg.cmd === 'slowRun';
    const t0 = performance.now();
    const more = session.continue(slow ? 1 : sliceSteps);
    const took = performance.now() - t0;
    if (!slow) {
        // Towards SliceMs, but never by more than four times at once.
        const scale = took > 0 ? Math.min(4, Math.max(0.25, SliceMs / took)) : 4;
        sliceSteps = Math.max(1000, Math.min(1e9, Math.round(sliceSteps * scale)));
    }
    if (!more) {
        endRun();
        return;
    }
    const now = performance.now();
    if (slow || now - run.lastPost >= ProgressMs) {
        run.lastPost = now;
        postState();
    }
    if (slow) run.timer = setTimeout(() => slice(run), slowPaceMs);
    else yieldThen(() => slice(run));
}

function startRun(msg) {
    const args = msg.args || [];
    if (!session.begin(msg.cmd, msg.cmd === 'runToCursor' ? number(args[0]) : 0)) {
        reply(msg.id, snapshot());
        return false;
    }
    current = { msg, timer: null, lastPost: performance.now(), stoppers: [] };
    postState(); // the phase has changed
    slice(current);
    return true;
}

function stopRun(msg) {
    const run = current;
    run.stoppers.push(msg.id);
    if (run.timer !== null) clearTimeout(run.timer);
    session.stop();
    endRun();
}

function carryOut(msg) {
    try {
        if (RunCommands.has(msg.cmd)) return startRun(msg);
        const fn = commands[msg.cmd];
        if (!fn) throw new Error(`unknown command ${msg.cmd}`);
        reply(msg.id, fn(...(msg.args || [])));
    } catch (e) {
        fail(msg.id, e);
    }
    return false;
}

function pump() {
    while (!current && queue.length > 0) {
        carryOut(queue.shift());
    }
}

async function init(msg) {
    const { coreUrl, wasmBinary } = (msg.args && msg.args[0]) || {};
    try {
        if (typeof PelmoraCore === 'undefined') importScripts(coreUrl);
        // eslint-disable-next-line no-undef
        core = await PelmoraCore({
            wasmBinary,
            locateFile: (file) => new URL(file, coreUrl).href,
            print: () => {},
            printErr: () => {},
        });
        session = new core.Session();
        reply(msg.id, snapshot());
    } catch (e) {
        fail(msg.id, e);
    }
}

self.onmessage = (event) => {
    const msg = event.data;
    if (msg.cmd === 'init') {
        init(msg);
        return;
    }
    if (!session) {
        fail(msg.id, 'the engine is not loaded');
        return;
    }
    if (AtOnce.has(msg.cmd)) {
        if (msg.cmd === 'stop' && current) {
            stopRun(msg);
            return;
        }
        // Between two slices of a run, as the window takes them between polls.
        carryOut(msg);
        return;
    }
    queue.push(msg);
    pump();
};
