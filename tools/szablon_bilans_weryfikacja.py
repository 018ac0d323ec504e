#!/usr/bin/env python3
"""Writes the error listing of the verification of the units' financial statements into the folder
given (data/FRM): "qv_BilansWeryfikacja.frf", an A4 list over the data set fdsQVBledy headed by the
family (variable gv_FILTR_NAZWA) and the period (gv_NAZWA_OKRESU), grouped by unit and by statement
(gv_NAZWA_SPRAWOZDANIA, its state and error counters), one line per error: its description, the two
sides and their difference (ROZNICA_KWOT, taken in whole grosze by the program). The title band asks
for gv_PLEASEWAIT_OFF, which closes the progress window once the listing is being prepared.
Run: python3 tools/szablon_bilans_weryfikacja.py data/FRM
"""
import sys

from szablony_frf import band, page, report, text, zapisz

W = 190.0   # printable width of A4 portrait
B = 'fdsQVBledy'
KWOTA = 30.0
OPIS = W - 3 * KWOTA


def pole(nazwa):
    return '[%s."%s"]' % (B, nazwa)


def main(katalog):
    tytul = band('title', 'Tytul', 22, [
        text(0, 0, W, 7, 'Zestawienie błędów weryfikacji sprawozdań od jednostek', size=13, bold='true', align='center',
             wrap='true', shrink='true'),
        text(0, 7, W, 6, '[gv_FILTR_NAZWA]', size=11, bold='true', align='center', wrap='true', shrink='true'),
        text(0, 13, W, 5, 'Okres sprawozdawczy: [gv_NAZWA_OKRESU]', size=9, align='center', wrap='true', shrink='true'),
        text(0, 18, 10, 3, '[gv_PLEASEWAIT_OFF]', size=6),
    ])
    naglowek = band('pageHeader', 'Naglowek', 6, [
        text(0, 0, OPIS, 6, 'Opis błędu', frame='all', bold='true', size=7, align='center', valign='center'),
        text(OPIS, 0, KWOTA, 6, 'Lewa strona', frame='all', bold='true', size=7, align='center', valign='center'),
        text(OPIS + KWOTA, 0, KWOTA, 6, 'Prawa strona', frame='all', bold='true', size=7, align='center', valign='center'),
        text(OPIS + 2 * KWOTA, 0, KWOTA, 6, 'Różnica', frame='all', bold='true', size=7, align='center', valign='center'),
    ])
    jednostka = band('groupHeader', 'Jednostka', 7, [
        text(0, 1.5, 125, 5, pole('NAZWA'), size=8, bold='true', wrap='true', stretch='true', shrink='true'),
        text(125, 1.5, 38, 5, 'REGON: ' + pole('REGONpelny'), size=7, wrap='true', stretch='true', shrink='true'),
        text(163, 1.5, W - 163, 5, 'Identyf.: ' + pole('ID_QV'), size=7, align='right', wrap='true', stretch='true', shrink='true'),
    ], condition='%s."ID_QV"' % B)
    sprawozdanie = band('groupHeader', 'Sprawozdanie', 5, [
        text(4, 0, 86, 5, '[gv_NAZWA_SPRAWOZDANIA]', size=7, italic='true', wrap='true', stretch='true', shrink='true'),
        text(90, 0, 28, 5, 'Stan: ' + pole('STAN'), size=7, wrap='true', stretch='true', shrink='true'),
        text(118, 0, W - 118, 5, 'Błędy: %s, krytyczne: %s, ostrzeżenia: %s' % (pole('COUNTB'), pole('COUNTI'), pole('COUNTO')),
             size=7, align='right', wrap='true', stretch='true', shrink='true'),
    ], condition='%s."IDSPRAW"' % B)
    kwota = dict(frame='all', size=7, align='right', format='#,##0.00', shrink='true', stretch='true')
    bledy = band('masterData', 'Bledy', 5, [
        text(0, 0, OPIS, 5, pole('OPIS'), frame='all', size=7, wrap='true', stretch='true'),
        text(OPIS, 0, KWOTA, 5, pole('LEWA'), **kwota),
        text(OPIS + KWOTA, 0, KWOTA, 5, pole('PRAWA'), **kwota),
        text(OPIS + 2 * KWOTA, 0, KWOTA, 5, pole('ROZNICA_KWOT'), **kwota),
    ], dataSet=B, printIf="%s.\"OPIS\" <> ''" % B)
    stopka = band('pageFooter', 'Stopka', 5, [text(0, 1, W, 4, 'Strona [PAGE#] z [TOTALPAGES]', size=7, align='right')])
    tresc = report('Zestawienie błędów weryfikacji sprawozdań od jednostek',
                   [page('Bledy', [tytul, naglowek, jednostka, sprawozdanie, bledy, stopka], orientation='portrait')])
    zapisz(katalog, ['qv_BilansWeryfikacja.frf'], tresc)


if __name__ == '__main__':
    main(sys.argv[1])
