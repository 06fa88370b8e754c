// SPDX-License-Identifier: GPL-3.0-or-later
export const hex2 = (v) => v.toString(16).toUpperCase().padStart(2, '0');
export const hex4 = (v) => v.toString(16).toUpperCase().padStart(4, '0');

// A hexadecimal number typed into a box: digits only (an "H" at the end
// allowed), at most max; null otherwise.
export function parseHex(text, max) {
    const t = text.trim().replace(/h$/i, '');
    if (!/^[0-9a-f]{1,4}$/i.test(t)) return null;
    const v = parseInt(t, 16);
    return v <= max ? v : null;
}
