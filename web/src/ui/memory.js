// SPDX-License-Identifier: GPL-3.0-or-later
// The memory grid: columns of 256 bytes, each from a start address the user
// chooses, data typed into, PC and SP marked, changed bytes marked; and the
// 256 ports as a grid of the same cells.
import { hex2, hex4, parseHex } from './hex.js';

const ColumnBytes = 256;
const HighestColumnStart = 0xFEFF;
export const DefaultColumns = [0x8000, 0x9000, 0x9100];

function byteInput(label, onValue) {
    const input = document.createElement('input');
    input.className = 'byte';
    input.maxLength = 2;
    input.size = 2;
    input.spellcheck = false;
    input.autocomplete = 'off';
    input.setAttribute('aria-label', label);
    input.value = '00';
    const commit = () => {
        const v = parseHex(input.value, 0xFF);
        delete input.dataset.typing;
        if (v === null) input.value = input.dataset.shown ?? '00';
        else onValue(v);
    };
    input.addEventListener('input', () => { input.dataset.typing = '1'; });
    input.addEventListener('blur', () => { delete input.dataset.typing; });
    input.addEventListener('change', commit);
    input.addEventListener('keydown', (e) => {
        if (e.key === 'Enter') commit();
        if (e.key === 'Escape') input.value = input.dataset.shown ?? '00';
    });
    return input;
}

function showByte(input, value, changed) {
    const text = hex2(value);
    input.dataset.shown = text;
    if (!input.dataset.typing && input.value !== text) input.value = text;
    input.classList.toggle('changed', changed);
}

// A grid of cells is one stop of the Tab key: the arrow keys move among its
// cells (step(cell, key) gives the next cell, or null), the last one
// visited keeps the stop.
function roving(box, cells, step) {
    let current = null;
    const make = (cell) => {
        if (current === cell) return;
        if (current) current.tabIndex = -1;
        current = cell;
        cell.tabIndex = 0;
    };
    box.addEventListener('focusin', (e) => {
        if (cells().includes(e.target)) make(e.target);
    });
    box.addEventListener('keydown', (e) => {
        if (!['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown'].includes(e.key)) return;
        if (!cells().includes(e.target)) return;
        // Left and right move the caret inside a cell that is being typed into.
        if ((e.key === 'ArrowLeft' || e.key === 'ArrowRight') && e.target.dataset.typing) return;
        const next = step(e.target, e.key);
        if (!next) return;
        e.preventDefault();
        make(next);
        next.focus();
        next.select();
    });
    return {
        reset() {
            const all = cells();
            const keep = all.includes(current) ? current : all[0] ?? null;
            for (const c of all) c.tabIndex = -1;
            current = null;
            if (keep) make(keep);
        },
    };
}

export class MemoryGrid {
    // onMemory(address, value): a byte typed in; onColumns(starts): the
    // columns changed (to keep them).
    constructor(box, { onMemory, onColumns, starts = DefaultColumns }) {
        this.box = box;
        this.onMemory = onMemory;
        this.onColumns = onColumns;
        this.columns = [];
        this.state = null;
        const cells = () => this.columns.flatMap((c) => c.rows.map((r) => r.input));
        this.keys = roving(box, cells, (input, key) => {
            const col = this.columns.findIndex((c) => c.rows.some((r) => r.input === input));
            const rows = this.columns[col].rows;
            const row = rows.findIndex((r) => r.input === input);
            const moves = { ArrowUp: [0, -1], ArrowDown: [0, 1], PageUp: [0, -16], PageDown: [0, 16], ArrowLeft: [-1, 0], ArrowRight: [1, 0] };
            const [dc, dr] = moves[key];
            const c = this.columns[col + dc];
            if (!c) return null;
            return c.rows[Math.min(Math.max(row + dr, 0), c.rows.length - 1)].input;
        });
        for (const s of starts) this.addColumn(s, false);
        this.keys.reset();
    }

    get starts() { return this.columns.map((c) => c.start); }

    addColumn(start = null, announce = true) {
        const last = this.columns.at(-1)?.start ?? 0x7F00;
        start ??= Math.min(last + 0x100, HighestColumnStart);
        const index = this.columns.length;
        const column = { start, rows: [] };
        const el = document.createElement('div');
        el.className = 'column';
        const head = document.createElement('label');
        head.className = 'start';
        head.append('From ');
        const startBox = document.createElement('input');
        startBox.value = hex4(start);
        startBox.maxLength = 4;
        startBox.size = 4;
        startBox.spellcheck = false;
        startBox.setAttribute('aria-label', `Column ${index + 1} start address`);
        startBox.addEventListener('change', () => {
            const v = parseHex(startBox.value, HighestColumnStart);
            if (v === null) {
                startBox.value = hex4(column.start);
                return;
            }
            column.start = v;
            startBox.value = hex4(v);
            this.relabel(column);
            this.onColumns(this.starts);
            if (this.state) this.show(this.state);
        });
        head.append(startBox);
        const list = document.createElement('div');
        list.className = 'cells';
        for (let i = 0; i < ColumnBytes; ++i) {
            const row = document.createElement('div');
            row.className = 'cell';
            const addr = document.createElement('span');
            addr.className = 'addr';
            const input = byteInput('', (v) => this.onMemory((column.start + i) & 0xFFFF, v));
            row.append(addr, input);
            list.append(row);
            column.rows.push({ row, addr, input });
        }
        el.append(head, list);
        column.el = el;
        this.box.append(el);
        this.columns.push(column);
        this.relabel(column);
        for (const r of column.rows) r.input.tabIndex = -1;
        if (announce) {
            this.keys.reset();
            this.onColumns(this.starts);
            if (this.state) this.show(this.state);
        }
    }

    // Columns from these starts (the valid ones; the defaults when none is).
    setStarts(starts) {
        for (const c of this.columns) c.el.remove();
        this.columns = [];
        const valid = starts.filter((s) => Number.isInteger(s) && s >= 0 && s <= HighestColumnStart);
        for (const s of valid.length ? valid : DefaultColumns) this.addColumn(s, false);
        this.keys.reset();
        if (this.state) this.show(this.state);
    }

    removeColumn() {
        if (this.columns.length <= 1) return;
        this.columns.pop().el.remove();
        this.keys.reset();
        this.onColumns(this.starts);
    }

    relabel(column) {
        column.rows.forEach(({ addr, input }, i) => {
            const a = (column.start + i) & 0xFFFF;
            addr.textContent = hex4(a);
            input.setAttribute('aria-label', `Memory ${hex4(a)}`);
        });
    }

    show(state) {
        this.state = state;
        const changed = new Set(state.changed?.memory ?? []);
        const { PC, SP } = state.registers;
        for (const column of this.columns) {
            column.rows.forEach(({ row, input }, i) => {
                const a = (column.start + i) & 0xFFFF;
                showByte(input, state.memory[a], changed.has(a));
                const pc = a === PC;
                const sp = a === SP;
                row.classList.toggle('pc', pc);
                row.classList.toggle('sp', sp);
                const mark = pc && sp ? 'PC and SP' : pc ? 'PC' : sp ? 'SP' : '';
                if (mark) input.setAttribute('aria-description', mark);
                else input.removeAttribute('aria-description');
                row.dataset.mark = mark;
            });
        }
    }
}

export class PortGrid {
    constructor(box, { onPort }) {
        this.inputs = [];
        for (let p = 0; p < 256; ++p) {
            const cell = document.createElement('div');
            cell.className = 'cell';
            const addr = document.createElement('span');
            addr.className = 'addr';
            addr.textContent = hex2(p);
            const input = byteInput(`Port ${hex2(p)}`, (v) => onPort(p, v));
            cell.append(addr, input);
            box.append(cell);
            this.inputs.push(input);
        }
        const step = { ArrowUp: -1, ArrowLeft: -1, ArrowDown: 1, ArrowRight: 1, PageUp: -16, PageDown: 16 };
        roving(box, () => this.inputs, (input, key) => this.inputs[Math.min(Math.max(this.inputs.indexOf(input) + step[key], 0), 255)]).reset();
    }

    show(state) {
        const changed = new Set(state.changed?.ports ?? []);
        this.inputs.forEach((input, p) => showByte(input, state.ports[p], changed.has(p)));
    }
}
