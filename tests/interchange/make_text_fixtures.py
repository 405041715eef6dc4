#!/usr/bin/python3
"""Text files for the import made by LibreOffice Calc.

Writes a small spreadsheet (flat OpenDocument) of surveyed points: two
header lines (the column names and their units), node names with Polish
letters, numbers shown with decimal commas in a Polish number format. Calc,
headless with a user profile of its own in the output folder (first
argument), converts it into punkty.csv (";" between fields, UTF-8) and
punkty.txt (TAB between fields, Windows-1250). The files are checked for
their encodings before the tests read them."""
import os
import shutil
import subprocess
import sys

HEADER = [('Nazwa', 'Rzędna terenu', 'X', 'Y', 'Opis'),
          ('-', 'm n.p.m.', 'm', 'm', '-')]
# Name, terrain, x, y, description.
POINTS = [('Ś1', 101.25, 5432.1, 6789.25, 'studzienka'),
          ('Żuraw2', 100.8, 5450.0, 6790.5, 'zasuwa'),
          ('Łęg3', 99.95, 5471.35, 6792.75, 'trójnik'),
          ('Ó4', 99.4, 5490.0, 6795.0, 'hydrant')]

# Calc's CSV filter: field separator, text delimiter (34 is the double
# quote), character set (76 UTF-8, 33 Windows-1250).
CSV_UTF8 = 'csv:Text - txt - csv (StarCalc):59,34,76'
TAB_CP1250 = 'txt:Text - txt - csv (StarCalc):9,34,33'


def cell(value):
    if isinstance(value, float):
        shown = ('%.2f' % value).replace('.', ',')
        return ('<table:table-cell table:style-name="ce1" office:value-type="float" office:value="%r">'
                '<text:p>%s</text:p></table:table-cell>' % (value, shown))
    return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % value


def spreadsheet():
    rows = ''.join('<table:table-row>%s</table:table-row>' % ''.join(cell(v) for v in row)
                   for row in HEADER + POINTS)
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
  <number:number-style style:name="N2" number:language="pl" number:country="PL">
   <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1"/>
  </number:number-style>
  <style:style style:name="ce1" style:family="table-cell" style:data-style-name="N2"/>
 </office:automatic-styles>
 <office:body><office:spreadsheet><table:table table:name="Punkty">{rows}</table:table></office:spreadsheet></office:body>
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


def main():
    folder = os.path.abspath(sys.argv[1])
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    source = os.path.join(folder, 'punkty.fods')
    with open(source, 'w', encoding='utf-8') as f:
        f.write(spreadsheet())
    csv = convert(folder, source, CSV_UTF8, 'csv')
    txt = convert(folder, source, TAB_CP1250, 'txt')
    with open(csv, 'rb') as f:
        csv_text = f.read().decode('utf-8')
    with open(txt, 'rb') as f:
        txt_text = f.read().decode('cp1250')
    for text, separator in ((csv_text, ';'), (txt_text, '\t')):
        lines = [l for l in text.replace('\r\n', '\n').split('\n') if l]
        if len(lines) != len(HEADER) + len(POINTS) or separator not in lines[0] or '101,25' not in text:
            sys.exit('unexpected conversion: %r' % text)
    shutil.move(csv, os.path.join(folder, 'punkty.csv'))
    shutil.move(txt, os.path.join(folder, 'punkty.txt'))
    for work in ('csv', 'txt', 'lo-profile'):
        shutil.rmtree(os.path.join(folder, work), ignore_errors=True)
    print('punkty.csv (UTF-8, ";") and punkty.txt (Windows-1250, TAB) made by LibreOffice Calc')


if __name__ == '__main__':
    main()
