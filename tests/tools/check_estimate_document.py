#!/usr/bin/python3
"""Opens an estimate document the program made as RTF with LibreOffice.

Runs the sample program (first argument) to make estimate.rtf in a folder
(second argument); LibreOffice, with a user profile of its own in that
folder, converts it to PDF, whose text pdftotext gives; every line of the
seed estimates with the amounts worked out by hand must be in it, in
order."""
import os
import shutil
import subprocess
import sys

# The seed estimates of the calculation table, amounts worked by hand
# (decimal comma).
EXPECTED = [
    'Kosztorys 1 - Gmina A',
    'Element 1 - Roboty ziemne, ilość 1,00',
    '1. Wykop - 12,50 szt., netto 456,50',
    '2. Rura - 3,00 szt., netto 338,58',
    'Element razem netto: 795,08',
    'Element 2 - Kanał, ilość 2,00',
    '1. Kanał - 40,00 szt., netto 1670,00',
    'Element razem netto: 3340,00',
    # What the first estimate leaves unpriced, under its heading.
    'Pominięte w kosztorysie lub wycenione na 0 (1):',
    '1) piasek - 10,80 m3 - wiersz zestawienia bez pozycji w szablonie kosztorysu',
    'Kosztorys razem: netto 4135,08, VAT 951,07, brutto 5086,15',
    'Kosztorys 2 - Gmina B',
    'Element 1 - Roboty ziemne, ilość 1,00',
    '1. Wykop - 0,50 szt., netto 21,33',
    'Element razem netto: 21,33',
    'Kosztorys razem: netto 21,33, VAT 4,91, brutto 26,24',
    'Wszystkie razem: netto 4156,41, VAT 955,97, brutto 5112,38',
]


def main():
    sample, folder = sys.argv[1], sys.argv[2]
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    subprocess.run([sample, folder], check=True, timeout=120)
    document = os.path.join(folder, 'estimate.rtf')
    profile = 'file://' + os.path.join(folder, 'lo-profile')
    subprocess.run(['soffice', '-env:UserInstallation=' + profile, '--headless', '--norestore',
                    '--convert-to', 'pdf', '--outdir', folder, document],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
    text = subprocess.run(['pdftotext', '-enc', 'UTF-8', os.path.join(folder, 'estimate.pdf'), '-'],
                          check=True, capture_output=True, timeout=60).stdout.decode('utf-8')
    lines = [l.strip() for l in text.replace('\f', '').split('\n') if l.strip()]
    if lines != EXPECTED:
        sys.exit('pdftotext gave %r, expected %r' % (lines, EXPECTED))
    print('estimate read by LibreOffice: %d lines with the hand-worked amounts' % len(lines))


if __name__ == '__main__':
    main()
