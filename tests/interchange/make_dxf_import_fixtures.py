"""Drawings made by an independent program (ezdxf) for the tests of the
import of routes, crossings and plot boundaries, and damaged copies of them.

    /usr/bin/python3 make_dxf_import_fixtures.py <folder> <dxflib_routes>

The import's tests assert exactly what is drawn here:

routes_r12.dxf (R12, LF line ends as ezdxf writes them)
  layer "trasa":
    a POLYLINE with VERTEX entities (0,0,100.1) (10,0,100.2) (20,5,100.3);
    LINEs A-B and B-C: (100,0,1)-(110,0,2), (110,0,2)-(120,5,3);
    LINEs A-B and C-B: (200,0)-(210,0), (220,5)-(210,0);
    a LINE with four decimals: (300.1234,7.8912)-(310,7.8912).
  layer "TRASA" (another letter case): a LINE (400,0)-(410,0) and a
    POLYLINE (500,0)-(510,0), written with the layer of that case;
  layer "kolizje": a gas pipe crossing the POLYLINE route, LINE (5,-5)-(5,5);
  layer "granice": a closed POLYLINE plot (2,-2) (8,-2) (8,2) (2,2);
  layer "pusta": nothing.
routes_r2000.dxf (R2000): layer "Działki" (written "Dzia\\U+0142ki"):
  an LWPOLYLINE route (0,0) (10,0) (10,0) (20,0) with its second vertex
  repeated, and a closed LWPOLYLINE plot (5,-3) (15,-3) (15,3) (5,3).
routes_r2010.dxf: the same in R2010 (UTF-8).
arcs_r2000.dxf (R2000): layer "luki": an LWPOLYLINE route (0,0) (100,0) (150,0)
  (250,0) whose segment from (100,0) to (150,0) is an arc of bulge 0.25 (ezdxf
  gives its circle: centre (125, 46.875), radius 53.125, so the arc dips to
  (125, -6.25) and is 53.125 x 4 atan 0.25 = 52.058 m long over its 50 m
  chord), and an ARC entity (centre (400,0), radius 5, 0 to 90 degrees);
  layer "gaz": a gas pipe crossing the arc at its middle, LINE (125,-20)-(125,20).
arcs_r12.dxf: the same in R12, the route a POLYLINE whose VERTEX entities
  carry the bulge.
blocks_r2000.dxf (R2000): layer "trasa": an LWPOLYLINE route (0,0) (100,0);
  block "KABEL" holding a LINE (0,-5)-(0,5) on layer "0", and block "KABLE"
  holding an INSERT of "KABEL" at (0,0); layer "ENERGETYKA": an INSERT of
  "KABEL" at (30,0) and one of "KABLE" at (60,0), no line of its own;
  layer "mieszana": a LINE (10,-5)-(10,5) and an INSERT of "KABEL" at (80,0).
texts_r2000.dxf (R2000): layer "trasa": an LWPOLYLINE route (0,0) (100,0);
  layer "KANAL": a sewer LINE (40,-10)-(40,10) with the TEXT
  "kan. PVC 200 rz.dna 148.90" at (40.5,3), 0.5 m from it, and a cable LINE
  (70,-10)-(70,10) with the TEXT "kabel" at (73,3), 3 m from it.
Damaged copies of routes_r12.dxf: codes_width1.dxf and codes_width2.dxf
(these import), no_layer.dxf (no LAYER table entry), bad_code.dxf (a code
line that is no number), bad_number.dxf (a coordinate that is no number),
binary.dxf (the drawing as binary DXF), utf16.dxf (the text in UTF-16).

dxflib_r12.dxf (R12) and dxflib_r2000.dxf (R2000), written by dxflib through
the program dxflib_routes, each beginning with dxflib's "999" comment line:
  layer "trasa": the route (0,0) (10,0) (20,5), a POLYLINE with VERTEX
  entities in R12 and an LWPOLYLINE in R2000, and a LINE (100,0)-(110,0).

LibreCAD (Debian's librecad) reads every sound drawing into a PDF, to
confirm that another CAD program takes it as a drawing; a drawing it
refuses fails the script.
"""
import os
import pathlib
import shutil
import subprocess
import sys

import ezdxf
import ezdxf.math


def routes_r12(path):
    doc = ezdxf.new("R12")
    for name in ("trasa", "kolizje", "granice", "pusta"):
        doc.layers.add(name)
    msp = doc.modelspace()
    msp.add_polyline3d([(0, 0, 100.1), (10, 0, 100.2), (20, 5, 100.3)], dxfattribs={"layer": "trasa"})
    msp.add_line((100, 0, 1), (110, 0, 2), dxfattribs={"layer": "trasa"})
    msp.add_line((110, 0, 2), (120, 5, 3), dxfattribs={"layer": "trasa"})
    msp.add_line((200, 0), (210, 0), dxfattribs={"layer": "trasa"})
    msp.add_line((220, 5), (210, 0), dxfattribs={"layer": "trasa"})
    msp.add_line((300.1234, 7.8912), (310, 7.8912), dxfattribs={"layer": "trasa"})
    msp.add_line((400, 0), (410, 0), dxfattribs={"layer": "TRASA"})
    msp.add_polyline2d([(500, 0), (510, 0)], dxfattribs={"layer": "TRASA"})
    msp.add_line((5, -5), (5, 5), dxfattribs={"layer": "kolizje"})
    msp.add_polyline2d([(2, -2), (8, -2), (8, 2), (2, 2)], close=True, dxfattribs={"layer": "granice"})
    doc.saveas(path)
    return doc


def routes_polish(path, version):
    doc = ezdxf.new(version)
    doc.layers.add("Działki")
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (10, 0), (10, 0), (20, 0)], dxfattribs={"layer": "Działki"})
    msp.add_lwpolyline([(5, -3), (15, -3), (15, 3), (5, 3)], close=True, dxfattribs={"layer": "Działki"})
    doc.saveas(path)


def routes_with_arcs(path, version):
    doc = ezdxf.new(version)
    for name in ("luki", "gaz"):
        doc.layers.add(name)
    msp = doc.modelspace()
    points = [(0, 0, 0), (100, 0, 0.25), (150, 0, 0), (250, 0, 0)]
    if version == "R12":
        msp.add_polyline2d(points, format="xyb", dxfattribs={"layer": "luki"})
    else:
        msp.add_lwpolyline(points, format="xyb", dxfattribs={"layer": "luki"})
    msp.add_arc((400, 0), 5, 0, 90, dxfattribs={"layer": "luki"})
    msp.add_line((125, -20), (125, 20), dxfattribs={"layer": "gaz"})
    doc.saveas(path)
    # The arc as ezdxf itself reads the bulge.
    centre, start, end, radius = ezdxf.math.bulge_to_arc((100, 0), (150, 0), 0.25)
    if abs(centre[0] - 125) > 1e-9 or abs(centre[1] - 46.875) > 1e-9 or abs(radius - 53.125) > 1e-9:
        raise SystemExit("ezdxf reads the bulge 0.25 otherwise: %s %s" % (centre, radius))


def blocks(path):
    doc = ezdxf.new("R2000")
    for name in ("trasa", "ENERGETYKA", "mieszana"):
        doc.layers.add(name)
    cable = doc.blocks.new(name="KABEL")
    cable.add_line((0, -5), (0, 5), dxfattribs={"layer": "0"})
    cables = doc.blocks.new(name="KABLE")
    cables.add_blockref("KABEL", (0, 0), dxfattribs={"layer": "0"})
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (100, 0)], dxfattribs={"layer": "trasa"})
    msp.add_blockref("KABEL", (30, 0), dxfattribs={"layer": "ENERGETYKA"})
    msp.add_blockref("KABLE", (60, 0), dxfattribs={"layer": "ENERGETYKA"})
    msp.add_line((10, -5), (10, 5), dxfattribs={"layer": "mieszana"})
    msp.add_blockref("KABEL", (80, 0), dxfattribs={"layer": "mieszana"})
    doc.saveas(path)


def texts(path):
    doc = ezdxf.new("R2000")
    for name in ("trasa", "KANAL"):
        doc.layers.add(name)
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (100, 0)], dxfattribs={"layer": "trasa"})
    msp.add_line((40, -10), (40, 10), dxfattribs={"layer": "KANAL"})
    msp.add_text("kan. PVC 200 rz.dna 148.90", dxfattribs={"layer": "KANAL", "insert": (40.5, 3), "height": 0.5})
    msp.add_line((70, -10), (70, 10), dxfattribs={"layer": "KANAL"})
    msp.add_text("kabel", dxfattribs={"layer": "KANAL", "insert": (73, 3), "height": 0.5})
    doc.saveas(path)


def rewrite_codes(lines, width):
    """The code lines (every other line from the first) written at `width`."""
    out = list(lines)
    for i in range(0, len(out) - 1, 2):
        out[i] = out[i].strip().rjust(width)
    return out


def main():
    folder = pathlib.Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    r12 = folder / "routes_r12.dxf"
    doc = routes_r12(r12)
    routes_polish(folder / "routes_r2000.dxf", "R2000")
    routes_polish(folder / "routes_r2010.dxf", "R2010")
    routes_with_arcs(folder / "arcs_r2000.dxf", "R2000")
    routes_with_arcs(folder / "arcs_r12.dxf", "R12")
    blocks(folder / "blocks_r2000.dxf")
    texts(folder / "texts_r2000.dxf")

    text = r12.read_bytes().decode("cp1252")
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()

    def write(name, new_lines):
        (folder / name).write_bytes(("\n".join(new_lines) + "\n").encode("cp1252"))

    write("codes_width1.dxf", rewrite_codes(lines, 1))
    write("codes_width2.dxf", rewrite_codes(lines, 2))
    # No LAYER entry: the table's entries renamed to a kind nobody reads.
    no_layer = []
    for i, line in enumerate(lines):
        if line.strip() == "LAYER" and i > 0 and lines[i - 1].strip() == "0":
            line = "LAYERX"
        no_layer.append(line)
    write("no_layer.dxf", no_layer)
    bad_code = list(lines)
    bad_code[10] = "1x"
    write("bad_code.dxf", bad_code)
    bad_number = list(lines)
    for i in range(0, len(bad_number) - 1, 2):
        if bad_number[i].strip() == "10" and bad_number[i + 1].strip() == "100.0":
            bad_number[i + 1] = "1OO.0"
            break
    else:
        raise SystemExit("no coordinate 100.0 to damage")
    write("bad_number.dxf", bad_number)
    doc.saveas(folder / "binary.dxf", fmt="bin")
    (folder / "utf16.dxf").write_bytes(text.encode("utf-16"))
    subprocess.run([sys.argv[2], str(folder)], check=True)
    for name in ("dxflib_r12.dxf", "dxflib_r2000.dxf"):
        if not (folder / name).read_bytes().startswith(b"999"):
            raise SystemExit("%s does not begin with dxflib's comment line" % name)
    for name in ("routes_r12.dxf", "routes_r2000.dxf", "routes_r2010.dxf", "codes_width1.dxf", "codes_width2.dxf",
                 "dxflib_r12.dxf", "dxflib_r2000.dxf", "arcs_r2000.dxf", "arcs_r12.dxf", "blocks_r2000.dxf",
                 "texts_r2000.dxf"):
        read_by_librecad(folder / name)


def read_by_librecad(path):
    librecad = shutil.which("librecad")
    if librecad is None:
        raise SystemExit("librecad is not installed")
    pdf = path.with_suffix(".pdf")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    result = subprocess.run(["timeout", "120", librecad, "dxf2pdf", "-a", "-o", str(pdf), str(path)],
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if result.returncode != 0 or not pdf.is_file() or pdf.stat().st_size == 0:
        raise SystemExit("LibreCAD did not read %s: %s" % (path, result.stdout.decode(errors="replace")[-400:]))


if __name__ == "__main__":
    main()
