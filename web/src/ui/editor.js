// SPDX-License-Identifier: GPL-3.0-or-later
// The source editor: CodeMirror with the 8085 colouring, line numbers and
// breakpoints in the gutter, the line of PC and the error line marked,
// find/replace and undo/redo.
import { EditorState, StateEffect, StateField, RangeSet, Compartment, EditorSelection } from '@codemirror/state';
import {
    EditorView, keymap, lineNumbers, gutter, GutterMarker, Decoration, drawSelection,
    highlightSpecialChars,
} from '@codemirror/view';
import { history, defaultKeymap, historyKeymap, insertTab, undo, redo } from '@codemirror/commands';
import { search, openSearchPanel, closeSearchPanel, findNext, findPrevious } from '@codemirror/search';
import { setDiagnostics } from '@codemirror/lint';
import { syntaxHighlighting, HighlightStyle } from '@codemirror/language';
import { tags } from '@lezer/highlight';
import { asmLanguage } from './asmLanguage.js';

// The find bar's texts as the window's find bar has them.
const Phrases = {
    Find: 'Find what', Replace: 'Replace with', next: 'Next', previous: 'Previous', all: 'All',
    'match case': 'Match case', regexp: 'Regular expression', 'by word': 'Whole word',
    replace: 'Replace', 'replace all': 'Replace All', close: 'Close find bar',
};

class BreakpointMarker extends GutterMarker {
    toDOM() {
        const dot = document.createElement('span');
        dot.className = 'cm-breakpoint';
        dot.textContent = '●';
        dot.setAttribute('aria-hidden', 'true');
        return dot;
    }
}
const Breakpoint = new BreakpointMarker();

const toggleBreakpointEffect = StateEffect.define({ map: (pos, mapping) => mapping.mapPos(pos) });
const clearBreakpointsEffect = StateEffect.define();

// Breakpoints move with their line's text: a line break typed in front of a
// line takes its mark down with it.
const breakpointField = StateField.define({
    create: () => RangeSet.empty,
    update(set, tr) {
        set = set.map(tr.changes);
        for (const e of tr.effects) {
            if (e.is(clearBreakpointsEffect)) set = RangeSet.empty;
            if (!e.is(toggleBreakpointEffect)) continue;
            const line = tr.state.doc.lineAt(e.value);
            let on = false;
            set.between(line.from, line.to, () => { on = true; });
            set = on ? set.update({ filter: (from) => from < line.from || from > line.to })
                : set.update({ add: [Breakpoint.range(line.from)] });
        }
        return set;
    },
});

const setMarksEffect = StateEffect.define();
const PcLine = Decoration.line({ class: 'cm-pcLine' });
const ErrorLine = Decoration.line({ class: 'cm-errorLine' });

// The line of PC at a stop and the line of an assembly error.
const marksField = StateField.define({
    create: () => Decoration.none,
    update(marks, tr) {
        marks = marks.map(tr.changes);
        for (const e of tr.effects) {
            if (!e.is(setMarksEffect)) continue;
            const ranges = [];
            const { pcLine, errorLine } = e.value;
            for (const [line, deco] of [[pcLine, PcLine], [errorLine, ErrorLine]]) {
                if (line >= 1 && line <= tr.state.doc.lines) ranges.push(deco.range(tr.state.doc.line(line).from));
            }
            ranges.sort((a, b) => a.from - b.from);
            marks = Decoration.set(ranges, true);
        }
        return marks;
    },
    provide: (f) => EditorView.decorations.from(f),
});

// Source files hold one byte per character: anything else goes in as "?".
const eightBitText = EditorState.transactionFilter.of((tr) => {
    if (!tr.docChanged) return tr;
    let wide = false;
    tr.changes.iterChanges((fa, ta, fb, tb, text) => {
        if (/[^\x00-\xFF]/.test(text.toString())) wide = true;
    });
    if (!wide) return tr;
    const changes = [];
    tr.changes.iterChanges((from, to, fb, tb, text) => {
        changes.push({ from, to, insert: text.toString().replace(/[\uD800-\uDBFF][\uDC00-\uDFFF]|[^\x00-\xFF]/g, '?') });
    });
    return { changes, userEvent: tr.annotation?.(EditorState.userEvent) ?? 'input', scrollIntoView: true };
});

const highlight = HighlightStyle.define([
    { tag: tags.keyword, fontWeight: 'bold', color: 'var(--mnemonic)' },
    { tag: tags.comment, fontStyle: 'italic', color: 'var(--comment)' },
    { tag: tags.strong, fontWeight: 'bold' },
]);

export class SourceEditor {
    // parent: the element to hold the editor; onChange(): after each edit;
    // keys: extra key bindings (the page's commands), tried before the editor's.
    constructor(parent, { doc = '', onChange = () => {}, onBreakpoints = () => {}, keys = [] } = {}) {
        this.language = new Compartment();
        // On a narrow screen long lines wrap: no sideways scrolling there.
        this.wrapping = new Compartment();
        const narrow = window.matchMedia('(max-width: 800px)');
        const wrap = () => (narrow.matches ? EditorView.lineWrapping : []);
        this.words = { mnemonics: new Set(), directives: new Set() };
        this.view = new EditorView({
            parent,
            state: EditorState.create({
                doc,
                extensions: [
                    EditorState.phrases.of(Phrases),
                    keymap.of(keys),
                    lineNumbers(),
                    gutter({
                        class: 'cm-breakpointGutter',
                        markers: (v) => v.state.field(breakpointField),
                        domEventHandlers: {
                            mousedown: (view, line) => {
                                this.toggleBreakpointAt(line.from);
                                return true;
                            },
                        },
                    }),
                    breakpointField,
                    marksField,
                    highlightSpecialChars(),
                    drawSelection(),
                    history(),
                    search({ top: true }),
                    eightBitText,
                    this.language.of(asmLanguage(this.words)),
                    this.wrapping.of(wrap()),
                    syntaxHighlighting(highlight),
                    keymap.of([
                        { key: 'Tab', run: insertTab },
                        { key: 'Mod-f', run: openSearchPanel, scope: 'editor search-panel' },
                        { key: 'Mod-h', run: openSearchPanel, scope: 'editor search-panel' },
                        { key: 'Escape', run: closeSearchPanel, scope: 'editor search-panel' },
                        { key: 'Mod-g', run: findNext, shift: findPrevious, scope: 'editor search-panel', preventDefault: true },
                        ...historyKeymap,
                        ...defaultKeymap,
                    ]),
                    EditorView.contentAttributes.of({ 'aria-label': 'Source program' }),
                    EditorView.updateListener.of((u) => {
                        if (u.docChanged) onChange();
                        const before = u.startState.field(breakpointField);
                        const after = u.state.field(breakpointField);
                        if (before !== after && !RangeSet.eq([before], [after])) onBreakpoints(this.breakpointLines());
                    }),
                ],
            }),
        });
        narrow.addEventListener('change', () => this.view.dispatch({ effects: this.wrapping.reconfigure(wrap()) }));
        const gutters = parent.querySelector('.cm-gutters');
        if (gutters) gutters.setAttribute('aria-label', 'Line numbers and breakpoints');
    }

    get text() { return this.view.state.doc.toString(); }

    // A new text: its own history, no breakpoints kept.
    setText(text) {
        this.view.dispatch({
            changes: { from: 0, to: this.view.state.doc.length, insert: text.replace(/\r\n?/g, '\n') },
            effects: [clearBreakpointsEffect.of(null), setMarksEffect.of({})],
            selection: EditorSelection.cursor(0),
        });
        this.view.dispatch(setDiagnostics(this.view.state, []));
        this.errorLine = 0;
        this.pcLine = 0;
    }

    // The words to colour: {mnemonics: [...], directives: [...]}.
    setWords({ mnemonics = [], directives = [] }) {
        this.words = { mnemonics: new Set(mnemonics.map((w) => w.toUpperCase())), directives: new Set(directives.map((w) => w.toUpperCase())) };
        this.view.dispatch({ effects: this.language.reconfigure(asmLanguage(this.words)) });
    }

    // The text as Assemble left it (the classic syntax's label split), as one
    // edit that Undo takes back: only the line breaks it inserted when that
    // is all that differs, so that breakpoints stay with their lines.
    takeText(text) {
        const old = this.text;
        if (text === old) return;
        const inserts = [];
        let i = 0;
        let j = 0;
        while (j < text.length) {
            if (i < old.length && old[i] === text[j]) {
                ++i;
                ++j;
            } else if (text[j] === '\n') {
                inserts.push({ from: i, insert: '\n' });
                ++j;
            } else {
                break;
            }
        }
        const changes = i === old.length && j === text.length ? inserts : [{ from: 0, to: old.length, insert: text }];
        const end = inserts.length && changes === inserts ? inserts.at(-1).from + inserts.length : 0;
        this.view.dispatch({ changes, selection: EditorSelection.cursor(end), userEvent: 'input.labelsplit' });
    }

    showLine(line) {
        const doc = this.view.state.doc;
        if (line >= 1 && line <= doc.lines) this.view.dispatch({ effects: EditorView.scrollIntoView(doc.line(line).from, { y: 'center' }) });
    }

    caretLine() { return this.view.state.doc.lineAt(this.view.state.selection.main.head).number; }

    toggleBreakpointAt(pos) { this.view.dispatch({ effects: toggleBreakpointEffect.of(pos) }); }
    toggleBreakpoint(line = this.caretLine()) {
        if (line >= 1 && line <= this.view.state.doc.lines) this.toggleBreakpointAt(this.view.state.doc.line(line).from);
    }
    clearBreakpoints() { this.view.dispatch({ effects: clearBreakpointsEffect.of(null) }); }
    setBreakpointLines(lines) {
        const doc = this.view.state.doc;
        this.view.dispatch({ effects: [clearBreakpointsEffect.of(null), ...lines.filter((l) => l >= 1 && l <= doc.lines).map((l) => toggleBreakpointEffect.of(doc.line(l).from))] });
    }
    breakpointLines() {
        const lines = [];
        const set = this.view.state.field(breakpointField);
        for (let it = set.iter(); it.value; it.next()) lines.push(this.view.state.doc.lineAt(it.from).number);
        return lines;
    }

    // The error lines with their messages (errors: [{line, message}]); the
    // first is selected, as the window selects it.
    showErrors(errors) {
        const doc = this.view.state.doc;
        const diagnostics = errors.filter((e) => e.line >= 1 && e.line <= doc.lines).map((e) => {
            const line = doc.line(e.line);
            return { from: line.from, to: line.to, severity: 'error', message: e.message };
        });
        this.view.dispatch(setDiagnostics(this.view.state, diagnostics));
        this.errorLine = errors[0]?.line ?? 0;
        this.dispatchMarks();
        this.selectLine(this.errorLine);
    }

    // The line of PC at a stop (0: none), selected when select is set.
    showPcLine(line, select = true) {
        if (line === this.pcLine && !select) return;
        this.pcLine = line;
        this.dispatchMarks();
        if (select) this.selectLine(line);
    }

    dispatchMarks() {
        this.view.dispatch({ effects: setMarksEffect.of({ pcLine: this.pcLine ?? 0, errorLine: this.errorLine ?? 0 }) });
    }

    selectLine(number) {
        const doc = this.view.state.doc;
        if (number < 1 || number > doc.lines) return;
        const line = doc.line(number);
        this.view.dispatch({ selection: EditorSelection.range(line.from, line.to), scrollIntoView: true });
    }

    undo() { return undo(this.view); }
    redo() { return redo(this.view); }
    find() { return openSearchPanel(this.view); }
    focus() { this.view.focus(); }
}
