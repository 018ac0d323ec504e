#!/usr/bin/env python3
"""Writes the Rb-WS print templates into the folder given (data/FRM): the annual report on structural
expenditures on A4 portrait, one per form of the report's years, each also signed electronically:
- "qv_frSprWS.frf": the years before 2010 (the program's template versions, from the fresh database);
- "qv_frSprWS_2010.frf": 2010 to 2014-02-28;
- "qv_frSprWS_2014.frf": from 2014-03-01;
- "qv_frSprWS_epodpis.frf": the electronically signed report (the 2014 heading).
The first page: the heading (unit, REGON, addressee, year, the number of unit reports covered
"ILEJEDNOSTEK"), the rows of "frdsWS" (Lp, the position, the amount; bold where "JESTSUMA" or
"JESTBOLD" says; whole złoty or thousands in the rounded views, "ZAOKRAGLENIE"), the view's text
("ZAOKRAGLENIE_TEKST"), the signatures and "stopka". The second page: the remarks of the report
("frdsUwagi") and of its rows; the program leaves it out when there is none.
Run: python3 tools/szablony_rbws.py data/FRM
"""
import sys

from szablony_frf import band, page, podpisy, report, stopka_strony, text, tytul, zapisz

OUT = sys.argv[1]
W = 190.0          # printable width of A4 portrait with 10 mm margins
H1 = 'frDBDataSet1'
WS = 'frdsWS'
UW = 'frdsUwagi'
FORM = 'Rb-WS'
TYTUL = 'ROCZNE SPRAWOZDANIE O WYDATKACH STRUKTURALNYCH'

LP, KW = 12.0, 40.0
HEAD = dict(frame='all', size=7, bold='true', align='center', valign='center', wrap='true')
OPIS = dict(frame='all', size=8, valign='center', wrap='true', stretch='true')
KWOTA = dict(frame='all', size=8, align='right', valign='center', shrink='true', stretch='true')
GRUBY = "JESTSUMA or JESTBOLD"

def srodek(podstawa):
    x, w = 64.0, W - 64.0 - 52.0
    return [
        text(x, 0, w, 7, FORM, size=14, bold='true', align='center'),
        text(x, 8, w, 8, TYTUL, size=8, bold='true', align='center', wrap='true', shrink='true'),
        text(x, 17, w, 4, 'za rok [rok1]', size=8, align='center', shrink='true'),
        text(x, 21.5, w, 3.5, podstawa, size=6, italic='true', align='center', wrap='true', shrink='true'),
    ]

def naglowek(podstawa):
    o = tytul(srodek(podstawa), H1, szer=W, lewa=62.0, prawa=50.0, czastkowe=False)
    o.append(text(0, 35, W, 4.5, 'Liczba sprawozdań jednostkowych objętych sprawozdaniem: [ILEJEDNOSTEK]', size=8))
    o.append(text(0, 40, W, 4.5, 'Kwoty: [ZAOKRAGLENIE_TEKST]', size=7, italic='true'))
    return band('title', 'Naglowek', 46, o)

def glowka():
    return band('pageHeader', 'Glowka', 8, [
        text(0, 0, LP, 8, 'Lp.', **HEAD),
        text(LP, 0, W - LP - KW, 8, 'Klasyfikacja wydatków strukturalnych', **HEAD),
        text(W - KW, 0, KW, 8, 'Kwota wydatków', **HEAD),
    ])

def wiersz():
    o = []
    for gruby, warunek in ((True, GRUBY), (False, 'not (%s)' % GRUBY)):
        st = dict(OPIS, bold='true') if gruby else OPIS
        kw = dict(KWOTA, bold='true') if gruby else KWOTA
        o.append(text(0, 0, LP, 6, '[%s."LP"]' % WS, frame='all', size=8, align='center', valign='center', stretch='true',
                      printIf=warunek))
        o.append(text(LP, 0, W - LP - KW, 6, '[%s."NAZWA"]' % WS, printIf=warunek, **st))
        o.append(text(W - KW, 0, KW, 6, '[%s."CURR"]' % WS, format='#,##0.00', printIf='(%s) and ZAOKRAGLENIE = 0' % warunek, **kw))
        o.append(text(W - KW, 0, KW, 6, '[%s."CURR"]' % WS, format='#,##0', printIf='(%s) and ZAOKRAGLENIE <> 0' % warunek, **kw))
    return band('masterData', 'Wiersze', 6, o, dataSet=WS)

def strona_uwag():
    return page('Uwagi', [
        band('title', 'TytulUwag', 10, [text(0, 2, W, 6, 'Uwagi do sprawozdania Rb-WS za rok [rok1]', size=10, bold='true')]),
        band('masterData', 'UwagiSprawozdania', 6, [text(0, 0, W, 5, '[%s."UwagiM1"]' % UW, size=8, wrap='true', stretch='true')],
             dataSet=UW, printIf="%s.\"UwagiM1\" <> ''" % UW),
        band('masterData', 'UwagiPozycji', 6, [
            text(0, 0, 70, 5, '[%s."NAZWA"]' % WS, size=7, bold='true', wrap='true', stretch='true'),
            text(72, 0, W - 72, 5, '[%s."UWAGI"]' % WS, size=8, wrap='true', stretch='true'),
        ], dataSet=WS, printIf="%s.\"UWAGI\" <> ''" % WS),
        stopka_strony(FORM, szer=W),
    ], orientation='portrait')

def formularz(nazwa, podstawa, elektroniczne=False):
    strona = page('Sprawozdanie', [naglowek(podstawa), glowka(), wiersz(), podpisy(elektroniczne, H1, '', szer=W, boks=62.0,
                                                                                  skreslenia=False),
                                   stopka_strony(FORM, szer=W)], orientation='portrait')
    t = 'Sprawozdanie Rb-WS' + (' (podpisane elektronicznie)' if elektroniczne else '')
    zapisz(OUT, [nazwa], report(t, [strona, strona_uwag()]))

formularz('qv_frSprWS.frf', 'Formularz lat 2004-2009')
formularz('qv_frSprWS_2010.frf', 'Formularz lat 2010-2014')
formularz('qv_frSprWS_2014.frf', 'Formularz od 1 marca 2014 r.')
formularz('qv_frSprWS_epodpis.frf', 'Formularz od 1 marca 2014 r.', elektroniczne=True)
