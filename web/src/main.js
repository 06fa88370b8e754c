// SPDX-License-Identifier: GPL-3.0-or-later
// The page: the editor, the command buttons and the machine's views over the
// engine (the core in a Web Worker). The work is kept in the browser.
import './ui/styles.css';
import { Engine } from './engine/client.js';
import { SourceEditor } from './ui/editor.js';
import { buildCommandRow, enabledCommands, commandForKey } from './ui/commands.js';
import { RegisterPanel } from './ui/registers.js';
import { MemoryGrid, PortGrid } from './ui/memory.js';
import { loadWork, saveWork } from './ui/storage.js';
import { shareFragment, readShareFragment } from './ui/share.js';
import { pickFile, saveFile, download, toCrLf } from './ui/files.js';
import { hex4, parseHex } from './ui/hex.js';
import { showStack, showCycles, KitView } from './ui/views.js';

const $ = (id) => document.getElementById(id);

const page = {
    engine: null,
    state: null,
    ready: false, // assembled, and not edited since
    fileName: 'Untitled.asm',
    fileHandle: null,
    modified: false,
    options: { syntax: 'classic', cpu: 'classic', radix: 16 },
};
window.pelmora = page; // for the page tests and the curious

function setStatus(text) {
    $('lblRunStatus').textContent = text;
}

// ---- the work kept between visits -------------------------------------

let saveTimer = 0;
function keepWork() {
    clearTimeout(saveTimer);
    saveTimer = setTimeout(keepWorkNow, 300);
}
function keepWorkNow() {
    clearTimeout(saveTimer);
    saveWork({
        source: editor.text,
        fileName: page.fileName,
        modified: page.modified,
        breakpoints: editor.breakpointLines(),
        options: page.options,
        columns: memory.starts,
        devices: page.devices ?? '',
    });
}
addEventListener('pagehide', keepWorkNow);
document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') keepWorkNow();
});

// ---- the editor -------------------------------------------------------

const editor = new SourceEditor($('editor'), {
    onChange() {
        // An edit makes the assembled program another text's.
        if (page.ready) {
            page.ready = false;
            updateCommands();
        }
        setModified(true);
        keepWork();
    },
    onBreakpoints(lines) {
        page.engine?.setBreakpoints(lines).catch(() => {});
        keepWork();
    },
});

function setModified(on) {
    page.modified = on;
    $('lblModified').textContent = on ? ' (modified)' : '';
}

function setFileName(name) {
    page.fileName = name;
    $('lblFile').textContent = name;
    document.title = `${name} - Pelmora 8085 Simulator`;
}

// ---- the machine's views ----------------------------------------------

page.editor = editor;

const registers = new RegisterPanel($('regs'), $('flags'), {
    onRegister: (name, value) => command((e) => e.setRegister(name, value)),
    onFlag: (name, on) => command((e) => e.setFlag(name, on)),
});
const memory = new MemoryGrid($('grdRAM'), {
    onMemory: (address, value) => command((e) => e.setMemory(address, value)),
    onColumns: () => keepWork(),
});
const ports = new PortGrid($('grdPorts'), { onPort: (port, value) => command((e) => e.setPort(port, value)) });

const kit = new KitView($('kit'), {
    setSwitches: (port, value) => command((e) => e.setSwitches(port, value)),
    kitKey: (key) => command((e) => e.kitKey(key)),
});

// The chips typed in ("8255@80, 8279@C0"), attached all or none.
async function attachDevices(text, quiet = false) {
    const devices = splitDevices(text);
    const result = await command((e) => e.setDevices(devices));
    if (!result) return;
    if (!result.ok) setStatus(result.error);
    else {
        page.devices = text.trim();
        keepWork();
        if (!quiet) setStatus(devices.length ? 'The kit is attached.' : 'No chips on the ports.');
    }
}
// Devices are separated by spaces or ";": a comma belongs to a device's wiring
// options ("8279@C0,digits=8") unless a new "KIND@" follows it.
function splitDevices(text) {
    return text.split(/[\s;]+|,(?=\s*\w+@)/).map((s) => s.trim().replace(/,$/, '')).filter(Boolean);
}
$('cmdAttach').addEventListener('click', () => attachDevices($('txtDevices').value));
$('txtDevices').addEventListener('keydown', (e) => {
    if (e.key === 'Enter') attachDevices($('txtDevices').value);
});

function busy() {
    return page.state?.phase === 'running' || page.state?.phase === 'slow';
}

function show(state) {
    page.state = state;
    document.body.dataset.phase = state.phase;
    // Memory Clear, for one, leaves no program to run.
    if (!state.assembled) page.ready = false;
    const editable = !busy();
    registers.show(state, editable);
    $('txtTstates').textContent = String(state.tStates);
    $('txtInstructions').textContent = String(state.instructions);
    memory.show(state);
    if ($('secPorts').open) ports.show(state);
    const ex = state.explanation;
    $('lblExplain').textContent = ex?.line ?? '';
    if ($('secStack').open) showStack($('lstStack'), state);
    if ($('secTiming').open) showCycles($('lblCycles'), $('imgTiming'), state);
    kit.show(state.kit);
    if (state.report) setStatus(state.report);
    else if (state.message) setStatus(state.message);
    // The line of PC at a stop and at each step of Slow Run, as the window
    // selects it; none while Run goes on or when nothing is under way.
    const atStop = state.phase === 'stopped' || state.phase === 'slow' || state.phase === 'halted';
    editor.showPcLine(atStop ? state.line : 0, atStop);
    updateCommands();
}
// The timing diagram has inks for either scheme.
window.matchMedia('(prefers-color-scheme: dark)').addEventListener('change', () => page.state && show(page.state));
for (const id of ['secPorts', 'secStack', 'secTiming']) {
    $(id).addEventListener('toggle', () => page.state && show(page.state));
}

// ---- commands ---------------------------------------------------------

const buttons = buildCommandRow($('commands'), (id) => runCommand(id));

function updateCommands() {
    const on = enabledCommands({
        ready: page.ready,
        phase: page.state?.phase ?? 'idle',
        canStepBack: page.state?.canStepBack ?? false,
        engineReady: page.engine !== null,
    });
    for (const [id, button] of buttons) button.disabled = !on.has(id);
    // A run holds the program and the machine; the machine's own commands
    // also need the engine.
    const idle = !busy();
    for (const id of ['cmdNew', 'cmdOpen', 'lstExamples', 'lstSyntax', 'lstCpu', 'lstRadix']) $(id).disabled = !idle;
    for (const id of ['cmdClear', 'cmdExportHex', 'cmdImportHex', 'cmdSaveData', 'cmdLoadData', 'cmdAttach']) {
        $(id).disabled = !idle || page.engine === null;
    }
    // The classic processor has no interrupts.
    const interrupts = page.engine !== null && page.options.cpu !== 'classic';
    for (const b of document.querySelectorAll('[data-interrupt]')) b.disabled = !interrupts;
    $('lstIntrRst').disabled = !interrupts;
    $('chkSid').disabled = !interrupts;
    $('lblInterruptHint').hidden = interrupts;
}

// Runs fn(engine); the state it gives comes as the engine's 'state' event.
// Errors go to the status line.
async function command(fn) {
    if (!page.engine) return null;
    pending(+1);
    try {
        return await fn(page.engine);
    } catch (e) {
        setStatus(String(e?.message ?? e));
        return null;
    } finally {
        pending(-1);
    }
}

// How many commands are under way (for the page tests to wait on).
let pendingCount = 0;
function pending(delta) {
    pendingCount += delta;
    document.body.dataset.pending = String(pendingCount);
}

async function assemble() {
    pending(+1);
    try {
        await assembleNow();
    } finally {
        pending(-1);
    }
}

async function assembleNow() {
    setStatus('');
    const result = await command((e) => e.assemble(editor.text, page.options));
    if (!result) return;
    // The classic syntax puts each label on a line of its own: the editor
    // shows the text the lines of the result count in.
    if (typeof result.text === 'string') editor.takeText(result.text);
    const errors = result.ok ? [] : (result.errors?.length ? result.errors : result.error ? [result.error] : []);
    editor.showErrors(errors);
    showListing(result.listing ?? []);
    if (result.ok) {
        page.ready = true;
        await page.engine.setBreakpoints(editor.breakpointLines());
        setStatus('Assembled.');
    } else {
        page.ready = false;
        const lines = errors.map((e) => `Line ${e.line}: ${e.message}`);
        if (result.hint) lines.push(result.hint);
        setStatus(lines.join('\n') || 'Error');
        editor.focus();
    }
    updateCommands();
}

function showListing(rows) {
    $('txtListing').textContent = rows.join('\n');
    $('cmdExportListing').disabled = rows.length === 0;
}
$('cmdExportListing').disabled = true;
$('cmdExportListing').addEventListener('click', () => {
    const text = $('txtListing').textContent;
    if (text) download(page.fileName.replace(/\.[^.]*$/, '') + '.lst', toCrLf(`${text}\n`));
});

async function runCommand(id) {
    const button = buttons.get(id);
    if (button?.disabled) return;
    switch (id) {
        case 'assemble': return assemble();
        case 'toggleBreakpoint': return editor.toggleBreakpoint();
        case 'clearBreakpoints': return editor.clearBreakpoints();
        case 'runToCursor': return command((e) => e.runToCursor(editor.caretLine()));
        case 'stop': return command((e) => e.stop());
        default: {
            if (['run', 'slowRun', 'step', 'stepOver', 'stepOut'].includes(id)) setStatus('');
            return command((e) => e[id]());
        }
    }
}

document.addEventListener('keydown', (event) => {
    const c = commandForKey(event);
    if (c) {
        event.preventDefault();
        runCommand(c.id);
        return;
    }
    const key = `${event.ctrlKey || event.metaKey ? 'Ctrl+' : ''}${event.key.toLowerCase()}`;
    if (key === 'Ctrl+s') {
        event.preventDefault();
        saveSource();
    } else if (key === 'Ctrl+o') {
        event.preventDefault();
        openSource();
    }
});

// ---- files, examples, sharing ------------------------------------------

function replaceSource(text, name) {
    editor.setText(text);
    setFileName(name);
    setModified(false);
    page.ready = false;
    updateCommands();
    keepWorkNow();
}

$('cmdNew').addEventListener('click', () => {
    page.fileHandle = null;
    replaceSource('', 'Untitled.asm');
    editor.focus();
});

async function openSource() {
    const file = await pickFile($('fileOpen'), {
        types: [{ description: '8085 source', accept: { 'text/plain': ['.asm', '.txt'] } }],
    });
    if (!file) return;
    page.fileHandle = file.handle;
    replaceSource(file.text, file.name);
}
$('cmdOpen').addEventListener('click', openSource);

async function saveSource() {
    const handle = await saveFile(page.fileName, toCrLf(editor.text), page.fileHandle);
    if (handle === undefined) return;
    if (handle) {
        page.fileHandle = handle;
        setFileName(handle.name);
    }
    setModified(false);
    keepWorkNow();
    setStatus(`Saved ${page.fileName}.`);
}
$('cmdSave').addEventListener('click', saveSource);

async function loadExamples() {
    try {
        const list = await (await fetch('examples/index.json')).json();
        const select = $('lstExamples');
        for (const { file, title } of list) {
            const option = document.createElement('option');
            option.value = file;
            option.textContent = title;
            select.append(option);
        }
    } catch {
        // Offline before the first visit cached them: no examples to offer.
    }
}
$('lstExamples').addEventListener('change', async (e) => {
    const file = e.target.value;
    e.target.value = '';
    if (!file) return;
    pending(+1);
    try {
        const response = await fetch(`examples/${encodeURIComponent(file)}`);
        if (!response.ok) throw new Error(`${file}: ${response.status}`);
        const text = new TextDecoder('latin1').decode(await response.arrayBuffer());
        page.fileHandle = null;
        replaceSource(text, file);
    } catch (err) {
        setStatus(`The example could not be loaded: ${err.message}`);
    } finally {
        pending(-1);
    }
});

$('cmdShare').addEventListener('click', async () => {
    $('share').hidden = true;
    const fragment = await shareFragment({ source: editor.text, ...page.options });
    const url = new URL(location.href);
    url.hash = fragment;
    $('txtShare').value = url.href;
    $('share').hidden = false;
    $('txtShare').focus();
    $('txtShare').select();
});
$('cmdCopyShare').addEventListener('click', async () => {
    try {
        await navigator.clipboard.writeText($('txtShare').value);
        setStatus('The link is copied.');
    } catch {
        $('txtShare').select();
        setStatus('Copy the selected link with Ctrl+C.');
    }
});
$('cmdCloseShare').addEventListener('click', () => {
    $('share').hidden = true;
    $('cmdShare').focus();
});

// ---- options -----------------------------------------------------------

function applyOptions() {
    $('lstSyntax').value = page.options.syntax;
    $('lstCpu').value = page.options.cpu;
    $('lstRadix').value = String(page.options.radix);
    loadWords();
}
for (const [id, key, parse] of [['lstSyntax', 'syntax', String], ['lstCpu', 'cpu', String], ['lstRadix', 'radix', Number]]) {
    $(id).addEventListener('change', () => {
        page.options[key] = parse($(id).value);
        // Another syntax or processor is another program: assemble again.
        page.ready = false;
        updateCommands();
        loadWords();
        keepWork();
    });
}

// The words to colour come from the core, for the syntax and processor chosen.
async function loadWords() {
    if (!page.engine?.vocabulary) return;
    try {
        editor.setWords(await page.engine.vocabulary(page.options));
    } catch {
        // Colouring is a help; the editor works without it.
    }
}

// ---- memory, HEX, data files, interrupts --------------------------------

$('cmdClear').addEventListener('click', () => command((e) => e.clearMemory()));
$('cmdAdd').addEventListener('click', () => memory.addColumn());
$('cmdRemove').addEventListener('click', () => memory.removeColumn());

function range() {
    const from = parseHex($('txtFrom').value, 0xFFFF);
    const to = parseHex($('txtTo').value, 0xFFFF);
    if (from === null || to === null || to < from) {
        setStatus('Give the range as two hexadecimal addresses, the first not above the second.');
        return null;
    }
    return { from, to };
}

$('cmdExportHex').addEventListener('click', async () => {
    const r = range();
    if (!r) return;
    const result = await command((e) => e.exportHex(r.from, r.to));
    if (!result) return;
    if (!result.ok) return setStatus(result.error);
    $('txtDataOut').textContent = result.text;
    download(page.fileName.replace(/\.[^.]*$/, '') + '.hex', result.text);
});
$('cmdSaveData').addEventListener('click', async () => {
    const r = range();
    if (!r) return;
    const result = await command((e) => e.saveData(r.from, r.to));
    if (!result) return;
    if (!result.ok) return setStatus(result.error);
    $('txtDataOut').textContent = result.text;
    download(`${hex4(r.from)}-${hex4(r.to)}.dat`, result.text);
});
for (const [button, input, method, done] of [
    ['cmdImportHex', 'fileHex', 'importHex', 'Intel HEX imported.'],
    ['cmdLoadData', 'fileData', 'loadData', 'Data file loaded.'],
]) {
    $(button).addEventListener('click', async () => {
        const file = await pickFile($(input), { useAccessApi: false });
        if (!file) return;
        const result = await command((e) => e[method](file.text));
        if (result) setStatus(result.ok ? done : result.error);
    });
}

for (const b of document.querySelectorAll('[data-interrupt]')) {
    b.addEventListener('click', () => {
        const name = b.dataset.interrupt;
        if (b.hasAttribute('data-held')) {
            const on = b.getAttribute('aria-pressed') !== 'true';
            b.setAttribute('aria-pressed', String(on));
            command((e) => e.setInterrupt(name, on));
        } else {
            command((e) => e.setInterrupt(name, true, Number($('lstIntrRst').value)));
        }
    });
}
$('chkSid').addEventListener('change', () => command((e) => e.setInterrupt('SID', $('chkSid').checked)));

// ---- start ---------------------------------------------------------------

async function start() {
    const work = loadWork();
    if (work) {
        if (typeof work.source === 'string') editor.setText(work.source);
        setFileName(typeof work.fileName === 'string' ? work.fileName : 'Untitled.asm');
        setModified(Boolean(work.modified));
        if (Array.isArray(work.breakpoints)) editor.setBreakpointLines(work.breakpoints.filter(Number.isInteger));
        if (work.options) {
            if (['classic', 'extended'].includes(work.options.syntax)) page.options.syntax = work.options.syntax;
            if (['classic', 'full', 'intel'].includes(work.options.cpu)) page.options.cpu = work.options.cpu;
            if ([10, 16].includes(work.options.radix)) page.options.radix = work.options.radix;
        }
        if (Array.isArray(work.columns)) memory.setStarts(work.columns.slice(0, 51));
        if (typeof work.devices === 'string') {
            $('txtDevices').value = work.devices;
            page.devices = work.devices;
        }
    }
    const shared = await readShareFragment(location.hash);
    if (shared) {
        // The shared program replaces the editor's text as an edit that Undo
        // takes back; the link's fragment goes, so a reload keeps later work.
        editor.view.dispatch({ changes: { from: 0, to: editor.view.state.doc.length, insert: shared.source } });
        if (shared.syntax) page.options.syntax = shared.syntax;
        if (shared.cpu) page.options.cpu = shared.cpu;
        setFileName('Shared.asm');
        setModified(true);
        history.replaceState(null, '', location.pathname + location.search);
        keepWorkNow();
    }
    applyOptions();
    updateCommands();
    loadExamples();
    document.body.dataset.editor = 'ready';

    try {
        page.engine = await Engine.create({ workerUrl: new URL('worker.js', import.meta.url) });
        page.engine.addEventListener('state', (e) => show(e.detail));
        $('lblEngine').textContent = 'Ready.';
        loadWords();
        const state = page.engine.state ?? (await page.engine.reset());
        if (state) show(state);
        await page.engine.setBreakpoints(editor.breakpointLines());
        if ($('txtDevices').value.trim()) await attachDevices($('txtDevices').value, true);
        document.body.dataset.engine = 'ready';
    } catch (e) {
        $('lblEngine').textContent = `The engine could not start: ${e?.message ?? e}`;
        document.body.dataset.engine = 'failed';
    }
    updateCommands();
}

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(() => {});
}

start();
