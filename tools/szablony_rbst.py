#!/usr/bin/env python3
"""Writes the Rb-ST print templates into the folder given (data/FRM): one A4 portrait form per layout
of the report's periods, each also signed electronically ("_epodpis"):
- "qv_frSprST.frf": periods ending before 2007-12-31, the eight rows of the first layout;
- "qv_frSprST_2007.frf": to the end of 2009, the budget account, its three parts and aid funds;
- "qv_frSprST_2010.frf": 2010 to 2013, the same with the non-expiring account under art. 263;
- "qv_frSprST_2014.frf": from 2014, the budget account with two parts and the non-expiring account;
- "qv_frSprST_1.frf" and "qv_frSprST_1_2007.frf": the rounded views (whole złoty or thousands, named
  by the variable "jednostkaKwot"): the first layout, and the later ones as pages "Uklad2008",
  "Uklad2010" and "Uklad2014" of which the program prints the one of the report's period.
The row is the data set "frDBDataSet2" (exact or rounded), the header "frDBDataSet1".
Run: python3 tools/szablony_rbst.py data/FRM
"""
import sys

from szablony_frf import band, page, podpisy, report, stopka_strony, text, tytul, zapisz

OUT = sys.argv[1]
W = 190.0          # printable width of A4 portrait with 10 mm margins
H1 = 'frDBDataSet1'
ST = 'frDBDataSet2'
FORM = 'Rb-ST'
TYTUL = 'ROCZNE SPRAWOZDANIE O STANIE ŚRODKÓW NA RACHUNKACH BANKOWYCH'

KW = 44.0          # the amount column
HEAD = dict(frame='all', size=7, bold='true', align='center', valign='center', wrap='true')
OPIS = dict(frame='all', size=8, valign='center', wrap='true', stretch='true')
DOKLADNA = dict(frame='all', size=8, align='right', valign='center', format='#,##0.00', shrink='true', stretch='true')
ZAOKRAGLONA = dict(DOKLADNA, format='#,##0')

# The rows of each layout: caption, field ('' for a heading over the rows below it), bold.
INFORMACJA_2008 = 'Informacja o środkach na rachunkach bankowych jednostek samorządu terytorialnego'
PIERWSZY = [
    ('I. Stan środków na rachunku bieżącym jednostki samorządu terytorialnego, w tym:', 'RVEK', True),
    ('1. stan środków na rachunku wydatków niewygasających (art.191 ust. 2 i 4 ustawy o finansach publicznych)', 'RN', False),
    ('2. środki niewykorzystanych dotacji w roku budżetowym*', 'RD', False),
    ('3. środki dotacji i subwencji przekazane w grudniu na styczeń następnego roku*', 'RR', False),
    ('II. Stan środków na rachunkach bankowych samorządowych jednostek budżetowych', 'RQV', True),
    ('III. OGÓŁEM (I+II)', 'ROG', True),
    ('Informacja o środkach na rachunkach bankowych samorządowych jednostek budżetowych i jednostek samorządu '
     'terytorialnego', '', True),
    ('1. stan środków funduszy pomocowych', 'RFP', False),
    ('2. stan środków na rachunkach dochodów własnych jednostek budżetowych', 'RDW', False),
]

def uklad_2008(art):
    return [
        ('Stan środków na rachunku budżetu jednostki samorządu terytorialnego, w tym:', 'RVEK', True),
        ('1. stan środków na rachunku wydatków niewygasających ' + art, 'RN', False),
        ('2. środki niewykorzystanych dotacji w roku budżetowym*', 'RD', False),
        ('3. środki dotacji i subwencji przekazane w grudniu na styczeń następnego roku*', 'RR', False),
        (INFORMACJA_2008, '', True),
        ('1. stan środków funduszy pomocowych', 'RFP', False),
    ]

DRUGI = uklad_2008('(art.191 ust. 1a i 2 ustawy o finansach publicznych)')
TRZECI = uklad_2008('(art. 263 ust. 1 ustawy o finansach publicznych)')
CZWARTY = [
    ('Stan środków na rachunku budżetu jednostki samorządu terytorialnego, w tym:', 'RVEK', True),
    ('1. środki niewykorzystanych dotacji w roku budżetowym*', 'RN', False),
    ('2. środki dotacji i subwencji przekazane w grudniu na styczeń następnego roku*', 'RD', False),
    ('Informacja o stanie środków na rachunkach bankowych jednostki samorządu terytorialnego', '', True),
    ('1. stan środków na rachunku wydatków niewygasających (art. 263 ust. 6 ustawy o finansach publicznych)', 'RFP', False),
]

def srodek(jednostka):
    x, w = 64.0, W - 64.0 - 52.0
    return [
        text(x, 0, w, 7, FORM, size=14, bold='true', align='center'),
        text(x, 8, w, 8, TYTUL, size=8, bold='true', align='center', wrap='true', shrink='true'),
        text(x, 17.5, w, 4, 'według stanu na dzień [data1] [rok1] r.', size=8, align='center', shrink='true'),
        text(x, 22, w, 3.5, jednostka, size=7, italic='true', align='center', shrink='true'),
    ]

def glowka():
    return band('masterData', 'Glowka', 7, [
        text(0, 0, W - KW, 7, 'Wyszczególnienie', **HEAD),
        text(W - KW, 0, KW, 7, 'Kwota', **HEAD),
    ], dataSet=ST)

def wiersze(uklad, kwota):
    b = []
    for i, (opis, pole, gruby) in enumerate(uklad):
        st = dict(OPIS, bold='true') if gruby else OPIS
        o = [text(0, 0, W - KW, 7, opis, **st)]
        if pole:
            o.append(text(W - KW, 0, KW, 7, '[%s."%s"]' % (ST, pole), **kwota))
        else:
            o.append(text(W - KW, 0, KW, 7, '', frame='all', size=8, stretch='true'))
        b.append(band('masterData', 'Wiersz%d' % (i + 1), 7, o, dataSet=ST))
    return b

def uwagi():
    return band('masterData', 'Uwagi', 9, [
        text(0, 2, W, 3.5, 'Uwagi:', size=7, bold='true'),
        text(0, 5.5, W, 3.5, '[%s."UWAGI"]' % ST, size=7, wrap='true', stretch='true'),
    ], dataSet=ST, printIf='%s."UWAGI" <> \'\'' % ST)

def strona(nazwa, uklad, kwota, jednostka, elektroniczne):
    b = [band('title', 'Naglowek', 36, tytul(srodek(jednostka), H1, szer=W, lewa=62.0, prawa=50.0, czastkowe=False))]
    b.append(glowka())
    b += wiersze(uklad, kwota)
    b.append(uwagi())
    b.append(podpisy(elektroniczne, H1, '', szer=W, boks=62.0, skreslenia=False))
    b.append(stopka_strony(FORM, szer=W))
    return page(nazwa, b, orientation='portrait')

ZLOTE = 'w złotych z groszami'
ROUNDED = '[jednostkaKwot]'

def formularz(nazwy, tytul_wydruku, strony):
    for nazwa in nazwy:
        elektroniczne = nazwa.endswith('_epodpis.frf')
        t = tytul_wydruku + (' (podpisane elektronicznie)' if elektroniczne else '')
        zapisz(OUT, [nazwa], report(t, [strona(n, u, k, j, elektroniczne) for n, u, k, j in strony]))

def obie(nazwa):
    return [nazwa + '.frf', nazwa + '_epodpis.frf']

formularz(obie('qv_frSprST'), 'Sprawozdanie Rb-ST', [('Sprawozdanie', PIERWSZY, DOKLADNA, ZLOTE)])
formularz(obie('qv_frSprST_2007'), 'Sprawozdanie Rb-ST', [('Sprawozdanie', DRUGI, DOKLADNA, ZLOTE)])
formularz(obie('qv_frSprST_2010'), 'Sprawozdanie Rb-ST', [('Sprawozdanie', TRZECI, DOKLADNA, ZLOTE)])
formularz(obie('qv_frSprST_2014'), 'Sprawozdanie Rb-ST', [('Sprawozdanie', CZWARTY, DOKLADNA, ZLOTE)])
formularz(obie('qv_frSprST_1'), 'Sprawozdanie Rb-ST (zaokrąglone)', [('Sprawozdanie', PIERWSZY, ZAOKRAGLONA, ROUNDED)])
formularz(obie('qv_frSprST_1_2007'), 'Sprawozdanie Rb-ST (zaokrąglone)',
          [('Uklad2008', DRUGI, ZAOKRAGLONA, ROUNDED), ('Uklad2010', TRZECI, ZAOKRAGLONA, ROUNDED),
           ('Uklad2014', CZWARTY, ZAOKRAGLONA, ROUNDED)])
