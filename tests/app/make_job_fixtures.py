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
    (50,10);
  layer "woda": a water main clear of the rest, an LWPOLYLINE (0,-20)
    (60,-20) (60,-50).
rzedne.csv: the levels of the nodes and the sewage flowing in, a spreadsheet (flat OpenDocument) with a
  heading line, numbers shown with two decimals in a Polish number format,
  converted by LibreOffice Calc, headless with a user profile of its own,
  into a CSV (";" between fields, UTF-8).
woda.csv: the water main's terrain and the water taken at its nodes, made
  the same way.
LibreCAD reads the drawing into a PDF, to confirm that another CAD program
takes it.
"""
import os
import shutil
import subprocess
import sys

import ezdxf

# The spreadsheet and its conversion by Calc, as the text import's own
# fixtures make them.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'interchange'))
from make_text_fixtures import CSV_UTF8, made  # noqa: E402

# Name, terrain, invert, the sewage flowing in (m3/h, the unit a fresh
# configuration's table shows).
LEVELS = [('S1', 102.50, 100.80, 0.5),
          ('d1', 102.30, 100.60, 0.0),
          ('S3', 102.00, 100.40, 0.0),
          ('S4', 101.90, 100.15, 0.0),
          ('S5', 102.60, 101.20, 0.3)]
# The water main: name, terrain, the water taken (m3/h).
WATER = [('W1', 102.00, 0.0),
         ('W2', 101.50, 1.0),
         ('W3', 101.00, 2.0)]


def route(path):
    doc = ezdxf.new('R2000')
    for name in ('kanal', 'gaz', 'dzialki', 'woda'):
        doc.layers.add(name)
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (40, 0), (80, 0), (110, 40)], dxfattribs={'layer': 'kanal'})
    msp.add_lwpolyline([(40, 30), (40, 0)], dxfattribs={'layer': 'kanal'})
    msp.add_line((20, -10), (20, 10), dxfattribs={'layer': 'gaz'})
    msp.add_lwpolyline([(50, -10), (70, -10), (70, 10), (50, 10)], close=True, dxfattribs={'layer': 'dzialki'})
    msp.add_lwpolyline([(0, -20), (60, -20), (60, -50)], dxfattribs={'layer': 'woda'})
    doc.saveas(path)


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
    made(folder, 'rzedne.csv', [('Nazwa', 'Teren', 'Dno', 'Dopływ')] + LEVELS, CSV_UTF8, 'utf-8',
         lambda lines: lines[1] == 'S1;102,50;100,80;0,50')
    made(folder, 'woda.csv', [('Nazwa', 'Teren', 'Pobór')] + WATER, CSV_UTF8, 'utf-8',
         lambda lines: lines[2] == 'W2;101,50;1,00')
    shutil.rmtree(os.path.join(folder, 'lo-profile'), ignore_errors=True)
    print('trasa.dxf (ezdxf), rzedne.csv and woda.csv (LibreOffice Calc) made')


if __name__ == '__main__':
    main()
