// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the engine's worker.js in a node worker thread with the globals of a
// Web Worker it uses: self, postMessage, onmessage, importScripts.
'use strict';
const { parentPort, workerData } = require('node:worker_threads');
const fs = require('node:fs');
const vm = require('node:vm');
const { fileURLToPath } = require('node:url');

globalThis.self = globalThis;
// The core's glue asks for node's modules when it finds itself in node.
globalThis.require = require;
globalThis.importScripts = (...urls) => {
    for (const url of urls) {
        const file = fileURLToPath(url);
        vm.runInThisContext(fs.readFileSync(file, 'utf8'), { filename: file });
    }
};
globalThis.postMessage = (message, transfer) => parentPort.postMessage(message, transfer);
parentPort.on('message', (data) => globalThis.onmessage({ data }));
vm.runInThisContext(fs.readFileSync(workerData.workerJs, 'utf8'), { filename: workerData.workerJs });
