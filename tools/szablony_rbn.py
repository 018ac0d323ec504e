#!/usr/bin/env python3
"""Writes the print templates of Rb-N (the receivables report, parts A and B) and of Rb-ZN (the State
Treasury liabilities and receivables) into the folder given (data/FRM):
- "qv_frSprN21_1.frf", 2008-2009, and "qv_frSprN21.frf", from 2010: the form with its full head;
- "qv_frSprN21A.frf": the same with a simplified head (the unit and the period on one line);
- "qv_frSprN21_epodpis.frf": signed electronically;
- "qv_frSprZN2.frf" and "qv_frSprZN2_epodpis.frf": Rb-ZN of one budget part.
The rows are the report's positions: one data band per part over the print module's rows of that part
("frDBDataSet2" part A, "frDBDataSet3" part B), the position's name in the first column.
Run: python3 tools/szablony_rbn.py data/FRM
"""
import sys

from szablony_frf import band, page, podpisy, report, stopka_strony, text, tytul, zapisz

OUT = sys.argv[1]
W = 277.0          # printable width of A4 landscape with 10 mm margins
H1 = 'frDBDataSet1'
A, B = 'frDBDataSet2', 'frDBDataSet3'

HEAD = dict(frame='all', size=5.5, align='center', valign='center', wrap='true', shrink='true')
NR = dict(frame='all', size=5.5, align='center', valign='center')
# Zero prints as an empty cell, as on the form a clerk fills in.
KWOTA = dict(frame='all', size=6, align='right', format='#,##0.00;-#,##0.00;', shrink='true', stretch='true')
OPIS = dict(frame='all', size=6.5, wrap='true', stretch='true')
TYTUL_CZESCI = 8.0

SEKTORY = ['K_0', 'KO', 'KF', 'KR', 'KP', 'KS', 'KU', 'KC', 'KK', 'KI', 'KB', 'KG', 'KD', 'ZO', 'ZZ', 'ZF']
PORECZENIA = ['K_0', 'F', 'R', 'P', 'S', 'U', 'Z']

def pole(ds, p):
    return '[%s."%s"]' % (ds, p)

class Tabela:
    """A part: its data set, the width of the position column and its amount columns."""
    def __init__(self, nazwa, ds, szer_opisu, pola):
        self.nazwa, self.ds, self.pola = nazwa, ds, pola
        self.szer_opisu = szer_opisu
        self.szer = (W - szer_opisu) / len(pola)
        self.x = [szer_opisu + i * self.szer for i in range(len(pola))]

    def rozpiety(self, od, do, y, h, napis, **a):
        """A head over the form's columns od..do (2 = the first amount column)."""
        x = self.x[od - 2]
        return text(x, y, (do - od + 1) * self.szer, h, napis, **dict(HEAD, **a))

    def glowka(self, tytul_czesci, komorki, wysokosc):
        o = [text(0, 3, W, 4.5, tytul_czesci, size=8, bold='true', wrap='true', shrink='true')]
        o.append(text(0, TYTUL_CZESCI, self.szer_opisu, wysokosc, 'Wyszczególnienie', **dict(HEAD, bold='true')))
        o += komorki
        h = TYTUL_CZESCI + wysokosc
        o.append(text(0, h, self.szer_opisu, 3.5, '1', **NR))
        for i, x in enumerate(self.x):
            o.append(text(x, h, self.szer, 3.5, str(i + 2), **NR))
        return band('groupHeader', 'Glowka' + self.nazwa, h + 3.5, o, condition="'%s'" % self.nazwa)

    def wiersze(self):
        o = [text(0, 0, self.szer_opisu, 4.5, pole(self.ds, 'NAZWA'), **OPIS)]
        for x, p in zip(self.x, self.pola):
            o.append(text(x, 0, self.szer, 4.5, pole(self.ds, p), **KWOTA))
        return band('masterData', 'Wiersze' + self.nazwa, 4.5, o, dataSet=self.ds)

def glowki_sektorow(t, y0, hg, ogolem, krajowi, zagraniczni):
    """The heads of the sixteen sector columns: the total, the domestic and the foreign ones."""
    y = TYTUL_CZESCI + y0
    k = [t.rozpiety(2, 2, y, hg, ogolem, bold='true'),
         t.rozpiety(3, 14, y, 5, krajowi),
         t.rozpiety(3, 3, y + 5, hg - 5, 'ogółem (kol. 4+9+10+11+12+13+14)'),
         t.rozpiety(4, 8, y + 5, 5, 'sektor finansów publicznych'),
         t.rozpiety(4, 4, y + 10, hg - 10, 'ogółem (kol. 5+6+7+8)')]
    for i, g in enumerate(['grupa I', 'grupa II', 'grupa III', 'grupa IV']):
        k.append(t.rozpiety(5 + i, 5 + i, y + 10, hg - 10, g))
    for i, g in enumerate(['bank centralny', 'banki', 'pozostałe krajowe instytucje finansowe', 'przedsiębiorstwa niefinansowe',
                           'gospodarstwa domowe', 'instytucje niekomercyjne działające na rzecz gospodarstw domowych']):
        k.append(t.rozpiety(9 + i, 9 + i, y + 5, hg - 5, g))
    k += [t.rozpiety(15, 17, y, 5, zagraniczni),
          t.rozpiety(15, 15, y + 5, hg - 5, 'ogółem (kol. 16+17)'),
          t.rozpiety(16, 16, y + 5, hg - 5, 'podmioty należące do strefy euro'),
          t.rozpiety(17, 17, y + 5, hg - 5, 'pozostałe podmioty zagraniczne')]
    return k

def czesc_sektorowa(nazwa, ds, tytul_czesci, ogolem, krajowi, zagraniczni):
    t = Tabela(nazwa, ds, 61.0, SEKTORY)
    hg = 26.0
    return [t.glowka(tytul_czesci, glowki_sektorow(t, 0, hg, ogolem, krajowi, zagraniczni), hg), t.wiersze()]

def czesc_poreczen():
    t = Tabela('B', B, 109.0, PORECZENIA)
    hg = 16.0
    y = TYTUL_CZESCI
    k = [t.rozpiety(2, 2, y, hg, 'kwota należności ogółem (kol. 3+8)', bold='true'),
         t.rozpiety(3, 8, y, 5, 'dłużnicy'),
         t.rozpiety(3, 3, y + 5, hg - 5, 'podmioty sektora finansów publicznych (kol. 4+5+6+7)')]
    for i, g in enumerate(['grupa I', 'grupa II', 'grupa III', 'grupa IV', 'bank centralny']):
        k.append(t.rozpiety(4 + i, 4 + i, y + 5, hg - 5, g))
    return [t.glowka('B. NALEŻNOŚCI Z TYTUŁU UDZIELONYCH PORĘCZEŃ I GWARANCJI', k, hg), t.wiersze()]

def uwagi(ds):
    """The remarks of the rows, each after its position's name."""
    return band('masterData', 'Uwagi' + ds, 4, [
        text(0, 0, 61, 4, pole(ds, 'NAZWA'), size=6.5, wrap='true', stretch='true'),
        text(61, 0, W - 61, 4, pole(ds, 'UWAGI'), size=6.5, wrap='true', stretch='true'),
    ], dataSet=ds, printIf='%s."UWAGI" <> \'\'' % ds)

def naglowek_uwag():
    return band('groupHeader', 'NaglowekUwag', 7, [text(0, 2, W, 4.5, 'Uwagi:', size=7, bold='true')], condition="'U'")

def srodek(symbol, tytul_formularza, czesc_budzetu=False):
    o = [text(95, 0, 120, 7, symbol, size=14, bold='true', align='center'),
         text(95, 8, 120, 8, tytul_formularza, size=8, bold='true', align='center', wrap='true', shrink='true'),
         text(95, 17.5, 120, 4, 'według stanu na dzień [data1] [rok1] r.', size=8, align='center'),
         text(95, 22, 120, 3.5, 'w złotych z groszami', size=6, italic='true', align='center')]
    if czesc_budzetu:
        o.append(text(95, 25.5, 120, 3.5, 'Część budżetowa: [%s."CZESC"]' % A, size=7, bold='true', align='center'))
    return o

def naglowek_uproszczony(symbol, tytul_formularza):
    return band('title', 'Naglowek', 16, [
        text(0, 0, W, 6, symbol + ' ' + tytul_formularza, size=10, bold='true', align='center', wrap='true', shrink='true'),
        text(0, 7, W, 4.5, '[nazwa_qv]   REGON [regon]   według stanu na dzień [data1] [rok1] r.   w złotych z groszami',
             size=8, align='center', wrap='true', shrink='true'),
        text(0, 11.5, W, 4.5, '[spraw_puste]', size=8, bold='true', color='#c00000'),
    ])

def formularz(symbol, tytul_formularza, czesci, elektroniczne=False, uproszczony=False, czesc_budzetu=False):
    if uproszczony:
        b = [naglowek_uproszczony(symbol, tytul_formularza)]
    else:
        b = [band('title', 'Naglowek', 35, tytul(srodek(symbol, tytul_formularza, czesc_budzetu), H1))]
    for czesc in czesci:
        b += czesc
    b += [naglowek_uwag(), uwagi(A), uwagi(B)]
    b.append(podpisy(elektroniczne, H1, 'Kolumny sum wypełnia się zgodnie z numerami kolumn podanymi w nagłówkach.',
                     skreslenia=False))
    b.append(stopka_strony(symbol))
    return page('Sprawozdanie', b)

RBN = 'Rb-N'
RBN_2008 = 'KWARTALNE SPRAWOZDANIE O STANIE NALEŻNOŚCI'
RBN_2010 = 'KWARTALNE SPRAWOZDANIE O STANIE NALEŻNOŚCI ORAZ WYBRANYCH AKTYWÓW FINANSOWYCH'

def czesci_rbn():
    return [czesc_sektorowa('A', A, 'A. NALEŻNOŚCI ORAZ WYBRANE AKTYWA FINANSOWE', 'kwota należności ogółem (kol. 3+15)',
                            'dłużnicy krajowi', 'dłużnicy zagraniczni'),
            czesc_poreczen()]

RBZN = 'Rb-ZN'
RBZN_TYTUL = 'KWARTALNE SPRAWOZDANIE O STANIE ZOBOWIĄZAŃ ORAZ NALEŻNOŚCI SKARBU PAŃSTWA'

def czesci_rbzn():
    return [czesc_sektorowa('A', A, 'A. ZOBOWIĄZANIA WEDŁUG TYTUŁÓW DŁUŻNYCH', 'kwota zadłużenia ogółem (kol. 3+15)',
                            'wierzyciele krajowi', 'wierzyciele zagraniczni'),
            czesc_sektorowa('B', B, 'B. NALEŻNOŚCI ORAZ WYBRANE AKTYWA FINANSOWE', 'kwota należności ogółem (kol. 3+15)',
                            'dłużnicy krajowi', 'dłużnicy zagraniczni')]

zapisz(OUT, ['qv_frSprN21_1.frf'], report('Sprawozdanie Rb-N', [formularz(RBN, RBN_2008, czesci_rbn())]))
zapisz(OUT, ['qv_frSprN21.frf'], report('Sprawozdanie Rb-N', [formularz(RBN, RBN_2010, czesci_rbn())]))
zapisz(OUT, ['qv_frSprN21A.frf'], report('Sprawozdanie Rb-N (nagłówek uproszczony)',
                                         [formularz(RBN, RBN_2010, czesci_rbn(), uproszczony=True)]))
zapisz(OUT, ['qv_frSprN21_epodpis.frf'], report('Sprawozdanie Rb-N (podpisane elektronicznie)',
                                                [formularz(RBN, RBN_2010, czesci_rbn(), elektroniczne=True)]))
zapisz(OUT, ['qv_frSprZN2.frf'], report('Sprawozdanie Rb-ZN', [formularz(RBZN, RBZN_TYTUL, czesci_rbzn(), czesc_budzetu=True)]))
zapisz(OUT, ['qv_frSprZN2_epodpis.frf'], report('Sprawozdanie Rb-ZN (podpisane elektronicznie)',
                                                [formularz(RBZN, RBZN_TYTUL, czesci_rbzn(), elektroniczne=True, czesc_budzetu=True)]))
