#!/usr/bin/env python3
"""Writes the print templates of the unit and combined balance sheets into the folder given
(data/FRM), each also signed electronically ("_epodpis"):
- "frSprBILJ.frf": amounts in złoty with grosze; "frSprBILJa.frf" the same with the report's date;
- "frSprBILJ_ZL.frf", "frSprBILJ_ZLa.frf": the rounded prints (whole złoty or thousands), whole numbers;
- "frSprBILJ_06a.frf", "frSprBILJ_ZL_06a.frf": the dated prints of the sheets of 2003 to 2007.
Page 1 "Bilans": the head (the unit, its REGON and place, the addressee, the balance date), one line
per row of "frDBDataSet2" with the assets ("_A") on the left and the liabilities ("_P") on the right,
each with "Stan na początek roku" and "Stan na koniec roku" (the program pairs them and puts both
totals on the last line), the remarks of the year's layout ("frDBDataSetUwagiBil", one row; the
variables UkladUwag "A", "B" or "C" and ZbioryBibl), the signatories and "stopka" (the footers name
"Bilans łączny" for a combined sheet, "Bilans jednostki budżetowej" otherwise).
Page 2 "Jednostki", printed for a combined sheet only: its members ("frDBDataSetJL").
Run: python3 tools/szablony_bilj.py data/FRM
"""
import sys

from szablony_frf import band, page, podpisy, report, stopka_strony, text, tytul, zapisz

OUT = sys.argv[1]
W = 277.0          # printable width of A4 landscape with 10 mm margins
H1 = 'frDBDataSet1'
BIL = 'frDBDataSet2'
UW = 'frDBDataSetUwagiBil'
JL = 'frDBDataSetJL'
# The footers name the sheet printed: the unit's or the combined one.
FORM = "[IIF(%s.\"TYPSPR\" = 'BILL', 'Bilans łączny', 'Bilans jednostki budżetowej')]" % H1
KW = 31.0                      # each amount column
STRONA = W / 2                 # one side: its name and two amounts
NAZWA = STRONA - 2 * KW

HEAD = dict(frame='all', size=7, bold='true', align='center', valign='center', wrap='true', shrink='true')
OPIS = dict(frame='all', size=7, wrap='true', stretch='true')
KWOTA = dict(frame='all', size=7.5, align='right', valign='center', shrink='true', stretch='true')
UWAGA = dict(size=7, wrap='true', stretch='true')


def srodek(z_data):
    x, w = 94.0, W - 94.0 - 62.0
    o = [
        text(x, 0, w, 6, "BILANS[IIF(%s.\"TYPSPR\" = 'BILL', ' ŁĄCZNY', '')]" % H1, size=12, bold='true', align='center',
             shrink='true'),
        text(x, 6.5, w, 4, 'jednostki budżetowej i samorządowego zakładu budżetowego', size=8, align='center', shrink='true'),
        text(x, 11, w, 4, 'sporządzony na dzień [data1] [rok1] r.', size=8, align='center', shrink='true'),
        text(x, 15.5, w, 4.5, 'gmina [nazwa_gminy], powiat [nazwa_powiatu], woj. [nazwa_woj]', size=6.5, align='center',
             wrap='true', shrink='true'),
    ]
    if z_data:
        o.append(text(x, 20, w, 4,
                      "Data sprawozdania: [IIF(%s.\"DAT_SKW\" = '', '', FORMATDATETIME('dd.mm.yyyy', %s.\"DAT_SKW\"))]"
                      % (H1, H1), size=7, align='center'))
    return o


def glowka():
    o = []
    for x, tytul_strony in ((0, 'AKTYWA'), (STRONA, 'PASYWA')):
        o += [
            text(x, 0, NAZWA, 10, tytul_strony, **HEAD),
            text(x + NAZWA, 0, KW, 10, 'Stan na początek roku', **HEAD),
            text(x + NAZWA + KW, 0, KW, 10, 'Stan na koniec roku', **HEAD),
        ]
    return band('pageHeader', 'Glowka', 10, o)


def wiersz(format_kwoty):
    kwota = dict(KWOTA, format=format_kwoty)
    o = []
    for x, s in ((0, '_A'), (STRONA, '_P')):
        o += [
            text(x, 0, NAZWA, 5, '[%s."NAZWA%s"]' % (BIL, s), **OPIS),
            text(x + NAZWA, 0, KW, 5, '[%s."SPOCZ%s"]' % (BIL, s), **kwota),
            text(x + NAZWA + KW, 0, KW, 5, '[%s."SKON%s"]' % (BIL, s), **kwota),
        ]
    return band('masterData', 'Pozycje', 5, o, dataSet=BIL)


UKLAD_A = [('1. Umorzenie wartości niematerialnych i prawnych', 'UWAGIA1', None),
           ('2. Odpisy aktualizujące należności', 'UWAGIA2', None)]
UKLAD_B = [('1. Umorzenie wartości niematerialnych i prawnych', 'UWAGIA1', 'UWAGIF1'),
           ('2. Umorzenie środków trwałych', 'UWAGIA2', 'UWAGIF2'),
           ('3. Umorzenie pozostałych środków trwałych i wyposażenia', 'UWAGIA3', 'UWAGIF3'),
           ('4. Odpisy aktualizujące należności', 'UWAGIA4', 'UWAGIF4')]
UKLAD_B_ZBIORY = [('5. Zbiory biblioteczne', 'UWAGIA5', 'UWAGIF5')]
UKLAD_C = [('1. Umorzenie wartości niematerialnych i prawnych', 'UWAGIA1', 'UWAGIF1'),
           ('2. Umorzenie środków trwałych', 'UWAGIA2', 'UWAGIF2'),
           ('3. Umorzenie pozostałych środków trwałych', 'UWAGIA3', 'UWAGIF3'),
           ('4. Odpisy aktualizujące środki trwałe', 'UWAGIA4', 'UWAGIF4'),
           ('5. Odpisy aktualizujące środki trwałe w budowie', 'UWAGIA5', 'UWAGIF5'),
           ('6. Odpisy aktualizujące wartości niematerialne i prawne', 'UWAGIA6', 'UWAGIF6'),
           ('7. Odpisy aktualizujące należności', 'UWAGIA7', 'UWAGIF7')]
INFORMACJE = 'Informacje uzupełniające istotne dla rzetelności i przejrzystości sytuacji finansowej i majątkowej:'


def uwagi(format_kwoty):
    """The remarks of the year's layout: one band per line over the one remarks row, each printed only
    in its layout (the variables UkladUwagA, UkladUwagB, UkladUwagC), so that a long text pushes the
    lines below it down."""
    b = []
    numer = [0]

    def naglowek(warunek):
        numer[0] += 1
        b.append(band('masterData', 'UwagiNaglowek%d' % numer[0], 6.5, [
            text(0, 1.5, W, 4.5, INFORMACJE, size=7, bold='true', wrap='true', stretch='true'),
        ], dataSet=UW, printIf=warunek))

    def pozycja(warunek, etykieta, pole_tekstu, pole_kwoty):
        numer[0] += 1
        o = [text(0, 0, 100, 4.5, etykieta, **UWAGA),
             text(100, 0, W - 140, 4.5, '[%s."%s"]' % (UW, pole_tekstu), **UWAGA)]
        if pole_kwoty:
            o.append(text(W - 38, 0, 38, 4.5, '[%s."%s"]' % (UW, pole_kwoty), align='right', format=format_kwoty,
                          **dict(UWAGA, wrap='false', shrink='true')))
        b.append(band('masterData', 'Uwaga%d' % numer[0], 4.5, o, dataSet=UW, printIf=warunek))

    def inne(warunek, etykieta):
        numer[0] += 1
        b.append(band('masterData', 'UwagiInne%d' % numer[0], 4.5, [
            text(0, 0, 10, 4.5, etykieta, **UWAGA),
            text(10, 0, W - 10, 4.5, '[%s."UWAGIM1"]' % UW, **UWAGA),
        ], dataSet=UW, printIf=warunek))

    for e, t, k in UKLAD_A:
        pozycja('UkladUwagA', e, t, k)
    naglowek('UkladUwagA')
    inne('UkladUwagA', '3.')
    naglowek('UkladUwagB')
    for e, t, k in UKLAD_B:
        pozycja('UkladUwagB', e, t, k)
    for e, t, k in UKLAD_B_ZBIORY:
        pozycja('UkladUwagB and ZbioryBibl', e, t, k)
    inne('UkladUwagB', "[IIF(ZbioryBibl, '6.', '5.')]")
    naglowek('UkladUwagC')
    for e, t, k in UKLAD_C:
        pozycja('UkladUwagC', e, t, k)
    inne('UkladUwagC', '8.')
    return b


def strona_jednostek():
    kol = [('NazwaQV', 'Nazwa jednostki', 160.0), ('TypSpr', 'Typ', 25.0), ('WersjaSl', 'Wersja', 40.0), ('Stan', 'Stan', 52.0)]
    glowa, dane, x = [], [], 0.0
    for pole, tytul_kolumny, szer in kol:
        glowa.append(text(x, 8, szer, 6, tytul_kolumny, **HEAD))
        dane.append(text(x, 0, szer, 5, '[%s."%s"]' % (JL, pole), **OPIS))
        x += szer
    return page('Jednostki', [
        band('title', 'TytulJednostek', 14, [
            text(0, 0, W, 6, 'Jednostki objęte bilansem łącznym', size=10, bold='true', align='center'),
        ] + glowa),
        band('masterData', 'Jednostki', 5, dane, dataSet=JL),
        stopka_strony(FORM, szer=W),
    ])


def szablon(z_data, format_kwoty, elektroniczne):
    b = [band('title', 'Naglowek', 36, tytul(srodek(z_data), H1, szer=W, lewa=92.0, prawa=60.0, czastkowe=False))]
    b.append(glowka())
    b.append(wiersz(format_kwoty))
    b += uwagi(format_kwoty)
    b.append(podpisy(elektroniczne, H1, '', szer=W, boks=95.0, skreslenia=False))
    b.append(stopka_strony(FORM, szer=W))
    tytul_wydruku = 'Bilans jednostki budżetowej'
    if elektroniczne:
        tytul_wydruku += ' (podpisany elektronicznie)'
    return report(tytul_wydruku, [page('Bilans', b), strona_jednostek()])


for nazwa, z_data, format_kwoty in [('frSprBILJ', False, '#,##0.00'), ('frSprBILJa', True, '#,##0.00'),
                                     ('frSprBILJ_ZL', False, '#,##0'), ('frSprBILJ_ZLa', True, '#,##0'),
                                     ('frSprBILJ_06a', True, '#,##0.00'), ('frSprBILJ_ZL_06a', True, '#,##0')]:
    for elektroniczne in (False, True):
        if elektroniczne and '_06' in nazwa:
            continue
        plik = nazwa + ('_epodpis' if elektroniczne else '') + '.frf'
        zapisz(OUT, [plik], szablon(z_data, format_kwoty, elektroniczne))
