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

from szablony_frf import band, text
from szablony_pozycji import KW, KWOTA, NAZWA, OPIS, W, WIERSZE as ZS, data_sprawozdania, zapisz_warianty

FORM = 'Rachunek zysków i strat jednostki'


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
        o.append(data_sprawozdania(x, 20, w))
    return o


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


zapisz_warianty(sys.argv[1], 'qv_frSprZS', 'Rachunek zysków i strat jednostki (wariant porównawczy)', srodek, wiersz,
                'frDBDataSetUwagiZS', FORM)
