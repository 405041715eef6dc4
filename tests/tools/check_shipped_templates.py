#!/usr/bin/python3
"""Reads the documents of the templates the program ships as their readers do.

Runs the sample program (first argument) to make every shipped template's
document in a folder (second argument). LibreOffice, with a user profile of
its own in that folder, converts each RTF document to PDF, whose text
(pdftotext, by its layout) must give the document's own lines, and to HTML,
in which every variable's value must stand in bold; in the node tables (in
Polish and in English) the units and the columns of every row must begin
where their captions begin. The HTML
documents (the Polish and the English node table) are read by Python's
html.parser with the character set they declare: every element must be
closed in order, and their tables must hold the expected cells."""
import html
import os
import re
import shutil
import subprocess
import sys
from html.parser import HTMLParser

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_html_export import cells  # noqa: E402  (the HTML export's reading of tables)

ESTIMATE_DOCUMENTS = ('kosztorys.rtf', 'kosztorys_slepy.rtf', 'estimate.rtf', 'bill_of_quantities.rtf')

VOID = {'area', 'base', 'br', 'col', 'embed', 'hr', 'img', 'input', 'link', 'meta', 'source', 'track', 'wbr'}

CAPTIONS = ['Węzeł', 'Odległość [m]', 'Teren istn. [m n.p.m.]', 'Rzędna rury [m n.p.m.]', 'Zagłębienie [m]',
            'Długość [m]', 'Spadek [%]', 'Średnica [mm]', 'Materiał', 'Obiekt']
# Slopes with two decimals: 0.40 / 40 = 1.00, 0.55 / 45.5 = 1.21, 0.25 / 34.5 = 0.72,
# 0.25 / 12.5 = 2.00; a profile's last node has no section after it, and no slope.
HTML_ROWS = [
    CAPTIONS,
    ['S1', '0,00', '182,40', '180,00', '2,40', '40,00', '1,00', '200', 'PVC-U', 'studzienka'],
    ['S2', '40,00', '181,95', '179,60', '2,35', '45,50', '1,21', '200', 'PVC-U', 'studzienka'],
    ['S3', '85,50', '181,20', '179,05', '2,15', '34,50', '0,72', '200', 'PVC-U', 'studzienka'],
    ['S4', '120,00', '180,80', '178,80', '2,00', '0,00', '', '200', 'PVC-U', 'studzienka'],
    CAPTIONS,
    ['Ł1', '0,00', '182,10', '180,60', '1,50', '12,50', '2,00', '160', 'PVC-U', ''],
    ['S2', '12,50', '181,95', '180,35', '1,60', '0,00', '', '160', 'PVC-U', ''],
]

# The English page, made in the English program with the decimal point: the
# same values, the object by its English name.
CAPTIONS_EN = ['Node', 'Chainage [m]', 'Ground level [m a.s.l.]', 'Pipe level [m a.s.l.]', 'Depth [m]',
               'Length [m]', 'Slope [%]', 'Diameter [mm]', 'Material', 'Object']
HTML_ROWS_EN = [
    CAPTIONS_EN,
    ['S1', '0.00', '182.40', '180.00', '2.40', '40.00', '1.00', '200', 'PVC-U', 'sump'],
    ['S2', '40.00', '181.95', '179.60', '2.35', '45.50', '1.21', '200', 'PVC-U', 'sump'],
    ['S3', '85.50', '181.20', '179.05', '2.15', '34.50', '0.72', '200', 'PVC-U', 'sump'],
    ['S4', '120.00', '180.80', '178.80', '2.00', '0.00', '', '200', 'PVC-U', 'sump'],
    CAPTIONS_EN,
    ['Ł1', '0.00', '182.10', '180.60', '1.50', '12.50', '2.00', '160', 'PVC-U', ''],
    ['S2', '12.50', '181.95', '180.35', '1.60', '0.00', '', '160', 'PVC-U', ''],
]


class Strict(HTMLParser):
    """Fails on an end tag that does not close the innermost open element
    and on an element left open at the end."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.open = []
        self.errors = []
        self.doctype = False

    def handle_decl(self, decl):
        self.doctype = self.doctype or decl.lower() == 'doctype html'

    def handle_starttag(self, tag, attrs):
        if tag not in VOID:
            self.open.append(tag)

    def handle_startendtag(self, tag, attrs):
        pass

    def handle_endtag(self, tag):
        if not self.open or self.open[-1] != tag:
            self.errors.append('</%s> while %r are open' % (tag, self.open))
        else:
            self.open.pop()

    def check(self, text):
        self.feed(text)
        self.close()
        if self.open:
            self.errors.append('left open: %r' % self.open)
        if not self.doctype:
            self.errors.append('no <!DOCTYPE html>')
        return self.errors


def check_html(path, expected):
    with open(path, 'rb') as f:
        raw = f.read()
    declared = re.search(rb'<meta[^>]*charset=([A-Za-z0-9_-]+)', raw, re.IGNORECASE)
    if not declared:
        return ['%s declares no character set' % path]
    text = raw.decode(declared.group(1).decode('ascii'))
    errors = ['%s: %s' % (os.path.basename(path), e) for e in Strict().check(text)]
    rows = cells(text)
    if rows != expected:
        errors.append('%s gives the cells %r, expected %r' % (os.path.basename(path), rows, expected))
    return errors


def soffice(folder, target, documents):
    profile = 'file://' + os.path.join(folder, 'lo-profile')
    subprocess.run(['soffice', '-env:UserInstallation=' + profile, '--headless', '--norestore',
                    '--convert-to', target, '--outdir', os.path.join(folder, target)] + documents,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)


def squeeze(line):
    return ' '.join(line.split())


def pdf_lines(pdf):
    """The lines of a PDF's text as pdftotext lays them out, blanks squeezed,
    empty lines left out."""
    text = subprocess.run(['pdftotext', '-layout', '-enc', 'UTF-8', pdf, '-'],
                          check=True, capture_output=True, timeout=60).stdout.decode('utf-8')
    return [squeeze(l) for l in text.replace('\f', '\n').split('\n') if l.strip()]


def bold_values(rtf):
    """The texts of the bold groups of an RTF document we wrote."""
    out = []
    for group in re.findall(rb'\{\\b (.*?)\}', rtf):
        text = re.sub(rb"\\'([0-9a-f]{2})", lambda m: bytes([int(m.group(1), 16)]), group)
        text = text.replace(b'\\tab ', b'\t').replace(b'\\\\', b'\\').replace(b'\\{', b'{').replace(b'\\}', b'}')
        out.append(squeeze(text.decode('cp1250')))
    return [t for t in out if t]


def words_by_line(pdf):
    """The words of a PDF's pages as lines (top to bottom) of (x, text)."""
    page = subprocess.run(['pdftotext', '-bbox', '-enc', 'UTF-8', pdf, '-'],
                          check=True, capture_output=True, timeout=60).stdout.decode('utf-8')
    lines = {}
    for x, y, word in re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>', page):
        lines.setdefault(round(float(y), 1), []).append((float(x), html.unescape(word)))
    return [sorted(words) for _, words in sorted(lines.items())]


# The node tables in RTF: each language's first two captions, the second
# words of the two-word captions and of the units, and the word that opens a
# profile's heading.
NODE_TABLES = {
    'tabela_wezlow': (('Węzeł', 'Odległość'), ('istn.', 'rury'), 'n.p.m.', 'Profil'),
    'node_table': (('Node', 'Chainage'), ('level',), 'a.s.l.', 'Profile'),
}


def check_columns(pdf, stem):
    """Every row of a node table, the units' row too, begins its columns
    where the captions begin."""
    first, seconds, unit_tail, profile = NODE_TABLES[stem]
    errors = []
    lines = words_by_line(pdf)
    tables = 0
    for i, line in enumerate(lines):
        if [w for _, w in line[:2]] != list(first):
            continue
        tables += 1
        texts = [w for _, w in line]
        starts = [x for x, w in line if w not in seconds]
        if len(starts) != 8:
            errors.append('captions %r' % texts)
            continue
        # The units stand under every caption but the node's, a unit of two
        # words ("m a.s.l.") read as one.
        units = [(x, w) for x, w in lines[i + 1] if w != unit_tail] if i + 1 < len(lines) else []
        misplaced = [(w, round(x - s, 1)) for (x, w), s in zip(units, starts[1:]) if abs(x - s) > 0.5]
        if len(units) != 7 or misplaced:
            errors.append('units %r: away from their captions by %r' % ([w for _, w in units], misplaced))
        # A profile's last node has no slope: its row leaves that column empty.
        rows = [l for l in lines[i + 2:i + 8] if len(l) in (7, 8) and not l[0][1].startswith(profile)]
        for row in rows:
            columns = starts if len(row) == 8 else starts[:6] + starts[7:]
            misplaced = [(w, round(x - s, 1)) for (x, w), s in zip(row, columns) if abs(x - s) > 0.5]
            if misplaced:
                errors.append('row %r: columns away from their captions by %r' % ([w for _, w in row], misplaced))
        if len(rows) < 2:
            errors.append('no rows under the captions %r' % texts)
    if tables != 2:
        errors.append('%d node tables, expected 2' % tables)
    return ['%s: %s' % (os.path.basename(pdf), e) for e in errors]


def check_rtf(folder, documents):
    errors = []
    paths = [os.path.join(folder, d) for d in documents]
    for path in paths:
        with open(path, 'rb') as f:
            if max(f.read()) > 127:
                errors.append('%s holds bytes above 127' % path)
    soffice(folder, 'pdf', paths)
    soffice(folder, 'html', paths)
    for document in documents:
        stem = os.path.splitext(document)[0]
        pdf = os.path.join(folder, 'pdf', stem + '.pdf')
        got = pdf_lines(pdf)
        with open(os.path.join(folder, document + '.txt'), encoding='utf-8') as f:
            expected = [squeeze(l) for l in f.read().splitlines() if l.strip()]
        if got != expected:
            errors.append('%s: LibreOffice shows %r, expected %r' % (document, got, expected))
        with open(os.path.join(folder, 'html', stem + '.html'), 'rb') as f:
            page = f.read()
        charset = re.search(rb'charset=([-\w]+)', page)
        page = html.unescape(page.decode(charset.group(1).decode() if charset else 'utf-8'))
        bold = [squeeze(re.sub(r'<[^>]*>', '', b))
                for b in re.findall(r'<(?:b|strong)\b[^>]*>(.*?)</(?:b|strong)>', page, re.S | re.I)]
        with open(os.path.join(folder, document), 'rb') as f:
            wanted = bold_values(f.read())
        missing = [v for v in wanted if not any(v in b for b in bold)]
        if not wanted or missing:
            errors.append('%s: not in bold: %r (bold runs: %r)' % (document, missing or 'nothing', bold))
        if stem in NODE_TABLES:
            errors += check_columns(pdf, stem)
    return errors


def run_sample(sample, folder, timeout=120):
    """Runs a sample program on a folder made afresh for what it makes."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    subprocess.run([sample, folder], check=True, timeout=timeout)


def main():
    sample, folder = sys.argv[1], sys.argv[2]
    run_sample(sample, folder)
    with open(os.path.join(folder, 'documents.txt'), encoding='cp1250') as f:
        made = dict(l.rstrip('\r\n').split('\t') for l in f if l.strip())
    kinds = sorted(os.path.splitext(d)[1] for d in made)
    # The seven templates ship in Polish and in English.
    if kinds != sorted(['.htm', '.rtf', '.rtf', '.rtf', '.rtf', '.rtf', '.txt'] * 2):
        print('documents made: %r' % made)
        return 1
    # The estimate documents hold values only over an open estimate:
    # check_estimate_templates.py reads them over a generated one.
    errors = check_rtf(folder, sorted(d for d in made if d.endswith('.rtf') and d not in ESTIMATE_DOCUMENTS))
    errors += check_html(os.path.join(folder, 'tabela_wezlow.htm'), HTML_ROWS)
    errors += check_html(os.path.join(folder, 'node_table.htm'), HTML_ROWS_EN)
    for e in errors:
        print(e)
    if errors:
        return 1
    print('%d documents read: %s' % (len(made), ', '.join(sorted(made))))
    return 0


if __name__ == '__main__':
    sys.exit(main())
