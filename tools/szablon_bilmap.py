#!/usr/bin/env python3
"""Writes the printout of the balance positions' mapping into the folder given (data/FRM):
"frBilMapQV.frf", an A4 list titled "Uzgadnianie sum" of the year (variable rok1) printed on data1,
one line per pair of the data set memBilMap: the unit (variable NazwaQV, "Wszystkie" for a common
position), the unit balance position (Nazwa1), the consolidated one (Nazwa2) and the share (CZESC).
Run: python3 tools/szablon_bilmap.py data/FRM
"""
import sys

from szablony_frf import band, page, report, text, zapisz

W = 190.0   # printable width of A4 portrait

KOLUMNY = [('Jednostka', '[NazwaQV]', 46, 'left'),
           ('Pozycja bilansu jednostki', '[memBilMap."Nazwa1"]', 62, 'left'),
           ('Pozycja bilansu skonsolidowanego', '[memBilMap."Nazwa2"]', 62, 'left'),
           ('Udział %', '[memBilMap."CZESC"]', 20, 'right')]

def main(katalog):
    tytul = band('title', 'Tytul', 18, [
        text(0, 0, W, 8, 'Uzgadnianie sum', size=14, bold='true', align='center'),
        text(0, 8, W, 5, 'za rok [rok1]', size=10, align='center'),
        text(0, 13, W, 4, 'wydrukowano [data1]', size=7, align='right'),
    ])
    x = 0.0
    naglowki, pola = [], []
    for tytul_kolumny, pole, szer, wyrownanie in KOLUMNY:
        naglowki.append(text(x, 0, szer, 8, tytul_kolumny, frame='all', bold='true', size=7, align='center', valign='center', wrap='true'))
        extra = {'format': '#,##0.00'} if wyrownanie == 'right' else {}
        pola.append(text(x, 0, szer, 5, pole, frame='all', size=7, align=wyrownanie, wrap='true', stretch='true', **extra))
        x += szer
    naglowek = band('pageHeader', 'Naglowek', 8, naglowki)
    pary = band('masterData', 'Pary', 5, pola, dataSet='memBilMap')
    stopka = band('pageFooter', 'Stopka', 5, [text(0, 1, W, 4, 'Strona [PAGE#] z [TOTALPAGES]', size=7, align='right')])
    tresc = report('Uzgadnianie sum', [page('Mapowanie', [tytul, naglowek, pary, stopka], orientation='portrait')])
    zapisz(katalog, ['frBilMapQV.frf'], tresc)

if __name__ == '__main__':
    main(sys.argv[1])
