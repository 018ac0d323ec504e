#!/usr/bin/env python3
"""Writes the Rb-27ZZ print templates into the folder given (data/FRM): "qv_frSprRBZZ_5" for periods
ending before 2014-01-01 and "qv_frSprRBZZ" from then, each with its e-signed twin ("..._epodpis"),
laid out after the form the clerks know: the incomes collected for the state budget per budget part.

Five pages: 0 the rows by chapter (each chapter's control row "LK" under its rows) and 1 the totals by
dział, both on "frDBqryRBZZ" and "frDBqryRBZZSum"; 2 and 3 the supplementary data A (the state
budget's share) and B (the local budget's) on "frdsqDUA" and "frdsqDUB"; 4 the remarks of the rows
("frDBQryRBZZUwagi"), of the supplementary rows ("frdsDUAuwagi", "frdsDUBuwagi") and of the report
(the header "frDBDataSet1"). The window switches pages 2 and 3 off before 2006-06-01 and page 4 off
when nothing has a remark.
Run: python3 tools/szablony_rbzz.py data/FRM
"""
import sys

from szablony_frf import band, page, podpisy, report, stopka_strony, text, tytul, zapisz

OUT = sys.argv[1]
W = 277.0
H1 = 'frDBDataSet1'
FORM = 'Rb-27ZZ'

HEAD = dict(frame='all', size=6, align='center', valign='center', wrap='true', bold='true')
KOD = dict(frame='all', size=7, align='center')
KWOTA = dict(frame='all', size=6, align='right', format='#,##0.00;-#,##0.00;0.00', shrink='true')

KWOTY = ['R1', 'R2', 'R4', 'R11', 'R12', 'R10', 'R5', 'R6']
NAPISY = ['Plan (po zmianach)', 'Należności (saldo początkowe plus przypisy minus odpisy)', 'Dochody wykonane ogółem',
          'w tym należne jednostkom samorządu terytorialnego', 'Dochody przekazane', 'Należności pozostałe do zapłaty ogółem',
          'w tym zaległości', 'Nadpłaty']
KODY = [(0, 10, 'Dział'), (10, 13, 'Rozdział'), (23, 20, 'Paragraf')]
X0 = 43.0
SZ = (W - X0) / len(KWOTY)

def srodek(czesc):
    x = 95.0
    return [text(x, 0, W - x - 63, 5, FORM, size=12, bold='true', align='center'),
            text(x, 5, W - x - 63, 10, 'SPRAWOZDANIE O DOCHODACH BUDŻETOWYCH ZWIĄZANYCH Z REALIZACJĄ ZADAŃ Z ZAKRESU ADMINISTRACJI '
                 'RZĄDOWEJ ORAZ INNYCH ZADAŃ ZLECONYCH JEDNOSTKOM SAMORZĄDU TERYTORIALNEGO', size=7, bold='true', align='center',
                 wrap='true', shrink='true'),
            text(x, 15, W - x - 63, 4.5, 'za okres od początku roku do dnia [data1] [rok1] roku', size=8, align='center', shrink='true'),
            text(x, 20, W - x - 63, 4.5, czesc, size=8, bold='true', align='center', shrink='true')]

def glowa(czesc):
    return band('title', 'Naglowek', 36, tytul(srodek(czesc), H1, czastkowe=False))

def glowki(kody=KODY):
    o = [text(x, 0, w, 14, n, **HEAD) for x, w, n in kody]
    o += [text(X0 + i * SZ, 0, SZ, 14, n, **HEAD) for i, n in enumerate(NAPISY)]
    o += [text(x, 14, w, 4, str(i + 1), **HEAD) for i, (x, w, _) in enumerate(kody)]
    o += [text(X0 + i * SZ, 14, SZ, 4, str(i + 4), **HEAD) for i in range(len(KWOTY))]
    return band('pageHeader', 'Glowki', 18, o)

def strona_wierszy():
    ds = 'frDBqryRBZZ'
    def komorki(par, pole, **st):
        o = [text(x, 0, w, 5, t, **dict(KOD, shrink='true', **st))
             for (x, w, _), t in zip(KODY, ['[%s."DZIAL"]' % ds, '[%s."ROZDZIAL"]' % ds, par])]
        o += [text(X0 + i * SZ, 0, SZ, 5, '[%s."%s"]' % (ds, k), **dict(KWOTA, **st)) for i, k in enumerate(KWOTY)]
        return o
    return page('Wiersze', [
        glowa('DOCHODY'), glowki(),
        band('masterData', 'Kontrolny', 5, komorki('LK [%s."PAR"]' % ds, None, bold='true'), dataSet=ds,
             printIf="%s.STATUS = '1'" % ds),
        band('masterData', 'Wiersze', 5, komorki('[%s."PAR"][%s."PAR4"]' % (ds, ds), None), dataSet=ds,
             printIf="%s.STATUS = '0'" % ds),
        stopka_strony(FORM)])

def strona_dzialow():
    ds = 'frDBqryRBZZSum'
    wiersz = [text(0, 0, X0, 5, '[%s."DZIAL"]' % ds, **KOD)]
    wiersz += [text(X0 + i * SZ, 0, SZ, 5, '[%s."SUM%s"]' % (ds, k), **KWOTA) for i, k in enumerate(KWOTY)]
    return page('Dzialy', [glowa('DOCHODY - RAZEM WEDŁUG DZIAŁÓW'), glowki([(0, X0, 'Dział')]),
                           band('masterData', 'Dzialy', 5, wiersz, dataSet=ds), stopka_strony(FORM)])

def strona_uzupelniajacych(czesc, budzet):
    ds = 'frdsqDU' + czesc
    sz = (W - 40) / 3
    napisy = ['Należności (z kol. 5 Rb-27ZZ w części dot. %s)' % budzet, 'Zaległości (z kol. 10 Rb-27ZZ w części dot. %s)' % budzet,
              'Nadpłaty (z kol. 11 Rb-27ZZ w części dot. %s)' % budzet]
    glowka = [text(0, 0, 15, 12, 'Dział', **HEAD), text(15, 0, 25, 12, 'Rozdział', **HEAD)]
    glowka += [text(40 + i * sz, 0, sz, 12, n, **HEAD) for i, n in enumerate(napisy)]
    glowka += [text(x, 12, w, 4, str(i + 1), **HEAD) for i, (x, w) in enumerate([(0, 15), (15, 25)] + [(40 + j * sz, sz) for j in range(3)])]
    wiersz = [text(0, 0, 15, 5, '[%s."DZIAL"]' % ds, **KOD), text(15, 0, 25, 5, '[%s."ROZDZIAL"]' % ds, **KOD)]
    wiersz += [text(40 + i * sz, 0, sz, 5, '[%s."%s"]' % (ds, k), **KWOTA) for i, k in enumerate(['R2', 'R5', 'R6'])]
    return page('Uzupelniajace' + czesc, [glowa('DANE UZUPEŁNIAJĄCE %s - CZĘŚĆ DOTYCZĄCA %s' % (czesc, budzet.upper())),
                                          band('pageHeader', 'Glowki', 16, glowka),
                                          band('masterData', 'Wiersze', 5, wiersz, dataSet=ds), stopka_strony(FORM)])

def strona_uwag(elektroniczne):
    U = 'frDBQryRBZZUwagi'
    b = [glowa('UWAGI'),
         band('masterData', 'UwagaSprawozdania', 5, [text(0, 0, W, 5, '[%s."UWAGI"]' % H1, size=7, wrap='true', stretch='true')],
              dataSet=H1),
         band('masterData', 'Uwagi', 4, [
             text(0, 0, 60, 4, 'dz. [%s."DZIAL"] rozdz. [%s."ROZDZIAL"] par. [%s."PAR"][%s."PAR4"]' % (U, U, U, U), size=6.5,
                  stretch='true'),
             text(60, 0, W - 60, 4, '[%s."UWAGI"]' % U, size=6.5, wrap='true', stretch='true')], dataSet=U)]
    for czesc in 'AB':
        D = 'frdsDU%suwagi' % czesc
        b.append(band('masterData', 'Uwagi' + czesc, 4, [
            text(0, 0, 60, 4, '%s: dz. [%s."DZIAL"] rozdz. [%s."ROZDZIAL"]' % (czesc, D, D), size=6.5, stretch='true'),
            text(60, 0, W - 60, 4, '[%s."UWAGI"]' % D, size=6.5, wrap='true', stretch='true')], dataSet=D))
    b += [podpisy(elektroniczne, H1, '', skreslenia=False), stopka_strony(FORM)]
    return page('Uwagi', b)

def szablon(elektroniczne):
    return report('Sprawozdanie Rb-27ZZ', [strona_wierszy(), strona_dzialow(), strona_uzupelniajacych('A', 'budżetu państwa'),
                                           strona_uzupelniajacych('B', 'budżetu jednostki samorządu terytorialnego'),
                                           strona_uwag(elektroniczne)])

zapisz(OUT, ['qv_frSprRBZZ_5.frf', 'qv_frSprRBZZ.frf'], szablon(False))
zapisz(OUT, ['qv_frSprRBZZ_5_epodpis.frf', 'qv_frSprRBZZ_epodpis.frf'], szablon(True))
