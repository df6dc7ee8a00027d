#!/usr/bin/env python3
"""Gather the texts of the two numbered message catalogues from the design documents.

Usage: extract_messages.py DOCS_DIR OUT_DIR

DOCS_DIR holds the design documents (*.md). The status catalogue's row list
(code and CLI_STAT name, in table order) and the printf catalogue's row list (id
and MSGID name) come from the catalogue sections; the texts are quoted wherever a
message is used, by number or by name. The result is written to
OUT_DIR/cli_messages.def and OUT_DIR/printf_messages.def; the build only reads
those files. Rows for which no document gives a text get the empty text; their
ids are printed on standard error.
"""
import collections
import glob
import os
import re
import sys

# Error-type words and column names that follow a message number in argument
# lists ("8237, \"CLI\"") and are not message texts.
NOT_TEXTS = {"CLI", "Property", "Size", "Insert Drive", "Value"}

# Where the documents quote two different texts for one id, the one chosen here
# wins: (catalogue, id) -> text.
OVERRIDES = {
}

QUOTED = r'"([^"\n]*)"'


def section(text, heading_words):
    m = re.search(r'^# [^\n]*' + re.escape(heading_words) + r'[^\n]*$', text, re.M)
    if not m:
        sys.exit("heading not found: " + heading_words)
    end = text.find('\n# ', m.end())
    return text[m.start(): end if end >= 0 else len(text)]


def row_list(sec, marker):
    i = sec.index(marker)
    j = sec.index('**Interfaces**', i)
    return [(int(a), b) for a, b in re.findall(r'(\d+) ([A-Z][A-Z0-9_]+)', sec[i:j])]


def status_table_order(rows):
    """The status table is not strictly ascending: 4113 follows 4115 and 20947
    follows 20632. Lookups scan the whole table, so the order only matters for
    fidelity."""
    by = dict(rows)
    order = [c for c, _ in rows if c not in (4113, 20947)]
    order.insert(order.index(4115) + 1, 4113)
    order.insert(order.index(20632) + 1, 20947)
    return [(c, by[c]) for c in order]


def gather(docs, tables):
    """tables: {cat: (id->name, name->id)}. Returns {(cat, id): [(text, where, kind)]}."""
    found = collections.defaultdict(list)

    def add(cat, n, text, where, kind):
        if text in NOT_TEXTS or not re.search(r'[A-Za-z%\\]', text):
            return
        found[(cat, n)].append((text, where, kind))

    for path in docs:
        text = open(path, encoding='utf-8').read()
        base = os.path.basename(path)

        def where(pos):
            return '%s:%d' % (base, text.count('\n', 0, pos) + 1)

        paired = set()
        # "8216 / 8217 | \"a\" / \"b\""
        for m in re.finditer(r'(?<![\w.])(\d{4,10}) / (\d{4,10}) \| ' + QUOTED + ' / ' + QUOTED, text):
            for n, t in ((int(m.group(1)), m.group(3)), (int(m.group(2)), m.group(4))):
                for cat, (ids, _) in tables.items():
                    if n in ids:
                        add(cat, n, t, where(m.start()), 'pair')
            paired.add(m.start(2))
        # number, optional name, then the text
        num = re.compile(r'(?<![\w.\-/])(\d{4,10})(?![\w."])'
                         r'([ \t]*(?:\(|\||,|:|=)?[ \t]*(?:`?([A-Z][A-Z0-9_]+)`?\)?[ \t]*)?(?:\(|:|\||,)?[ \t]*)'
                         + QUOTED)
        for m in num.finditer(text):
            if m.start(1) in paired:
                continue
            n = int(m.group(1))
            name = m.group(3)
            kind = 'comma' if m.group(2).strip().startswith(',') else 'num'
            for cat, (ids, names) in tables.items():
                if n not in ids:
                    continue
                if name and name in names and names[name] != n:
                    continue
                add(cat, n, m.group(4), where(m.start()), kind)
        # name, optional number, then the text
        byname = re.compile(r'`?\b((?:CLI|MSGID)_[A-Z0-9_]+)`?[ \t]*(?:\(?(\d{1,10})\)?)?'
                            r'[ \t]*(?:\(|:|\||,|=)?[ \t]*' + QUOTED)
        for m in byname.finditer(text):
            name, n = m.group(1), m.group(2)
            for cat, (ids, names) in tables.items():
                if name in names and (not n or int(n) == names[name]):
                    add(cat, names[name], m.group(3), where(m.start()), 'name')
        # the text, then the number in parentheses
        for m in re.finditer(QUOTED + r'[ \t]*\((?:message |code |text )?(\d{4,10})\)', text):
            n = int(m.group(2))
            for cat, (ids, _) in tables.items():
                if n in ids:
                    add(cat, n, m.group(1), where(m.start()), 'after')
    return found


def choose(cat, n, cands, problems):
    if (cat, n) in OVERRIDES:
        return OVERRIDES[(cat, n)]
    if not cands:
        return None
    texts = collections.OrderedDict()
    for t, w, k in cands:
        texts.setdefault(t, []).append((w, k))
    if len(texts) == 1:
        return next(iter(texts))
    # A text that follows the number only in an argument list yields to any
    # text quoted directly with the number or name.
    strong = [t for t, srcs in texts.items() if any(k != 'comma' for _, k in srcs)]
    if len(strong) == 1:
        return strong[0]
    problems.append((cat, n, texts))
    # Most often quoted wins; ties go to the first seen.
    return max(texts, key=lambda t: len(texts[t]))


def c_literal(text):
    # The documents write a line break as \n and a tab as \t; every other
    # character stands for itself. A lone percent sign before ")" (as in
    # "Life(%):") is a printf conversion without a letter: print it literally.
    out = text.replace('"', '\\"')
    out = re.sub(r'\\(?![nt"])', r'\\\\', out)
    return '"' + out + '"'


def mend_percent(text):
    return text.replace('(%)', '(%%)')


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    docs_dir, out_dir = sys.argv[1], sys.argv[2]
    docs = sorted(glob.glob(os.path.join(docs_dir, '*.md')))
    catalogue_doc = None
    for d in docs:
        t = open(d, encoding='utf-8').read()
        if re.search(r'^# [^\n]*Status message catalogue', t, re.M):
            catalogue_doc = t
    if catalogue_doc is None:
        sys.exit('no document holds the catalogue sections')
    cli_rows = status_table_order(
        row_list(section(catalogue_doc, 'Status message catalogue'), 'Every row, as code'))
    prt_rows = row_list(section(catalogue_doc, 'Printf message catalogue'), 'Every row, as id')
    tables = {
        'cli': ({n: s for n, s in cli_rows}, {s: n for n, s in cli_rows}),
        'printf': ({n: s for n, s in prt_rows}, {s: n for n, s in prt_rows}),
    }
    found = gather(docs, tables)
    problems = []
    missing = {'cli': [], 'printf': []}

    with open(os.path.join(out_dir, 'cli_messages.def'), 'w') as f:
        f.write('// Status catalogue rows: CLI_MSG(code, CLI_STAT name, text), in table order.\n'
                '// Generated by scripts/extract_messages.py; texts are kept byte for byte.\n')
        for n, name in cli_rows:
            t = choose('cli', n, found.get(('cli', n), []), problems)
            if t is None:
                missing['cli'].append(n)
                t = ''
            f.write('CLI_MSG(%d, %s, %s)\n' % (n, name, c_literal(t)))

    # Ids quoted more than once in the table, each extra row with the same text
    # right after the first one.
    dup_extra = {201473: 2, 217173: 1, 221460: 1}
    with open(os.path.join(out_dir, 'printf_messages.def'), 'w') as f:
        f.write('// Printf catalogue rows: PRINTF_MSG(id, MSGID name, format), in table order.\n'
                '// Generated by scripts/extract_messages.py. PRINTF_DUP repeats an earlier id\n'
                '// (the first row wins a lookup).\n')
        for n, name in prt_rows:
            t = choose('printf', n, found.get(('printf', n), []), problems)
            if n == 0xFFFFFFFF and t is None:
                t = 'Last Message String.'
            if t is None:
                missing['printf'].append(n)
                t = ''
            lit = c_literal(mend_percent(t))
            f.write('PRINTF_MSG(%uu, %s, %s)\n' % (n, name, lit))
            for _ in range(dup_extra.get(n, 0)):
                f.write('PRINTF_DUP(%uu, %s, %s)\n' % (n, name, lit))

    for cat, n, texts in problems:
        sys.stderr.write('conflict %s %d:\n' % (cat, n))
        for t, srcs in texts.items():
            sys.stderr.write('    %r <- %s\n' % (t, ', '.join('%s(%s)' % s for s in srcs[:5])))
    for cat in ('cli', 'printf'):
        sys.stderr.write('%s: %d rows without a text: %s\n'
                         % (cat, len(missing[cat]), ' '.join(str(n) for n in missing[cat])))


if __name__ == '__main__':
    main()
