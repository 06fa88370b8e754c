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

const darkScheme = window.matchMedia('(prefers-color-scheme: dark)');

export function showCycles(text, picture, state) {
    const c = state.cycles;
    const t = state.timing;
    text.textContent = t?.heading ?? (c ? `${hex4(c.address)}h  ${c.text}: ${c.line}` : '');
    // The diagram in the inks of the page's scheme, shown as an image: no
    // script an SVG might hold runs in the page.
    const svg = t ? (darkScheme.matches ? t.dark : t.light) : state.timingSvg;
    if (!svg) {
        picture.replaceChildren();
        return;
    }
    let img = picture.querySelector('img');
    if (!img) {
        img = document.createElement('img');
        picture.replaceChildren(img);
    }
    img.alt = t?.description ?? (c ? `Timing diagram of ${c.text}: ${c.line}` : 'Timing diagram');
    const src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
    if (img.src !== src) img.src = src;
}

// The kit: the chips on the ports as the engine reports them. An 8255's
// ports each as eight LEDs (the pins) and eight switches; an 8279's digits
// as seven segments and its keypad. Built once for a set of chips and then
// only updated, so that a switch keeps the focus while the state changes.
const KitKeys = ['C', 'D', 'E', 'F', '8', '9', 'A', 'B', '4', '5', '6', '7', '0', '1', '2', '3',
    'NEXT', 'PREV', 'EXEC', 'GO', 'MEM', 'REG', 'STEP', 'DEL'];

// Segment a to g and the point, as polygons in a 20 x 32 box.
const Segments = [
    '4,2 16,2 14,4 6,4', '16,3 17,4 17,14 15,13 15,5', '17,18 17,28 16,29 15,27 15,19',
    '4,30 16,30 14,28 6,28', '3,18 5,19 5,27 4,29 3,28', '3,4 4,3 5,5 5,13 3,14', '4,16 6,15 14,15 16,16 14,17 6,17',
];

function svgElement(name, attrs) {
    const el = document.createElementNS('http://www.w3.org/2000/svg', name);
    for (const [k, v] of Object.entries(attrs)) el.setAttribute(k, v);
    return el;
}

function digitSvg() {
    const svg = svgElement('svg', { viewBox: '0 0 22 32', class: 'digit', 'aria-hidden': 'true' });
    for (const points of Segments) svg.append(svgElement('polygon', { points }));
    svg.append(svgElement('circle', { cx: '19.5', cy: '29', r: '1.5' }));
    return svg;
}

export class KitView {
    // actions: {setSwitches(port, value), kitKey(key)}
    constructor(box, actions) {
        this.box = box;
        this.actions = actions;
        this.shape = '';
        this.parts = [];
    }

    show(kit) {
        const devices = kit?.devices ?? [];
        const shape = devices.map((d) => `${d.kind}@${d.base}:${d.digits?.length ?? 0}`).join(' ');
        if (shape !== this.shape) this.build(devices, shape);
        devices.forEach((d, i) => this.parts[i]?.(d));
    }

    build(devices, shape) {
        this.shape = shape;
        this.parts = devices.map((d) => (d.kind === '8255' ? this.buildPpi(d) : d.kind === '8279' ? this.buildKdc(d) : () => {}));
        this.box.replaceChildren(...this.parts.map((p) => p.el).filter(Boolean));
    }

    buildPpi(device) {
        const el = document.createElement('div');
        el.className = 'kitdevice';
        const heading = document.createElement('h2');
        heading.textContent = `${device.name ?? '8255'} at ${hex2(device.base)}h`;
        el.append(heading);
        const rows = ['A', 'B', 'C'].map((port, i) => {
            const address = (device.base + i) & 0xFF;
            const row = document.createElement('div');
            row.className = 'kitport';
            row.setAttribute('role', 'group');
            row.setAttribute('aria-label', `Port ${port} (${hex2(address)}h)`);
            const label = document.createElement('span');
            label.className = 'portname';
            label.textContent = `${port} ${hex2(address)}`;
            label.setAttribute('aria-hidden', 'true');
            const leds = [];
            const switches = [];
            const ledBox = document.createElement('span');
            ledBox.className = 'leds';
            const switchBox = document.createElement('span');
            switchBox.className = 'switches';
            for (let bit = 7; bit >= 0; --bit) {
                const led = document.createElement('span');
                led.className = 'led';
                led.setAttribute('role', 'img');
                ledBox.append(led);
                leds[bit] = led;
                const sw = document.createElement('button');
                sw.type = 'button';
                sw.className = 'switch';
                sw.setAttribute('aria-label', `Port ${port} switch ${bit}`);
                sw.setAttribute('aria-pressed', 'false');
                sw.addEventListener('click', () => {
                    let value = 0;
                    for (let b = 0; b < 8; ++b) if (switches[b].getAttribute('aria-pressed') === 'true') value |= 1 << b;
                    value ^= 1 << bit;
                    this.actions.setSwitches(address, value);
                    sw.setAttribute('aria-pressed', String(Boolean(value & (1 << bit))));
                });
                switchBox.append(sw);
                switches[bit] = sw;
            }
            // The LEDs show the pins: the switches on an input port, the
            // chip's latch on an output.
            row.append(label, ledBox, switchBox);
            el.append(row);
            return { port, leds, switches };
        });
        const update = (d) => {
            for (const { port, leds, switches } of rows) {
                const pins = d.pins?.[port] ?? 0;
                for (let bit = 0; bit < 8; ++bit) {
                    const on = Boolean(pins & (1 << bit));
                    leds[bit].classList.toggle('on', on);
                    leds[bit].setAttribute('aria-label', `Port ${port} bit ${bit}: ${on ? 'on' : 'off'}`);
                }
            }
        };
        update.el = el;
        return update;
    }

    buildKdc(device) {
        const el = document.createElement('div');
        el.className = 'kitdevice';
        const heading = document.createElement('h2');
        heading.textContent = `${device.name ?? '8279'} at ${hex2(device.base)}h`;
        const display = document.createElement('div');
        display.className = 'display';
        display.setAttribute('role', 'img');
        const digits = (device.digits ?? []).map(() => {
            const d = digitSvg();
            display.append(d);
            return d;
        });
        const pad = document.createElement('div');
        pad.className = 'keypad';
        pad.setAttribute('role', 'group');
        pad.setAttribute('aria-label', 'Keypad');
        for (const key of KitKeys) {
            const b = document.createElement('button');
            b.type = 'button';
            b.textContent = key;
            b.addEventListener('click', () => this.actions.kitKey(key));
            pad.append(b);
        }
        el.append(heading, display, pad);
        const update = (d) => {
            (d.digits ?? []).forEach((bits, i) => {
                const parts = digits[i]?.children ?? [];
                for (let s = 0; s < 8; ++s) parts[s]?.classList.toggle('lit', Boolean(bits & (1 << s)));
            });
            display.setAttribute('aria-label', `Display: ${(d.text ?? '').trimEnd() || 'blank'}`);
        };
        update.el = el;
        return update;
    }
}
