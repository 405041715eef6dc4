#!/usr/bin/python3
"""Generated projects handed over as a surveyor hands a site over, made by
the programs surveyors use.

    /usr/bin/python3 make_surveyor_fixtures.py <folder>

The folder holds, for each seed, seed_<n>.json, which the test
SurveyorProjects wrote from the project it made (tests/app/
surveyor_round_trip_test.cpp): each route's nodes in the table's order
(name, plan point, the bulge of the segment leaving it, ground and pipe
ordinate as the table shows them), a plot across each route, and the
crossings (a line across the route, its text and where it stands).

seed_<n>.dxf (R2010, made by ezdxf), in metres:
  layers "trasa_1", "trasa_2"...: each route an LWPOLYLINE of its own layer,
    its arcs as bulges, and at each node an INSERT of block "STUDNIA" (a
    circle of 0.6 m) with an ATTRIB "NR" giving the node's name;
  layer "kolizje": each crossing a LINE across the route and a TEXT of its
    medium beside the line's end;
  layer "dzialki": each plot a closed LWPOLYLINE.
seed_<n>_<route>.csv: the levels of each route, a spreadsheet (flat
  OpenDocument) with a heading line giving the units ("Lp.", "Nr punktu",
  "Rzędna terenu [m n.p.m.]", "Rzędna dna [m n.p.m.]"), the levels shown
  with three decimals in a Polish number format (a node whose two sides
  differ as a text "s1/s2"), converted by LibreOffice Calc, headless with a
  user profile of its own, into a CSV (";" between fields, UTF-8). All the
  seeds' spreadsheets are converted by one run of Calc.
"""
import glob
import json
import os
import shutil
import subprocess
import sys

import ezdxf

# The spreadsheet as the text import's own fixtures write it, and Calc's CSV
# filter: ";" between fields, the double quote as the text delimiter, UTF-8.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'interchange'))
from make_text_fixtures import CSV_UTF8, spreadsheet  # noqa: E402

HEADER = ('Lp.', 'Nr punktu', 'Rzędna terenu [m n.p.m.]', 'Rzędna dna [m n.p.m.]')


def drawing(description, path):
    doc = ezdxf.new('R2010')
    well = doc.blocks.new(name='STUDNIA')
    well.add_circle((0, 0), 0.6)
    well.add_attdef('NR', (0.8, 0.8), dxfattribs={'height': 0.5})
    for name in ['kolizje', 'dzialki'] + [r['layer'] for r in description['routes']]:
        doc.layers.add(name)
    msp = doc.modelspace()
    for r in description['routes']:
        layer = r['layer']
        points = [(n['at'][0], n['at'][1], 0, 0, n['bulge']) for n in r['nodes']]
        msp.add_lwpolyline(points, format='xyseb', dxfattribs={'layer': layer})
        for n in r['nodes']:
            x, y = n['at']
            ref = msp.add_blockref('STUDNIA', (x, y), dxfattribs={'layer': layer})
            ref.add_attrib('NR', n['name'], (x + 0.8, y + 0.8), dxfattribs={'height': 0.5, 'layer': layer})
        if r['plot']:
            msp.add_lwpolyline(r['plot'], close=True, dxfattribs={'layer': 'dzialki'})
    for c in description['crossings']:
        msp.add_line(tuple(c['from']), tuple(c['to']), dxfattribs={'layer': 'kolizje'})
        msp.add_text(c['text'], dxfattribs={'layer': 'kolizje', 'insert': tuple(c['text_at']), 'height': 0.5})
    doc.saveas(path)


def number(value):
    """A level read from the description: JSON writes a whole number without
    its decimals."""
    return float(value) if isinstance(value, (int, float)) else value


def level_rows(route):
    rows = [HEADER]
    for i, n in enumerate(route['nodes']):
        rows.append((i + 1, n['name'], number(n['ground']), number(n['level'])))
    return rows


def convert(folder, sources):
    """Every spreadsheet into a CSV by one run of Calc."""
    work = os.path.join(folder, 'calc')
    os.makedirs(work)
    profile = 'file://' + os.path.join(folder, 'lo-profile')
    subprocess.run(['soffice', '-env:UserInstallation=' + profile, '--headless', '--norestore',
                    '--convert-to', CSV_UTF8, '--outdir', work] + sources,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=480)
    return work


def main():
    folder = os.path.abspath(sys.argv[1])
    descriptions = sorted(glob.glob(os.path.join(folder, 'seed_*.json')))
    if not descriptions:
        sys.exit('no seed_*.json in %s: SurveyorProjects writes them' % folder)
    for stale in glob.glob(os.path.join(folder, '*.fods')) + glob.glob(os.path.join(folder, '*.csv')):
        os.remove(stale)
    for stale in ('calc', 'lo-profile'):
        shutil.rmtree(os.path.join(folder, stale), ignore_errors=True)
    sheets = {}
    for path in descriptions:
        with open(path, encoding='utf-8') as f:
            description = json.load(f)
        stem = os.path.splitext(path)[0]
        drawing(description, stem + '.dxf')
        for i, route in enumerate(description['routes']):
            name = '%s_%d' % (os.path.basename(stem), i + 1)
            source = os.path.join(folder, name + '.fods')
            with open(source, 'w', encoding='utf-8') as f:
                f.write(spreadsheet(level_rows(route), 3))
            sheets[name] = level_rows(route)
    work = convert(folder, [os.path.join(folder, name + '.fods') for name in sheets])
    for name, rows in sheets.items():
        with open(os.path.join(work, name + '.csv'), 'rb') as f:
            text = f.read().decode('utf-8')
        lines = [l for l in text.replace('\r\n', '\n').split('\n') if l]
        # Calc's own text: the heading as typed, the levels with decimal
        # commas and three decimals.
        first = rows[1]
        if (len(lines) != len(rows) or not lines[0].startswith('Lp.;Nr punktu;Rzędna terenu [m n.p.m.]')
                or not lines[1].startswith('1;')
                or (isinstance(first[2], float) and ('%.3f' % first[2]).replace('.', ',') not in lines[1])):
            sys.exit('unexpected conversion of %s: %r' % (name, text))
        shutil.move(os.path.join(work, name + '.csv'), os.path.join(folder, name + '.csv'))
        os.remove(os.path.join(folder, name + '.fods'))
    shutil.rmtree(work, ignore_errors=True)
    shutil.rmtree(os.path.join(folder, 'lo-profile'), ignore_errors=True)
    print('%d drawings (ezdxf) and %d levels files (LibreOffice Calc) made' % (len(descriptions), len(sheets)))


if __name__ == '__main__':
    main()
