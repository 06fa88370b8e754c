// SPDX-License-Identifier: GPL-3.0-or-later
// The page's Engine under node: worker.js in a worker thread behind the
// Worker interface that client.js expects.
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { Worker } from 'node:worker_threads';

import { Engine } from '../../src/engine/client.js';

const here = path.dirname(new URL(import.meta.url).pathname);

class NodeWorker {
    constructor(workerJs) {
        this.thread = new Worker(path.join(here, 'worker-host.cjs'), { workerData: { workerJs } });
    }
    postMessage(message, transfer) { this.thread.postMessage(message, transfer); }
    addEventListener(type, listener) {
        if (type === 'message') this.thread.on('message', (data) => listener({ data }));
        if (type === 'error') this.thread.on('error', (e) => listener({ message: e.message }));
    }
    terminate() { return this.thread.terminate(); }
}

// wasmJs: build-web/web/pelmora_web.js
export async function startEngine(wasmJs) {
    const js = path.resolve(wasmJs);
    const worker = new NodeWorker(path.resolve(here, '../../src/engine/worker.js'));
    const bytes = fs.readFileSync(js.replace(/\.js$/, '.wasm'));
    return Engine.create({
        worker,
        coreUrl: pathToFileURL(js).href,
        wasmBinary: bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength),
    });
}
