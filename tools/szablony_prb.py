#!/usr/bin/env python3
"""Writes the print templates of the public-debt reports of a group of units into the folder given
(data/FRM), A4 landscape, each also signed electronically ("_epodpis"):
- "qv_frSprPRBN.frf": the receivables by title, 8 rows by 12 sectors of the debtor (data set
  "frDBDataSet2", the version's QVPRBN row);
- "qv_frSprPRBZ.frf": the liabilities by debt title (8 x 12, "frdsPRBZE"), the sureties and
  guarantees (7 x 6, "frdsPRBZF"), the issued securities ("frdsPRBZP") and the foreign credits
  ("frdsPRBZK").
Both print the group's full name ("frdsS_DDB"), the unit, the period, the remarks, the signatories
and "stopka"; the header is "frDBDataSet1".
Run: python3 tools/szablony_prb.py data/FRM
"""
import sys

from szablony_frf import band, page, podpisy, report, stopka_strony, text, tytul, zapisz

OUT = sys.argv[1]
W = 277.0
H1 = 'frDBDataSet1'
GRUPA = 'frdsS_DDB'
HEAD = dict(frame='all', size=5.5, align='center', valign='center', wrap='true', shrink='true')
NR = dict(frame='all', size=5, align='center', valign='center')
KWOTA = dict(frame='all', size=6, align='right', valign='center', format='#,##0.00;-#,##0.00;', shrink='true', stretch='true')
OPIS = dict(frame='all', size=6.5, valign='center', wrap='true', stretch='true')
DATA = dict(frame='all', size=6.5, align='center', valign='center', format='yyyy-mm-dd', stretch='true')
TEKST = dict(frame='all', size=6.5, align='center', valign='center', stretch='true')

WIERSZE = ['', '1', '11', '2', '21', '3', '4', '41']
SEKTORY = ['', 'KO', 'KF', 'KR', 'KP', 'KS', 'KU', 'KC', 'KK', 'ZO', 'ZZ', 'ZF']

def pole(ds, p):
    return '[%s."%s"]' % (ds, p)

def srodek(symbol, tytul_formularza):
    x, w = 95.0, 120.0
    return [
        text(x, 0, w, 7, symbol, size=12, bold='true', align='center'),
        text(x, 8, w, 8, tytul_formularza, size=8, bold='true', align='center', wrap='true', shrink='true'),
        text(x, 17.5, w, 4, 'za okres od początku roku do dnia [data1] [rok1] r.', size=8, align='center'),
        text(x, 22, w, 3.5, 'w złotych z groszami', size=6, italic='true', align='center'),
    ]

def naglowek(symbol, tytul_formularza):
    return band('title', 'Naglowek', 35, tytul(srodek(symbol, tytul_formularza), H1, czastkowe=False))

def grupa():
    return band('masterData', 'Grupa', 10, [
        text(0, 0.5, 28, 5, 'Grupa jednostek:', size=8, bold='true'),
        text(28, 0.5, W - 28, 9, pole(GRUPA, 'NAZWA'), size=8, wrap='true', shrink='true'),
    ], dataSet=GRUPA)

def siatka(litera, ds, tytuly, naglowki, rozpiecia, opis=58.0, prefiks='Siatka', czesc=''):
    """A fixed grid of one row's amounts: the part's title, a heading (with spanning headings over
    groups of columns), the numbers of the columns, then a band per row."""
    kol = len(naglowki)
    szer = (W - opis) / kol
    xs = [opis + i * szer for i in range(kol)]
    y0 = 7.0 if czesc else 0.0
    hr = 4.0 if rozpiecia else 0.0
    hg = 14.0
    o = [text(0, 2, W, 4.5, czesc, size=8, bold='true')] if czesc else []
    o.append(text(0, y0, opis, hr + hg, 'Wyszczególnienie', **dict(HEAD, bold='true', size=6.5)))
    for tekst_r, od, do in rozpiecia:
        o.append(text(xs[od - 1], y0, szer * (do - od + 1), hr, tekst_r, **HEAD))
    for i, (x, n) in enumerate(zip(xs, naglowki)):
        zajete = any(od <= i + 1 <= do for _, od, do in rozpiecia)
        y = hr if zajete else 0
        o.append(text(x, y0 + y, szer, hr + hg - y, n, **HEAD))
    o.append(text(0, y0 + hr + hg, opis, 3.5, '1', **NR))
    for i, x in enumerate(xs):
        o.append(text(x, y0 + hr + hg, szer, 3.5, str(i + 2), **NR))
    bandy = [band('groupHeader', prefiks + 'Glowka', y0 + hr + hg + 3.5, o, condition="'%s'" % litera)]
    for w, (kod, tytul_wiersza, gruby) in enumerate(tytuly):
        st = dict(OPIS, bold='true') if gruby else OPIS
        r = [text(0, 0, opis, 6, tytul_wiersza, **st)]
        sektory = SEKTORY if litera != 'F' else ['', 'F', 'R', 'P', 'S', 'U']
        for x, s in zip(xs, sektory):
            r.append(text(x, 0, szer, 6, pole(ds, litera + kod + s), **KWOTA))
        bandy.append(band('masterData', '%sWiersz%d' % (prefiks, w + 1), 6, r, dataSet=ds))
    return bandy

def lista(nazwa, ds, tytul_listy, kolumny):
    """A list of records: its title and column heads, then a row per record."""
    szer = [k[2] for k in kolumny]
    skala = W / sum(szer)
    xs, x = [], 0.0
    for s in szer:
        xs.append((x, s * skala))
        x += s * skala
    o = [text(0, 2, W, 4.5, tytul_listy, size=8, bold='true')]
    for (xx, ww), (naglowek_k, _, _, _) in zip(xs, kolumny):
        o.append(text(xx, 7, ww, 8, naglowek_k, **dict(HEAD, bold='true')))
    r = []
    for (xx, ww), (_, p, _, styl) in zip(xs, kolumny):
        r.append(text(xx, 0, ww, 4.5, pole(ds, p), **styl))
    return [band('groupHeader', nazwa + 'Glowka', 15, o, condition="'%s'" % nazwa),
            band('masterData', nazwa, 4.5, r, dataSet=ds)]

def uwagi(ds):
    U = 'frDBDataSetUwagi'
    return band('masterData', 'Uwagi', 9, [
        text(0, 2, W, 3.5, 'Uwagi:', size=7, bold='true'),
        text(0, 5.5, W, 3.5, pole(U, 'UWAGI'), size=7, wrap='true', stretch='true'),
    ], dataSet=U)

def zakoncz(b, symbol, elektroniczne):
    b.append(podpisy(elektroniczne, H1, '', skreslenia=False))
    b.append(stopka_strony(symbol))
    return b

# ---- receivables ----------------------------------------------------------------------------------

TYTULY_N = [('', 'N. NALEŻNOŚCI WG TYTUŁÓW (N1+N2+N3+N4), z tego:', True),
            ('1', 'N1. papiery wartościowe, w tym:', False),
            ('11', 'N11. długoterminowe', False),
            ('2', 'N2. kredyty i pożyczki, w tym:', False),
            ('21', 'N21. długoterminowe', False),
            ('3', 'N3. depozyty', False),
            ('4', 'N4. wymagalne należności, w tym z tytułu:', False),
            ('41', 'N41. dostaw towarów i usług', False)]
NAGLOWKI_N = ['Kwota należności ogółem', 'ogółem', 'w tym od sektora finansów publicznych', 'grupy I', 'w tym od Skarbu Państwa',
              'grupy II', 'grupy III', 'w tym od banku centralnego', 'w tym od banków komercyjnych', 'ogółem',
              'w tym od rządów i agend rządowych', 'w tym od międzynarod. instytucji finansowych']
ROZPIECIA_N = [('z tego od dłużników krajowych', 2, 9), ('od dłużników zagranicznych', 10, 12)]

def prbn(elektroniczne):
    b = [naglowek('Należności (BP)', 'SPRAWOZDANIE O STANIE NALEŻNOŚCI WG TYTUŁÓW'), grupa()]
    b += siatka('N', 'frDBDataSet2', TYTULY_N, NAGLOWKI_N, ROZPIECIA_N)
    b.append(uwagi('frDBDataSet2'))
    return page('Sprawozdanie', zakoncz(b, 'Należności (BP)', elektroniczne))

# ---- liabilities and guarantees -------------------------------------------------------------------

TYTULY_E = [('', 'E. ZOBOWIĄZANIA WG TYTUŁÓW DŁUŻNYCH (E1+E2+E3+E4), z tego:', True),
            ('1', 'E1. papiery wartościowe, w tym:', False),
            ('11', 'E11. długoterminowe', False),
            ('2', 'E2. kredyty i pożyczki, w tym:', False),
            ('21', 'E21. długoterminowe', False),
            ('3', 'E3. przyjęte depozyty', False),
            ('4', 'E4. wymagalne zobowiązania, w tym z tytułu:', False),
            ('41', 'E41. dostaw towarów i usług', False)]
NAGLOWKI_E = ['Kwota zadłużenia ogółem', 'ogółem', 'w tym wobec sektora finansów publicznych', 'grupy I',
              'w tym wobec Skarbu Państwa', 'grupy II', 'grupy III', 'w tym wobec banku centralnego',
              'w tym wobec banków komercyjnych', 'ogółem', 'w tym wobec rządów i agend rządowych',
              'w tym wobec międzynar. instytucji finansowych']
ROZPIECIA_E = [('z tego wobec wierzycieli krajowych', 2, 9), ('wobec wierzycieli zagranicznych', 10, 12)]
TYTULY_F = [('1', 'F1. wartość nominalna niewymagalnych zobowiązań z tyt. udzielonych poręczeń i gwarancji na koniec okresu '
                  'sprawozdawczego', False),
            ('2', 'F2. wartość nominalna niewymagalnych zobowiązań z tyt. poręczeń i gwarancji przypadających do spłaty w danym '
                  'roku budżetowym', False),
            ('3', 'F3. wartość nominalna wymagalnych zobow. z tyt. udziel. poręczeń i gwarancji na koniec okr. sprawozd.', False),
            ('4', 'F4. wartość wierzytelności z tyt. udzielonych poręczeń i gwarancji na koniec okresu sprawozdawczego', False),
            ('5', 'F5. wartość spłat dokonanych w okresie sprawozdawczym za dłużników z tyt. udzielonych poręczeń lub gwarancji '
                  '(wydatki)', False),
            ('6', 'F6. kwota odzyskanych wierzytelności w okresie sprawozd. od dłużników z tyt. poręczeń lub gwarancji (dochody)',
             False),
            ('7', 'F7. wartość poręczeń i gwarancji udzielonych w okresie sprawozdawczym', False)]
NAGLOWKI_F = ['Ogółem', 'w tym wobec sektora finansów publicznych', 'z tego jednostki grupy I', 'w tym od Skarbu Państwa',
              'jednostki grupy II', 'jednostki grupy III']
PAPIERY = [('Lp.', 'LP', 10, TEKST), ('Rodzaj instrumentu', 'PRI', 40, TEKST),
           ('Wartość nominalna', 'PWN', 40, KWOTA), ('Waluta emisji', 'PWE', 30, TEKST),
           ('Data emisji', 'PDE', 30, DATA), ('Data wykupu', 'PDW', 30, DATA)]
KREDYTY = [('Lp.', 'LP', 10, TEKST), ('Wartość nominalna', 'KZN', 40, KWOTA), ('Waluta', 'KZW', 25, TEKST),
           ('Oprocentowanie', 'KZO', 25, TEKST), ('Wartość oproc.', 'KZP', 25, dict(KWOTA, format='0.00')),
           ('Data zaciągnięcia', 'KDZ', 30, DATA), ('Data spłaty', 'KDS', 30, DATA)]

def prbz(elektroniczne):
    b = [naglowek('Zobowiązania (BP)', 'SPRAWOZDANIE O STANIE ZOBOWIĄZAŃ WG TYTUŁÓW DŁUŻNYCH ORAZ PORĘCZEŃ I GWARANCJI'), grupa()]
    b += siatka('E', 'frdsPRBZE', TYTULY_E, NAGLOWKI_E, ROZPIECIA_E, czesc='A. Zobowiązania wg tytułów dłużnych')
    b += siatka('F', 'frdsPRBZF', TYTULY_F, NAGLOWKI_F, [], opis=127.0, prefiks='Gwarancje', czesc='Poręczenia i gwarancje')
    b += lista('Papiery', 'frdsPRBZP', 'Wyemitowane papiery wartościowe', PAPIERY)
    b += lista('Kredyty', 'frdsPRBZK', 'Kredyty zagraniczne', KREDYTY)
    b.append(uwagi('frdsPRBZE'))
    return page('Sprawozdanie', zakoncz(b, 'Zobowiązania (BP)', elektroniczne))

for nazwa, tytul_wydruku, strona in [('qv_frSprPRBN', 'Sprawozdanie o stanie należności wg tytułów', prbn),
                                     ('qv_frSprPRBZ', 'Sprawozdanie o stanie zobowiązań wg tytułów dłużnych', prbz)]:
    zapisz(OUT, [nazwa + '.frf'], report(tytul_wydruku, [strona(False)]))
    zapisz(OUT, [nazwa + '_epodpis.frf'], report(tytul_wydruku + ' (podpisane elektronicznie)', [strona(True)]))
