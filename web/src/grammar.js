// The editor's highlighting: the TextMate grammar of the VS Code extension
// (editors/vscode/syntaxes/vorn.tmLanguage.json, made from the keyword table),
// read as it stands by a small interpreter of the forms it uses: `match` rules
// with captures, `include`s of the repository, and `begin`/`end` rules within
// one line. At each place the rule whose match starts first wins, the earlier
// rule on a tie, as in TextMate.
import { StreamLanguage } from '@codemirror/language';
import { tags } from '@lezer/highlight';

// A scope's first matching prefix gives the style of its text.
const styleOfScope = [
    ['comment', 'comment'],
    ['string', 'string'],
    ['keyword.control.directive', 'meta'],
    ['keyword.operator', 'operator'],
    ['keyword', 'keyword'],
    ['constant.numeric', 'number'],
    ['constant.language', 'atom'],
    ['entity.name.function.label.reference', 'labelName'],
    ['entity.name.function', 'definition'],
    ['support.function', 'function'],
    ['variable.language', 'builtin'],
    ['variable', 'variableName'],
    ['punctuation', 'punctuation'],
];
const tokenTable = {
    comment: tags.lineComment, string: tags.string, meta: tags.processingInstruction, operator: tags.operator,
    keyword: tags.keyword, number: tags.number, atom: tags.atom, labelName: tags.labelName,
    definition: tags.definition(tags.labelName), function: tags.function(tags.variableName),
    builtin: tags.standard(tags.variableName), variableName: tags.variableName, punctuation: tags.punctuation,
};

function styleOf(scope) {
    if (!scope) return null;
    const found = styleOfScope.find(([prefix]) => scope === prefix || scope.startsWith(prefix + '.'));
    return found ? found[1] : null;
}

// A TextMate (Oniguruma) expression as a JavaScript one: the grammar's (?i) and
// (?i:...) forms ignore case in the whole expression, which its words need.
function expression(source) {
    const caseless = source.includes('(?i');
    const text = source.replaceAll('(?i)', '').replaceAll('(?i:', '(?:');
    return new RegExp(text, caseless ? 'dgi' : 'dg');
}

// The grammar's rules as a tree: every include resolved, every expression compiled.
function compileRules(patterns, repository) {
    const rules = [];
    for (const pattern of patterns) {
        if (pattern.include) {
            const included = repository[pattern.include.slice(1)];
            rules.push(...compileRules(included.patterns ?? [included], repository));
        } else if (pattern.match) {
            rules.push({ match: expression(pattern.match), scope: pattern.name, captures: pattern.captures ?? {} });
        } else if (pattern.begin) {
            rules.push({
                match: expression(pattern.begin), scope: pattern.name, captures: pattern.beginCaptures ?? {},
                end: { match: expression(pattern.end), scope: null, captures: pattern.endCaptures ?? {} },
                inner: null, patterns: pattern.patterns ?? [],
            });
        } else if (pattern.patterns) {
            rules.push(...compileRules(pattern.patterns, repository));
        }
    }
    for (const rule of rules) if (rule.patterns && !rule.inner) rule.inner = compileRules(rule.patterns, repository);
    return rules;
}

// The pieces of a match: [end, style] for each stretch, the captures over the rule's own style.
function pieces(rule, match, from) {
    const outer = styleOf(rule.scope);
    const marks = [];
    for (const [group, capture] of Object.entries(rule.captures)) {
        const span = match.indices[Number(group)];
        if (span && span[1] > span[0]) marks.push([span[0], span[1], styleOf(capture.name)]);
    }
    marks.sort((a, b) => a[0] - b[0]);
    const result = [];
    let at = from;
    const end = match.index + match[0].length;
    for (const [begin, finish, style] of marks) {
        if (begin < at) continue;
        if (begin > at) result.push([begin, outer]);
        result.push([finish, style ?? outer]);
        at = finish;
    }
    if (end > at) result.push([end, outer]);
    return result;
}

// The first match at or after `from` among the rules, the earlier rule on a tie.
function firstMatch(rules, line, from) {
    let best = null;
    for (const rule of rules) {
        rule.match.lastIndex = from;
        const match = rule.match.exec(line);
        if (match && (!best || match.index < best.match.index)) best = { rule, match };
    }
    return best;
}

export function grammarLanguage(grammar) {
    const top = compileRules(grammar.patterns, grammar.repository);
    return StreamLanguage.define({
        name: 'vorn',
        startState: () => ({ open: null, queue: [] }),
        copyState: (state) => ({ open: state.open, queue: state.queue.slice() }),
        token(stream, state) {
            if (stream.sol()) { state.open = null; state.queue = []; }  // every rule of the grammar ends with its line
            const line = stream.string;
            for (;;) {
                if (state.queue.length) {
                    const [end, style] = state.queue.shift();
                    stream.pos = end;
                    return style;
                }
                const rules = state.open ? [state.open.end, ...state.open.inner] : top;
                const found = firstMatch(rules, line, stream.pos);
                if (!found) { stream.skipToEnd(); state.open = null; return null; }
                if (found.match.index > stream.pos) { stream.pos = found.match.index; return null; }
                if (state.open && found.rule === state.open.end) state.open = null;
                else if (found.rule.end) state.open = found.rule;
                state.queue = pieces(found.rule, found.match, stream.pos);
                if (!state.queue.length && found.match[0].length === 0) {
                    if (stream.eol()) return null;  // an empty end at the line's end
                    stream.next();
                    return null;
                }
            }
        },
        tokenTable,
        languageData: { commentTokens: { line: ';' } },
    });
}
