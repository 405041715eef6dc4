"""Checks the drawing files that drawing_samples writes with independent
readers: as many files as the sample program reports and as this check
expects (EXPECTED_FILES); ezdxf (Debian's
python3-ezdxf) reads each strictly and its audit finds no error; the layer
names, the line-type descriptions and the texts read back as the expected
Unicode; every insert names a defined block; each bend block, exploded by
ezdxf, runs from its insertion to the end of its run; LibreCAD (Debian's
librecad) turns each file into a PDF under a time limit, and each profile
sheet's PDF becomes a PNG (poppler's pdftoppm) in drawing_renders/ beside
the output folder, for a person to look at, and so does each scheme,
cross-section and sump sheet.

Every entity lies within the header's extents. No text of a scheme
overlaps another, their rectangles measured by ezdxf. No entity of a sheet lies
far outside the area where the rest of it is drawn (a value of the wrong kind, a depth taken for an ordinate, throws
a line a hundred metres off and squeezes the sheet to a speck), and no
picture of a file with entities is blank.

A sheet's own entities (on the profile sheet the table, the lines, the
bends, the texts of the profiles; on the scheme and section sheets their
texts) are checked once the file holds the sheet: any entity on the layer
its expectations name as "sheet_layer". A file that holds only the title
block says so and skips those checks.

Usage: check_drawing_files.py <sample program> <output folder> [<count of
files> <folder of pictures>]: another sample program names how many files
it writes and where beside the output folder their pictures go."""
import glob
import math
import os
import re
import shutil
import subprocess
import sys

import ezdxf
from ezdxf import bbox, disassemble

# 3 projects x 4 sheets and 6 profile projects x 1 sheet, the water scheme
# project's scheme and 1 mark, the bedding project's scheme, 3 marks and
# 1 sump sheet, the treatment plant's scheme, the profile of the annotations
# typed into the editors; each with "acad" off and on.
EXPECTED_FILES = 2 * (3 * 4 + 6 * 1 + (1 + 1) + (1 + 3 + 1) + 1 + 1)

# The sheets whose PDF becomes a PNG.
RENDERED_SHEETS = re.compile(r"_(profile|scheme|section\d*|sump\d*)(_acad)?\.dxf$")
# The network schemes, whose texts must not overlap.
SCHEME_SHEETS = re.compile(r"_scheme(_acad)?\.dxf$")
# Sheets whose picture is made from a copy fitted to the entities, so that
# LibreCAD fits the whole sheet to the page.
FITTED_SHEETS = re.compile(r"_scheme(_acad)?\.dxf$")


def texts_of(doc):
    found = set()
    for layout in [doc.modelspace()] + list(doc.blocks):
        for e in layout:
            if e.dxftype() == "TEXT":
                found.add(e.dxf.text)
    return found


def read_expectations(path):
    expected = {}
    with open(path + ".expect", encoding="utf-8") as f:
        for line in f.read().splitlines():
            kind, _, value = line.partition("=")
            expected.setdefault(kind, []).append(value)
    return expected


def unresolved_inserts(doc):
    problems = []
    for layout in [doc.modelspace()] + list(doc.blocks):
        for e in layout:
            if e.dxftype() == "INSERT" and doc.blocks.get(e.dxf.name) is None:
                problems.append("insert of undefined block %r" % e.dxf.name)
    return problems


def curve_ends(entity):
    """The two end points of an exploded bend (an ARC, or an ELLIPSE when
    the block is scaled unevenly)."""
    kind = entity.dxftype()
    if kind in ("ARC", "ELLIPSE"):
        return entity.start_point, entity.end_point
    return None


def check_bends(doc, bends, sheet_drawn):
    """Each ARC_ insert explodes into one curve whose ends are its insertion
    point and that point moved by its run (invert, crown and axis are the
    same run moved up or down); the invert's insert stands at the run's
    start. With the sheet drawn every expected bend is there."""
    problems = []
    runs = {}
    for line in bends:
        name, *numbers = line.split()
        x1, y1, x2, y2 = map(float, numbers)
        runs[name] = (x1, y1, x2, y2)
    found = set()
    for e in doc.modelspace().query("INSERT"):
        block = e.dxf.name
        if not block.upper().startswith("ARC_"):
            continue
        match = re.match(r"(?i)(ARC_\d+_\d+)_(\d+)$", block)
        if not match or match.group(1).upper() not in {k.upper() for k in runs}:
            problems.append("bend %r not expected" % block)
            continue
        key = next(k for k in runs if k.upper() == match.group(1).upper())
        x1, y1, x2, y2 = runs[key]
        dx, dy = x2 - x1, y2 - y1
        tolerance = 1e-4 * math.hypot(dx, dy) + 0.01
        curves = [v for v in e.virtual_entities() if curve_ends(v)]
        if len(curves) != 1:
            problems.append("bend %r explodes into %d curves" % (block, len(curves)))
            continue
        start, end = curve_ends(curves[0])
        base = e.dxf.insert
        wanted = [(base.x, base.y), (base.x + dx, base.y + dy)]
        got = sorted([(start.x, start.y), (end.x, end.y)])
        if any(math.hypot(g[0] - w[0], g[1] - w[1]) > tolerance for g, w in zip(got, sorted(wanted))):
            problems.append("bend %r runs %r, not %r" % (block, got, sorted(wanted)))
            continue
        if match.group(2) == "1" and math.hypot(base.x - x1, base.y - y1) <= tolerance:
            found.add(key)
    if sheet_drawn:
        for key in runs:
            if key not in found:
                problems.append("bend %s: no invert from %r to %r" % (key, runs[key][:2], runs[key][2:]))
    return problems


def far_entities(doc):
    """The entities of the model space lying far outside the area of the
    rest: the middle 96 % of the entities' centres, widened on every side
    by its own size (a quarter of its larger side at least)."""
    boxes = []
    for e in doc.modelspace():
        b = bbox.extents([e], fast=True)
        if b.has_data:
            boxes.append((e, b))
    if len(boxes) < 10:
        return []

    def middle(values):
        values = sorted(values)
        n = len(values)
        return values[int(0.02 * (n - 1))], values[int(0.98 * (n - 1) + 0.5)]

    x0, x1 = middle([(b.extmin.x + b.extmax.x) / 2 for _, b in boxes])
    y0, y1 = middle([(b.extmin.y + b.extmax.y) / 2 for _, b in boxes])
    size = max(x1 - x0, y1 - y0)
    mx, my = max(x1 - x0, 0.25 * size), max(y1 - y0, 0.25 * size)
    problems = []
    for e, b in boxes:
        if b.extmax.x < x0 - mx or b.extmin.x > x1 + mx or b.extmax.y < y0 - my or b.extmin.y > y1 + my:
            problems.append("%s on layer %r at (%g, %g) lies far outside the sheet's area (%g, %g)-(%g, %g)"
                            % (e.dxftype(), e.dxf.layer, b.extmin.x, b.extmin.y, x0, y0, x1, y1))
    return problems


def outside_extents(doc):
    """The entities of the model space that reach outside the header's
    extents, beyond a margin of a fiftieth of the extents' larger side (the
    texts' widths are measured by other metrics than the writer's)."""
    low, high = doc.header.get("$EXTMIN"), doc.header.get("$EXTMAX")
    if low is None or high is None:
        return ["the header has no extents"]
    margin = max(high[0] - low[0], high[1] - low[1], 0) / 50
    problems = []
    for e in doc.modelspace():
        b = bbox.extents([e], fast=True)
        if not b.has_data:
            continue
        if (b.extmin.x < low[0] - margin or b.extmin.y < low[1] - margin or b.extmax.x > high[0] + margin
                or b.extmax.y > high[1] + margin):
            problems.append("%s on layer %r at (%g, %g)-(%g, %g) lies outside the header's extents "
                            "(%g, %g)-(%g, %g)" % (e.dxftype(), e.dxf.layer, b.extmin.x, b.extmin.y, b.extmax.x,
                                                   b.extmax.y, low[0], low[1], high[0], high[1]))
            if len(problems) >= 5:
                break
    return problems


def blank_picture(pdf, box=None):
    """Whether the PDF page (or the box x, y, width, height of it, in
    pixels at 300 dpi) is white all over, seen at 50 dpi in grey."""
    scale = 50 / 300
    args = ["timeout", "120", "pdftoppm", "-gray", "-r", "50", "-singlefile"]
    if box:
        x, y, width, height = (int(v * scale) for v in box)
        args += ["-x", str(x), "-y", str(y), "-W", str(max(1, width)), "-H", str(max(1, height))]
    result = subprocess.run(args + [pdf], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    # A binary PGM: magic, width, height, the largest value, the pixels.
    parts = result.stdout.split(maxsplit=4)
    return len(parts) < 5 or not parts[4] or min(parts[4]) >= 250


def text_polygons(doc):
    """The rectangle each TEXT of the model space takes as ezdxf measures
    it (its own metrics, not ours), shrunk by a twentieth of the text's
    height on every side, so that two texts that only touch do not count."""
    found = []
    for e in doc.modelspace().query("TEXT"):
        if not e.dxf.text.strip():
            continue
        corners = [(v.x, v.y) for v in disassemble.make_primitive(e).vertices()][:4]
        if len(corners) < 4:
            continue
        cx = sum(x for x, _ in corners) / 4
        cy = sum(y for _, y in corners) / 4
        shrink = 0.05 * e.dxf.height
        inner = []
        for x, y in corners:
            d = math.hypot(x - cx, y - cy)
            k = max(0.0, d - shrink * math.sqrt(2)) / d if d > 0 else 0
            inner.append((cx + (x - cx) * k, cy + (y - cy) * k))
        found.append((e.dxf.text, inner))
    return found


def polygons_overlap(a, b):
    """Whether two convex polygons overlap (no edge of either separates them)."""
    for poly in (a, b):
        for i in range(len(poly)):
            (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % len(poly)]
            nx, ny = y1 - y2, x2 - x1
            pa = [nx * x + ny * y for x, y in a]
            pb = [nx * x + ny * y for x, y in b]
            if max(pa) < min(pb) or max(pb) < min(pa):
                return False
    return True


def title_block_over_figure(doc, layer):
    """The title block (the entities on its layer) must stand below every
    text of the figure: its highest point under the lowest text, as ezdxf
    measures the texts."""
    top = None
    for e in doc.modelspace():
        if e.dxf.layer != layer:
            continue
        if e.dxftype() == "LINE":
            ys = [e.dxf.start.y, e.dxf.end.y]
        elif e.dxftype() == "TEXT":
            ys = [e.dxf.insert.y]
        else:
            continue
        top = max(ys + ([top] if top is not None else []))
    if top is None:
        return ["no title block on layer %r" % layer]
    problems = []
    for e in doc.modelspace().query("TEXT"):
        if e.dxf.layer == layer or not e.dxf.text.strip():
            continue
        bottom = min(v.y for v in disassemble.make_primitive(e).vertices())
        if bottom <= top:
            problems.append("text %r (down to %.0f) reaches the title block (up to %.0f)" % (e.dxf.text, bottom, top))
    return problems


def overlapping_texts(doc):
    """The pairs of texts of a scheme that overlap each other."""
    polygons = text_polygons(doc)
    boxes = [(min(x for x, _ in p), min(y for _, y in p), max(x for x, _ in p), max(y for _, y in p))
             for _, p in polygons]
    problems = []
    for i in range(len(polygons)):
        for j in range(i + 1, len(polygons)):
            bi, bj = boxes[i], boxes[j]
            if bi[2] < bj[0] or bj[2] < bi[0] or bi[3] < bj[1] or bj[3] < bi[1]:
                continue
            if polygons_overlap(polygons[i][1], polygons[j][1]):
                problems.append("text %r overlaps text %r" % (polygons[i][0], polygons[j][0]))
    return problems


def check_ezdxf(path):
    problems = []
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # a strict read refuses the file
        return ["ezdxf: %s: %s" % (type(error).__name__, error)], False
    auditor = doc.audit()
    for error in auditor.errors:
        problems.append("audit: %s" % (error.message,))
    descriptions = {lt.dxf.name.upper(): lt.dxf.description for lt in doc.linetypes}
    if not descriptions.get("DASH", "").startswith("— — —"):
        problems.append("DASH description %r" % descriptions.get("DASH"))
    if not descriptions.get("DOT", "").startswith("· · ·"):
        problems.append("DOT description %r" % descriptions.get("DOT"))
    layers = {layer.dxf.name for layer in doc.layers}
    texts = texts_of(doc)
    expected = read_expectations(path)
    for value in expected.get("layer", []):
        if value not in layers:
            problems.append("layer %r not among %r" % (value, sorted(layers)))
    for value in expected.get("text", []):
        if value not in texts:
            problems.append("text %r not among the texts read" % value)
    problems += unresolved_inserts(doc)
    sheet_layers = set(expected.get("sheet_layer", []))
    sheet_drawn = bool(sheet_layers) and any(e.dxf.layer in sheet_layers for e in doc.modelspace())
    if sheet_drawn:
        for value in expected.get("sheet_text", []):
            if value not in texts:
                problems.append("sheet text %r not among the texts read" % value)
    problems += check_bends(doc, expected.get("bend", []), sheet_drawn)
    problems += far_entities(doc)
    if SCHEME_SHEETS.search(os.path.basename(path)):
        problems += overlapping_texts(doc)
    for value in expected.get("title_block_layer", []):
        problems += title_block_over_figure(doc, value)
    problems += outside_extents(doc)
    skipped = bool(sheet_layers) and not sheet_drawn
    return problems, skipped


def has_entities(path):
    """Whether the drawing's model space holds anything to see."""
    try:
        return len(ezdxf.readfile(path).modelspace()) > 0
    except Exception:  # reported by the strict read already
        return False


def check_librecad(path, renders):
    librecad = shutil.which("librecad")
    if librecad is None:
        return ["librecad is not installed"]
    # dxf2pdf writes the PDF beside the drawing, under its name.
    pdf = os.path.splitext(path)[0] + ".pdf"
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    result = subprocess.run(["timeout", "120", librecad, "dxf2pdf", "-a", "-o", pdf, path],
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if result.returncode != 0:
        return ["librecad dxf2pdf exited %d: %s" % (result.returncode, result.stdout.decode(errors="replace")[-400:])]
    if not os.path.isfile(pdf) or os.path.getsize(pdf) == 0:
        return ["librecad dxf2pdf wrote no PDF"]
    if not RENDERED_SHEETS.search(os.path.basename(path)):
        return []
    if FITTED_SHEETS.search(os.path.basename(path)):
        return render_fitted(librecad, env, path, renders)
    return render_sheet(pdf, path, renders)


def render_fitted(librecad, env, path, renders):
    """The picture of a sheet made from a copy (in the renders folder)
    whose header extents are those of its entities, so that LibreCAD fits
    the whole sheet to the page."""
    name = os.path.splitext(os.path.basename(path))[0]
    copy = os.path.join(renders, name + "_fitted.dxf")
    try:
        doc = ezdxf.readfile(path)
        box = bbox.extents(doc.modelspace())
        if box.has_data:
            doc.header["$EXTMIN"] = box.extmin
            doc.header["$EXTMAX"] = box.extmax
        doc.saveas(copy)
    except Exception as e:  # the file itself was read strictly already
        return ["fitting a copy of %s failed: %s" % (path, e)]
    pdf = os.path.splitext(copy)[0] + ".pdf"
    result = subprocess.run(["timeout", "120", librecad, "dxf2pdf", "-a", "-o", pdf, copy],
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if result.returncode != 0 or not os.path.isfile(pdf):
        return ["librecad dxf2pdf of the fitted copy exited %d" % result.returncode]
    # The whole page: LibreCAD chooses its size and orientation to fit.
    base = os.path.join(renders, name)
    result = subprocess.run(["timeout", "120", "pdftoppm", "-png", "-r", "150", "-singlefile", pdf, base],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if result.returncode != 0 or not os.path.isfile(base + ".png"):
        return ["pdftoppm exited %d: %s" % (result.returncode, result.stdout.decode(errors="replace")[-400:])]
    if blank_picture(pdf) and has_entities(path):
        return ["the picture %s.png is blank" % name]
    return []


def render_sheet(pdf, path, renders):
    """A PNG of the sheet's PDF page. LibreCAD fits the drawing to the
    width of an upright A4 page, where a long profile is a thin strip: the
    PNG is that strip (the whole page for a tall sheet), cut out at
    300 dpi."""
    try:
        header = ezdxf.readfile(path).header
        low, high = header.get("$EXTMIN", (0, 0, 0)), header.get("$EXTMAX", (0, 0, 0))
        width, height = high[0] - low[0], high[1] - low[1]
    except Exception:  # reported by the strict read already
        width = height = 0
    dpi = 300
    page_width, page_height = int(8.27 * dpi), int(11.69 * dpi)
    strip = page_height if width <= 0 else int(min(page_height, page_width * height / width + 0.1 * page_width))
    top = (page_height - strip) // 2
    base = os.path.join(renders, os.path.splitext(os.path.basename(path))[0])
    result = subprocess.run(["timeout", "120", "pdftoppm", "-png", "-r", str(dpi), "-singlefile", "-x", "0",
                             "-y", str(top), "-W", str(page_width), "-H", str(strip), pdf, base],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if result.returncode != 0 or not os.path.isfile(base + ".png"):
        return ["pdftoppm exited %d: %s" % (result.returncode, result.stdout.decode(errors="replace")[-400:])]
    if blank_picture(pdf, (0, top, page_width, strip)) and has_entities(path):
        return ["the picture %s.png is blank" % os.path.basename(base)]
    return []


def main():
    sample_program, folder = sys.argv[1], sys.argv[2]
    expected_files = int(sys.argv[3]) if len(sys.argv) > 3 else EXPECTED_FILES
    renders = os.path.join(os.path.dirname(os.path.abspath(folder)),
                           sys.argv[4] if len(sys.argv) > 4 else "drawing_renders")
    for f in (folder, renders):
        shutil.rmtree(f, ignore_errors=True)
        os.makedirs(f)
    made = subprocess.run([sample_program, folder], stdout=subprocess.PIPE)
    output = made.stdout.decode(errors="replace")
    sys.stdout.write(output)
    failed = made.returncode != 0
    counts = re.findall(r"^files=(\d+)$", output, re.M)
    files = sorted(glob.glob(os.path.join(folder, "*.dxf")))
    if not counts:
        print("the sample program reported no file count")
        failed = True
    elif len(files) != int(counts[-1]):
        print("the sample program wrote %s drawing files, found %d" % (counts[-1], len(files)))
        failed = True
    if len(files) != expected_files:
        print("expected %d drawing files, found %d" % (expected_files, len(files)))
        failed = True
    skipped = []
    for path in files:
        problems, sheet_skipped = check_ezdxf(path)
        problems += check_librecad(path, renders)
        if sheet_skipped:
            skipped.append(os.path.basename(path))
        for p in problems:
            print("%s: %s" % (os.path.basename(path), p))
        failed = failed or bool(problems)
    if skipped:
        print("sheet not drawn (title block only), its texts and bends not checked in: %s"
              % ", ".join(skipped))
    sys.exit(1 if failed else 0)


main()
