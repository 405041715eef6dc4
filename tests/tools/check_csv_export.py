#!/usr/bin/python3
"""Opens the node table's CSV export in LibreOffice as a person does.

Runs the sample program (first argument), which exports the node table of a
small project as CSV with the decimal comma and with the decimal point, and
writes the table's cells beside each file as JSON, into a folder (second
argument). LibreOffice (its own user profile) then opens each file with the
settings its text-import window proposes on a fresh installation, which a
person accepts with OK: fields parted at commas, semicolons and TABs
alike, the quote as text delimiter, the character set of the system (the
file's byte-order mark says UTF-8), the language of the installation, no
special numbers. The Polish file is opened in a Polish session, the other
in an English one; each is written back as HTML, whose cells must be the
table's: a text as the table shows it, a number of the value the table
shows. Some cells are also written out here by hand."""
import html
import json
import os
import re
import shutil
import subprocess
import sys

# The options of the text-import window of a fresh installation:
# separators, text delimiter, character set (empty: the system's), first
# line, column formats, language (0: the installation's), quoted fields as
# text, special numbers.
OPTIONS = 'CSV:44/59/9,34,,1,,0,false,false'

# S1's and S2's rows by hand: the name, the terrain as a number, the comment.
ROWS = [('S1', 182.40, 'Studnia "A"; rew., ż'), ('S2', 181.95, 'rew.; kl. B')]


def soffice(folder, document, locale):
    env = dict(os.environ, LANG=locale, LC_ALL=locale)
    profile = 'file://' + os.path.join(folder, 'lo-profile-' + locale.split('.')[0])
    subprocess.run(['soffice', '-env:UserInstallation=' + profile, '--headless', '--norestore',
                    '--infilter=' + OPTIONS, '--convert-to', 'html', '--outdir', folder, document],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240, env=env)


def cells(page):
    """Each row's cells as (text, number or None)."""
    rows = []
    for row in re.findall(r'<tr[^>]*>(.*?)</tr>', page, re.S | re.I):
        out = []
        for attrs, inner in re.findall(r'<td([^>]*)>(.*?)</td>', row, re.S | re.I):
            value = re.search(r'sdval="([^"]*)"', attrs)
            text = html.unescape(re.sub(r'<[^>]*>', '', inner)).strip()
            out.append((text, float(value.group(1).replace(',', '.')) if value else None))
        rows.append(out)
    return rows


def as_number(text, decimal):
    """The number a cell of the table shows, read with its decimal separator."""
    t = text.strip()
    if (',' if decimal == '.' else '.') in t:
        return None
    try:
        return float(t.replace(decimal, '.'))
    except ValueError:
        return None


def check(folder, name, locale, decimal):
    document = os.path.join(folder, name + '.csv')
    with open(document, 'rb') as f:
        if not f.read(3) == b'\xef\xbb\xbf':
            return ['%s: no UTF-8 byte-order mark' % name]
    soffice(folder, document, locale)
    with open(os.path.join(folder, name + '.html'), encoding='utf-8') as f:
        read = cells(f.read())
    with open(os.path.join(folder, name + '.json'), encoding='utf-8') as f:
        table = json.load(f)
    problems = []
    # LibreOffice writes no cells after a row's last filled one.
    width = max(len(r) for r in table)
    if len(read) != len(table):
        problems.append('%s: %d rows, the table has %d' % (name, len(read), len(table)))
    for r, (got, want) in enumerate(zip(read, table)):
        got = got + [('', None)] * (width - len(got))
        for c, expected in enumerate(want):
            text, number = got[c]
            if number is None and text == expected.strip():
                continue
            shown = as_number(expected, decimal)
            if number is not None and shown is not None and abs(number - shown) < 1e-9:
                continue
            problems.append('%s: row %d, column %d: LibreOffice %r (value %r), the table %r'
                            % (name, r, c, text, number, expected))
    for node, terrain, comment in ROWS:
        row = [r for r in read if r and any(t == node for t, _ in r)]
        if not row:
            problems.append('%s: no row of %s' % (name, node))
            continue
        texts = [t for t, _ in row[0]]
        if comment not in texts:
            problems.append('%s: %s has no cell %r: %r' % (name, node, comment, texts))
        if not any(n is not None and abs(n - terrain) < 1e-9 for _, n in row[0]):
            problems.append('%s: %s has no number %r: %r' % (name, node, terrain, row[0]))
    if not problems:
        print('%s opened by LibreOffice (%s): %d rows, every cell the table\'s' % (name, locale, len(read)))
    return problems


def main():
    sample, folder = sys.argv[1], sys.argv[2]
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    subprocess.run([sample, folder], check=True, timeout=120)
    problems = check(folder, 'tabela_pl', 'pl_PL.UTF-8', ',') + check(folder, 'tabela_en', 'en_US.UTF-8', '.')
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
