// SPDX-License-Identifier: GPL-3.0-or-later
// 8085 colouring as the window's editor does it: mnemonics bold, comments
// italic from ";" (and in the extended syntax "//" and "/* ... */"), a
// mnemonic inside a comment bold in the comment's colour.
import { StreamLanguage } from '@codemirror/language';

const WordChar = /[A-Za-z0-9_\u00C0-\u00FF]/;

// words: {mnemonics: Set of upper-case names, directives: Set (empty in the
// classic syntax)}.
export function asmLanguage(words) {
    const extended = words.directives.size > 0;
    const isKeyword = (w) => {
        const upper = w.toUpperCase();
        return words.mnemonics.has(upper) || words.directives.has(upper);
    };
    return StreamLanguage.define({
        name: 'asm8085',
        startState: () => ({ lineComment: false, block: false }),
        copyState: (s) => ({ ...s }),
        token(stream, state) {
            if (stream.sol()) state.lineComment = false;
            const inComment = state.lineComment || state.block;
            if (state.block) {
                // Inside "/* ... */": words still coloured as mnemonics.
                if (stream.match('*/')) {
                    state.block = false;
                    return 'comment';
                }
            } else if (!state.lineComment) {
                if (stream.peek() === ';' || (extended && stream.match('//', false))) {
                    state.lineComment = true;
                    stream.next();
                    return 'comment';
                }
                if (extended && stream.match('/*')) {
                    state.block = true;
                    return 'comment';
                }
                const quote = stream.peek();
                if (extended && (quote === "'" || quote === '"')) {
                    stream.next();
                    while (!stream.eol() && stream.next() !== quote) { /* to the closing quote */ }
                    return null;
                }
            }
            if (WordChar.test(stream.peek() ?? '')) {
                let word = '';
                while (!stream.eol() && WordChar.test(stream.peek())) word += stream.next();
                if (isKeyword(word)) return inComment ? 'comment strong' : 'keyword';
                return inComment ? 'comment' : null;
            }
            stream.next();
            return inComment ? 'comment' : null;
        },
        blankLine(state) {
            state.lineComment = false;
        },
        languageData: { commentTokens: { line: ';' } },
    });
}
