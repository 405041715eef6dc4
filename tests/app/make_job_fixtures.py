#!/usr/bin/python3
"""The files a whole job starts from, made by the programs engineers get them
from.

    /usr/bin/python3 make_job_fixtures.py <folder>

trasa.dxf (R2000, made by ezdxf), in metres:
  layer "kanal": the main sewer, an LWPOLYLINE (0,0) (40,0) (80,0) (110,40),
    and a side sewer, an LWPOLYLINE (40,30) (40,0) that ends in the main's
    second vertex;
  layer "gaz": a gas pipe crossing the main, a LINE (20,-10)-(20,10);
  layer "dzialki": a plot, a closed LWPOLYLINE (50,-10) (70,-10) (70,10)
    (50,10).
rzedne.csv: the levels of the nodes and the sewage flowing in, a spreadsheet (flat OpenDocument) with a
  heading line, numbers shown with two decimals in a Polish number format,
  converted by LibreOffice Calc, headless with a user profile of its own,
  into a CSV (";" between fields, UTF-8).
LibreCAD reads the drawing into a PDF, to confirm that another CAD program
takes it.
"""
import os
import shutil
import subprocess
import sys

import ezdxf

# Name, terrain, invert, the sewage flowing in (m3/h, the unit a fresh
# configuration's table shows).
LEVELS = [('S1', 102.50, 100.80, 0.5),
          ('k1', 102.30, 100.60, 0.0),
          ('S3', 102.00, 100.40, 0.0),
          ('S4', 101.90, 100.15, 0.0),
          ('S5', 102.60, 101.20, 0.3)]

CSV_UTF8 = 'csv:Text - txt - csv (StarCalc):59,34,76'


def route(path):
    doc = ezdxf.new('R2000')
    for name in ('kanal', 'gaz', 'dzialki'):
        doc.layers.add(name)
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (40, 0), (80, 0), (110, 40)], dxfattribs={'layer': 'kanal'})
    msp.add_lwpolyline([(40, 30), (40, 0)], dxfattribs={'layer': 'kanal'})
    msp.add_line((20, -10), (20, 10), dxfattribs={'layer': 'gaz'})
    msp.add_lwpolyline([(50, -10), (70, -10), (70, 10), (50, 10)], close=True, dxfattribs={'layer': 'dzialki'})
    doc.saveas(path)


def cell(value):
    if isinstance(value, float):
        shown = ('%.2f' % value).replace('.', ',')
        return ('<table:table-cell table:style-name="ce1" office:value-type="float" office:value="%r">'
                '<text:p>%s</text:p></table:table-cell>' % (value, shown))
    return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % value


def spreadsheet():
    rows = ''.join('<table:table-row>%s</table:table-row>' % ''.join(cell(v) for v in row)
                   for row in [('Nazwa', 'Teren', 'Dno', 'Dopływ')] + LEVELS)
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
 <office:body><office:spreadsheet><table:table table:name="Rzedne">{rows}</table:table></office:spreadsheet></office:body>
</office:document>
'''


def levels(folder):
    source = os.path.join(folder, 'rzedne.fods')
    with open(source, 'w', encoding='utf-8') as f:
        f.write(spreadsheet())
    work = os.path.join(folder, 'csv')
    os.makedirs(work)
    profile = 'file://' + os.path.join(folder, 'lo-profile')
    subprocess.run(['soffice', '-env:UserInstallation=' + profile, '--headless', '--norestore',
                    '--convert-to', CSV_UTF8, '--outdir', work, source],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
    made = os.listdir(work)
    if made != ['rzedne.csv']:
        sys.exit('LibreOffice made %r' % made)
    with open(os.path.join(work, made[0]), 'rb') as f:
        text = f.read().decode('utf-8')
    if '100,80' not in text or ';' not in text:
        sys.exit('unexpected conversion: %r' % text)
    shutil.move(os.path.join(work, made[0]), os.path.join(folder, 'rzedne.csv'))
    for name in ('csv', 'lo-profile'):
        shutil.rmtree(os.path.join(folder, name), ignore_errors=True)


def read_by_librecad(path):
    librecad = shutil.which('librecad')
    if librecad is None:
        sys.exit('librecad is not installed')
    pdf = os.path.splitext(path)[0] + '.pdf'
    env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
    result = subprocess.run(['timeout', '120', librecad, 'dxf2pdf', '-a', '-o', pdf, path],
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if result.returncode != 0 or not os.path.isfile(pdf) or os.path.getsize(pdf) == 0:
        sys.exit('LibreCAD did not read %s: %s' % (path, result.stdout.decode(errors='replace')[-400:]))


def main():
    folder = os.path.abspath(sys.argv[1])
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    route(os.path.join(folder, 'trasa.dxf'))
    read_by_librecad(os.path.join(folder, 'trasa.dxf'))
    levels(folder)
    print('trasa.dxf (ezdxf) and rzedne.csv (LibreOffice Calc) made')


if __name__ == '__main__':
    main()
