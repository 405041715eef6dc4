#!/usr/bin/python3
"""Reads the estimate documents of the shipped templates with LibreOffice.

Runs the sample program (first argument) to make, in a folder (second
argument), the blind estimate "kosztorys_slepy.rtf" and the full one
"kosztorys.rtf" over the estimate of the sample project, and the full one of
it with a second, negative estimate beside it, "kosztorys_ujemny.rtf".
LibreOffice, with a user profile of its own in that folder, converts them to
PDF (kept in "pdf" beside them, with their pages as PNG pictures), whose
text pdftotext gives. Each element and each position must be there, in
order, with its quantity and unit; the full ones must also give every unit
price, value, labour line and total worked out by hand below (a value the
printed quantity times the printed unit price), and the blind one no amount
at all."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_shipped_templates import pdf_lines, run_sample, soffice  # noqa: E402  (the shipped documents' reading)

# The estimate worked out by hand from the sample project (a sump record of
# 1 m inside, 0,1 m walls, at S2) and the starter cost files (knrw.ini
# norms, catalog.rms prices), labour at 25,00 zł, VAT 23 %, no overheads or
# profit, amounts rounded half up.
#
# Quantities. Trench 0,50 m wide (the constant width the user chose, as the
# node table fills it in), no bedding
# and no sidefill above the crown (a fresh installation's heights are 0),
# 0,20 m working space around a manhole:
#   trench excavation = sum of length x mean pipe depth x 0,50:
#     40 x 2,375 + 45,5 x 2,25 + 34,5 x 2,075 = 268,9625 (main sewer)
#     12,5 x 1,55 = 19,375 (branch); (268,9625 + 19,375) x 0,5 = 144,16875
#   the sump at S2 (2,35 m deep, counted with the main sewer, a middle
#   node, where the branch ends too): its pit Dx = 1 + 2 x (0,1 + 0,2) =
#   1,6, r = 0,8; the trenches on either side and the branch's, each 0,50
#   wide, reach its centre, each taking the strip between
#   its walls on its own side: the circular segment's area written out,
#   r^2 x asin(w / 2r) + w / 2 x sqrt(r^2 - w^2 / 4) = 0,64 x 0,3178237 +
#   0,25 x sqrt(0,5775) = 0,2034072 + 0,1899836 = 0,3933907 (a strip
#   |x| < 0,25 cut out of the disc by numerical integration leaves the
#   same 1,2238379 for two of them); the rest pi r^2 - 3 x 0,3933907
#   = 2,0106193 - 1,1801721 = 0,8304472, x 2,35 deep = 1,9515508;
#   excavation 144,16875 + 1,9515508 = 146,12030: 146,12
#   sidefill = length x (d x 0,50 - pi d^2 / 4):
#     120 x (0,1 - 0,031416) + 12,5 x (0,08 - 0,020106) = 8,97876, and the
#     ring round the sump on the arc outside the three trenches, 360 - 6 x
#     18,2099 = 250,7406 degrees: (1,6^2 - 1,2^2) x pi / 4 x 2,35 x
#     250,7406 / 360 = 2,0671683 x 0,6965017 = 1,4397840; 10,4185440: 10,42
#   backfill = excavation less the sidefill, the pipes themselves and the
#   sump's body: pipes 120 x pi x 0,1^2 + 12,5 x pi x 0,08^2 = 3,76991 +
#   0,25133 = 4,02124; the body 1,2 across, 2,35 high, pi / 4 x 1,2^2 x
#   2,35 = 2,65779, less the stretches of pipe inside it (counted with the
#   pipes), the main's two 2 x pi x 0,1^2 x 0,6 = 0,03770 and the branch's
#   pi x 0,08^2 x 0,6 = 0,01206: 2,60803;
#     146,12030 - 10,41854 - 4,02124 - 2,60803 = 129,07249: 129,07
#   pipes 40 + 45,5 + 34,5 = 120 (200 mm) and 12,5
#   (160 mm); tightness test over both, 132,5; one sump.
# Unit prices, norm x price:
#   excavation 0,1 x 25 + 0,035 x 145 + 0,05 x 160 = 15,575 -> 15,58
#   sidefill 0,6 x 25 + 1,15 x 65 + 0,05 x 90 = 94,25
#   backfill 0,3 x 25 + 0,06 x 90 = 12,90
#   PVC-U 200 0,15 x 25 + 1,01 x 58 = 62,33; PVC-U 160 0,12 x 25 + 1,01 x 42 = 45,42
#   tightness test 0,05 x 25 + 0,02 x 0,90 = 1,268 -> 1,27
#   sump 8 x 25 + 950 + 250 + 0,5 x 145 = 1472,50
# Values, quantity x unit price: 146,12 x 15,58 = 2276,5496; 10,42 x 94,25 =
# 982,085; 129,07 x 12,90 = 1665,003; 120 x 62,33; 12,5 x 45,42;
# 132,5 x 1,27 = 168,275. Element 1: 2276,55 + 982,09 + 1665,00 = 4923,64;
# element 2: 7479,60 + 567,75 + 168,28 = 8215,63; element 3: 1472,50.
# Net 4923,64 + 8215,63 + 1472,50 = 14611,77, VAT 23 % 3360,7071 -> 3360,71,
# gross 1461177 x 1,23 = 1797247,71 -> 17972,48.
ELEMENTS = [
    ('Element 1. Roboty ziemne, ilość 1,00', '4923,64', [
        ('1.1. KNR 2-01 0218-0000 - Wykop mechaniczny koparką z odwozem urobku', '146,12 m3', '15,58', '2276,55'),
        ('1.2. KNR 2-01 0702-0000 - Obsypka rurociągu piaskiem z zagęszczeniem', '10,42 m3', '94,25', '982,09'),
        ('1.3. KNR 2-01 0230-0000 - Zasypanie wykopu gruntem z zagęszczeniem', '129,07 m3', '12,90', '1665,00'),
    ]),
    ('Element 2. Rurociągi, ilość 1,00', '8215,63', [
        ('2.1. KNR 4-01 0308-0000 - Kanał z rur PVC-U 200 mm łączonych na wcisk', '120,00 m', '62,33', '7479,60'),
        ('2.2. KNR 4-01 0308-0000 - Kanał z rur PVC-U 160 mm łączonych na wcisk', '12,50 m', '45,42', '567,75'),
        ('2.3. KNR 4-01 1205-0000 - Próba szczelności rurociągu', '132,50 m', '1,27', '168,28'),
    ]),
    ('Element 3. Montaż studzienek, ilość 1,00', '1472,50', [
        # Counted as the bill counts the sump, one "kpl" (the library's
        # position counts "szt.").
        ('3.1. KNR 4-01 1306-0000 - Studzienka betonowa fi 1000 mm z włazem żeliwnym', '1,00 kpl', '1472,50',
         '1472,50'),
    ]),
]
# The sample's branch ends at S2 by the manhole's name and enters it at
# 180,35 over the main's 179,60: a drop of 0,75 m of its PVC-U 160, one
# piece, a bill line the template has no position for. Both documents list
# it after the last element (the blind one names no amount in it: 0,75 m is
# the drop's height).
DROP = '1) Przepad fi 160 mm, wys. 0,75 m - 1,00 kpl - wiersz zestawienia bez pozycji w szablonie kosztorysu'
LEFT_OUT_BLIND = ['Pominięte w kosztorysie (1):', DROP]
LEFT_OUT_FULL = ['Pominięte w kosztorysie lub wycenione na 0 (1):', DROP]
TOTALS = [
    'Razem kosztorys nr 1, netto: 14611,77 zł, VAT: 3360,71 zł, brutto: 17972,48 zł',
    'Ogółem netto: 14611,77 zł',
    'Ogółem VAT: 3360,71 zł',
    'Ogółem brutto: 17972,48 zł',
    'Słownie: siedemnaście tysięcy dziewięćset siedemdziesiąt dwa złote czterdzieści osiem groszy',
]


# The second document: the estimate above and beside it a second one made by
# hand with the single rate off and marked negative: the PVC-U 200 pipe over
# a measured 38,668484 m, priced at the quantity it shows, 38,67 m. Its unit
# price with the catalogue's fitter (28,00 zł): 0,15 x 28 + 1,01 x 58 =
# 4,20 + 58,58 = 62,78; its value 38,67 x 62,78 = 2427,7026 -> 2427,70 (not
# 38,668484 x 62,78 = 2427,61), printed with the sign of the estimate: -38,67
# m, -2427,70 zł. Its own VAT 23 % 558,371 -> 558,37, gross 2986,07 (242770 x
# 1,23 = 298607,1), negated. Each estimate's labour line says what its
# labour was priced at now that the single rate is off: the first's at
# 25,00 (when it was made), the second's at the catalogue's 28,00. The
# totals subtract it: 14611,77 - 2427,70 = 12184,07 net, VAT 23 % 2802,3361 ->
# 2802,34, gross 1218407 x 1,23 = 1498640,61 -> 14986,41.
NEGATIVE_HEAD = [
    'KOSZTORYS nr 1',
    'Stawka robocizny: według cen w pozycjach, 25,00 zł/r-g, VAT 23 %',
]
NEGATIVE = [
    'KOSZTORYS nr 2 (ujemny, odejmowany w sumie ogólnej)',
    'Stawka robocizny: według cen w pozycjach, 28,00 zł/r-g, VAT 23 %',
    'Element 1. Rurociągi, ilość 1,00',
    '1.1. KNR 4-01 0308-0000 - Kanał z rur PVC-U 200 mm łączonych na wcisk',
    'ilość: -38,67 m, cena jedn.: 62,78 zł, wartość netto: -2427,70 zł',
    'Razem element 1, netto: -2427,70 zł',
    'Razem kosztorys nr 2, netto: -2427,70 zł, VAT: -558,37 zł, brutto: -2986,07 zł',
    'Ogółem netto: 12184,07 zł',
    'Ogółem VAT: 2802,34 zł',
    'Ogółem brutto: 14986,41 zł',
    'Słownie: czternaście tysięcy dziewięćset osiemdziesiąt sześć złotych czterdzieści jeden groszy',
]


def negative_lines():
    """The first estimate's lines (its own total, not those of all), then the
    negative one's and the totals of both."""
    return NEGATIVE_HEAD + full_lines()[2:-(len(TOTALS) - 1)] + NEGATIVE


def blind_lines():
    out = []
    for element, _, positions in ELEMENTS:
        out.append(element)
        for position, quantity, _, _ in positions:
            out += [position, 'ilość: ' + quantity]
    return out + LEFT_OUT_BLIND


def full_lines():
    out = ['KOSZTORYS nr 1', 'Stawka robocizny: 25,00 zł/r-g, VAT 23 %']
    for n, (element, total, positions) in enumerate(ELEMENTS, 1):
        out.append(element)
        for position, quantity, price, value in positions:
            out += [position, 'ilość: %s, cena jedn.: %s zł, wartość netto: %s zł' % (quantity, price, value)]
        out.append('Razem element %d, netto: %s zł' % (n, total))
    return out + LEFT_OUT_FULL + TOTALS


def missing_in_order(got, expected):
    """The expected lines not found in got, each looked for after the last
    one found; a line the page wraps (the amount in words of a long sum) is
    found on two lines that follow each other."""
    missing, at = [], 0
    for line in expected:
        if line in got[at:]:
            at = got.index(line, at) + 1
            continue
        wrapped = [i for i in range(at, len(got) - 1) if got[i] + ' ' + got[i + 1] == line]
        if wrapped:
            at = wrapped[0] + 2
        else:
            missing.append(line)
    return missing


def amounts_in_blind(lines):
    """Lines of the blind estimate that name money or carry a number that is
    no quantity of it."""
    quantities = {'1,00'} | {q.split()[0] for _, _, ps in ELEMENTS for _, q, _, _ in ps}
    found = []
    for line in lines:
        if line in LEFT_OUT_BLIND:
            continue
        numbers = set(re.findall(r'\d+,\d+', line))
        if re.search(r'zł|netto|brutto|VAT|cena|wartość|Razem|Ogółem|Słownie', line) or numbers - quantities:
            found.append(line)
    return found


def main():
    sample, folder = sys.argv[1], sys.argv[2]
    run_sample(sample, folder, timeout=300)
    documents = ['kosztorys_slepy.rtf', 'kosztorys.rtf', 'kosztorys_ujemny.rtf']
    soffice(folder, 'pdf', [os.path.join(folder, d) for d in documents])
    blind = pdf_lines(os.path.join(folder, 'pdf', 'kosztorys_slepy.pdf'))
    full = pdf_lines(os.path.join(folder, 'pdf', 'kosztorys.pdf'))
    negative = pdf_lines(os.path.join(folder, 'pdf', 'kosztorys_ujemny.pdf'))
    errors = ['blind estimate lacks %r' % l for l in missing_in_order(blind, blind_lines())]
    errors += ['blind estimate shows an amount: %r' % l for l in amounts_in_blind(blind)]
    errors += ['full estimate lacks %r' % l for l in missing_in_order(full, full_lines())]
    errors += ['estimate with a negative one lacks %r' % l for l in missing_in_order(negative, negative_lines())]
    # The printed pages as pictures, for a person to look at.
    for d in ('kosztorys', 'kosztorys_ujemny'):
        subprocess.run(['timeout', '120', 'pdftoppm', '-png', '-r', '70', os.path.join(folder, 'pdf', d + '.pdf'),
                        os.path.join(folder, 'pdf', d)], check=True)
    for e in errors:
        print(e)
    if errors:
        print('blind estimate: %r\nfull estimate: %r\nwith a negative one: %r' % (blind, full, negative))
        return 1
    print('estimates read by LibreOffice: %d elements, %d positions, the totals worked by hand' %
          (len(ELEMENTS), sum(len(p) for _, _, p in ELEMENTS)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
