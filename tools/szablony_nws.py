#!/usr/bin/env python3
"""Writes the Rb-28NWS print templates into the folder given (data/FRM): the plain and e-signed
printouts, the printout with a summary by section, the one with each section's sum after its chapters,
and the CSV form, under every dated name a fresh database maps them to. The report runs chapter by
chapter (the chapters' data set is the master, the program links the rows to it) with each chapter's
sum and control number in its row. Run: python3 tools/szablony_nws.py data/FRM
"""
import sys

from szablony_frf import band, page, podpisy, report, stopka_strony, text, tytul, uwagi, zapisz

OUT = sys.argv[1]
W = 190.0          # printable width of A4 portrait with 10 mm margins
LEWA, PRAWA = 56.0, 50.0   # the unit's and the addressee's boxes of the head
FORM = 'Rb-28NWS'
H = 'frDBDataSetSpraw'         # the report header
S = 'frDBDataSetNWS_S'         # the chapters: their sums, PAR the control number
P = 'frDBDataSetNWS'           # the rows of the chapter
DZ = 'frDBDataSetNWS_Dzial'    # the sections
TYTUL = 'Sprawozdanie z wykonania planu wydatków, które nie wygasły z upływem roku budżetowego'

# The columns of the form: field, head, number, x, width.
KOLUMNY = [('DZIAL', 'Dział', '1', 0.0, 16.0), ('ROZDZIAL', 'Rozdział', '2', 16.0, 20.0), ('PAR', 'Paragraf', '3', 36.0, 20.0),
           ('R1', 'Plan', '4', 56.0, 67.0), ('R4', 'Wykonanie', '5', 123.0, 67.0)]
X = {k[0]: k[3] for k in KOLUMNY}
SZ = {k[0]: k[4] for k in KOLUMNY}
SZER_KODOW = X['R1']
HG, HN, HW = 8.0, 4.0, 4.5     # column heads, their numbers, a row

def srodek():
    xs = LEWA + 3
    sw = W - LEWA - PRAWA - 5
    return [
        text(xs, 0, sw, 7, FORM, size=14, bold='true', align='center'),
        text(xs, 8, sw, 8, TYTUL, size=8, bold='true', align='center', wrap='true'),
        text(xs, 20.5, sw, 4, 'za okres od początku roku do dnia [data1] [rok1] r.', size=7, align='center', wrap='true'),
        text(xs, 24.5, sw, 3.5, 'w złotych z groszami', size=6, italic='true', align='center'),
    ]

def glowka_kolumn():
    cell = dict(frame='all', size=7, align='center', valign='center', wrap='true')
    o = []
    for _, head, nr, x, w in KOLUMNY:
        o.append(text(x, 0, w, HG, head, bold='true', **cell))
        o.append(text(x, HG, w, HN, nr, **dict(cell, size=6)))
    return band('pageHeader', 'GlowkaKolumn', HG + HN, o)

def kwoty(ds, h, format_, suma=None, **a):
    """The plan and execution cells; with suma the totals over that data band."""
    def wyr(pole):
        return 'SUM(%s."%s", %s)' % (ds, pole, suma) if suma else '%s."%s"' % (ds, pole)
    return [text(X[p], 0, SZ[p], h, '[%s]' % wyr(p), frame='all', size=7, align='right', format=format_, stretch='true', **a)
            for p in ('R1', 'R4')]

def razem(nazwa, napis, ds, dane, fill, h=HW, rozmiar=7):
    """A total row: the caption over the code columns, the sums over the data band `dane`."""
    return band('groupFooter', nazwa, h, [text(0, 0, SZER_KODOW, h, napis, frame='all', size=rozmiar, bold='true', fill=fill,
                                               stretch='true')]
                + kwoty(ds, h, '#,##0.00', suma=dane, bold='true', fill=fill))

def tabela(sumy_dzialow):
    """The chapters with their rows under them; each section's sum after its chapters when asked;
    the grand total."""
    b = [glowka_kolumn(), band('groupHeader', 'Calosc', 0, [], condition="'%s'" % FORM)]
    if sumy_dzialow:
        b.append(band('groupHeader', 'Dzial', 0, [], condition='%s."DZIAL"' % S))
    szary = dict(frame='all', size=7, bold='true', align='center', fill='#ececec', stretch='true')
    rozdz = [
        text(X['DZIAL'], 0, SZ['DZIAL'], HW, '[%s."DZIAL"]' % S, **szary),
        text(X['ROZDZIAL'], 0, SZ['ROZDZIAL'], HW, '[%s."ROZDZIAL"]' % S, **szary),
        text(X['PAR'], 0, SZ['PAR'], HW, '[%s."PAR"]' % S, frame='all', size=6.5, italic='true', align='center', fill='#ececec',
             stretch='true'),
    ] + kwoty(S, HW, '#,##0.00', bold='true', fill='#ececec')
    b.append(band('masterData', 'Rozdzialy', HW, rozdz, dataSet=S))
    wiersz = [
        text(X['DZIAL'], 0, SZ['DZIAL'], HW, '', frame='all', stretch='true'),
        text(X['ROZDZIAL'], 0, SZ['ROZDZIAL'], HW, '', frame='all', stretch='true'),
        text(X['PAR'], 0, SZ['PAR'], HW, '[%s."PAR"][%s."PAR4"]' % (P, P), frame='all', size=7, align='center', stretch='true'),
    ] + kwoty(P, HW, '#,##0.00;-#,##0.00;')
    b.append(band('detailData', 'Pozycje', HW, wiersz, dataSet=P))
    if sumy_dzialow:
        b.append(razem('RazemDzial', 'Razem dział [%s."DZIAL"]' % S, S, 'Rozdzialy', '#dcdcdc'))
    b.append(razem('Ogolem', 'Ogółem', S, 'Rozdzialy', '#c8c8c8', 5))
    return b

def podsumowanie_dzialow():
    """The sums of the sections after the report, from the section data set."""
    naglowek = [text(0, 2, W, 5, 'Podsumowanie według działów', size=8, bold='true')]
    wiersz = [
        text(X['DZIAL'], 0, SZ['DZIAL'], HW, '[%s."DZIAL"]' % DZ, frame='all', size=7, bold='true', align='center', stretch='true'),
        text(X['ROZDZIAL'], 0, SZ['ROZDZIAL'] + SZ['PAR'], HW, '', frame='all', stretch='true'),
    ] + kwoty(DZ, HW, '#,##0.00')
    return [band('groupHeader', 'NaglowekDzialow', 8, naglowek, condition="'D'"),
            band('masterData', 'Dzialy', HW, wiersz, dataSet=DZ),
            razem('OgolemDzialow', 'Ogółem działy', DZ, 'Dzialy', '#c8c8c8', 5)]

def sprawozdanie(tytul_raportu, sumy_dzialow=False, podsumowanie=False, elektroniczne=False):
    bands = [band('title', 'Naglowek', 35, tytul(srodek(), H, szer=W, lewa=LEWA, prawa=PRAWA, czastkowe=False))]
    bands += tabela(sumy_dzialow)
    if podsumowanie:
        bands += podsumowanie_dzialow()
    bands += uwagi(W)
    bands.append(podpisy(elektroniczne, H, 'W wierszach rozdziałów w kolumnie 3 podano liczbę kontrolną rozdziału.', szer=W,
                         boks=62.0))
    bands.append(stopka_strony(FORM, W))
    return report(tytul_raportu, [page('Sprawozdanie', bands, 'portrait')])

def csv():
    """One line per row: section, chapter, paragraph with its fourth digit, plan, execution. The CSV export
    reads the texts, never their sizes: each cell shrinks to hold its widest value, so that the template
    prints as well."""
    wiersz = [
        text(X['DZIAL'], 0, SZ['DZIAL'], 4, '[%s."DZIAL"]' % P, shrink='true'),
        text(X['ROZDZIAL'], 0, SZ['ROZDZIAL'], 4, '[%s."ROZDZIAL"]' % P, shrink='true'),
        text(X['PAR'], 0, SZ['PAR'], 4, '[%s."PAR"][%s."PAR4"]' % (P, P), shrink='true'),
    ] + [text(X[p], 0, SZ[p], 4, '[%s."%s"]' % (P, p), format='0.00', shrink='true') for p in ('R1', 'R4')]
    b = [band('masterData', 'Rozdzialy', 4, [], dataSet=S), band('detailData', 'Pozycje', 4, wiersz, dataSet=P)]
    return report('Sprawozdanie Rb-28NWS – eksport CSV', [page('Csv', b, 'portrait')])

# The summary by section has a dated name from 2017-10-01 on; both names hold the same layout.
zapisz(OUT, ['qv_frSpr_NWS.frf'], sprawozdanie('Sprawozdanie Rb-28NWS'))
zapisz(OUT, ['qv_frSpr_NWS_epodpis.frf'], sprawozdanie('Sprawozdanie Rb-28NWS (podpisane elektronicznie)', elektroniczne=True))
zapisz(OUT, ['qv_frSpr_Dzial_NWS.frf', 'qv_frSpr_Dzial_NWS01.frf'],
       sprawozdanie('Sprawozdanie Rb-28NWS z podsumowaniem według działów', podsumowanie=True))
zapisz(OUT, ['qv_frSpr_Dzia_NWS.frf'], sprawozdanie('Sprawozdanie Rb-28NWS z sumami według działów', sumy_dzialow=True))
zapisz(OUT, ['qv_frSprNWS_csv.frf'], csv())
