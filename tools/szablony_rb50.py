#!/usr/bin/env python3
"""Writes the Rb-50 print templates into the folder given (data/FRM): the plain ones of every period
("qv_frSprRB50_1" before 2005-09-30, "qv_frSprRB50_5" to 2013-12-31, "qv_frSprRB50_6" to 2017-11-30,
"qv_frSprRB50" from 2017-12-01) with their e-signed twins ("..._epodpis"), and the ones rounded to full
złoty ("qv_frSprRB50_zl_1", "qv_frSprRB50_zl", "qv_frSprRB50_6_zl"), all from one description.

Seventeen pages: for the main part (1 to 8) and the county part of a city with county rights (9 to
16), each of the sections incomes, expenditures, expenditures A and B on two pages, its rows by
chapter and its division totals; the remarks on page 17. The data sets are the window's queries:
"frDBqryRBD50" (rows), "frDBqryRBD50_1" (the control row of the current chapter), "frDBqryRB50DSum"
(division totals) ..., the county ones "frDBqryRB50DP" ..., "frDBQryRB50Uwagi" and "frDBQryRB50Uwaga",
beside the header "frDBDataSet1". A plain print lists each chapter's control row after its rows; a
rounded one prints the rows without it, the chapter's figures from the control-row query under them,
every amount through ROUNDPL.
Run: python3 tools/szablony_rb50.py data/FRM
"""
import sys

from szablony_frf import band, page, podpisy, report, stopka_strony, text, tytul, zapisz

OUT = sys.argv[1]
W = 277.0
H1 = 'frDBDataSet1'
FORM = 'Rb-50'

HEAD = dict(frame='all', size=6.5, align='center', valign='center', wrap='true', bold='true')
KOD = dict(frame='all', size=7, align='center')
KWOTA = dict(frame='all', size=7, align='right', format='#,##0.00;-#,##0.00;0.00')
KWOTA_ZL = dict(frame='all', size=7, align='right', format='#,##0;-#,##0;0')

# Column x and width: Kod, Dział, Rozdział, Paragraf, Plan, Wykonanie.
KOLUMNY = [(0, 15), (15, 20), (35, 25), (60, 25), (85, 96), (181, 96)]

# The sections of a part: the data sets' infix of the main and the county part, the caption, a plan.
SEKCJE = [
    ('D', 'RBD50', 'RB50D', 'RB50DP', 'RB50DP', 'DOCHODY', True),
    ('W', 'RBW50', 'RB50W', 'RB50WP', 'RB50WP', 'WYDATKI', True),
    ('A', 'RBWA50', 'RB50WA', 'RB50WAP', 'RB50WAP', 'WYDATKI - CZĘŚĆ A', False),
    ('B', 'RBWB50', 'RB50WB', 'RB50WBP', 'RB50WBP', 'WYDATKI - CZĘŚĆ B', False),
]

def srodek(czesc):
    x = 95.0
    return [text(x, 0, W - x - 63, 5, FORM, size=12, bold='true', align='center'),
            text(x, 5, W - x - 63, 10, 'SPRAWOZDANIE O WYKONANIU PLANU DOCHODÓW I WYDATKÓW ZWIĄZANYCH Z REALIZACJĄ ZADAŃ Z ZAKRESU '
                 'ADMINISTRACJI RZĄDOWEJ ORAZ INNYCH ZADAŃ ZLECONYCH', size=7, bold='true', align='center', wrap='true', shrink='true'),
            text(x, 15, W - x - 63, 4.5, 'za okres od początku roku do dnia [data1] [rok1] roku', size=8, align='center', shrink='true'),
            text(x, 20, W - x - 63, 4.5, czesc, size=8, bold='true', align='center', shrink='true')]

def glowa(czesc):
    return band('title', 'Naglowek', 36, tytul(srodek(czesc), H1, czastkowe=False))

def kwota(ds, pole, zl):
    return ('[ROUNDPL(%s."%s")]' if zl else '[%s."%s"]') % (ds, pole)

def glowki(plan):
    napisy = ['Kod', 'Dział', 'Rozdział', 'Paragraf', 'Plan (po zmianach)' if plan else '', 'Wykonanie']
    o = [text(x, 0, w, 8, n, **HEAD) for (x, w), n in zip(KOLUMNY, napisy)]
    o += [text(x, 8, w, 4, str(9 + i), **HEAD) for i, (x, w) in enumerate(KOLUMNY) if plan or i != 4]
    return band('pageHeader', 'Glowki', 12, o)

def komorki(ds, plan, zl, kod, dzial, rozdzial, paragraf, kw1, kw2, **st):
    (xk, wk), (xd, wd), (xr, wr), (xp, wp), (x1, w1), (x2, w2) = KOLUMNY
    kw = dict(KWOTA_ZL if zl else KWOTA, **st)
    o = [text(xk, 0, wk, 5, kod, **dict(KOD, **st)), text(xd, 0, wd, 5, dzial, **dict(KOD, **st)),
         text(xr, 0, wr, 5, rozdzial, **dict(KOD, **st)), text(xp, 0, wp, 5, paragraf, **dict(KOD, **st))]
    o.append(text(x1, 0, w1, 5, kw1 if plan else '', **kw))
    o.append(text(x2, 0, w2, 5, kw2, **kw))
    return o

def strona_wierszy(nazwa, ds, ds1, tytul_sekcji, plan, zl, elektroniczne):
    wiersze = komorki(ds, plan, zl, '[%s."KOD"]' % ds, '[%s."DZIAL"]' % ds, '[%s."ROZDZIAL"]' % ds,
                      '[%s."PAR"][%s."PAR4"]' % (ds, ds), kwota(ds, 'KW1', zl), kwota(ds, 'KW2', zl))
    b = [glowa(tytul_sekcji), glowki(plan)]
    if zl:
        # The chapter's figures under its rows, from its control row.
        b.append(band('groupHeader', 'Rozdzial', 0.1, [], condition='%s."DZIAL" + %s."ROZDZIAL"' % (ds, ds)))
        b.append(band('masterData', 'Wiersze', 5, wiersze, dataSet=ds))
        b.append(band('groupFooter', 'Kontrolny', 5,
                      komorki(ds1, plan, zl, '', '[%s."DZIAL"]' % ds1, '[%s."ROZDZIAL"]' % ds1, 'LK [%s."PAR"]' % ds1,
                              kwota(ds1, 'KW1', zl), kwota(ds1, 'KW2', zl), bold='true')))
    else:
        pozycja = band('masterData', 'Wiersze', 5, wiersze, dataSet=ds, printIf='%s.STATUS = \'0\'' % ds)
        kontrolny = band('masterData', 'Kontrolny', 5,
                         komorki(ds, plan, zl, '', '[%s."DZIAL"]' % ds, '[%s."ROZDZIAL"]' % ds, 'LK [%s."PAR"]' % ds,
                                 kwota(ds, 'KW1', zl), kwota(ds, 'KW2', zl), bold='true'),
                         dataSet=ds, printIf='%s.STATUS = \'1\'' % ds)
        b += [pozycja, kontrolny]
    b.append(stopka_strony(FORM))
    return page(nazwa, b)

def strona_sum(nazwa, ds, tytul_sekcji, plan, zl):
    (xd, wd), (x1, w1), (x2, w2) = KOLUMNY[1], KOLUMNY[4], KOLUMNY[5]
    kw = KWOTA_ZL if zl else KWOTA
    glowka = [text(xd, 0, x1 - xd, 8, 'Dział', **HEAD), text(x1, 0, w1, 8, 'Plan (po zmianach)' if plan else '', **HEAD),
              text(x2, 0, w2, 8, 'Wykonanie', **HEAD)]
    wiersz = [text(xd, 0, x1 - xd, 5, '[%s."DZIAL"]' % ds, **KOD),
              text(x1, 0, w1, 5, kwota(ds, 'SUMKW1', zl) if plan else '', **kw),
              text(x2, 0, w2, 5, kwota(ds, 'SUMKW2', zl), **kw)]
    return page(nazwa, [glowa(tytul_sekcji + ' - RAZEM WEDŁUG DZIAŁÓW'), band('pageHeader', 'Glowki', 8, glowka),
                        band('masterData', 'Dzialy', 5, wiersz, dataSet=ds), stopka_strony(FORM)])

def strona_uwag(elektroniczne):
    U = 'frDBQryRB50Uwagi'
    N = 'frDBQryRB50Uwaga'
    b = [glowa('UWAGI'),
         band('masterData', 'UwagaSprawozdania', 5, [text(0, 0, W, 5, '[%s."UWAGI"]' % N, size=7, wrap='true', stretch='true')],
              dataSet=N),
         band('masterData', 'Uwagi', 4, [
             text(0, 0, 70, 4, '[%s."SYMBOL"][%s."KODN"] dz. [%s."DZIAL"] rozdz. [%s."ROZDZIAL"] par. [%s."PAR"][%s."PAR4"]'
                  % (U, U, U, U, U, U), size=6.5, stretch='true'),
             text(70, 0, W - 70, 4, '[%s."UWAGI"]' % U, size=6.5, wrap='true', stretch='true')], dataSet=U),
         podpisy(elektroniczne, H1, '', skreslenia=False), stopka_strony(FORM)]
    return page('Uwagi', b)

def szablon(zl, elektroniczne):
    strony = []
    for powiat in (False, True):
        for symbol, wiersze, sumy, wiersze_p, sumy_p, tytul_sekcji, plan in SEKCJE:
            ds = 'frDBqry' + (wiersze_p if powiat else wiersze)
            ds_sum = 'frDBqry' + (sumy_p if powiat else sumy) + 'Sum'
            t = ('POWIAT - ' if powiat else '') + tytul_sekcji
            nazwa = ('Powiat' if powiat else 'Czesc') + symbol
            strony.append(strona_wierszy(nazwa + 'Wiersze', ds, ds + '_1', t, plan, zl, elektroniczne))
            strony.append(strona_sum(nazwa + 'Dzialy', ds_sum, t, plan, zl))
    strony.append(strona_uwag(elektroniczne))
    return report('Sprawozdanie Rb-50', strony)

zapisz(OUT, ['qv_frSprRB50_1.frf', 'qv_frSprRB50_5.frf', 'qv_frSprRB50_6.frf', 'qv_frSprRB50.frf'], szablon(False, False))
zapisz(OUT, ['qv_frSprRB50_1_epodpis.frf', 'qv_frSprRB50_5_epodpis.frf', 'qv_frSprRB50_6_epodpis.frf', 'qv_frSprRB50_epodpis.frf'],
       szablon(False, True))
zapisz(OUT, ['qv_frSprRB50_zl_1.frf', 'qv_frSprRB50_zl.frf', 'qv_frSprRB50_6_zl.frf'], szablon(True, False))
