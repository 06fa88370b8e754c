// SPDX-License-Identifier: GPL-3.0-or-later
// The registers panel: A to L typed into, F, PC and SP shown, the flag bits
// as buttons that toggle, changed values marked.
import { hex2, hex4, parseHex } from './hex.js';

const Boxes = [
    { name: 'A', label: 'A', accessible: 'Register A', edit: true },
    { name: 'F', label: 'F', accessible: 'Flag byte', edit: false },
    { name: 'B', label: 'B', accessible: 'Register B', edit: true },
    { name: 'C', label: 'C', accessible: 'Register C', edit: true },
    { name: 'D', label: 'D', accessible: 'Register D', edit: true },
    { name: 'E', label: 'E', accessible: 'Register E', edit: true },
    { name: 'H', label: 'H', accessible: 'Register H', edit: true },
    { name: 'L', label: 'L', accessible: 'Register L', edit: true },
    { name: 'PC', label: 'PC', accessible: 'Program counter', edit: false, wide: true },
    { name: 'SP', label: 'SP', accessible: 'Stack pointer', edit: false, wide: true },
];

// Bit 7 to bit 0; bits 5 and 1 are K and V in the chip's model.
const FlagBits = [
    { flag: 'S', label: 'S' }, { flag: 'Z', label: 'Z' }, { chip: 'K', bit: 5 }, { flag: 'AC', label: 'AC' },
    { bit: 3 }, { flag: 'P', label: 'P' }, { chip: 'V', bit: 1 }, { flag: 'CY', label: 'CY' },
];

export class RegisterPanel {
    // onRegister(name, value), onFlag(name, on): the user's edits.
    constructor(regsBox, flagsBox, { onRegister, onFlag }) {
        this.boxes = new Map();
        for (const b of Boxes) {
            const id = `txt${b.name}`;
            const cell = document.createElement('div');
            cell.className = b.wide ? 'reg wide' : 'reg';
            const label = document.createElement('label');
            label.htmlFor = id;
            label.textContent = b.label;
            const input = document.createElement('input');
            input.id = id;
            input.setAttribute('aria-label', b.accessible);
            input.maxLength = b.wide ? 4 : 2;
            input.size = b.wide ? 4 : 2;
            input.spellcheck = false;
            input.autocomplete = 'off';
            input.value = b.wide ? '0000' : '00';
            input.readOnly = !b.edit;
            if (b.edit) input.dataset.editable = '1';
            if (b.edit) {
                const commit = () => {
                    const v = parseHex(input.value, 0xFF);
                    if (v === null) {
                        input.value = input.dataset.shown ?? '00';
                        return;
                    }
                    delete input.dataset.typing;
                    onRegister(b.name, v);
                };
                input.addEventListener('input', () => { input.dataset.typing = '1'; });
                input.addEventListener('blur', () => { delete input.dataset.typing; });
                input.addEventListener('change', commit);
                input.addEventListener('keydown', (e) => {
                    if (e.key === 'Enter') commit();
                    if (e.key === 'Escape') input.value = input.dataset.shown ?? '00';
                });
            }
            cell.append(label, input);
            regsBox.append(cell);
            this.boxes.set(b.name, input);
        }
        this.flagButtons = [];
        for (const f of FlagBits) {
            const cell = document.createElement('div');
            cell.className = 'flag';
            const label = document.createElement('span');
            label.setAttribute('aria-hidden', 'true');
            const button = document.createElement('button');
            button.type = 'button';
            // The value is drawn from data-value: the button's name stays
            // "Flag S", its state is aria-pressed.
            button.dataset.value = '0';
            button.addEventListener('click', () => {
                const name = button.dataset.flag;
                if (name) onFlag(name, button.dataset.value !== '1');
            });
            cell.append(label, button);
            flagsBox.append(cell);
            this.flagButtons.push({ row: f, label, button });
        }
        this.showModel(false);
    }

    // The chip's model names bits 5 and 1; the others leave them unnamed.
    showModel(chip) {
        if (this.chip === chip) return;
        this.chip = chip;
        for (const { row, label, button } of this.flagButtons) {
            const name = row.flag ?? (chip ? row.chip : null);
            label.textContent = name ?? '-';
            button.setAttribute('aria-label', name ? `Flag ${name}` : `Flag bit ${row.bit}`);
            if (name) button.dataset.flag = name;
            else delete button.dataset.flag;
            button.disabled = !name;
            if (!name) {
                button.dataset.value = '0';
                button.removeAttribute('aria-pressed');
            }
        }
    }

    show(state, editable) {
        const { registers, flags, changed } = state;
        this.showModel(state.cpu === 'intel');
        const changedRegs = new Set(changed?.registers ?? []);
        const changedFlags = new Set(changed?.flags ?? []);
        for (const [name, input] of this.boxes) {
            const value = name === 'F' ? hex2(state.flagByte) : name === 'PC' || name === 'SP' ? hex4(registers[name]) : hex2(registers[name]);
            input.dataset.shown = value;
            if (!input.dataset.typing) input.value = value;
            const isChanged = name === 'F' ? changedFlags.size > 0 : changedRegs.has(name);
            input.classList.toggle('changed', isChanged);
            if (input.dataset.editable) input.readOnly = !editable;
        }
        for (const { button } of this.flagButtons) {
            const name = button.dataset.flag;
            if (!name) continue;
            const on = Boolean(flags[name]);
            button.dataset.value = on ? '1' : '0';
            button.setAttribute('aria-pressed', String(on));
            button.classList.toggle('changed', changedFlags.has(name));
            const reason = state.explanation?.parts?.[name];
            if (reason) button.title = reason;
            else button.removeAttribute('title');
            button.disabled = !editable;
        }
    }
}
