#!/usr/bin/python3
"""Checks the printed files with real readers.

Runs the sample program (first argument) in a folder (second argument): it
prints through the front end into PDF and PNG files and writes what each
file must hold into "expected.txt", one fact a line:

  folder <path>                       where the files are
  paper <width> <height>              the printer's paper in points
  pdf <file> pages <n>                pdfinfo: n pages of that paper
  ink <file> <page> <x> <y>           pdftoppm: a dark pixel near the point
  blank <file> <page> <x> <y>         pdftoppm: only white near the point
  images <file> <bpc> <width> <h,...> pdfimages -list: each page's images
  png <file> <width> <height> <bits>  pngcheck: a valid PNG of that size
  gone <file>                         no such file
  dpi <n>                             the "PDF" entry's resolution: 600
  boxes <expected> <shown>            the boxes saying a file was saved
  text <file> <page> <word> <ink> <box height> <box width>
                                      pdftotext -bbox: each such word on the
                                      page has a box of that height and width
                                      (the face's ascent and descent, its
                                      advance narrowed by the width factor),
                                      and pdftoppm: its ink is <ink> high
                                      (millimetres, within 5 %): the face's
                                      glyphs with capitals of the text's
                                      height times the page's scale
  glyphs <file> <left> <top> <right> <bottom> <high> <long> <word>
                                      the PNG: in that window (pixels) the
                                      glyphs wholly inside it make a box
                                      <high> high and <long> long (within 5 %)
  scale <file> <mm>                   millimetres of paper that 100 units of
                                      the drawing print as: 1 at 1 : 100

Points are inches from the paper's top left corner."""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

RESOLUTION = 150  # pixels per inch of the rendered pages
NEAR = 3          # pixels around a point
INK_RESOLUTION = 1200  # pixels per inch of a word's rendered box
TOLERANCE = 0.05  # of a text's size


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def read_pgm(path):
    with open(path, 'rb') as f:
        data = f.read()
    # P5 <width> <height> <max> then the bytes.
    fields = re.match(rb'P5\s+(\d+)\s+(\d+)\s+(\d+)\s', data)
    width, height = int(fields.group(1)), int(fields.group(2))
    return width, height, data[fields.end():]


class Pages:
    """Pages rendered once each, in grey."""

    def __init__(self, scratch):
        self.scratch = scratch
        self.cache = {}

    def page(self, path, number):
        key = (path, number)
        if key not in self.cache:
            stem = os.path.join(self.scratch, 'page-%d-%d' % (len(self.cache), number))
            run('pdftoppm', '-r', str(RESOLUTION), '-gray', '-f', str(number), '-l', str(number),
                '-singlefile', path, stem)
            self.cache[key] = read_pgm(stem + '.pgm')
        return self.cache[key]

    def darkest_near(self, path, number, x_in, y_in):
        width, height, pixels = self.page(path, number)
        cx, cy = round(x_in * RESOLUTION), round(y_in * RESOLUTION)
        darkest = 255
        for y in range(max(0, cy - NEAR), min(height, cy + NEAR + 1)):
            for x in range(max(0, cx - NEAR), min(width, cx + NEAR + 1)):
                darkest = min(darkest, pixels[y * width + x])
        return darkest


def read_png(path):
    """A PNG (8-bit grey or colour, or 1-bit, not interlaced) as grey values
    0..255: width, height and the rows."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, idat, palette = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
        elif kind == b'PLTE':
            palette = [sum(body[i:i + 3]) // 3 for i in range(0, len(body), 3)]
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    if interlace:
        raise ValueError('interlaced')
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    bits = channels * depth
    stride = (width * bits + 7) // 8
    step = max(1, bits // 8)
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        if depth == 8:
            if colour in (0, 4):
                grey = [line[x * channels] for x in range(width)]
            elif colour == 3:
                grey = [palette[line[x]] for x in range(width)]
            else:
                grey = [sum(line[x * channels:x * channels + 3]) // 3 for x in range(width)]
        elif depth == 1:
            values = [(line[x >> 3] >> (7 - (x & 7))) & 1 for x in range(width)]
            grey = [palette[v] if palette else v * 255 for v in values]
        else:
            raise ValueError('depth %d' % depth)
        rows.append(grey)
    return width, height, rows


def glyph_box(rows, left, top, right, bottom):
    """The box of the ink pieces wholly inside the window: ink differs from
    the window's commonest grey by half the range or more; a piece that
    reaches the window's edge belongs to a line, a circle or another text."""
    height, width = len(rows), len(rows[0])
    left, top = max(0, left), max(0, top)
    right, bottom = min(width - 1, right), min(height - 1, bottom)
    counts = {}
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            counts[rows[y][x]] = counts.get(rows[y][x], 0) + 1
    ground = max(counts, key=counts.get)
    ink = lambda x, y: abs(rows[y][x] - ground) >= 128
    seen, box = set(), None
    for y0 in range(top, bottom + 1):
        for x0 in range(left, right + 1):
            if (x0, y0) in seen or not ink(x0, y0):
                continue
            stack, piece, edge = [(x0, y0)], [x0, y0, x0, y0], False
            seen.add((x0, y0))
            while stack:
                x, y = stack.pop()
                piece = [min(piece[0], x), min(piece[1], y), max(piece[2], x), max(piece[3], y)]
                edge = edge or x in (left, right) or y in (top, bottom)
                for dy in (-1, 0, 1):
                    for dx in (-1, 0, 1):
                        n = (x + dx, y + dy)
                        if left <= n[0] <= right and top <= n[1] <= bottom and n not in seen and ink(*n):
                            seen.add(n)
                            stack.append(n)
            if not edge:
                box = piece if box is None else [min(box[0], piece[0]), min(box[1], piece[1]),
                                                 max(box[2], piece[2]), max(box[3], piece[3])]
    return box


def near(got, wanted):
    return abs(got - wanted) <= TOLERANCE * wanted


def words_on_page(path, page):
    """pdftotext -bbox: (word, xMin, yMin, xMax, yMax) in points."""
    out = run('pdftotext', '-bbox', '-f', str(page), '-l', str(page), path, '-')
    return [(m.group(5), float(m.group(1)), float(m.group(2)), float(m.group(3)), float(m.group(4)))
            for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
                                 out)]


def ink_height_mm(path, page, box, scratch):
    """The height of the ink in a word's box, rendered at INK_RESOLUTION."""
    scale = INK_RESOLUTION / 72.0
    x, y = int(box[1] * scale), int(box[2] * scale)
    w, h = int((box[3] - box[1]) * scale) + 1, int((box[4] - box[2]) * scale) + 1
    stem = os.path.join(scratch, 'word')
    run('pdftoppm', '-r', str(INK_RESOLUTION), '-gray', '-f', str(page), '-l', str(page), '-x', str(x), '-y', str(y),
        '-W', str(w), '-H', str(h), '-singlefile', path, stem)
    width, height, pixels = read_pgm(stem + '.pgm')
    inked = [r for r in range(height) if min(pixels[r * width:(r + 1) * width]) < 128]
    return (inked[-1] - inked[0] + 1) / INK_RESOLUTION * 25.4 if inked else 0


def check_text(fact, path, scratch):
    page, word = int(fact[2]), fact[3]
    cap, box_height, box_width = (float(v) for v in fact[4:7])
    found = [w for w in words_on_page(path, page) if w[0] == word]
    if not found:
        return ['pdftotext finds no %r on page %d' % (word, page)]
    problems = []
    for box in found:
        height = (box[4] - box[2]) / 72 * 25.4
        width = (box[3] - box[1]) / 72 * 25.4
        ink = ink_height_mm(path, page, box, scratch)
        if not near(height, box_height):
            problems.append('%r: a box %.3f mm high, not %.3f' % (word, height, box_height))
        if not near(width, box_width):
            problems.append('%r: a box %.3f mm wide, not %.3f' % (word, width, box_width))
        if not near(ink, cap):
            problems.append('%r: ink %.3f mm high, not %.3f' % (word, ink, cap))
        print('measured: %s %s: box %.3f x %.3f mm, ink %.3f mm high (wanted %.3f x %.3f, %.3f)'
              % (os.path.basename(path), word, width, height, ink, box_width, box_height, cap))
    return problems


def check_glyphs(fact, path, pictures):
    if path not in pictures:
        pictures[path] = read_png(path)
    _, _, rows = pictures[path]
    left, top, right, bottom = (int(v) for v in fact[2:6])
    cap, ink = float(fact[6]), float(fact[7])
    box = glyph_box(rows, left, top, right, bottom)
    if box is None:
        return ['no glyphs in the window']
    width, height = box[2] - box[0] + 1, box[3] - box[1] + 1
    print('measured: %s %s: glyphs %d x %d pixels (wanted %.1f x %.1f)'
          % (os.path.basename(path), fact[8], width, height, ink, cap))
    problems = []
    if not near(height, cap):
        problems.append('glyphs %d pixels high, not %.1f' % (height, cap))
    if not near(width, ink):
        problems.append('glyphs %d pixels long, not %.1f' % (width, ink))
    return problems


def main():
    sample, folder = sys.argv[1], sys.argv[2]
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    subprocess.run([sample, folder], check=True)
    with open(os.path.join(folder, 'expected.txt'), encoding='utf-8') as f:
        facts = [line.split() for line in f if line.strip()]
    files = next(f[1] for f in facts if f[0] == 'folder')
    paper = next((float(f[1]), float(f[2])) for f in facts if f[0] == 'paper')
    failures = []
    scratch = tempfile.mkdtemp()
    pages = Pages(scratch)
    pictures = {}
    try:
        for fact in facts:
            kind = fact[0]
            if kind in ('folder', 'paper', 'line'):
                continue
            if kind == 'dpi':
                if fact[1] != '600':
                    failures.append('the PDF entry reports %s dpi' % fact[1])
                continue
            if kind == 'boxes':
                if fact[1] != fact[2]:
                    failures.append('%s boxes said a file was saved, not %s' % (fact[2], fact[1]))
                continue
            path = os.path.join(files, fact[1])
            what = ' '.join(fact)
            if kind == 'gone':
                if os.path.exists(path):
                    failures.append('%s: the file is still there' % what)
                continue
            if not os.path.exists(path):
                failures.append('%s: no such file' % what)
                continue
            if kind == 'pdf':
                info = run('pdfinfo', '-f', '1', '-l', '1000', path)
                count = int(re.search(r'^Pages:\s+(\d+)', info, re.M).group(1))
                sizes = re.findall(r'^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts', info, re.M)
                if count != int(fact[3]):
                    failures.append('%s: pdfinfo gives %d pages' % (what, count))
                for w, h in sizes:
                    if abs(float(w) - paper[0]) > 1 or abs(float(h) - paper[1]) > 1:
                        failures.append('%s: a page of %s x %s pts, not %.2f x %.2f' % (what, w, h, *paper))
            elif kind in ('ink', 'blank'):
                darkest = pages.darkest_near(path, int(fact[2]), float(fact[3]), float(fact[4]))
                if kind == 'ink' and darkest > 200:
                    failures.append('%s: no ink there (darkest %d)' % (what, darkest))
                if kind == 'blank' and darkest < 250:
                    failures.append('%s: ink there (darkest %d)' % (what, darkest))
            elif kind == 'images':
                listing = run('pdfimages', '-list', path).splitlines()[2:]
                by_page = {}
                for line in listing:
                    cols = line.split()
                    by_page.setdefault(int(cols[0]), []).append((int(cols[3]), int(cols[4]), int(cols[7])))
                heights = [int(h) for h in fact[4].split(',')]
                expected = [(int(fact[3]), h, int(fact[2])) for h in heights]
                if not by_page:
                    failures.append('%s: no images' % what)
                for page, images in sorted(by_page.items()):
                    if images != expected:
                        failures.append('%s: page %d holds %r' % (what, page, images))
            elif kind == 'png':
                out = subprocess.run(['pngcheck', path], capture_output=True, text=True)
                found = re.search(r'\((\d+)x(\d+), (\d+)-bit', out.stdout)
                if out.returncode != 0 or not found:
                    failures.append('%s: pngcheck says %s' % (what, out.stdout.strip()))
                    continue
                got = (int(found.group(1)), int(found.group(2)), int(found.group(3)))
                if got != (int(fact[2]), int(fact[3]), int(fact[4])):
                    failures.append('%s: pngcheck gives %dx%d, %d-bit' % (what, *got))
            elif kind == 'text':
                failures += ['%s: %s' % (what, p) for p in check_text(fact, path, scratch)]
            elif kind == 'glyphs':
                failures += ['%s: %s' % (what, p) for p in check_glyphs(fact, path, pictures)]
            elif kind == 'scale':
                if abs(float(fact[2]) - 1) > 1e-3:
                    failures.append('%s: 100 units print as %s mm' % (what, fact[2]))
            else:
                failures.append('%s: unknown fact' % what)
            if not failures or failures[-1].split(':')[0] != what:
                print('ok: %s' % what)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for f in failures:
        print('FAILED: %s' % f)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
