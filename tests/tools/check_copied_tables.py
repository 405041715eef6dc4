#!/usr/bin/python3
"""Reads the statistics dialog's copied tables with Python's csv module.

Runs the sample program (first argument) to copy both tables of the
dialog, in Polish and in English, into a folder (second argument); each
copy is read as Windows-1250 text in the TAB dialect. The statistics copy
must give 18 rows of 3 cells (each line ending with the TAB that follows
every cell) with the labels of the dialog and the totals
worked out by hand from the sample project (profiles of 40 + 45.5 + 34.5 m
and 12.5 m), the excavation's parts adding up to it; the materials copy its
heading row and the bill's rows, each with a quantity and a unit, the
trench's excavation among them."""
import csv
import io
import os
import shutil
import subprocess
import sys

# Rows of the statistics table by language: (row, label, unit, value), the
# values of the "all profiles" entry (decimal comma, "%f": two decimals).
STATISTICS = {
    'polski': [
        (0, 'Objętość wykopów', '[m3]', None),
        (1, 'w tym: wykop liniowy', '[m3]', None),
        (2, 'wykopy pod studzienki', '[m3]', None),
        (3, 'obiekty oczyszczalni', '[m3]', '0,00'),
        (4, 'w tym: obsypka', '[m3]', None),
        (7, 'Zagłębienie największe', '[m]', None),
        (11, 'Długość całkowita', '[m]', '132,50'),
        (12, 'Ilość odcinków', '[ - ]', '4'),
        (13, 'Najdłuższy odcinek', '[m]', '45,50'),
        (17, 'Powierzchnia uzbrojenia', '[m2]', None),
    ],
    'english': [
        (0, 'Excavation volume', '[m3]', None),
        (1, 'incl.: pipe trench', '[m3]', None),
        (2, 'manhole pits', '[m3]', None),
        (3, 'treatment plant works', '[m3]', '0,00'),
        (4, 'incl.: sidefill', '[m3]', None),
        (7, 'Largest depth', '[m]', None),
        (11, 'Total length', '[m]', '132,50'),
        (12, 'Number of segments', '[ - ]', '4'),
        (13, 'Longest segment', '[m]', '45,50'),
        (17, 'Infrastructure area', '[m2]', None),
    ],
}

# The bill's rows worked out by hand: the pipes of the main line (120 m of
# 200 mm) and of the branch (12.5 m of 160 mm), the water-meter sump at the
# branch's start, and the sand line of each profile.
MATERIALS = {
    'polski': {
        'heading': ['Wyszczególnienie', 'Ilość', 'Jednostka'],
        'rows': [('Rura PVC-U 200', '120,00', 'm'), ('Rura PVC-U 160', '12,50', 'm')],
        'sump': ('Studzienka wodomierzowa śred. 1,2 m', '1,00', 'kpl'),
        'sand': ('Piasek - podsypka i obsypka', 'm3'),
        'trench': ('Wykop liniowy', 'm3'),
    },
    'english': {
        'heading': ['Item', 'Quantity', 'Unit'],
        'rows': [('Pipe PVC-U 200', '120,00', 'm'), ('Pipe PVC-U 160', '12,50', 'm')],
        'sump': ('Water meter manhole dia. 1,2 m', '1,00', 'set'),
        'sand': ('Sand - bedding and sidefill', 'm3'),
        'trench': ('Pipe trench excavation', 'm3'),
    },
}

# The units in the language of the copy.
UNITS = {'szt.', 'm', 'm3', 'kpl', 'm2', 't', 'kg', 'pcs', 'set'}


def read(path):
    """The rows of a copy. The table writes every cell followed by the TAB,
    so each line ends with one: csv gives a last, empty field, which must
    be there and is dropped."""
    with open(path, encoding='cp1250', newline='') as f:
        raw = f.read()
    if not raw.endswith('\r\n') or raw.replace('\r\n', '').count('\n'):
        sys.exit('%s: rows must end with CR LF' % path)
    rows = []
    for row in csv.reader(io.StringIO(raw, newline=''), dialect='excel-tab'):
        if not row or row[-1] != '':
            sys.exit('%s: row %r does not end with the separator' % (path, row))
        rows.append(row[:-1])
    return rows


def number(text):
    return float(text.replace(',', '.'))


def check_statistics(path, expected):
    rows = read(path)
    if len(rows) != 18 or any(len(r) != 3 for r in rows):
        sys.exit('%s: %d rows of %r cells, expected 18 rows of 3' % (path, len(rows), [len(r) for r in rows]))
    for row, label, unit, value in expected:
        if rows[row][0].strip() != label or rows[row][1] != unit:
            sys.exit('%s: row %d is %r, expected %r %r' % (path, row, rows[row], label, unit))
        if value is not None and rows[row][2] != value:
            sys.exit('%s: row %d value %r, expected %r' % (path, row, rows[row][2], value))
    for r in rows:
        number(r[2])
    # The trench, the pits and the plant's works are the excavation, each
    # shown to the hundredth.
    parts = sum(number(rows[r][2]) for r in (1, 2, 3))
    if abs(parts - number(rows[0][2])) > 0.015 or number(rows[1][2]) <= 0:
        sys.exit('%s: the excavation %r is not its parts %r' % (path, rows[0], rows[1:4]))
    return len(rows)


def check_materials(path, expected):
    rows = read(path)
    if rows[0] != expected['heading']:
        sys.exit('%s: heading %r, expected %r' % (path, rows[0], expected['heading']))
    bill = rows[1:]
    if any(len(r) != 3 for r in bill) or not bill:
        sys.exit('%s: every bill row must have 3 cells: %r' % (path, bill))
    for name, quantity, unit in bill:
        number(quantity)
        if unit not in UNITS:
            sys.exit('%s: %r has the unit %r' % (path, name, unit))
    for row in expected['rows']:
        if list(row) not in bill:
            sys.exit('%s: no row %r in %r' % (path, row, bill))
    name, quantity, unit = expected['sump']
    sump = [r for r in bill if r[0].startswith(name + ', ')]
    if len(sump) != 1 or sump[0][1:] != [quantity, unit]:
        sys.exit('%s: water-meter sump rows %r' % (path, sump))
    sand = [r for r in bill if r[0] == expected['sand'][0]]
    if len(sand) != 1 or sand[0][2] != expected['sand'][1] or number(sand[0][1]) <= 0:
        sys.exit('%s: sand rows %r' % (path, sand))
    trench = [r for r in bill if r[0] == expected['trench'][0]]
    if len(trench) != 1 or trench[0][2] != expected['trench'][1] or number(trench[0][1]) <= 0:
        sys.exit('%s: trench rows %r' % (path, trench))
    return len(bill)


def main():
    sample, folder = sys.argv[1], sys.argv[2]
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    subprocess.run([sample, folder], check=True, timeout=120)
    for language in ('polski', 'english'):
        s = check_statistics(os.path.join(folder, 'stat_%s.txt' % language), STATISTICS[language])
        m = check_materials(os.path.join(folder, 'mat_%s.txt' % language), MATERIALS[language])
        print('%s: statistics %d rows of 3 cells, bill %d rows with quantities and units' % (language, s, m))


if __name__ == '__main__':
    main()
