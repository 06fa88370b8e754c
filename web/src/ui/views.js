// SPDX-License-Identifier: GPL-3.0-or-later
// The learning views that the core fills when it has them: the stack with its
// notes, the last instruction's machine cycles and timing diagram, the kit.
import { hex2, hex4 } from './hex.js';

export function showStack(list, state) {
    const words = state.stack ?? [];
    list.replaceChildren(...words.map((w) => {
        const li = document.createElement('li');
        li.textContent = `${hex4(w.address)}  ${hex4(w.value)}${w.note ? `  ${w.note}` : ''}`;
        if (w.address === state.registers.SP) li.className = 'sp';
        return li;
    }));
    if (!words.length) {
        const li = document.createElement('li');
        li.textContent = 'The stack is empty.';
        list.replaceChildren(li);
    }
}

export function showCycles(text, picture, state) {
    const c = state.cycles;
    text.textContent = c ? `${hex4(c.address)} ${c.text}: ${c.line}` : '';
    // The diagram is shown as an image: whatever the SVG holds, no script of
    // it runs in the page.
    if (state.timingSvg) {
        let img = picture.querySelector('img');
        if (!img) {
            img = document.createElement('img');
            picture.replaceChildren(img);
        }
        img.alt = c ? `Timing diagram of ${c.text}: ${c.line}` : 'Timing diagram';
        img.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(state.timingSvg)}`;
    } else {
        picture.replaceChildren();
    }
}

// The kit's LEDs, switches and seven-segment digits: whatever of them the
// state carries ({leds: [bool...], switches: [bool...], digits: [text...]}).
export function showKit(box, kit) {
    const parts = [];
    const group = (label, items) => {
        const g = document.createElement('div');
        g.className = 'kitgroup';
        g.setAttribute('role', 'group');
        g.setAttribute('aria-label', label);
        g.append(...items);
        parts.push(g);
    };
    if (Array.isArray(kit.digits)) {
        group('Display', kit.digits.map((d, i) => {
            const s = document.createElement('span');
            s.className = 'digit';
            s.textContent = String(d);
            s.setAttribute('aria-label', `Digit ${i + 1}: ${d}`);
            return s;
        }));
    }
    if (Array.isArray(kit.leds)) {
        group('LEDs', kit.leds.map((on, i) => {
            const s = document.createElement('span');
            s.className = on ? 'led on' : 'led';
            s.setAttribute('role', 'img');
            s.setAttribute('aria-label', `LED ${i}: ${on ? 'on' : 'off'}`);
            return s;
        }));
    }
    if (typeof kit.port === 'number') {
        const s = document.createElement('span');
        s.textContent = `Port ${hex2(kit.port)}`;
        parts.push(s);
    }
    box.replaceChildren(...parts);
}
