// SPDX-License-Identifier: GPL-3.0-or-later
// The command buttons with their captions and keys (the window's), and which
// of them can be used in each state.

// key: as KeyboardEvent names it, with modifiers "Ctrl+" and "Shift+" first.
export const Commands = [
    { id: 'assemble', caption: 'Assemble', key: 'F4' },
    { id: 'step', caption: 'Single Step', key: 'F8' },
    { id: 'run', caption: 'Run', key: 'F5' },
    { id: 'slowRun', caption: 'Slow Run', key: 'F3' },
    { id: 'stop', caption: 'Stop' },
    { id: 'reset', caption: 'Reset' },
    { id: 'stepOver', caption: 'Step Over', key: 'Shift+F8' },
    { id: 'stepOut', caption: 'Step Out', key: 'Ctrl+Shift+F8' },
    { id: 'runToCursor', caption: 'Run to Cursor', key: 'Ctrl+F8' },
    { id: 'stepBack', caption: 'Step Back', key: 'F7' },
    { id: 'runBack', caption: 'Run Back', key: 'Shift+F7' },
    { id: 'toggleBreakpoint', caption: 'Toggle Breakpoint', key: 'F9' },
    { id: 'clearBreakpoints', caption: 'Clear All Breakpoints', key: 'Ctrl+Shift+F9' },
];

const RunCommands = new Set(['step', 'run', 'slowRun', 'stepOver', 'stepOut', 'runToCursor']);

// The key as written in the table, from a key event.
export function keyName(event) {
    let name = event.key.length === 1 ? event.key.toUpperCase() : event.key;
    if (event.shiftKey) name = `Shift+${name}`;
    if (event.ctrlKey || event.metaKey) name = `Ctrl+${name}`;
    return name;
}

function ariaKeys(key) {
    return key.replace('Ctrl+', 'Control+');
}

// Builds the buttons into row; run(id) carries a command out.
export function buildCommandRow(row, run) {
    const buttons = new Map();
    for (const c of Commands) {
        const b = document.createElement('button');
        b.type = 'button';
        b.id = `cmd-${c.id}`;
        b.dataset.command = c.id;
        b.append(c.caption);
        if (c.key) {
            b.setAttribute('aria-keyshortcuts', ariaKeys(c.key));
            const k = document.createElement('kbd');
            k.setAttribute('aria-hidden', 'true');
            k.textContent = c.shown ?? c.key;
            b.append(k);
        }
        b.addEventListener('click', () => run(c.id));
        row.append(b);
        buttons.set(c.id, b);
    }
    return buttons;
}

// What can be used: ready (a program assembled and not edited since), the
// run phase, whether the history holds a step to go back to.
export function enabledCommands({ ready, phase, canStepBack, engineReady }) {
    const busy = phase === 'running' || phase === 'slow';
    const on = new Set();
    if (!engineReady) return on;
    if (busy) {
        on.add('stop');
        return on;
    }
    on.add('assemble').add('toggleBreakpoint').add('clearBreakpoints').add('reset');
    if (ready) {
        for (const id of RunCommands) on.add(id);
        if (canStepBack) on.add('stepBack').add('runBack');
    }
    return on;
}

// Keys of the table; a key event matching one runs it (when its button is
// enabled) and is not passed on to the browser (F5 would reload).
export function commandForKey(event) {
    const name = keyName(event);
    return Commands.find((c) => c.key === name) ?? null;
}
