#!/usr/bin/env python3
"""Gather the help database from the design documents.

Usage: extract_help.py DOCS_DIR OUT_DIR [PAGES_FILE]

DOCS_DIR holds the design documents (*.md). The usage entries and the detailed
entries come from the sections titled "Help syntax entries" and "Help detailed
entries"; the notes entry, the model pages and the placeholder table from the
section titled "Help database". Every other detailed page is composed here from its
title, the usage entry whose command it documents, and the page's DESCRIPTION,
OPTIONS and NOTE lines in PAGES_FILE (default: src/commands/help/help_pages.txt
beside this script's tree). The result is OUT_DIR/help_entries.def; the build only
reads that file.

The counts of the table are checked: a document or pages file that does not give
them stops the script without writing.
"""
import os
import re
import sys

ENTRIES = 735
WITH_PROCESSOR = 663
WITH_CASE = 597
WITH_SUBSTITUTION = 37
WITH_OEM = {2: 27, 255: 35}
TAG_SYNTAX = 617
TAG_DETAILED = 616

# The recurring convention line of each object-path element, in path order.
CONVENTIONS = [
    ('/cx', '/cx - specifies the controller where X is the controller index'),
    ('/sasx', '/sasx - specifies the controller where X is the SasAddress of the controller'),
    ('/fall', '/fall - specifies foreign configuration'),
    ('/vx', '/vx - specifies the virtual drive where X is the vd ID'),
    ('/dx', '/dx - specifies the drive group where X is the dg index'),
    ('/ex', '/ex - specifies a enclosure where X is the enclosure device ID.'),
    ('/sx', '/sx - specifies a physical drive where X is the slot number.'),
    ('/px', '/px - specifies the phy where X is the phy index '),
    ('/ep', '/ep - specifies the Energy Pack '),
    ('/pfx', '/pfx  - specifies the physical function where X is the function ID'),
]

# Placeholders whose replacement ends its own line.
LINE_ENDING = re.compile(r'\[STR_[A-Z0-9_]*_DET\]$|\[STR_SIZE_UNIT\]$')


def fail(msg):
    sys.exit('extract_help: ' + msg)


def section(docs, title):
    for text in docs:
        m = re.search(r'^# [^\n]*: ' + re.escape(title) + r'$', text, re.M)
        if m:
            end = text.find('\n# ', m.end())
            return text[m.end(): end if end >= 0 else len(text)]
    fail('no section titled ' + title)


def unquote(text):
    # The documents write a line feed as \n and a tab as \t; nothing else is escaped.
    return text.replace('\\n', '\n').replace('\\t', '\t')


def c_literal(text):
    if '"' in text or '\\' in text:
        fail('a text holds a quote or a backslash: %r' % text)
    return '"' + text.replace('\n', '\\n').replace('\t', '\\t') + '"'


def attributes(words):
    a = {'p': 0, 'e': 0, 'c': 0, 's': False}
    for w in words.split():
        if w == 's':
            a['s'] = True
        elif re.fullmatch(r'[pec]\d+', w):
            a[w[0]] = int(w[1:])
        else:
            fail('unknown attribute ' + w)
    return a


def syntax_entries(sec):
    out = {}
    for m in re.finditer(r'^- (\d+) "(.*)" · ([\d ]+?)(?: · ([a-z\d ]+))?$', sec, re.M):
        pos = int(m.group(1))
        out[pos] = dict(text=unquote(m.group(2)), tags=[int(t) for t in m.group(3).split()],
                        **attributes(m.group(4) or ''))
    return out


def detailed_entries(sec):
    out = {}
    for m in re.finditer(r'^- (\d+) "(.*)" · as (\d+)$', sec, re.M):
        out[int(m.group(1))] = dict(title=unquote(m.group(2)), like=int(m.group(3)), documents=int(m.group(3)))
    for m in re.finditer(r'^- (\d+) "(.*)" · ([\d ]+?)(?: · ([a-z\d ]+))? · documents (\d+)$', sec, re.M):
        out[int(m.group(1))] = dict(title=unquote(m.group(2)), like=None, documents=int(m.group(5)),
                                    tags=[int(t) for t in m.group(3).split()], **attributes(m.group(4) or ''))
    m = re.search(r'^- (\d+) \(the notes entry\) · ([\d ]+?) · no attributes', sec, re.M)
    if not m:
        fail('no notes entry in the detailed list')
    notes = (int(m.group(1)), [int(t) for t in m.group(2).split()])
    return out, notes


def quoted_after(sec, lead):
    m = re.search(re.escape(lead) + r'[^"\n]*: "(.*)"\.?$', sec, re.M)
    if not m:
        fail('no text after ' + lead)
    return unquote(m.group(1))


def placeholder_table(sec):
    table = {}
    for m in re.finditer(r'^\| ((?:"\[STR_[A-Z0-9_]+\]"(?:, )?)+) \| ([\d, ]+) \|$', sec, re.M):
        names = re.findall(r'"(\[STR_[A-Z0-9_]+\])"', m.group(1))
        for pos in (int(p) for p in m.group(2).split(',')):
            table.setdefault(pos, set()).update(names)
    if not table:
        fail('no placeholder table')
    return table


def groups_listed(sec):
    m = re.search(r'^Groups of [^\n]*?: ([\d ,;and]+)\.?(?: Within| The|$)', sec, re.M)
    if not m:
        fail('no groups of equal tags')
    return sorted(tuple(sorted(int(n) for n in re.findall(r'\d+', g))) for g in m.group(1).split(';'))


def read_pages(path):
    """Blocks "@ N" followed by lines "D: " (description), "O: " (option), "N: " (note)."""
    pages = {}
    current = None
    for lineno, line in enumerate(open(path, encoding='utf-8').read().split('\n'), 1):
        if not line.strip() or line.startswith('#'):
            continue
        m = re.fullmatch(r'@ (\d+)', line)
        if m:
            current = pages.setdefault(int(m.group(1)), {'D': [], 'O': [], 'N': []})
            continue
        if current is None or line[:3] not in ('D: ', 'O: ', 'N: '):
            fail('%s:%d: not a page line' % (path, lineno))
        current[line[0]].append(unquote(line[3:]))
    return pages


def text_lines(lines):
    return ''.join(l if LINE_ENDING.search(l) else l + '\n' for l in lines)


def compose(title, command, page, system_level):
    lines = command.rstrip('\n').split('\n')
    syntax = ''
    if title.startswith('NAME :'):
        syntax = 'SYNTAX:\n' + ''.join(l + '\n' for l in lines)
    else:
        syntax = 'SYNTAX: ' + ''.join(l + '\n' for l in lines)
    if not system_level:
        # The /sasx form follows, its command lines eight blanks in; continuation
        # lines stay as they are.
        syntax += ''.join(('        ' if l.startswith('%s') else '') + l.replace('/cx', '/sasx', 1) + '\n'
                          for l in lines)
    if not page['D']:
        fail('no description for ' + title)
    out = title + '\n\n' + syntax + '\nDESCRIPTION: ' + text_lines(page['D'])
    if page['O']:
        out += 'OPTIONS:\n' + text_lines(page['O'])
    if not system_level:
        path = command.split()[1] if len(command.split()) > 1 else ''
        out += 'CONVENTION:\n'
        for element, line in CONVENTIONS:
            if element == '/sasx' or element in re.findall(r'/[a-z]+', path):
                out += line + '\n'
    out += text_lines(page['N'])
    return out


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    docs_dir, out_dir = sys.argv[1], sys.argv[2]
    here = os.path.dirname(os.path.abspath(__file__))
    pages_file = sys.argv[3] if len(sys.argv) == 4 else os.path.join(here, '..', 'src', 'commands', 'help',
                                                                       'help_pages.txt')
    docs = [open(os.path.join(docs_dir, n), encoding='utf-8').read()
            for n in sorted(os.listdir(docs_dir)) if n.endswith('.md')]
    database = section(docs, 'Help database')
    syntax_sec = section(docs, 'Help syntax entries')
    detailed_sec = section(docs, 'Help detailed entries')

    syntax = syntax_entries(syntax_sec)
    detailed, (notes_pos, notes_tags) = detailed_entries(detailed_sec)
    notes_text = quoted_after(database, '- The notes entry (position %d)' % notes_pos)
    models = {}
    for m in re.finditer(r'^- Position (\d+) \(', database, re.M):
        models[int(m.group(1))] = quoted_after(database, '- Position %s (' % m.group(1))
    placeholders = placeholder_table(database)
    pages = read_pages(pages_file)

    if sorted(syntax) != list(range(len(syntax))):
        fail('the usage entries are not numbered from 0 without a gap')
    first_page = len(syntax)
    if sorted(detailed) != list(range(first_page, notes_pos)) or notes_pos + 1 != ENTRIES:
        fail('the detailed entries do not follow the usage entries up to the notes entry')

    entries = []
    for pos in range(first_page):
        entries.append(dict(syntax[pos]))
    for pos in range(first_page, notes_pos):
        d = detailed[pos]
        if d['like'] is not None:
            base = syntax[d['like']]
            if TAG_SYNTAX not in base['tags']:
                fail('entry %d lacks the usage tag' % d['like'])
            e = {k: base[k] for k in ('p', 'e', 'c', 's')}
            e['tags'] = [TAG_DETAILED if t == TAG_SYNTAX else t for t in base['tags']]
        else:
            e = {k: d[k] for k in ('p', 'e', 'c', 's', 'tags')}
        command = syntax[d['documents']]['text']
        if pos in models:
            if not models[pos].startswith(d['title'] + '\n'):
                fail('the model page %d does not begin with its title' % pos)
            e['text'] = models[pos]
        else:
            if pos not in pages:
                fail('no page text for %d' % pos)
            e['text'] = compose(d['title'], command, pages[pos], '/cx' not in command)
        entries.append(e)
    entries.append(dict(text=notes_text, tags=notes_tags, p=0, e=0, c=0, s=False))
    unused = set(pages) - set(range(first_page, notes_pos)) - set(models)
    if unused or set(pages) & set(models):
        fail('page texts for positions that take none: %s' % sorted(unused | (set(pages) & set(models))))

    # The table's own counts.
    def count(f):
        return sum(1 for e in entries if f(e))
    checks = [
        ('entries', len(entries), ENTRIES),
        ('with a processor id', count(lambda e: e['p']), WITH_PROCESSOR),
        ('with a capability case', count(lambda e: e['c']), WITH_CASE),
        ('with the substitution flag', count(lambda e: e['s']), WITH_SUBSTITUTION),
    ] + [('with OEM %d' % o, count(lambda e, o=o: e['e'] == o), n) for o, n in WITH_OEM.items()]
    for what, got, want in checks:
        if got != want:
            fail('%d entries %s, not %d' % (got, what, want))
    for i, e in enumerate(entries):
        if e['e'] and not e['p']:
            fail('entry %d has an edition without a processor id' % i)
        found = set(re.findall(r'\[STR_[A-Z0-9_]+\]', e['text']))
        if found != placeholders.get(i, set()):
            fail('entry %d holds the placeholders %s, not %s' % (i, sorted(found), sorted(placeholders.get(i, ()))))
        if found and not e['s']:
            fail('entry %d holds placeholders without the substitution flag' % i)
        if not 1 <= e['text'].count('%s') <= 6:
            fail('entry %d names the program %d times' % (i, e['text'].count('%s')))
    for sec, lo, hi in ((syntax_sec, 0, first_page), (detailed_sec, first_page, notes_pos)):
        by_tags = {}
        for i in range(lo, hi):
            by_tags.setdefault(frozenset(entries[i]['tags']), []).append(i)
        found = sorted(tuple(g) for g in by_tags.values() if len(g) > 1)
        if found != groups_listed(sec):
            fail('groups of equal tags %s differ from the listed %s' % (found, groups_listed(sec)))

    with open(os.path.join(out_dir, 'help_entries.def'), 'w') as f:
        f.write('// The help table: HELP_ENTRY(position, HELP_TAGS(count, tags...), text,\n'
                '// supported_token, OEM, cmdHelpId, isStrModNeeded), in display order.\n'
                '// Generated by scripts/extract_help.py; texts are kept byte for byte.\n')
        for i, e in enumerate(entries):
            f.write('HELP_ENTRY(%d, HELP_TAGS(%d, %s), %s, %d, %d, %d, %s)\n'
                    % (i, len(e['tags']), ', '.join(str(t) for t in e['tags']), c_literal(e['text']),
                       e['p'], e['e'], e['c'], 'true' if e['s'] else 'false'))
    sys.stderr.write('%d entries written\n' % len(entries))


if __name__ == '__main__':
    main()
