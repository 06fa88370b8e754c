// SPDX-License-Identifier: GPL-3.0-or-later
// The work kept in the browser between visits: the source, its file name,
// breakpoints, options and memory columns. A browser that refuses storage
// (private mode, full) only loses the keeping, never the page.
const Key = 'pelmora.work.v1';

export function loadWork() {
    try {
        const text = localStorage.getItem(Key);
        const work = text ? JSON.parse(text) : null;
        return work && typeof work === 'object' ? work : null;
    } catch {
        return null;
    }
}

export function saveWork(work) {
    try {
        localStorage.setItem(Key, JSON.stringify(work));
        return true;
    } catch {
        return false;
    }
}
