#!/usr/bin/python3
"""Runs the network files the program writes through the real engines.

Arguments: the sample program, the output folder, the engines folder (the
test command puts epanet-js under npm/node_modules and the SWMM engine
`runswmm` there) and the SWMM source folder it was built from. The sample
writes the golden networks and the larger ones; each EPANET file is opened
and solved by epanet-js in a fresh node process (no "Error" line, the
reservoirs' outflow equal to the demands within 0.1 %, no negative
pressure where there is no pump), each SWMM file is run by the engine (no
"ERROR" line, no "There are errors", a report with its summary, the
flow-routing continuity error within 1 %, the outfalls' outflow equal to
the dry-weather inflow within 1 %, and no flooded node in the golden
networks; in the surcharge sample the head manhole surcharged above its
pipe's crown and no node flooded; in the pumped sewer every pipe of the
rising main a force main, their lengths summing to the table's; in the
sewer pumped over a crest the same, and its discharge manhole receiving
the flow; in the storm drain with a tank of no length the tank and its
outlet one junction, the conduits' lengths and offsets worked by hand, and
the outfall receiving the drain's flow; in the sewer with a septic tank
the tank a storage node drained by an orifice, run without the engine's
warning of a level conduit, the outfall receiving the sewer's flow; in
the water main with a tank of no length the tank and its outlet one
junction W2 taking the 1.8 m3/h typed at the outlet).

With `--files <engines folder> <file>...` it runs the files another test
wrote instead, by the same checks (no node flooded in any); a file given as
`<file>=<node>:<crown>` must also surcharge that node above its crown."""
import json
import math
import os
import re
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def sections(path):
    """The lines of each section of an input file."""
    out = {}
    current = None
    with open(path, 'rb') as f:
        for raw in f.read().split(b'\r\n'):
            line = raw.decode('cp1250')
            if line.startswith('['):
                current = line
                out[current] = []
            elif current and line and not line.startswith(';'):
                out[current].append(line.split('\t'))
    return out


def hand_head_loss():
    """The head loss (m) of the headloss sample's pipe, by hand: PE 160 of
    the shipped PE 100 SDR 17, wall 9.5 mm, bore 160 - 2 x 9.5 = 141.0 mm,
    roughness 0.01 mm, 500 m long, carrying 36 m3/h = 0.01 m3/s at EPANET's
    viscosity of water, 1.1E-5 ft2/s = 1.022E-6 m2/s. Area pi / 4 x 0.141^2
    = 0.015615 m2, velocity 0.01 / 0.015615 = 0.6404 m/s, Reynolds number
    0.6404 x 0.141 / 1.022E-6 = 88 363. Colebrook-White, iterated from f =
    0.02: 1 / sqrt(f) = -2 log10(0.01 / (3.7 x 141) + 2.51 / (Re sqrt(f))),
    f = 0.01881; Darcy-Weisbach h = f L / D v^2 / 2g = 0.01881 x 500 / 0.141
    x 0.6404^2 / 19.62 = 1.394 m. (At the outer diameter, 160 mm, it would be
    0.76 m; at a roughness of 0.1 mm 1.59 m.)"""
    d, length, q, eps = 0.141, 500.0, 0.01, 0.01e-3
    nu = 1.1e-5 * 0.3048 ** 2
    v = q / (math.pi / 4 * d * d)
    re = v * d / nu
    f = 0.02
    for _ in range(50):
        f = (-2 * math.log10(eps / (3.7 * d) + 2.51 / (re * math.sqrt(f)))) ** -2
    return f * length / d * v * v / (2 * 9.81)


def check_headloss(path, result):
    """The headloss sample: the reservoir R at its water level 150.00, the
    junction J below it by the hand head loss; EPANET's Swamee-Jain factor
    stays within 0.5 % of Colebrook-White's at this Reynolds number."""
    hand = hand_head_loss()
    got = result['heads']['R'] - result['heads']['J']
    if abs(result['heads']['R'] - 150.0) > 1e-6 or abs(got - hand) > 0.01 * hand:
        print('%s: R at %.4f m, head loss %.4f m, by hand %.4f m' % (path, result['heads']['R'], got, hand))
        return False
    print('%s: head loss %.4f m, by hand %.4f m' % (path, got, hand))
    return True


def check_epanet(path, modules):
    run = subprocess.run(['node', os.path.join(HERE, 'run_epanet.cjs'), modules, path],
                         capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        print('%s: EPANET refuses the file:\n%s%s' % (path, run.stdout, run.stderr))
        return False
    result = json.loads(run.stdout.strip().splitlines()[-1])
    written = sum(float(f[2]) for f in sections(path).get('[JUNCTIONS]', []))
    ok = True
    if abs(result['outflow'] - written) > 0.001 * max(written, 1e-9):
        print('%s: the reservoirs give %.4f m3/h, the demands are %.4f' % (path, result['outflow'], written))
        ok = False
    if result['pumps'] == 0 and result['lowest'] < 0:
        print('%s: a junction has a negative pressure (%.3f m)' % (path, result['lowest']))
        ok = False
    print('%s: EPANET solves it: %d nodes, %d links, outflow %.3f m3/h, lowest pressure %.2f m, %d pumps' %
          (path, result['nodes'], result['links'], result['outflow'], result['lowest'], result['pumps']))
    if os.path.basename(path).startswith('headloss_'):
        ok = check_headloss(path, result) and ok
    return ok


def system_flows(out_path):
    """The mean dry-weather inflow and outfall outflow (m3/s) over the
    reporting periods of the engine's binary results."""
    with open(out_path, 'rb') as f:
        data = f.read()
    _, _, output_start, periods, error, magic = struct.unpack('<6i', data[-24:])
    if error or periods <= 0:
        raise ValueError('the results hold an error code %d or no period' % error)
    period_bytes = (len(data) - 24 - output_start) // periods
    system_vars = struct.unpack('<i', data[output_start - 12 - 4 * 15 - 4:output_start - 12 - 4 * 15])[0]
    if system_vars != 15:
        raise ValueError('unexpected count of system results: %d' % system_vars)
    dwf = outflow = 0.0
    for p in range(periods):
        end = output_start + (p + 1) * period_bytes
        values = struct.unpack('<15f', data[end - 60:end])
        dwf += values[5]
        outflow += values[11]
    return dwf / periods, outflow / periods


def force_main_length(path):
    """The summed length (m) of the file's FORCE_MAIN conduits."""
    s = sections(path)
    force = {row[0] for row in s.get('[XSECTIONS]', []) if len(row) > 1 and row[1] == 'FORCE_MAIN'}
    return sum(float(row[3]) for row in s.get('[CONDUITS]', []) if row[0] in force)


def node_inflow_volume(report_text, node):
    """The total inflow volume (10^6 ltr) the report gives a node."""
    table = report_text[report_text.find('Node Inflow Summary'):report_text.find('Node Surcharge Summary')]
    for line in table.splitlines():
        row = line.split()
        if len(row) >= 8 and row[0] == node:
            return float(row[7])
    return None


def routing_volume(report_text, what):
    """A volume (10^6 ltr) of the report's flow-routing continuity."""
    routing = report_text[report_text.find('Flow Routing Continuity'):]
    m = re.search(re.escape(what) + r' \.+\s+(-?[0-9.]+)\s+(-?[0-9.]+)', routing)
    return float(m.group(2)) if m else float('nan')


def check_receives(path, node):
    """The node receives what enters the network less what stays stored in
    it (the rising main filled on its way), within 1 %."""
    with open(path[:-4] + '.rpt', 'rb') as f:
        text = f.read().decode('latin-1')
    received = node_inflow_volume(text, node)
    entering = routing_volume(text, 'Dry Weather Inflow')
    stored = routing_volume(text, 'Final Stored Volume') - routing_volume(text, 'Initial Stored Volume')
    expected = entering - stored
    if received is None or not abs(received - expected) <= 0.01 * expected:
        print('%s: %s receives %s 10^6 l, where %.4f enter and %.4f stay stored' %
              (path, node, received, entering, stored))
        return False
    print('%s: %s receives %.4f 10^6 l of %.4f' % (path, node, received, expected))
    return True


def check_tank(path):
    """The storm drain S1 -> S2 -> S3 -> W with a rainwater tank of no
    length at S2 (tests/support/tank_network.h): the tank and its outlet
    are the one junction S2 at the lower of their levels, min(99.90, 99.70)
    = 99.70; the conduits S1-S2, S2-S3 and S3-W, 30 + 20 + 25 = 75 m, the
    first entering S2 at 99.90 - 99.70 = 0.20 m over its bottom, the second
    leaving it at 0; the outfall W receives the 3.6 + 1.8 + 1.8 = 7.2 m3/h
    = 0.002 m3/s of the run's 5 hours, 0.002 x 5 x 3600 = 36 m3 = 0.036
    10^6 l, within 1 %."""
    s = sections(path)
    ok = True
    links = [(r[1], r[2]) for r in s.get('[CONDUITS]', [])]
    nodes = [r[0] for r in s.get('[JUNCTIONS]', [])] + [r[0] for r in s.get('[OUTFALLS]', [])]
    if links != [('S1', 'S2'), ('S2', 'S3'), ('S3', 'W')] or sorted(nodes) != ['S1', 'S2', 'S3', 'W']:
        print('%s: the network is %r between %r, not S1 - S2 - S3 - W' % (path, links, nodes))
        ok = False
    s2 = [r for r in s.get('[JUNCTIONS]', []) if r[0] == 'S2']
    if not s2 or abs(float(s2[0][1]) - 99.70) > 0.0005:
        print('%s: S2 is %r, not at 99.70' % (path, s2))
        ok = False
    conduits = {r[0]: r for r in s.get('[CONDUITS]', [])}
    length = sum(float(r[3]) for r in conduits.values())
    offsets = [(float(conduits[c][5]), float(conduits[c][6])) for c in ('S1-S2', 'S2-S3') if c in conduits]
    if abs(length - 75.0) > 0.0005 or offsets != [(0.0, 0.2), (0.0, 0.0)]:
        print('%s: the conduits are %.3f m long with the offsets %r at S2' % (path, length, offsets))
        ok = False
    with open(path[:-4] + '.rpt', 'rb') as f:
        received = node_inflow_volume(f.read().decode('latin-1'), 'W')
    if received is None or abs(received - 0.036) > 0.01 * 0.036:
        print('%s: W receives %s 10^6 l, the drain brings 0.036' % (path, received))
        ok = False
    else:
        print('%s: one junction S2 for the tank and its outlet, 75 m of conduits, W receives %.4f 10^6 l of 0.036' %
              (path, received))
    return ok


def check_septic(path):
    """The sewer P1 -> P2 -> P3 -> P4 with the septic tank EPURBLOC 2000 l
    at P2 (tests/support/tank_network.h): the tank is the storage node P2,
    its bottom 150.04 - 1.20 = 148.84, a box of 1.80 x 1.10 m, full to its
    outlet 1.15 m over the bottom at the start; the orifice P2-1.2 leaves it
    at that height; the conduits are the table's pipes, 6 + 4 + 12 = 22 m,
    none of them level (no engine warning of a minimum drop); P4 receives
    P1's 3.6 m3/h = 0.001 m3/s of the run's 5 hours, 0.001 x 5 x 3600 = 18
    m3 = 0.018 10^6 l, less what stays stored, within 1 %."""
    s = sections(path)
    ok = True
    storage = s.get('[STORAGE]', [])
    if len(storage) != 1 or storage[0][0] != 'P2' or abs(float(storage[0][1]) - 148.84) > 0.0005 or \
            storage[0][4] != 'PYRAMIDAL' or abs(float(storage[0][5]) * float(storage[0][6]) - 1.98) > 1e-6 or \
            abs(float(storage[0][3]) - 1.15) > 0.0005:
        print('%s: the storage is %r, not P2 at 148.84, 1.80 x 1.10 m, 1.15 m full' % (path, storage))
        ok = False
    orifices = [(r[1], r[2], r[4]) for r in s.get('[ORIFICES]', [])]
    if orifices != [('P2', '1.2', '1.150')]:
        print('%s: the orifices are %r, not P2 -> 1.2 at 1.15 m' % (path, orifices))
        ok = False
    length = sum(float(r[3]) for r in s.get('[CONDUITS]', []))
    if abs(length - 22.0) > 0.0005:
        print('%s: the conduits are %.3f m long, the pipes 22 m' % (path, length))
        ok = False
    with open(path[:-4] + '.rpt', 'rb') as f:
        report = f.read().decode('latin-1')
    if 'WARNING 04' in report:
        print('%s: the engine used a minimum drop: %s' % (path, [l for l in report.splitlines() if 'WARNING' in l]))
        ok = False
    return check_receives(path, 'P4') and ok


def check_swmm(path, engine, golden, surcharged=None):
    report = path[:-4] + '.rpt'
    results = path[:-4] + '.out'
    run = subprocess.run([engine, path, report, results], capture_output=True, timeout=600)
    stdout = run.stdout.decode('latin-1')
    with open(report, 'rb') as f:
        text = f.read().decode('latin-1')
    errors = [l for l in text.splitlines() if 'ERROR' in l]
    if 'There are errors' in stdout or errors:
        print('%s: SWMM refuses the file:\n%s' % (path, '\n'.join(errors) or stdout))
        return False
    routing = text.find('Flow Routing Continuity')
    if routing < 0 or 'Analysis begun' not in text:
        print('%s: the report lacks its summary' % path)
        return False
    m = re.search(r'Continuity Error \(%\) \.+\s+(-?[0-9.]+)', text[routing:])
    continuity = float(m.group(1)) if m else float('nan')
    ok = True
    if not abs(continuity) <= 1.0:
        print('%s: flow-routing continuity error %s %%' % (path, continuity))
        ok = False
    dwf, outflow = system_flows(results)
    written = sum(float(f[2]) for f in sections(path).get('[DWF]', []))
    if abs(dwf - written) > 0.01 * written or abs(outflow - dwf) > 0.01 * dwf:
        print('%s: inflow %.6f m3/s in the file, %.6f in the run, outfalls %.6f' % (path, written, dwf, outflow))
        ok = False
    if (golden or surcharged) and 'No nodes were flooded' not in text:
        print('%s: a node is flooded' % path)
        ok = False
    if surcharged:
        # The surcharged manhole: its depth at the reported times above its
        # pipe's crown, and (checked above) no node flooded: the water
        # stays in the manhole under its ground.
        node, crown = surcharged
        table = text[text.find('Node Depth Summary'):text.find('Node Inflow Summary')]
        rows = [l.split() for l in table.splitlines() if l.strip().startswith(node + ' ')]
        if not rows or not float(rows[0][-1]) > crown:
            print('%s: %s does not rise above its crown (%.2f m):\n%s' % (path, node, crown, table))
            ok = False
    print('%s: SWMM runs it: continuity error %.3f %%, inflow %.6f m3/s, outfalls %.6f m3/s' %
          (path, continuity, dwf, outflow))
    return ok


def check_table(htm, csv):
    """The node table's HTML page read by the strict parser gives the cells
    of its TAB-separated text (one CR LF line per row)."""
    sys.path.insert(0, HERE)
    from check_html_export import cells
    with open(csv, 'rb') as f:
        text = f.read().decode('cp1250')
    if not text.endswith('\r\n') or '\n' in text.replace('\r\n', ''):
        print('%s: the lines are not ended by CR LF' % csv)
        return False
    # The table component ends every cell, the last one too, with a TAB.
    expected = [[c.strip() for c in line.split('\t')[:-1]] for line in text[:-2].split('\r\n')]
    with open(htm, 'rb') as f:
        raw = f.read()
    declared = re.search(rb'<meta[^>]*charset=([A-Za-z0-9_-]+)', raw, re.IGNORECASE)
    if not declared:
        print('%s declares no character set' % htm)
        return False
    got = cells(raw.decode(declared.group(1).decode('ascii')))
    if got != expected:
        print('%s gives other cells than the table:\n  got:      %r\n  expected: %r' % (htm, got, expected))
        return False
    joined = '\n'.join('\t'.join(r) for r in got)
    for text_in in ('Zbiornik_Łąka', 'zasuwa <DN 150> & trójnik „nowy”', 'pompownia Żółw'):
        if text_in not in joined:
            print('%s lacks the text %r' % (htm, text_in))
            return False
    print('%s: the strict parser reads %d rows, as the text file holds them' % (htm, len(got)))
    return True


def check_files(engines, paths):
    """Runs network files another test wrote: *_water.inp by EPANET, any
    other .inp by SWMM. A SWMM file given as <file>=<node>:<crown> must
    surcharge that node above the crown (metres over its bottom)."""
    engine = os.path.abspath(os.path.join(engines, 'runswmm'))
    modules = os.path.abspath(os.path.join(engines, 'npm', 'node_modules'))
    ok = True
    for arg in paths:
        path, _, surcharge = arg.partition('=')
        surcharged = None
        if surcharge:
            node, _, crown = surcharge.partition(':')
            surcharged = (node, float(crown))
        if not os.path.isfile(path):
            print('%s was not written' % path)
            ok = False
        elif path.endswith('_water.inp'):
            ok = check_epanet(path, modules) and ok
        else:
            ok = check_swmm(path, engine, True, surcharged) and ok
    return 0 if ok else 1


def main():
    if sys.argv[1] == '--files':
        return check_files(sys.argv[2], sys.argv[3:])
    sample, folder, engines, swmm_source = sys.argv[1:5]
    ok = True
    if not os.path.isdir(os.path.join(swmm_source, 'src', 'solver')):
        print('The SWMM engine\'s source folder is missing: %s' % swmm_source)
        ok = False
    engine = os.path.abspath(os.path.join(engines, 'runswmm'))
    modules = os.path.abspath(os.path.join(engines, 'npm', 'node_modules'))
    if not os.access(engine, os.X_OK):
        print('The SWMM engine is not built: %s (./test.sh builds it from %s)' % (engine, swmm_source))
        ok = False
    if not os.path.isfile(os.path.join(modules, 'epanet-js', 'package.json')):
        print('epanet-js is not installed: %s (./test.sh installs it)' % modules)
        ok = False
    if not ok:
        return 1
    os.makedirs(folder, exist_ok=True)
    listing = subprocess.run([sample, folder], check=True, capture_output=True, text=True).stdout.split()
    if not listing:
        print('the sample wrote no file')
        return 1
    for name in listing:
        path = os.path.join(folder, name)
        if name.endswith('.htm'):
            ok = check_table(path, path[:-4] + '.csv') and ok
            continue
        golden = name.startswith('golden_')
        if name.endswith('_water.inp'):
            ok = check_epanet(path, modules) and ok
        else:
            # The surcharge sample's head manhole must surcharge, not flood:
            # D1's pipe is a DN 400 from its bottom, its crown 0.40 up.
            ok = check_swmm(path, engine, golden, ('D1', 0.40) if name.startswith('surcharge_') else None) and ok
        if name == 'golden_pumped_sewer.inp':
            # The rising main P -> R1 -> R2 -> D of the sample, 60 + 80 +
            # 70 = 210 m, every pipe of it a force main the engine runs
            # (the station's own pipe P -> R1 from the pump's outlet too).
            length = force_main_length(path)
            if abs(length - 210.0) > 0.0005:
                print('%s: the force mains are %.3f m long, the rising main 210 m' % (path, length))
                ok = False
        if name == 'golden_crest_sewer.inp':
            # The rising main P -> R1 -> R2 (a crest) -> R3 (a low point) ->
            # R4 -> D (the discharge manhole), 60 + 80 + 70 + 60 + 50 = 320
            # m, every pipe of it a force main; D receives the flow.
            length = force_main_length(path)
            if abs(length - 320.0) > 0.0005:
                print('%s: the force mains are %.3f m long, the rising main 320 m' % (path, length))
                ok = False
            ok = check_receives(path, 'D') and ok
        if name == 'golden_tank_sewer.inp':
            ok = check_tank(path) and ok
        if name == 'golden_septic_sewer.inp':
            ok = check_septic(path) and ok
        if name == 'golden_tank_water.inp':
            # W1 -> W2 -> W3, the tank and its outlet the one junction W2
            # taking the outlet's 1.8 m3/h (checked solved above, the
            # reservoir giving 1.8 + 3.6 = 5.4 m3/h).
            junctions = {r[0]: r for r in sections(path).get('[JUNCTIONS]', [])}
            if sorted(junctions) != ['W2', 'W3'] or abs(float(junctions['W2'][2]) - 1.8) > 0.005:
                print('%s: the junctions are %r, not W2 taking 1.80 and W3' % (path, junctions))
                ok = False
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
