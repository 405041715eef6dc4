#!/usr/bin/python3
"""Text files for the import made by LibreOffice Calc.

Writes small spreadsheets (flat OpenDocument) with numbers shown with
decimal commas in a Polish number format, and Calc, headless with a user
profile of its own in the output folder (first argument), converts them:

punkty: surveyed points, two header lines (the column names and their
units), node names with Polish letters; into punkty.csv (";" between
fields, UTF-8) and punkty.txt (TAB between fields, Windows-1250).

rzedne: levels of four nodes, one header line with the node table's column
titles (node, terrain, pipe ordinate, diameter); into rzedne.csv (";"
between fields, every text cell quoted, UTF-8) and rzedne_przecinek.csv
(Calc's default CSV: "," between fields, a cell quoted only when it holds
one, so every number with a decimal comma).

The files are checked for their encodings and quotes before the tests read
them."""
import os
import shutil
import subprocess
import sys

POINTS_HEADER = [('Nazwa', 'Rzędna terenu', 'X', 'Y', 'Opis'),
          ('-', 'm n.p.m.', 'm', 'm', '-')]
# Name, terrain, x, y, description.
POINTS = [('Ś1', 101.25, 5432.1, 6789.25, 'studzienka'),
          ('Żuraw2', 100.8, 5450.0, 6790.5, 'zasuwa'),
          ('Łęg3', 99.95, 5471.35, 6792.75, 'trójnik'),
          ('Ó4', 99.4, 5490.0, 6795.0, 'hydrant')]

LEVELS_HEADER = [('Węzeł', 'Teren istn.', 'Rzędna rury', 'Średnica')]
# Name, terrain, pipe ordinate (bottom), diameter in mm.
LEVELS = [('S1', 102.4, 100.5, 200.0),
          ('S2', 102.1, 100.3, 200.0),
          ('S3', 101.8, 100.1, 200.0),
          ('S4', 101.9, 99.9, 200.0)]

# Calc's CSV filter: field separator, text delimiter (34 is the double
# quote), character set (76 UTF-8, 33 Windows-1250).
CSV_UTF8 = 'csv:Text - txt - csv (StarCalc):59,34,76'
TAB_CP1250 = 'txt:Text - txt - csv (StarCalc):9,34,33'
# Then: the first line (1), no column formats, the system's language (0),
# every text cell quoted (true or false), numbers detected, cells saved as
# shown.
CSV_QUOTED = 'csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true,true,true'
CSV_COMMA = 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true'


def cell(value, decimals):
    """A cell of the sheet: an empty one for None, a whole number as it is, a
    real shown with `decimals` decimals in the sheet's number format, else
    its text."""
    if value is None:
        return '<table:table-cell/>'
    if isinstance(value, int):
        return '<table:table-cell office:value-type="float" office:value="%d"><text:p>%d</text:p></table:table-cell>' % (
            value, value)
    if isinstance(value, float):
        shown = ('%.*f' % (decimals, value)).replace('.', ',')
        return ('<table:table-cell table:style-name="ce1" office:value-type="float" office:value="%r">'
                '<text:p>%s</text:p></table:table-cell>' % (value, shown))
    text = value.replace('&', '&amp;').replace('<', '&lt;')
    return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % text


def spreadsheet(table, decimals=2):
    """The rows as a flat OpenDocument spreadsheet, its reals shown with
    `decimals` decimals and a decimal comma (a Polish number format)."""
    rows = ''.join('<table:table-row>%s</table:table-row>' % ''.join(cell(v, decimals) for v in row)
                   for row in table)
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:styles>
  <style:default-style style:family="table-cell">
   <style:text-properties fo:language="pl" fo:country="PL"/>
  </style:default-style>
 </office:styles>
 <office:automatic-styles>
  <number:number-style style:name="N{decimals}" number:language="pl" number:country="PL">
   <number:number number:decimal-places="{decimals}" number:min-decimal-places="{decimals}" number:min-integer-digits="1"/>
  </number:number-style>
  <style:style style:name="ce1" style:family="table-cell" style:data-style-name="N{decimals}"/>
 </office:automatic-styles>
 <office:body><office:spreadsheet><table:table table:name="Arkusz1">{rows}</table:table></office:spreadsheet></office:body>
</office:document>
'''


def convert(folder, source, target, name):
    profile = 'file://' + os.path.join(folder, 'lo-profile')
    work = os.path.join(folder, name)
    os.makedirs(work)
    subprocess.run(['soffice', '-env:UserInstallation=' + profile, '--headless', '--norestore',
                    '--convert-to', target, '--outdir', work, source],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
    made = os.listdir(work)
    if len(made) != 1:
        sys.exit('LibreOffice made %r for %s' % (made, target))
    return os.path.join(work, made[0])


def made(folder, name, rows, target, encoding, check):
    source = os.path.join(folder, name.split('.')[0] + '.fods')
    with open(source, 'w', encoding='utf-8') as f:
        f.write(spreadsheet(rows))
    work = convert(folder, source, target, name.replace('.', '_'))
    with open(work, 'rb') as f:
        text = f.read().decode(encoding)
    lines = [l for l in text.replace('\r\n', '\n').split('\n') if l]
    if len(lines) != len(rows) or not check(lines):
        sys.exit('unexpected conversion into %s: %r' % (name, text))
    shutil.move(work, os.path.join(folder, name))
    shutil.rmtree(os.path.dirname(work), ignore_errors=True)


def main():
    folder = os.path.abspath(sys.argv[1])
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    points = POINTS_HEADER + POINTS
    made(folder, 'punkty.csv', points, CSV_UTF8, 'utf-8', lambda l: ';' in l[0] and '101,25' in l[2])
    made(folder, 'punkty.txt', points, TAB_CP1250, 'cp1250', lambda l: '\t' in l[0] and '101,25' in l[2])
    levels = LEVELS_HEADER + LEVELS
    made(folder, 'rzedne.csv', levels, CSV_QUOTED, 'utf-8',
         lambda l: l[0].startswith('"Węzeł";') and l[1].startswith('"S1";102,40;'))
    made(folder, 'rzedne_przecinek.csv', levels, CSV_COMMA, 'utf-8',
         lambda l: l[0].startswith('Węzeł,') and l[1].startswith('S1,"102,40",'))
    shutil.rmtree(os.path.join(folder, 'lo-profile'), ignore_errors=True)
    print('punkty.csv, punkty.txt, rzedne.csv and rzedne_przecinek.csv made by LibreOffice Calc')


if __name__ == '__main__':
    main()
