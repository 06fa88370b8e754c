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
 * @property {boolean} interrupt
 * @property {string} line      "OF 8003 32 | MR 8004 00 | ..."
 * @property {BusCycle[]} cycles
 */

/**
 * @typedef {Object} Snapshot
 * @property {Registers} registers
 * @property {Flags} flags
 * @property {number} flagByte
 * @property {number} tStates
 * @property {number} instructions   executed since the last assembly or reset
 * @property {Uint8Array} memory     65536 bytes
 * @property {Uint8Array} ports      256 bytes
 * @property {Changes} changed
 * @property {RunPhase} phase
 * @property {number} line           1-based source line of PC to highlight, 0 for none
 * @property {boolean} assembled     a program is assembled (run commands usable)
 * @property {SyntaxName} syntax
 * @property {CpuName} cpu
 * @property {string|null} report    "End of code encountered. The program would take ..." when the command ended the run
 * @property {string} message        what the command says besides (e.g. Step Back at the start of history), or ''
 * @property {FlagExplanation|null} explanation   of the last instruction executed
 * @property {StackWord[]} stack     the words from SP upwards, with notes
 * @property {MachineCycles|null} cycles
 * @property {string|null} timingSvg the last instruction's timing diagram, where the core draws one
 * @property {Object|null} kit       the kit's devices (LEDs, switches, digits) when attached
 * @property {boolean} canStepBack
 */

/**
 * What Assemble gives back.
 * @typedef {Object} AssembleResult
 * @property {boolean} ok
 * @property {{line: number, message: string}|null} error   the (first) error
 * @property {{line: number, message: string}[]} errors     every error (the extended syntax names all)
 * @property {string[]} listing     rows "AAAA  BB BB BB  T      SOURCE", then the total
 * @property {Snapshot} state
 */

export class Engine extends EventTarget {
    /**
     * Starts the worker and loads the core.
     * @param {{workerUrl?: string|URL}} [options]
     * @returns {Promise<Engine>}
     */
    static async create(options = {}) {
        throw new Error('not yet');
    }

    /** @param {string} source @param {{syntax?: SyntaxName, cpu?: CpuName, radix?: number}} [options]
     *  @returns {Promise<AssembleResult>} */
    async assemble(source, options = {}) {}

    /** @returns {Promise<Snapshot>} */ async run() {}
    /** @returns {Promise<Snapshot>} */ async slowRun() {}
    /** @returns {Promise<Snapshot>} */ async step() {}
    /** @returns {Promise<Snapshot>} */ async stepOver() {}
    /** @returns {Promise<Snapshot>} */ async stepOut() {}
    /** @param {number} line 1-based source line @returns {Promise<Snapshot>} */
    async runToCursor(line) {}
    /** @returns {Promise<Snapshot>} */ async stepBack() {}
    /** @returns {Promise<Snapshot>} */ async runBack() {}
    /** Ends a run within 50 ms; jumps the queue. @returns {Promise<Snapshot>} */
    async stop() {}
    /** @returns {Promise<Snapshot>} */ async reset() {}

    /** @param {number[]} lines 1-based source lines @returns {Promise<Snapshot>} */
    async setBreakpoints(lines) {}
    /** @param {RegisterName} name @param {number} value @returns {Promise<Snapshot>} */
    async setRegister(name, value) {}
    /** @param {FlagName} name @param {boolean} on @returns {Promise<Snapshot>} */
    async setFlag(name, on) {}
    /** @param {number} addr @param {number} value @returns {Promise<Snapshot>} */
    async setMemory(addr, value) {}
    /** @param {number} port @param {number} value @returns {Promise<Snapshot>} */
    async setPort(port, value) {}
    /** An edge on TRAP, RST 7.5, INTR, or RST 6.5/5.5 held (on) or released.
     *  @param {InterruptName} name @param {boolean} on @returns {Promise<Snapshot>} */
    async setInterrupt(name, on) {}

    /** Intel HEX of memory from..to. @returns {Promise<{ok: boolean, text: string, error: string, state: Snapshot}>} */
    async exportHex(from, to) {}
    /** @param {string} text @returns {Promise<{ok: boolean, error: string, state: Snapshot}>} */
    async importHex(text) {}
    /** A data file's text into memory. @returns {Promise<{ok: boolean, error: string, state: Snapshot}>} */
    async loadData(text) {}
    /** Memory from..to as a data file. @returns {Promise<{ok: boolean, text: string, error: string, state: Snapshot}>} */
    async saveData(from, to) {}
    /** What the instruction at PC would do to the flags. @returns {Promise<FlagExplanation>} */
    async explain() {}

    /** The last snapshot seen. @type {Snapshot|null} */
    get state() { return null; }

    /** Ends the worker. */
    terminate() {}
}
