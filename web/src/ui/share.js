// SPDX-License-Identifier: GPL-3.0-or-later
// A program as a link: the source deflated and written in base64url into the
// URL fragment (never sent to a server), with its syntax and processor.
const Prefix = '#s=';

function toBase64Url(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text) {
    const b64 = text.replace(/-/g, '+').replace(/_/g, '/');
    const bin = atob(b64 + '='.repeat((4 - (b64.length % 4)) % 4));
    return Uint8Array.from(bin, (c) => c.charCodeAt(0));
}

async function pipe(bytes, stream) {
    const out = new Blob([bytes]).stream().pipeThrough(stream);
    return new Uint8Array(await new Response(out).arrayBuffer());
}

// work: {source, syntax, cpu}; gives the fragment "#s=..."
export async function shareFragment(work) {
    const json = JSON.stringify({ v: 1, source: work.source, syntax: work.syntax, cpu: work.cpu });
    const packed = await pipe(new TextEncoder().encode(json), new CompressionStream('deflate-raw'));
    return Prefix + toBase64Url(packed);
}

// The work a fragment holds, or null when it holds none (or a damaged one).
// Only the known fields of the right types are taken.
export async function readShareFragment(hash) {
    if (!hash.startsWith(Prefix)) return null;
    try {
        const bytes = await pipe(fromBase64Url(hash.slice(Prefix.length)), new DecompressionStream('deflate-raw'));
        const data = JSON.parse(new TextDecoder().decode(bytes));
        if (typeof data?.source !== 'string') return null;
        const pick = (v, allowed) => (allowed.includes(v) ? v : undefined);
        return {
            source: data.source,
            syntax: pick(data.syntax, ['classic', 'extended']),
            cpu: pick(data.cpu, ['classic', 'full', 'intel']),
        };
    } catch {
        return null;
    }
}
