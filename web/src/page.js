// The page: the editor with the program's files as tabs, its diagnostics as
// you type (vorn::check in WebAssembly), and beside it what a run writes: the
// instructions as vorndump prints them, each linked to its source line, the
// listing, WINDOWS.TXT and the download file.
import { EditorView, keymap, lineNumbers, highlightActiveLine, Decoration, hoverTooltip, drawSelection } from '@codemirror/view';
import { EditorState, StateField, StateEffect } from '@codemirror/state';
import { syntaxHighlighting, defaultHighlightStyle } from '@codemirror/language';
import { setDiagnostics, lintGutter } from '@codemirror/lint';
import { defaultKeymap, history as undoHistory, historyKeymap } from '@codemirror/commands';
import grammar from '../../editors/vscode/syntaxes/vorn.tmLanguage.json';
import examples from 'vorn:examples';
import { grammarLanguage } from './grammar.js';
import { encodeState, decodeState } from './share.js';
import { dumpInstructions, sourceOfInstructions } from './results.js';

const folder = '/work';
const programName = 'prog.hll';
const macroLibraryName = 'hll\\system.lib';
const language = grammarLanguage(grammar);
const $ = (id) => document.getElementById(id);

// The files as the program names them ("homing.inc", "hll\system.lib") and where they stand.
const pathOf = (name) => `${folder}/${name.replaceAll('\\', '/')}`;
const sameFile = (a, b) => a.replaceAll('\\', '/').toLowerCase() === b.replaceAll('\\', '/').toLowerCase();

const page = {
    files: [{ name: programName, state: null }],
    active: 0,
    turbo: false,
    expansion: 0,
    checked: null,        // the last check's result
    sources: [],          // per instruction: {file, line} or null
    download: null,       // the .LOD's bytes
    times: [],            // keystroke to diagnostics, in ms, for the timing script
};
let vornc = null;
let view = null;

// ---- the lit source line: the line of the instruction under the pointer or selected ----
const lightLine = StateEffect.define();
const litLine = StateField.define({
    create: () => Decoration.none,
    update(lit, transaction) {
        lit = lit.map(transaction.changes);
        for (const effect of transaction.effects) {
            if (!effect.is(lightLine)) continue;
            const line = effect.value;
            lit = line && line <= transaction.state.doc.lines
                ? Decoration.set([Decoration.line({ class: 'lit-line' }).range(transaction.state.doc.line(line).from)])
                : Decoration.none;
        }
        return lit;
    },
    provide: (field) => EditorView.decorations.from(field),
});

// ---- hover: a keyword's reference entry ----
function referenceText(entry) {
    const parts = [entry.signature, `${entry.kind}: ${entry.summary}`];
    for (const argument of entry.arguments) {
        let line = `${argument.name}: ${argument.form}`;
        if (argument.unit) line += `, in ${argument.unit}`;
        if (argument.range) line += `, ${argument.range}`;
        parts.push(line);
    }
    if (entry.repeatedFrom >= 0) parts.push(`From ${entry.arguments[entry.repeatedFrom].name} on, the arguments repeat ${entry.repeats}.`);
    if (entry.aliases) parts.push(`Also written: ${entry.aliases}`);
    if (entry.turboNote) parts.push(`TURBO: ${entry.turboNote}`);
    if (entry.plcNote) parts.push(`PLC program: ${entry.plcNote}`);
    return parts;
}

const keywordHover = hoverTooltip((hovered, position) => {
    const line = hovered.state.doc.lineAt(position);
    const column = position - line.from;
    const word = /[A-Za-z0-9_#]+/g;
    let found;
    while ((found = word.exec(line.text)) && found.index + found[0].length < column);
    if (!found || found.index > column) return null;
    const entry = vornc.keywordReference(found[0]);
    if (!entry) return null;
    return {
        pos: line.from + found.index, end: line.from + found.index + found[0].length,
        create() {
            const dom = document.createElement('div');
            dom.className = 'reference';
            referenceText(entry).forEach((text, i) => {
                const part = document.createElement(i === 0 ? 'code' : 'p');
                part.textContent = text;
                dom.append(part);
            });
            return { dom };
        },
    };
});

function newState(text) {
    return EditorState.create({
        doc: text,
        extensions: [
            lineNumbers(), undoHistory(), drawSelection(), highlightActiveLine(), lintGutter(), language,
            syntaxHighlighting(defaultHighlightStyle), keymap.of([...defaultKeymap, ...historyKeymap]),
            litLine, keywordHover,
            EditorView.updateListener.of((update) => {
                if (update.docChanged) edited(performance.now());
                if (update.selectionSet || update.docChanged) lightInstructionsOf(update.state.doc.lineAt(update.state.selection.main.head).number);
            }),
        ],
    });
}

// ---- the files' tabs ----
function textOf(file) { return file.state.doc.toString(); }

function showTabs() {
    const tabs = $('file-tabs');
    tabs.replaceChildren();
    page.files.forEach((file, i) => {
        const tab = document.createElement('button');
        tab.className = i === page.active ? 'tab active' : 'tab';
        tab.textContent = file.name;
        tab.dataset.file = file.name;
        tab.onclick = () => openFile(i);
        if (i > 0) {
            const close = document.createElement('span');
            close.className = 'close';
            close.textContent = '×';
            close.title = `remove ${file.name}`;
            close.onclick = (event) => { event.stopPropagation(); removeFile(i); };
            tab.append(close);
        }
        tabs.append(tab);
    });
}

function openFile(i) {
    page.files[page.active].state = view.state;
    page.active = i;
    view.setState(page.files[i].state);
    showTabs();
    showDiagnostics();
}

function addFile(name, text) {
    const existing = page.files.findIndex((file) => sameFile(file.name, name));
    if (existing >= 0) return openFile(existing);
    page.files.push({ name, state: newState(text) });
    openFile(page.files.length - 1);
    edited(performance.now());
}

function removeFile(i) {
    if (page.active === i) openFile(0);
    page.files.splice(i, 1);
    if (page.active > i) page.active -= 1;
    showTabs();
    edited(performance.now());
}

// ---- the check, as you type ----
const commandLine = () => (page.turbo ? 'prog /turbo' : 'prog');
const variables = () => ({ ZR6_IOEXP: String(page.expansion) });

function texts() {
    page.files[page.active].state = view.state;
    return Object.fromEntries(page.files.map((file) => [pathOf(file.name), textOf(file)]));
}

// The file of the result that a tab shows: index into the check's files, -1 when none.
function checkedIndexOf(name) {
    return page.checked ? page.checked.files.findIndex((file) => sameFile(file.path, pathOf(name))) : -1;
}

function terminalLine(severity, text, at) {
    const file = at.file >= 0 ? page.checked.files[at.file].name : programName;
    return at.line > 0 ? `${file}:${at.line}:${at.begin + 1}: ${severity}: ${text}` : `${file}: ${severity}: ${text}`;
}

function showDiagnostics() {
    const checked = page.checked;
    if (!checked) return;
    const list = $('diagnostics');
    list.replaceChildren();
    for (const diagnostic of checked.diagnostics) {
        const item = document.createElement('li');
        item.className = diagnostic.severity;
        const lines = [[diagnostic.severity, diagnostic.text, diagnostic.at],
                       ...diagnostic.notes.map((note) => ['note', note.text, note.at])];
        for (const [severity, text, at] of lines) {
            const entry = document.createElement('div');
            entry.className = severity === 'note' ? 'note' : 'message';
            entry.textContent = terminalLine(severity, text, at);
            entry.onclick = () => reveal(at);
            item.append(entry);
        }
        list.append(item);
    }
    $('summary').textContent = `${checked.errors} error${checked.errors === 1 ? '' : 's'}, ${checked.warnings} warning${checked.warnings === 1 ? '' : 's'}`;

    // The underlines of the shown file.
    const shown = checkedIndexOf(page.files[page.active].name);
    const doc = view.state.doc;
    const underlines = [];
    for (const diagnostic of checked.diagnostics) {
        const at = diagnostic.at;
        if (at.file !== shown || at.line < 1 || at.line > doc.lines) continue;
        const line = doc.line(at.line);
        const endLine = at.endLine > at.line && at.endLine <= doc.lines ? doc.line(at.endLine) : line;
        const from = Math.min(line.from + at.begin, line.to);
        const to = Math.min(Math.max(endLine.from + at.end, from), endLine.to);
        const message = [diagnostic.text, ...diagnostic.notes.map((note) => note.text)].join('\n');
        underlines.push({ from, to, severity: diagnostic.severity === 'note' ? 'info' : diagnostic.severity, message });
    }
    view.dispatch(setDiagnostics(view.state, underlines));
}

// Shows a place of the result in its tab.
function reveal(at) {
    if (at.file < 0 || !page.checked) return;
    const tab = page.files.findIndex((file) => sameFile(pathOf(file.name), page.checked.files[at.file].path));
    if (tab < 0) return;
    if (tab !== page.active) openFile(tab);
    if (at.line < 1 || at.line > view.state.doc.lines) return;
    const line = view.state.doc.line(at.line);
    view.dispatch({ selection: { anchor: Math.min(line.from + at.begin, line.to) }, scrollIntoView: true });
    view.focus();
}

let compileQueued = false;
function edited(startedAt) {
    queueMicrotask(() => {
        page.checked = vornc.check(folder, commandLine(), variables(), texts());
        showDiagnostics();
        page.times.push(performance.now() - startedAt);
        $('diagnostics').dataset.checks = String(page.times.length);
        if (!compileQueued) {
            compileQueued = true;
            setTimeout(() => { compileQueued = false; compile(); saveState(); }, 0);
        }
    });
}

// ---- the run and its files ----
function clearFolder(path) {
    for (const name of vornc.FS.readdir(path)) {
        if (name === '.' || name === '..') continue;
        const inner = `${path}/${name}`;
        if (vornc.FS.isDir(vornc.FS.stat(inner).mode)) { clearFolder(inner); vornc.FS.rmdir(inner); }
        else vornc.FS.unlink(inner);
    }
}

function writeFile(path, text) {
    const parts = path.split('/').slice(1, -1);
    let at = '';
    for (const part of parts) {
        at += `/${part}`;
        if (!vornc.FS.analyzePath(at).exists) vornc.FS.mkdir(at);
    }
    vornc.FS.writeFile(path, text);
}

// The file the run left whose name ends in `extension` (any case), as bytes; null when none.
function outputFile(extension) {
    const name = vornc.FS.readdir(folder).find((entry) => entry.toLowerCase() === `prog${extension}`.toLowerCase());
    return name ? vornc.FS.readFile(`${folder}/${name}`) : null;
}

function compile() {
    const files = texts();
    clearFolder(folder);
    for (const [path, text] of Object.entries(files)) writeFile(path, text);
    const traced = vornc.compile(folder, commandLine(), variables());
    const decode = (bytes) => (bytes ? new TextDecoder('latin1').decode(bytes) : '');
    const listing = decode(outputFile('.LST'));
    page.download = outputFile('.LOD');
    $('listing').textContent = listing || '(no listing: the run ended before it)';
    $('log').textContent = decode(vornc.FS.analyzePath(`${folder}/WINDOWS.TXT`).exists ? vornc.FS.readFile(`${folder}/WINDOWS.TXT`) : null);
    $('download').disabled = !page.download;
    page.sources = page.download ? sourceOfInstructions(listing, traced) : [];
    showInstructions(page.download ? vornc.dump(page.download) : null);
    $('run-status').textContent = page.download ? `exit ${traced.status}` : `exit ${traced.status}, no download file`;
}

function showInstructions(dumped) {
    const table = $('instructions');
    table.replaceChildren();
    if (!dumped) { $('dump-header').textContent = ''; return; }
    const { header, columns, instructions } = dumpInstructions(dumped.dump);
    $('dump-header').textContent = `${header}\n${columns}`;
    instructions.forEach((text, i) => {
        const row = document.createElement('div');
        row.className = 'instruction';
        row.textContent = text;
        row.dataset.index = String(i);
        const source = page.sources[i];
        if (source) {
            row.title = `${source.file}, line ${source.line}`;
            row.onmouseenter = () => lightSource(source);
            row.onclick = () => { lightSource(source, true); selectInstruction(i); };
        }
        table.append(row);
    });
}

// Lights the source line of an instruction; `select` also moves the cursor there.
function lightSource(source, select = false) {
    const tab = page.files.findIndex((file) => sameFile(file.name, source.file));
    if (tab < 0) return;
    if (tab !== page.active) openFile(tab);
    if (source.line > view.state.doc.lines) return;
    const line = view.state.doc.line(source.line);
    view.dispatch({
        effects: [lightLine.of(source.line), EditorView.scrollIntoView(line.from, { y: 'nearest' })],
        ...(select ? { selection: { anchor: line.from } } : {}),
    });
}

function selectInstruction(i) {
    for (const row of document.querySelectorAll('.instruction.selected')) row.classList.remove('selected');
    document.querySelector(`.instruction[data-index="${i}"]`)?.classList.add('selected');
}

// Lights the instructions of a line of the shown file.
function lightInstructionsOf(lineNumber) {
    const name = page.files[page.active].name;
    let first = null;
    for (const row of document.querySelectorAll('.instruction')) {
        const source = page.sources[Number(row.dataset.index)];
        const lit = !!source && source.line === lineNumber && sameFile(source.file, name);
        row.classList.toggle('lit', lit);
        if (lit && !first) first = row;
    }
    first?.scrollIntoView({ block: 'nearest' });
}

function downloadFile() {
    if (!page.download) return;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([page.download], { type: 'application/octet-stream' }));
    link.download = 'PROG.LOD';
    link.click();
    URL.revokeObjectURL(link.href);
}

// ---- the state in the address ----
let saving = Promise.resolve();
function saveState() {
    const state = { files: page.files.map((file) => ({ name: file.name, text: textOf(file) })), turbo: page.turbo, expansion: page.expansion };
    saving = saving.then(async () => history.replaceState(null, '', `#${await encodeState(state)}`));
}

function load(state) {
    page.files = state.files.map((file) => ({ name: file.name, state: newState(file.text) }));
    if (!sameFile(page.files[0].name, programName)) page.files.unshift({ name: programName, state: newState('') });
    page.active = 0;
    page.turbo = !!state.turbo;
    page.expansion = Number.isInteger(state.expansion) ? state.expansion : 0;
    $('turbo').checked = page.turbo;
    $('expansion').value = String(page.expansion);
    view.setState(page.files[0].state);
    showTabs();
    edited(performance.now());
}

function showExamples() {
    const bar = $('examples');
    for (const example of examples) {
        const button = document.createElement('button');
        button.textContent = example.name;
        button.title = `open examples/${example.name}.hll`;
        button.onclick = () => load({ files: [{ name: programName, text: example.text }], turbo: page.turbo, expansion: page.expansion });
        bar.append(button);
    }
}

function showPanel(name) {
    for (const tab of document.querySelectorAll('#result-tabs .tab')) tab.classList.toggle('active', tab.dataset.panel === name);
    for (const panel of document.querySelectorAll('.panel')) panel.hidden = panel.id !== `panel-${name}`;
}

async function start() {
    vornc = await createVornc();
    vornc.FS.mkdir(folder);
    view = new EditorView({ parent: $('editor'), state: newState('') });
    page.files[0].state = view.state;
    showExamples();
    $('turbo').onchange = () => { page.turbo = $('turbo').checked; edited(performance.now()); };
    $('expansion').oninput = () => { page.expansion = Math.max(0, Number.parseInt($('expansion').value, 10) || 0); edited(performance.now()); };
    $('add-include').onclick = () => {
        const name = prompt('Name of the include file, as #include writes it:', 'homing.inc');
        if (name && name.trim()) addFile(name.trim(), '');
    };
    $('add-library').onclick = () => addFile(macroLibraryName, '');
    $('download').onclick = downloadFile;
    for (const tab of document.querySelectorAll('#result-tabs .tab')) tab.onclick = () => showPanel(tab.dataset.panel);
    showPanel('instructions');
    const shared = await decodeState(location.hash.slice(1));
    load(shared ?? { files: [{ name: programName, text: examples[0]?.text ?? '' }] });
    window.vornPage = { page, view: () => view, load };  // for the browser test and the timing script
    document.body.dataset.ready = 'true';
    if ('serviceWorker' in navigator && location.protocol !== 'file:') navigator.serviceWorker.register('sw.js').catch(() => {});
}

start();
