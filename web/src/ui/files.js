// SPDX-License-Identifier: GPL-3.0-or-later
// Files from and to the user's computer. Source files hold one byte per
// character with CR LF line breaks, as the window reads and writes them.

export function bytesToText(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return text;
}

export function textToBytes(text) {
    return Uint8Array.from(text, (c) => c.charCodeAt(0) & 0xFF);
}

export const toCrLf = (text) => text.replace(/\r\n?/g, '\n').replace(/\n/g, '\r\n');

// Asks for a file with input (an <input type=file>); resolves with
// {name, text, handle} or null when none was chosen.
export function pickFile(input, { useAccessApi = true, types } = {}) {
    if (useAccessApi && window.showOpenFilePicker) {
        return window.showOpenFilePicker({ types }).then(async ([handle]) => {
            const file = await handle.getFile();
            return { name: file.name, text: bytesToText(new Uint8Array(await file.arrayBuffer())), handle };
        }, () => null);
    }
    return new Promise((resolve) => {
        input.value = '';
        input.onchange = async () => {
            const file = input.files?.[0];
            if (!file) return resolve(null);
            resolve({ name: file.name, text: bytesToText(new Uint8Array(await file.arrayBuffer())), handle: null });
        };
        input.oncancel = () => resolve(null);
        input.click();
    });
}

export function download(name, text, type = 'text/plain') {
    const url = URL.createObjectURL(new Blob([textToBytes(text)], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
}

// Saves through the File System Access API where the browser has it (into
// the file opened or chosen before, when handle is given), else downloads.
// Resolves with the handle written to, null for a download, or undefined
// when the user cancelled.
export async function saveFile(name, text, handle = null) {
    if (window.showSaveFilePicker) {
        try {
            handle ??= await window.showSaveFilePicker({
                suggestedName: name,
                types: [{ description: '8085 source', accept: { 'text/plain': ['.asm'] } }],
            });
            const w = await handle.createWritable();
            await w.write(textToBytes(text));
            await w.close();
            return handle;
        } catch (e) {
            if (e?.name === 'AbortError') return undefined;
            // A refused permission or a damaged handle: the download still works.
        }
    }
    download(name, text);
    return null;
}
