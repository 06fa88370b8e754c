// SPDX-License-Identifier: GPL-3.0-or-later
// The engine as the page sees it: the core runs in a Web Worker (worker.js),
// this class sends it commands and hands back what the machine looks like
// after each. Nothing else of the core is reached from the page.
//
// Every command returns a promise of a Snapshot, and every snapshot is also
// dispatched as a 'state' event (event.detail), including the ones a run
// sends while it goes on (Slow Run after each instruction, Run now and then).
// Commands are carried out one after another in the order they were given;
// stop() alone jumps the queue: a run in progress ends within 50 ms and its
// promise resolves with the stopped state.

/**
 * @typedef {'A'|'B'|'C'|'D'|'E'|'H'|'L'|'SP'|'PC'} RegisterName
 * @typedef {'S'|'Z'|'AC'|'P'|'CY'|'K'|'V'} FlagName
 * @typedef {'TRAP'|'RST7.5'|'RST6.5'|'RST5.5'|'INTR'} InterruptName
 * @typedef {'classic'|'extended'} SyntaxName
 * @typedef {'classic'|'full'|'intel'} CpuName   the processor models of CPU > Processor
 */

/**
 * The run phase: idle (ready, nothing running), running (Run or a debugger
 * command at full speed), slow (Slow Run), stopped (the last command ended
 * on Stop, a breakpoint or its own stop: the line of PC is shown), halted
 * (HLT reached or PC left the code; the next Run or Step gives the report).
 * @typedef {'idle'|'running'|'slow'|'stopped'|'halted'} RunPhase
 */

/**
 * @typedef {Object} Registers
 * @property {number} A  @property {number} B  @property {number} C
 * @property {number} D  @property {number} E  @property {number} H
 * @property {number} L
 * @property {number} SP
 * @property {number} PC
 */

/**
 * K and V are present only in the chip model (cpu 'intel').
 * @typedef {Object} Flags
 * @property {boolean} S  @property {boolean} Z  @property {boolean} AC
 * @property {boolean} P  @property {boolean} CY
 * @property {boolean} [K] @property {boolean} [V]
 */

/**
 * What the last stop changed (the window's changed-value marks).
 * @typedef {Object} Changes
 * @property {RegisterName[]} registers
 * @property {FlagName[]} flags
 * @property {number[]} memory   addresses
 * @property {number[]} ports
 */

/**
 * Why each flag is what it is after the last instruction.
 * @typedef {Object} FlagExplanation
 * @property {string} line       the status line: "ADD B: 3A + C6 = 100h, A = 00; Z=1 result 0; ..."
 * @property {string} summary    "ADD B: 3A + C6 = 100h, A = 00"
 * @property {string} instruction "ADD B"
 * @property {Object<string, string>} parts  by flag name: {Z: "Z=1 result 0", CY: ...}
 * @property {boolean} changesFlags
 */

/**
 * @typedef {Object} StackWord
 * @property {number} address
 * @property {number} value
 * @property {string} note   "return address of CALL at 8012h (line 14)", or ''
 */

/**
 * @typedef {Object} BusCycle
 * @property {string} label     "OF", "MR", "MW", "IOR", "IOW", "BI", "INA"
 * @property {string} name      "Opcode fetch", ...
 * @property {number} tStates
 * @property {number|null} address
 * @property {number|null} data
 */

/**
 * The machine cycles of the last instruction executed.
 * @typedef {Object} MachineCycles
 * @property {number} address   where the instruction stood
 * @property {string} text      "STA 9000"
 * @property {boolean} interrupt an interrupt's acknowledge, not an instruction
 * @property {boolean} conditional
 * @property {boolean} taken     a conditional instruction's path as it went
 * @property {number} tStates
 * @property {string} line      "OF 8003 32 | MR 8004 00 | ..."
 * @property {BusCycle[]} cycles
 */

/**
 * The interrupt state as RIM and SIM see it (1 = set; M* set = masked).
 * @typedef {Object} Interrupts
 * @property {boolean} IE  @property {boolean} M75 @property {boolean} M65
 * @property {boolean} M55 @property {boolean} I75 @property {boolean} I65
 * @property {boolean} I55 @property {boolean} TRAP @property {boolean} INTR
 * @property {boolean} SID @property {boolean} SOD
 */

/**
 * One chip on the ports. An 8255: pins {A, B, C} as driven (outputs: the
 * latch; inputs: the switches), outputs {A, B, C} the bits it drives, the
 * control word. An 8279: digits, the segments lit on each of the kit's
 * digits (bit 0 a ... bit 6 g, bit 7 the point), text ("HELP  "), status,
 * keysWaiting (in the FIFO).
 * @typedef {Object} KitDevice
 * @property {'8255'|'8279'} kind
 * @property {string} name    "8255 PPI"
 * @property {number} base
 * @property {boolean} changed since the stop before
 * @property {{A: number, B: number, C: number}} [pins]
 * @property {{A: number, B: number, C: number}} [outputs]
 * @property {number} [control]
 * @property {number[]} [digits]
 * @property {string} [text]
 * @property {number} [status]
 * @property {number} [keysWaiting]
 *
 * @typedef {Object} Kit
 * @property {KitDevice[]} devices
 */

/**
 * @typedef {Object} Snapshot
 * @property {Registers} registers
 * @property {Flags} flags
 * @property {number} flagByte
 * @property {number} tStates
 * @property {number} instructions   executed by the last command
 * @property {Uint8Array} memory     65536 bytes
 * @property {Uint8Array} ports      256 bytes
 * @property {Changes} changed
 * @property {RunPhase} phase
 * @property {number} line           1-based source line of PC to highlight, 0 for none
 * @property {boolean} assembled     a program is assembled and no Clear since: the run commands may start
 * @property {SyntaxName} syntax
 * @property {CpuName} cpu
 * @property {string|null} report    "End of code encountered. The program would take ..." when the command ended the run
 * @property {string} message        what the command says besides (e.g. Step Back at the start of history), or ''
 * @property {FlagExplanation|null} explanation   after a step forward or back: of the instruction that led here
 * @property {Interrupts|null} interrupts  with cpu 'full' or 'intel'
 * @property {StackWord[]} stack     16 words from SP upwards, with notes (kept through steps; a full-speed run clears them)
 * @property {MachineCycles|null} cycles  of the instruction that led here
 * @property {string|null} timingSvg the timing diagram of the instruction that led here (SVG, light inks)
 * @property {{heading: string, description: string, light: string, dark: string}|null} timing
 *   the same diagram in both inks, its heading ("8003h  STA 9000  13 T-states") and its words for a screen reader
 * @property {Kit|null} kit          the chips on the ports, when any are attached (setDevices)
 * @property {boolean} canStepBack
 */

/**
 * What Assemble gives back.
 * @typedef {Object} AssembleResult
 * @property {boolean} ok
 * @property {{line: number, message: string}|null} error   the (first) error
 * @property {{line: number, message: string}[]} errors     every error (the extended syntax names all)
 * @property {{line: number, text: string}[]} notes         the extended syntax's notes
 * @property {string} text          the source after the label split (LF line breaks)
 * @property {string[]} listing     rows "AAAA  BB BB BB  T      SOURCE", then the total
 * @property {string} hint          after a classic failure on an extended-syntax line, the window's status hint
 * @property {Snapshot} state
 */

// Node 18 (Debian's, where the tests run) has EventTarget but no global
// CustomEvent.
const StateEvent = globalThis.CustomEvent ?? class extends Event {
    constructor(type, init = {}) {
        super(type);
        this.detail = init.detail ?? null;
    }
};

export class Engine extends EventTarget {
    /**
     * Starts the worker and loads the core. worker.js, pelmora_web.js and
     * pelmora_web.wasm are served from one folder: by default the one of
     * this module (of the bundle that holds it).
     * @param {{workerUrl?: string|URL, coreUrl?: string|URL, worker?: Worker, wasmBinary?: ArrayBuffer}} [options]
     *   worker: a Worker-like object already started (tests); wasmBinary: the
     *   core's bytes when the worker cannot fetch them.
     * @returns {Promise<Engine>}
     */
    static async create(options = {}) {
        const workerUrl = new URL(options.workerUrl ?? './worker.js', import.meta.url);
        const coreUrl = new URL(options.coreUrl ?? 'pelmora_web.js', workerUrl);
        const worker = options.worker ?? new Worker(workerUrl);
        const engine = new Engine(worker);
        await engine.#send('init', [{ coreUrl: coreUrl.href, wasmBinary: options.wasmBinary }]);
        return engine;
    }

    #worker;
    #next = 1;
    #waiting = new Map();
    #state = null;

    /** Use Engine.create(). @param {Worker} worker */
    constructor(worker) {
        super();
        this.#worker = worker;
        worker.addEventListener('message', (event) => this.#receive(event.data));
        worker.addEventListener('error', (event) => this.#failAll(event.message || 'the engine failed'));
    }

    #receive(msg) {
        if (msg.type === 'state') {
            this.#publish(msg.state);
            return;
        }
        const waiting = this.#waiting.get(msg.id);
        if (!waiting) return;
        this.#waiting.delete(msg.id);
        if (!msg.ok) {
            waiting.reject(new Error(msg.error));
            return;
        }
        const result = msg.result;
        if (result && result.memory instanceof Uint8Array) this.#publish(result);
        else if (result && result.state) this.#publish(result.state);
        waiting.resolve(result);
    }

    #publish(state) {
        this.#state = state;
        this.dispatchEvent(new StateEvent('state', { detail: state }));
    }

    #failAll(message) {
        for (const w of this.#waiting.values()) w.reject(new Error(message));
        this.#waiting.clear();
    }

    #send(cmd, args = []) {
        const id = this.#next++;
        return new Promise((resolve, reject) => {
            this.#waiting.set(id, { resolve, reject });
            this.#worker.postMessage({ id, cmd, args });
        });
    }

    /**
     * The Assemble command. The classic syntax puts every label on a line of
     * its own: result.text is the source after that split, which the page
     * puts into its editor (as the window does) so that lines match.
     * @param {string} source
     * @param {{syntax?: SyntaxName, cpu?: CpuName, radix?: 10|16}} [options] omitted: as before
     * @returns {Promise<AssembleResult>}
     */
    assemble(source, options = {}) { return this.#send('assemble', [source, options]); }

    /** @returns {Promise<Snapshot>} */ run() { return this.#send('run'); }
    /** @returns {Promise<Snapshot>} */ slowRun() { return this.#send('slowRun'); }
    /** @returns {Promise<Snapshot>} */ step() { return this.#send('step'); }
    /** @returns {Promise<Snapshot>} */ stepOver() { return this.#send('stepOver'); }
    /** @returns {Promise<Snapshot>} */ stepOut() { return this.#send('stepOut'); }
    /** @param {number} line 1-based source line @returns {Promise<Snapshot>} */
    runToCursor(line) { return this.#send('runToCursor', [line]); }
    /** @returns {Promise<Snapshot>} */ stepBack() { return this.#send('stepBack'); }
    /** @returns {Promise<Snapshot>} */ runBack() { return this.#send('runBack'); }
    /** Ends a run within 50 ms; taken at once, ahead of queued commands.
     *  @returns {Promise<Snapshot>} the state the run stopped in */
    stop() { return this.#send('stop'); }
    /** @returns {Promise<Snapshot>} */ reset() { return this.#send('reset'); }

    /** Taken at once, also during a run. @param {number[]} lines 1-based source lines
     *  @returns {Promise<Snapshot>} */
    setBreakpoints(lines) { return this.#send('setBreakpoints', [lines]); }
    /** @param {RegisterName|'F'} name @param {number} value @returns {Promise<Snapshot>} */
    setRegister(name, value) { return this.#send('setRegister', [name, value]); }
    /** @param {FlagName} name @param {boolean} on @returns {Promise<Snapshot>} */
    setFlag(name, on) { return this.#send('setFlag', [name, on]); }
    /** @param {number} addr @param {number} value @returns {Promise<Snapshot>} */
    setMemory(addr, value) { return this.#send('setMemory', [addr, value]); }
    /** @param {number} port @param {number} value @returns {Promise<Snapshot>} */
    setPort(port, value) { return this.#send('setPort', [port, value]); }
    /** Memory Clear: every byte 0; the run commands wait for the next
     *  assembly (state.assembled is false) while Step Back still goes back.
     *  @returns {Promise<Snapshot>} */
    clearMemory() { return this.#send('clearMemory'); }
    /** The chips on the ports (the kit), replacing those attached: each
     *  "KIND@BASE" with wiring options after commas, as pelmora-run's
     *  --device takes them ("8255@80", "8279@C0,digits=8"); [] for none.
     *  All or nothing: error names the one refused.
     *  @param {string[]} devices @returns {Promise<{ok: boolean, error: string, state: Snapshot}>} */
    setDevices(devices) { return this.#send('setDevices', [devices]); }
    /** Taken at once, also during a run: a key of the kit's keypad on the
     *  8279 ("0"-"F", "NEXT", "EXEC", ... or "3Ah"), pressed ('down'),
     *  released ('up') or both ('click').
     *  @param {string} key @param {'down'|'up'|'click'} [action='click'] @returns {Promise<Snapshot>} */
    kitKey(key, action = 'click') { return this.#send('kitKey', [key, action]); }
    /** Taken at once, also during a run: what the switches put on a port
     *  (an 8255 input port's pins, else the plain port).
     *  @param {number} port @param {number} value @returns {Promise<Snapshot>} */
    setSwitches(port, value) { return this.#send('setSwitches', [port, value]); }
    /** Taken at once, also during a run: an edge on TRAP, RST7.5 or INTR
     *  (on = true; INTR with the RST n given), RST6.5/RST5.5 held (on) or
     *  released, SID the serial input's level. Needs cpu 'full' or 'intel'.
     *  @param {InterruptName|'SID'} name @param {boolean} on @param {number} [rst=7]
     *  @returns {Promise<Snapshot>} */
    setInterrupt(name, on, rst = 7) { return this.#send('setInterrupt', [name, on, rst]); }
    /** Milliseconds between two instructions of Slow Run (default 30). @returns {Promise<Snapshot>} */
    setSlowPace(ms) { return this.#send('setSlowPace', [ms]); }

    /** Intel HEX of memory from..to (both inclusive); without them, of the
     *  program's bytes. @returns {Promise<{ok: boolean, text: string, error: string, state: Snapshot}>} */
    exportHex(from, to) { return this.#send('exportHex', [from, to]); }
    /** Intel HEX into memory; name is the file's, for the messages. Nothing
     *  is stored when a record is bad (error says which). On success
     *  state.message says what was loaded.
     *  @param {string} text @param {string} [name]
     *  @returns {Promise<{ok: boolean, error: string, state: Snapshot}>} */
    importHex(text, name) { return this.#send('importHex', [text, name]); }
    /** A data file's text into memory (all or nothing).
     *  @returns {Promise<{ok: boolean, error: string, state: Snapshot}>} */
    loadData(text) { return this.#send('loadData', [text]); }
    /** Memory from..to as a data file's text; now is the date and time for
     *  its comment line ("date<TAB>time"), by default the present.
     *  @returns {Promise<{ok: boolean, text: string, error: string, state: Snapshot}>} */
    saveData(from, to, now) { return this.#send('saveData', [from, to, now]); }
    /** Why each flag is what it is after the last instruction executed
     *  (after a run too, unlike snapshot.explanation, which follows the
     *  steps); null when the present state did not come from one.
     *  @returns {Promise<FlagExplanation|null>} */
    explain() { return this.#send('explain'); }

    /** The words the editor colours: the mnemonics of the processor model's
     *  set and, in the extended syntax, the directives (upper case).
     *  @param {{syntax?: SyntaxName, cpu?: CpuName}} [options]
     *  @returns {Promise<{mnemonics: string[], directives: string[]}>} */
    vocabulary(options = {}) { return this.#send('vocabulary', [options]); }

    /** The last snapshot seen. @type {Snapshot|null} */
    get state() { return this.#state; }

    /** Ends the worker; pending commands fail. */
    terminate() {
        this.#worker.terminate();
        this.#failAll('the engine was ended');
    }
}
