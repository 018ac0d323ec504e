#!/usr/bin/env python3
"""Writes the print templates of the profit and loss account (comparative variant) into the folder
given (data/FRM), each also signed electronically ("_epodpis"):
- "qv_frSprZS.frf": amounts in złoty with grosze;
- "qv_frSprZSa.frf": the same with the report's date in the head;
- "qv_frSprZS_1.frf", "qv_frSprZS_1a.frf": the rounded views (whole złoty or thousands), whole numbers.
Page 1 "Sprawozdanie": the head (the unit, its REGON and place, the addressee, the year), one line per
position of "frDBDataSet2" with "poprzedniego" and "bieżącego" under "Stan na koniec roku", the top
lines (PARENT 0) bold, the signatories and "stopka". Page 2 "Uwagi": the remarks of the report
("frDBDataSetUwagiZS", field UWAGIM1), which the program leaves out from 2012-10-01.
Run: python3 tools/szablony_zs.py data/FRM
"""
import sys

from szablony_frf import band, page, podpisy, report, stopka_strony, text, tytul, zapisz

OUT = sys.argv[1]
W = 190.0          # printable width of A4 portrait with 10 mm margins
H1 = 'frDBDataSet1'
ZS = 'frDBDataSet2'
UW = 'frDBDataSetUwagiZS'
FORM = 'Rachunek zysków i strat jednostki'
KW = 38.0          # each amount column
NAZWA = W - 2 * KW

HEAD = dict(frame='all', size=7, bold='true', align='center', valign='center', wrap='true')
OPIS = dict(frame='all', size=7, wrap='true', stretch='true')
KWOTA = dict(frame='all', size=7.5, align='right', valign='center', shrink='true', stretch='true')


def srodek(z_data):
    x, w = 64.0, W - 64.0 - 52.0
    o = [
        text(x, 0, w, 6, 'RACHUNEK ZYSKÓW I STRAT JEDNOSTKI', size=11, bold='true', align='center', shrink='true'),
        text(x, 6.5, w, 4, '(wariant porównawczy)', size=8, align='center'),
        text(x, 11, w, 4, 'sporządzony na dzień [data1] [rok1] r.', size=8, align='center', shrink='true'),
        text(x, 15.5, w, 4, 'gmina [nazwa_gminy], powiat [nazwa_powiatu], woj. [nazwa_woj]', size=6.5, align='center',
             shrink='true'),
    ]
    if z_data:
        o.append(text(x, 20, w, 4,
                      "Data sprawozdania: [IIF(%s.\"DAT_SKW\" = '', '', FORMATDATETIME('dd.mm.yyyy', %s.\"DAT_SKW\"))]"
                      % (H1, H1), size=7, align='center'))
    return o


def glowka():
    return band('pageHeader', 'Glowka', 12, [
        text(0, 0, NAZWA, 12, 'Wyszczególnienie', **HEAD),
        text(NAZWA, 0, 2 * KW, 6, 'Stan na koniec roku', **HEAD),
        text(NAZWA, 6, KW, 6, 'poprzedniego', **HEAD),
        text(NAZWA + KW, 6, KW, 6, 'bieżącego', **HEAD),
    ])


def wiersz(format_kwoty):
    kwota = dict(KWOTA, format=format_kwoty)
    gora = '%s."PARENT" = 0' % ZS
    reszta = '%s."PARENT" <> 0' % ZS
    o = [
        text(0, 0, NAZWA, 6, '[%s."NAZWA"]' % ZS, printIf=gora, **dict(OPIS, bold='true')),
        text(0, 0, NAZWA, 6, '[%s."NAZWA"]' % ZS, printIf=reszta, **OPIS),
        text(NAZWA, 0, KW, 6, '[%s."PREV"]' % ZS, printIf=gora, **dict(kwota, bold='true')),
        text(NAZWA, 0, KW, 6, '[%s."PREV"]' % ZS, printIf=reszta, **kwota),
        text(NAZWA + KW, 0, KW, 6, '[%s."CURR"]' % ZS, printIf=gora, **dict(kwota, bold='true')),
        text(NAZWA + KW, 0, KW, 6, '[%s."CURR"]' % ZS, printIf=reszta, **kwota),
    ]
    return band('masterData', 'Pozycje', 6, o, dataSet=ZS)


def strona_uwag():
    return page('Uwagi', [
        band('title', 'TytulUwag', 10, [
            text(0, 2, W, 5, 'Informacje uzupełniające istotne dla oceny rzetelności i przejrzystości sytuacji finansowej:',
                 size=8, bold='true', wrap='true'),
        ]),
        band('masterData', 'Uwagi', 6, [
            text(0, 0, W, 6, '[%s."UWAGIM1"]' % UW, size=8, wrap='true', stretch='true'),
        ], dataSet=UW),
        stopka_strony(FORM, szer=W),
    ], orientation='portrait')


def szablon(z_data, format_kwoty, elektroniczne):
    b = [band('title', 'Naglowek', 36, tytul(srodek(z_data), H1, szer=W, lewa=62.0, prawa=50.0, czastkowe=False))]
    b.append(glowka())
    b.append(wiersz(format_kwoty))
    b.append(podpisy(elektroniczne, H1, '', szer=W, boks=62.0, skreslenia=False))
    b.append(stopka_strony(FORM, szer=W))
    tytul_wydruku = 'Rachunek zysków i strat jednostki (wariant porównawczy)'
    if elektroniczne:
        tytul_wydruku += ' (podpisane elektronicznie)'
    return report(tytul_wydruku, [page('Sprawozdanie', b, orientation='portrait'), strona_uwag()])


for nazwa, z_data, format_kwoty in [('qv_frSprZS', False, '#,##0.00'), ('qv_frSprZSa', True, '#,##0.00'),
                                     ('qv_frSprZS_1', False, '#,##0'), ('qv_frSprZS_1a', True, '#,##0')]:
    for elektroniczne in (False, True):
        plik = nazwa + ('_epodpis' if elektroniczne else '') + '.frf'
        zapisz(OUT, [plik], szablon(z_data, format_kwoty, elektroniczne))
