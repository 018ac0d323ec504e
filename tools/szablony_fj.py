#!/usr/bin/env python3
"""Writes the print templates of the statement of changes in the unit's fund into the folder given
(data/FRM), each also signed electronically ("_epodpis"):
- "qv_frSprFJ.frf": amounts in złoty with grosze;
- "qv_frSprFJa.frf": the same with the report's date in the head;
- "qv_frSprFJ_1.frf", "qv_frSprFJ_1a.frf": the rounded views (whole złoty or thousands), whole numbers.
Page 1 "Sprawozdanie": the head (the unit, its REGON and place, the addressee, the year), every row of
"frDBDataSet2" in KOLEJ order (the clerk's detail rows, ID_S_SPRPO below 0, indented under their
line) with "poprzedniego" and "bieżącego" under "Stan na koniec roku"; bold by POGRUB in the layout
from 2008-10-01 (variable JESTOD2008KW4), by the top lines (PARENT 0) before; the signatories and
"stopka". Page 2 "Uwagi": the report's remarks ("frDBDataSetUwagiFJ", field UWAGIM1), which the
program leaves out from 2012-10-01 and for a report without any remark.
Run: python3 tools/szablony_fj.py data/FRM
"""
import sys

from szablony_frf import band, text
from szablony_pozycji import KW, KWOTA, NAZWA, OPIS, W, WIERSZE as FJ, data_sprawozdania, zapisz_warianty

STOPKA = 'Zmiany w funduszu jednostki'   # the form's short name beside the control code
WCIECIE = 6.0      # the detail rows' indent

SZCZEGOL = '%s."ID_S_SPRPO" < 0' % FJ
POGRUBIONY = ('((JESTOD2008KW4 and (%s."POGRUB" = \'T\')) or ((not JESTOD2008KW4) and (%s."PARENT" = 0))) and (%s."ID_S_SPRPO" >= 0)'
              % (FJ, FJ, FJ))
ZWYKLY = '(not (%s)) and (%s."ID_S_SPRPO" >= 0)' % (POGRUBIONY, FJ)


def srodek(z_data):
    x, w = 64.0, W - 64.0 - 52.0
    o = [
        text(x, 0, w, 6, 'ZESTAWIENIE ZMIAN W FUNDUSZU JEDNOSTKI', size=11, bold='true', align='center', shrink='true'),
        text(x, 7, w, 4, 'sporządzone na dzień [data1] [rok1] r.', size=8, align='center', shrink='true'),
        text(x, 11.5, w, 4, 'gmina [nazwa_gminy], powiat [nazwa_powiatu], woj. [nazwa_woj]', size=6.5, align='center',
             shrink='true'),
    ]
    if z_data:
        o.append(data_sprawozdania(x, 16, w))
    return o


def wiersz(format_kwoty):
    kwota = dict(KWOTA, format=format_kwoty)
    o = []
    for warunek, gruby in ((POGRUBIONY, True), (ZWYKLY, False)):
        opis = dict(OPIS, bold='true') if gruby else OPIS
        kw = dict(kwota, bold='true') if gruby else kwota
        o += [
            text(0, 0, NAZWA, 6, '[%s."NAZWA"]' % FJ, printIf=warunek, **opis),
            text(NAZWA, 0, KW, 6, '[%s."PREV"]' % FJ, printIf=warunek, **kw),
            text(NAZWA + KW, 0, KW, 6, '[%s."CURR"]' % FJ, printIf=warunek, **kw),
        ]
    # A detail row: its text indented under the line it itemises.
    o += [
        text(0, 0, WCIECIE, 6, '', printIf=SZCZEGOL, frame='all', size=7, stretch='true'),
        text(WCIECIE, 0, NAZWA - WCIECIE, 6, '– [%s."NAZWA"]' % FJ, printIf=SZCZEGOL, **OPIS),
        text(NAZWA, 0, KW, 6, '[%s."PREV"]' % FJ, printIf=SZCZEGOL, **kwota),
        text(NAZWA + KW, 0, KW, 6, '[%s."CURR"]' % FJ, printIf=SZCZEGOL, **kwota),
    ]
    return band('masterData', 'Pozycje', 6, o, dataSet=FJ)


zapisz_warianty(sys.argv[1], 'qv_frSprFJ', 'Zestawienie zmian w funduszu jednostki', srodek, wiersz, 'frDBDataSetUwagiFJ', STOPKA)
