#!/usr/bin/env python3
"""Writes the Rb-Z print templates (the 2008 form) into the folder given (data/FRM), one file per layout
of the form, as the periods have it:
- "qv_frSprZ_03.frf", 2008-2009: parts A, B, C with the European Union row, D the contract list;
- "qv_frSprZ.frf", 2010 to 2013-09-30: part C loses the European Union row, part E the interest;
- "qv_frSprZ2013.frf", from 2013-10-01: part C2, the amounts of part D instead of the contract list
  and, in the annual report, part F, the list of the units the report covers;
- "qv_frSprZ_epodpis.frf": the latest layout signed electronically.
Every table row is a data band of its own over the report's one row, so that a caption or an amount
that wraps grows its row and nothing below it; a part's head prints with its first row.
Run: python3 tools/szablony_rbz.py data/FRM
"""
import sys

from szablony_frf import band, page, podpisy, report, stopka_strony, text, tytul, zapisz

OUT = sys.argv[1]
W = 277.0          # printable width of A4 landscape with 10 mm margins
H1 = 'frDBDataSet1'
Z, KP, ZB, JEDN = 'frZ', 'frZKP', 'frZZB', 'frZJednostki'
FORM = 'Rb-Z'

HEAD = dict(frame='all', size=6, align='center', valign='center', wrap='true', shrink='true')
NR = dict(frame='all', size=5.5, align='center', valign='center')
# Zero prints as an empty cell, as on the form a clerk fills in.
KWOTA = dict(frame='all', size=6.5, align='right', format='#,##0.00;-#,##0.00;', shrink='true', stretch='true')
OPIS = dict(frame='all', size=6.5, wrap='true', stretch='true')

# A part's title stands 3 mm below what precedes it; its heads follow at TYTUL_CZESCI.
TYTUL_CZESCI = 8.0

def napis_czesci(napis):
    return text(0, 3, W, 4.5, napis, size=8, bold='true', wrap='true', shrink='true')

def pole(ds, p):
    return '[%s."%s"]' % (ds, p)

def przesun(obiekty, dy):
    """The heads written from their own top, moved below the part's title."""
    out = []
    for x, y, w, h, t, a in obiekty:
        out.append(text(x, y + dy, w, h, t, **a))
    return out

class Tabela:
    """A table of one part: its data set, the code and caption columns, the amount columns; its rows
    are data bands named after the part."""
    def __init__(self, nazwa, ds, szer_symbolu, szer_opisu, kolumny):
        self.nazwa, self.ds = nazwa, ds
        self.szer_symbolu, self.szer_opisu = szer_symbolu, szer_opisu
        self.kolumny = kolumny                   # amount widths, left to right
        self.x = []
        x = szer_symbolu + szer_opisu
        for w in kolumny:
            self.x.append(x)
            x += w
        self.bandy = 0

    def glowka(self, tytul_czesci, komorki, wysokosc):
        """The title and the heads (x, y, w, h, text, attrs relative to the heads' top), then the row
        of column numbers."""
        dy = TYTUL_CZESCI
        o = [napis_czesci(tytul_czesci)]
        o += przesun(komorki, dy)
        h = dy + wysokosc
        o.append(text(0, h, self.szer_symbolu + self.szer_opisu, 3.5, '1', **NR))
        for i, (x, w) in enumerate(zip(self.x, self.kolumny)):
            o.append(text(x, h, w, 3.5, str(i + 2), **NR))
        h += 3.5
        return band('groupHeader', 'Glowka' + self.nazwa, h, o, condition="'%s'" % self.nazwa)

    def wiersz(self, symbol, opis, komorki, wysokosc=4.5, gruby=False):
        """One row: komorki lists per amount column a field or 'X' (a cell not filled in); a sum row has
        its caption in bold."""
        self.bandy += 1
        st = dict(bold='true') if gruby else {}
        o = []
        if self.szer_symbolu:
            o.append(text(0, 0, self.szer_symbolu, wysokosc, symbol, align='center', **dict(OPIS, **st)))
        o.append(text(self.szer_symbolu, 0, self.szer_opisu, wysokosc, opis, **dict(OPIS, **st)))
        for x, w, k in zip(self.x, self.kolumny, komorki):
            if k == 'X':
                o.append(text(x, 0, w, wysokosc, 'X', frame='all', size=6.5, align='center', stretch='true'))
            else:
                o.append(text(x, 0, w, wysokosc, pole(self.ds, k), **KWOTA))
        return band('masterData', '%s%d' % (self.nazwa, self.bandy), wysokosc, o, dataSet=self.ds)

def naglowek_rozpiety(t, od, do, y, h, napis, **a):
    """A head over the amount columns od..do (numbers of the form, 2 = the first amount column)."""
    x = t.x[od - 2]
    w = t.x[do - 2] + t.kolumny[do - 2] - x
    return (x, y, w, h, napis, dict(HEAD, **a))

def kolumna(t, nr, y, h, napis, **a):
    return naglowek_rozpiety(t, nr, nr, y, h, napis, **a)

# ---- part A: liabilities by debt title ------------------------------------------------------------

SUFIKSY_A = ['', 'KO', 'KF', 'KR', 'KP', 'KS', 'KU', 'KC', 'KK', 'KI', 'KB', 'KG', 'KD', 'ZO', 'ZZ', 'ZF']
WIERSZE_A = [
    ('E', 'E', 'Zobowiązania według tytułów dłużnych (E1+E2+E3+E4)', True),
    ('E1', 'E1', 'papiery wartościowe (E1.1+E1.2)', True),
    ('E1.1', 'E11', 'krótkoterminowe', False),
    ('E1.2', 'E12', 'długoterminowe', False),
    ('E2', 'E2', 'kredyty i pożyczki (E2.1+E2.2)', True),
    ('E2.1', 'E21', 'krótkoterminowe', False),
    ('E2.2', 'E22', 'długoterminowe', False),
    ('E3', 'E3', 'przyjęte depozyty', True),
    ('E4', 'E4', 'wymagalne zobowiązania (E4.1+E4.2)', True),
    ('E4.1', 'E41', 'z tytułu dostaw towarów i usług', False),
    ('E4.2', 'E42', 'pozostałe', False),
]

def czesc_a():
    # The totals (columns 2 to 5) hold the largest amounts: each takes 9 999 999 999,99 at the
    # amounts' own size; the other twelve share what is left.
    symbol, opis, suma = 7.0, 33.0, 22.5
    t = Tabela('A', Z, symbol, opis, [suma] * 4 + [(W - symbol - opis - 4 * suma) / 12] * 12)
    hg = 26.0
    k = [(0, 0, symbol + opis, hg, 'Wyszczególnienie', dict(HEAD, bold='true')),
         kolumna(t, 2, 0, hg, 'Kwota zadłużenia ogółem (kol. 3+15)', bold='true'),
         naglowek_rozpiety(t, 3, 14, 0, 5, 'Zobowiązania wobec podmiotów krajowych'),
         kolumna(t, 3, 5, hg - 5, 'ogółem (kol. 4 + 9 + 10 + 11 + 12 + 13 + 14)'),
         naglowek_rozpiety(t, 4, 8, 5, 5, 'sektor finansów publicznych'),
         kolumna(t, 4, 10, hg - 10, 'ogółem (kol. 5+6+7+8)'),
         kolumna(t, 5, 10, hg - 10, 'grupa I'),
         kolumna(t, 6, 10, hg - 10, 'grupa II'),
         kolumna(t, 7, 10, hg - 10, 'grupa III'),
         kolumna(t, 8, 10, hg - 10, 'grupa IV'),
         kolumna(t, 9, 5, hg - 5, 'bank centralny'),
         kolumna(t, 10, 5, hg - 5, 'banki'),
         kolumna(t, 11, 5, hg - 5, 'pozostałe krajowe instytucje finansowe'),
         kolumna(t, 12, 5, hg - 5, 'przedsiębiorstwa niefinansowe'),
         kolumna(t, 13, 5, hg - 5, 'gospodarstwa domowe'),
         kolumna(t, 14, 5, hg - 5, 'instytucje niekomercyjne działające na rzecz gospodarstw domowych'),
         naglowek_rozpiety(t, 15, 17, 0, 5, 'Zobowiązania wobec podmiotów zagranicznych'),
         kolumna(t, 15, 5, hg - 5, 'ogółem (kol. 16+17)'),
         kolumna(t, 16, 5, hg - 5, 'podmioty należące do strefy euro'),
         kolumna(t, 17, 5, hg - 5, 'pozostałe podmioty zagraniczne')]
    b = [t.glowka('A. ZOBOWIĄZANIA WEDŁUG TYTUŁÓW DŁUŻNYCH', k, hg)]
    for symbol, kod, opis, gruby in WIERSZE_A:
        b.append(t.wiersz(symbol, opis, [kod + s for s in SUFIKSY_A], gruby=gruby))
    return b

# ---- part B: sureties and guarantees --------------------------------------------------------------

def czesc_b():
    t = Tabela('B', Z, 9.0, W - 9.0 - 7 * 22.0, [22.0] * 7)
    hg = 14.0
    k = [(0, 0, t.szer_symbolu + t.szer_opisu, hg, 'Wyszczególnienie', dict(HEAD, bold='true')),
         kolumna(t, 2, 0, hg, 'Ogółem (kol. 3+8)', bold='true'),
         kolumna(t, 3, 0, hg, 'podmioty sektora finansów publicznych (kol. 4+5+6+7)'),
         kolumna(t, 4, 0, hg, 'grupa I'),
         kolumna(t, 5, 0, hg, 'grupa II'),
         kolumna(t, 6, 0, hg, 'grupa III'),
         kolumna(t, 7, 0, hg, 'grupa IV'),
         kolumna(t, 8, 0, hg, 'pozostałe podmioty')]
    b = [t.glowka('B. PORĘCZENIA I GWARANCJE', k, hg)]
    for symbol, kod, opis in [
            ('F1', 'F2', 'wartość nominalna niewymagalnych zobowiązań z tytułu udzielonych poręczeń i gwarancji na koniec '
                         'okresu sprawozdawczego'),
            ('F2', 'F8', 'wartość nominalna wymagalnych zobowiązań z tytułu udzielonych poręczeń i gwarancji na koniec '
                         'okresu sprawozdawczego'),
            ('F3', 'F12', 'wartość poręczeń i gwarancji udzielonych w okresie sprawozdawczym')]:
        b.append(t.wiersz(symbol, opis, [kod + s for s in ['', 'F', 'R', 'P', 'S', 'U', 'I']]))
    return b

# ---- part C: credits and loans ------------------------------------------------------------------

C1_2013 = ('C1. KREDYTY I POŻYCZKI ORAZ WYEMITOWANE PAPIERY WARTOŚCIOWE NA REALIZACJĘ PROGRAMÓW, PROJEKTÓW LUB '
           'ZADAŃ FINANSOWANYCH Z UDZIAŁEM ŚRODKÓW, O KTÓRYCH MOWA W ART. 5 UST. 1 PKT 2')

def czesc_c(z_unia, tytul_czesci='C. KREDYTY I POŻYCZKI'):
    t = Tabela('C', KP, 9.0, W - 9.0 - 4 * 32.0, [32.0] * 4)
    hg = 10.0
    k = [(0, 0, t.szer_symbolu + t.szer_opisu, hg, 'Wyszczególnienie', dict(HEAD, bold='true')),
         naglowek_rozpiety(t, 2, 3, 0, 4, 'z budżetu państwa'),
         kolumna(t, 2, 4, hg - 4, 'ogółem'),
         kolumna(t, 3, 4, hg - 4, 'w tym długoterminowe'),
         naglowek_rozpiety(t, 4, 5, 0, 4, 'z innych źródeł'),
         kolumna(t, 4, 4, hg - 4, 'ogółem'),
         kolumna(t, 5, 4, hg - 4, 'w tym długoterminowe')]
    b = [t.glowka(tytul_czesci, k, hg)]
    b.append(t.wiersz('C1', 'Ogółem kredyty i pożyczki, z tego:', ['KPB', 'KPBD', 'KPI', 'KPID'], gruby=True))
    # The co-financing row has no state-budget cells since 2006-06-01.
    b.append(t.wiersz('C1.1', 'na współfinansowanie (udział własny)', ['X', 'X', 'KPI1', 'KPI1D']))
    if z_unia:
        b.append(t.wiersz('C1.2', 'na pokrycie wydatków finansowanych z budżetu Unii Europejskiej',
                          ['KPB2', 'KPB2D', 'KPI2', 'KPI2D']))
    return b

def tabela_opisowa(nazwa, tytul_czesci, szer_kolumny, glowki, hg, wiersze):
    """A table of parts C to E with captions only, no row symbols: glowki heads its amount columns,
    wiersze lists (caption, cells) rows."""
    t = Tabela(nazwa, KP, 0.0, W - len(glowki) * szer_kolumny, [szer_kolumny] * len(glowki))
    k = [(0, 0, t.szer_opisu, hg, 'Wyszczególnienie', dict(HEAD, bold='true'))]
    k += [kolumna(t, i + 2, 0, hg, g) for i, g in enumerate(glowki)]
    return [t.glowka(tytul_czesci, k, hg)] + [t.wiersz('', opis, komorki) for opis, komorki in wiersze]

def czesc_c2():
    return tabela_opisowa('C2', 'C2. DODATKOWE DANE UZUPEŁNIAJĄCE', 40.0, ['Plan', 'Wykonanie'], 6.0, [
        ('1. Wykup papierów wartościowych, spłata kredytów i pożyczek', ['KP_C1', 'KP_C2']),
        ('2. Przejęte zadłużenie SPZOZ na koniec okresu sprawozdawczego', ['X', 'KP_C3']),
        ('3. Wykup obligacji nominowanych w walutach obcych wyemitowanych', ['KP_C4', 'KP_C5']),
        ('4. Zobowiązania związku współtworzonego przez jednostkę samorządu', ['KP_C6', 'KP_C7'])])

# ---- part D: contracts for later years (the list) and, from 2013-10-01, the short-term amounts ---------

DATA = dict(frame='all', size=6.5, align='center', format='dd.mm.yyyy', stretch='true')

def czesc_d_lista():
    lp = 10.0
    kw, dt = 36.0, (W - lp - 2 * 36.0) / 6
    xs = []
    x = lp
    for _ in range(2):
        xs.append((x, kw))
        x += kw
        for _ in range(3):
            xs.append((x, dt))
            x += dt
    hg = 12.0
    o = [napis_czesci('D. ZOBOWIĄZANIA Z TYTUŁU UMÓW, KTÓRYCH REALIZACJA NASTĄPI W LATACH NASTĘPNYCH')]
    y = TYTUL_CZESCI
    o.append(text(0, y, lp, hg, 'Lp.', **dict(HEAD, bold='true')))
    for i, grupa in enumerate(['Zadania bieżące', 'Zadania inwestycyjne']):
        x0 = xs[4 * i][0]
        o.append(text(x0, y, kw + 3 * dt, 4, grupa, **dict(HEAD, bold='true')))
        for j, napis in enumerate(['Wartość nominalna', 'Data zaciągnięcia zobowiązania (podpisania umowy)',
                                   'Data rozpoczęcia spłaty', 'Data zakończenia spłaty']):
            xx, ww = xs[4 * i + j]
            o.append(text(xx, y + 4, ww, hg - 4, napis, **HEAD))
    o.append(text(0, y + hg, lp, 3.5, '1', **NR))
    for n, (xx, ww) in enumerate(xs):
        o.append(text(xx, y + hg, ww, 3.5, str(n + 2), **NR))
    b = [band('groupHeader', 'GlowkaD', y + hg + 3.5, o, condition="'D'")]
    wiersz = [text(0, 0, lp, 4.5, pole(ZB, 'LP'), frame='all', size=6.5, align='center', stretch='true')]
    for i, pola in enumerate([['ZBAN', 'ZBAP', 'ZBAS', 'ZBAZ'], ['ZBBN', 'ZBBP', 'ZBBS', 'ZBBZ']]):
        for j, p in enumerate(pola):
            xx, ww = xs[4 * i + j]
            wiersz.append(text(xx, 0, ww, 4.5, pole(ZB, p), **(KWOTA if j == 0 else DATA)))
    b.append(band('masterData', 'Umowy', 4.5, wiersz, dataSet=ZB))
    return b

def czesc_d_kwoty():
    return tabela_opisowa('D', 'D. ZOBOWIĄZANIA KRÓTKOTERMINOWE PRZEJĘTE I ZRESTRUKTURYZOWANE', 40.0,
                          ['kwota zobowiązania ogółem'], 6.0, [
                              ('krótkoterminowe zobowiązania przejęte przez instytucje finansowe', ['KP_D1']),
                              ('krótkoterminowe zobowiązania zrestrukturyzowane', ['KP_D2'])])

# ---- part E: interest (from 2010) -------------------------------------------------------------------

def czesc_e():
    return tabela_opisowa('E', 'E. ZOBOWIĄZANIA Z TYTUŁU ODSETEK JEDNOSTEK Z OSOBOWOŚCIĄ PRAWNĄ', 45.0,
                          ['kwota zobowiązania ogółem', 'odsetki naliczone od zobowiązań niewymagalnych',
                           'odsetki naliczone od zobowiązań wymagalnych'], 10.0,
                          [('Wartość odsetek', ['KPB2', 'KPB2D', 'KPI2'])])

# ---- part F: the units of the annual report (from 2013-10-01) ---------------------------------------

def czesc_f():
    """The list prints when the report has one: the form keeps it for the annual report only."""
    lp, regon = 16.0, 30.0
    hg = 5.0
    y = TYTUL_CZESCI
    o = [napis_czesci('F. LISTA JEDNOSTEK SPORZĄDZAJĄCYCH SPRAWOZDANIA'),
         text(0, y, lp, hg, 'Lp.', **dict(HEAD, bold='true')),
         text(lp, y, regon, hg, 'REGON', **dict(HEAD, bold='true')),
         text(lp + regon, y, W - lp - regon, hg, 'Nazwa jednostki', **dict(HEAD, bold='true'))]
    b = [band('groupHeader', 'GlowkaF', y + hg, o, condition="'F'")]
    b.append(band('masterData', 'Jednostki', 4.5, [
        text(0, 0, lp, 4.5, pole(JEDN, 'LP'), frame='all', size=6.5, align='left', wrap='true', shrink='true', stretch='true'),
        text(lp, 0, regon, 4.5, pole(JEDN, 'QVREGON') + pole(JEDN, 'QVREGON_2'), frame='all', size=6.5, align='center',
             wrap='true', shrink='true', stretch='true'),
        text(lp + regon, 0, W - lp - regon, 4.5, pole(JEDN, 'URZAD'), **OPIS),
    ], dataSet=JEDN))
    return b

# ---- the whole form -----------------------------------------------------------------------------

TYTUL = 'KWARTALNE SPRAWOZDANIE O STANIE ZOBOWIĄZAŃ WEDŁUG TYTUŁÓW DŁUŻNYCH ORAZ PORĘCZEŃ I GWARANCJI'

def srodek_formularza():
    return [
        text(95, 0, 120, 7, FORM, size=14, bold='true', align='center'),
        text(95, 8, 120, 8, TYTUL, size=8, bold='true', align='center', wrap='true', shrink='true'),
        text(95, 17.5, 120, 4, 'według stanu na dzień [data1] [rok1] r.', size=8, align='center'),
        text(95, 22, 120, 3.5, 'w złotych z groszami', size=6, italic='true', align='center'),
    ]

def uwagi():
    return band('masterData', 'Uwagi', 9, [
        text(0, 2, W, 3.5, 'Uwagi:', size=7, bold='true'),
        text(0, 5.5, W, 3.5, pole(Z, 'UWAGI'), size=6.5, wrap='true', stretch='true'),
    ], dataSet=Z, printIf='%s."UWAGI" <> \'\'' % Z)

def formularz(czesci, elektroniczne=False):
    b = [band('title', 'Naglowek', 35, tytul(srodek_formularza(), H1))]
    for czesc in czesci:
        b += czesc
    b.append(uwagi())
    b.append(podpisy(elektroniczne, H1, 'X – pozycji nie wypełnia się.', skreslenia=False))
    b.append(stopka_strony(FORM))
    return page('Sprawozdanie', b)

def uklad_2008():
    return [czesc_a(), czesc_b(), czesc_c(True), czesc_d_lista()]

def uklad_2010():
    return [czesc_a(), czesc_b(), czesc_c(False), czesc_d_lista(), czesc_e()]

def uklad_2013():
    return [czesc_a(), czesc_b(), czesc_c(False, C1_2013), czesc_c2(), czesc_d_kwoty(), czesc_e(), czesc_f()]

zapisz(OUT, ['qv_frSprZ_03.frf'], report('Sprawozdanie Rb-Z', [formularz(uklad_2008())]))
zapisz(OUT, ['qv_frSprZ.frf'], report('Sprawozdanie Rb-Z', [formularz(uklad_2010())]))
zapisz(OUT, ['qv_frSprZ2013.frf'], report('Sprawozdanie Rb-Z', [formularz(uklad_2013())]))
zapisz(OUT, ['qv_frSprZ_epodpis.frf'], report('Sprawozdanie Rb-Z (podpisane elektronicznie)', [formularz(uklad_2013(), True)]))
