#!/usr/bin/env python3
"""Writes the print templates of the Rb-Z and Rb-N forms of periods before 2008 into the folder given
(data/FRM): "qv_frSprZ_2007.frf" (pages: part E, part F, issued securities, foreign credits, part 4,
part 5; the form switches the last two off before 2005) and "qv_frSprN.frf".
Run: python3 tools/szablony_rbz_2007.py data/FRM
"""
import sys

from szablony_frf import band, page, podpisy, report, stopka_strony, text, tytul, zapisz

OUT = sys.argv[1]
W = 277.0
H1 = 'frDBDataSet1'
KWOTA = '#,##0.00;-#,##0.00;'
CELL = dict(frame='all', size=6, align='center', valign='center', wrap='true')
OBJASNIENIE = 'Kwoty w złotych z groszami.'

# Part E of Rb-Z and the receivables of Rb-N: eight rows of twelve columns.
KOLUMNY_SEKTOROW = ['', 'KO', 'KF', 'KR', 'KP', 'KS', 'KU', 'KC', 'KK', 'ZO', 'ZZ', 'ZF']
WIERSZE_E = [
    ('E', 'E.   Zobowiązania wg tytułów dłużnych (E1+E2+E3+E4)'),
    ('E1', 'E1.  papiery wartościowe'),
    ('E11', 'E11. długoterminowe'),
    ('E2', 'E2.  kredyty i pożyczki'),
    ('E21', 'E21. długoterminowe'),
    ('E3', 'E3. przyjęte depozyty'),
    ('E4', 'E4.  wymagalne zobowiązania'),
    ('E41', 'E41. dostaw towarów i usług'),
]
GLOWKI_E = ['Kwota zadłużenia ogółem', 'wobec wierzycieli krajowych ogółem', 'w tym wobec sektora finansów publicznych',
            'z tego wobec jednostek grupy I', 'w tym wobec Skarbu Państwa', 'grupy II', 'grupy III',
            'w tym wobec banku centralnego', 'w tym wobec banków komercyjnych', 'wobec wierzycieli zagranicznych ogółem',
            'w tym wobec rządów i agencji rządowych', 'wobec międzynarodowych instytucji finansowych']
WIERSZE_N = [
    ('N', 'N.   Należności wg tytułów (N1+N2+N3+N4)'),
    ('N1', 'N1.  papiery wartościowe'),
    ('N11', 'N11.   długoterminowe'),
    ('N2', 'N2.  pożyczki'),
    ('N21', 'N21.    długoterminowe'),
    ('N3', 'N3.  depozyty'),
    ('N4', 'N4.  należności wymagalne'),
    ('N41', 'N41.   dostaw towarów i usług'),
]
GLOWKI_N = ['Należności ogółem', 'z tego od dłużników krajowych ogółem', 'w tym od sektora finansów publicznych',
            'z tego od jednostek należących do grupy I', 'w tym od Skarbu Państwa', 'grupy II', 'grupy III',
            'banku centralnego', 'banków komercyjnych', 'od dłużników zagranicznych ogółem',
            'w tym od rządów i agencji rządowych', 'międzynarodowych instytucji finansowych']

WIERSZE_F = [
    ('F2', 'F1.', 'wartość nominalna niewymagalnych zobowiązań z tyt. udzielonych poręczeń i gwarancji na koniec okresu sprawozdawczego'),
    ('F7', 'F2.', 'wartość nominalna niewymagalnych zobowiązań z tyt. poręczeń i gwarancji przypadających do spłaty w danym roku budżetowym'),
    ('F8', 'F3.', 'wartość nominalna wymagalnych zobow. z tyt. udziel. poręczeń i gwarancji na koniec okr. sprawozd.'),
    ('F9', 'F4.', 'wartość wierzytelności z tyt. udzielonych poręczeń i gwarancji na koniec okresu sprawozdawczego'),
    ('F10', 'F5.', 'wartość spłat dokonanych w okresie sprawozdawczym za dłużników z tyt. udzielonych poręczeń lub gwarancji (wydatki)'),
    ('F11', 'F6.', 'kwota odzyskanych wierzytelności w okresie sprawozd. od dłużników z tyt. poręczeń lub gwarancji (dochody)'),
    ('F12', 'F7.', 'wartość poręczeń i gwarancji udzielonych w okresie sprawozdawczym'),
]
KOLUMNY_F = [('', 'Ogółem'), ('F', 'w tym wobec sektora finansów publicznych'), ('R', 'jednostek grupy I'),
             ('P', 'w tym od Skarbu Państwa'), ('S', 'jednostek grupy II'), ('U', 'jednostek grupy III')]

WIERSZE_4 = [('', 'Kredyty i pożyczki ogółem'), ('1', 'na współfinansowanie, wkład własny'),
             ('2', 'na pokrycie wydatków Unii Europejskiej')]
KOLUMNY_4 = [('KPB%s', 'z budżetu państwa ogółem'), ('KPB%sD', 'w tym długoterminowe'), ('KPI%s', 'z innych źródeł ogółem'),
             ('KPI%sD', 'w tym długoterminowe')]

def pole(ds, p):
    return '[%s."%s"]' % (ds, p)

def srodek(symbol, tytul_formularza):
    return [
        text(95, 0, 87, 7, symbol, size=14, bold='true', align='center'),
        text(95, 8, 87, 11, tytul_formularza, size=8, bold='true', align='center', wrap='true'),
        text(95, 20.5, 87, 4, 'według stanu na dzień [data1] [rok1] r.', size=8, align='center'),
        text(95, 24.5, 87, 3.5, 'w złotych z groszami', size=6, italic='true', align='center'),
    ]

def naglowek(symbol, tytul_formularza, czesc=None):
    """The form's head; the first part's title under it."""
    o = tytul(srodek(symbol, tytul_formularza), H1, lewa=92.0, prawa=90.0, czastkowe=False)
    if czesc:
        o.append(text(0, 36, W, 6, czesc, size=9, bold='true'))
    return band('title', 'Naglowek', 43 if czesc else 35, o)

def tytul_czesci(nazwa, napis):
    return band('title', nazwa, 9, [text(0, 1, W, 6, napis, size=9, bold='true')])

def tabela_sektorow(ds, wiersze, glowki, nazwa):
    """Rows of twelve amounts: the captions left, the heads above, the numbered columns under them."""
    kol = 58.0
    aw = (W - kol) / len(KOLUMNY_SEKTOROW)
    hg, hn, hw = 22.0, 4.0, 6.0
    o = [text(0, 0, kol, hg, 'Wyszczególnienie', bold='true', **CELL), text(0, hg, kol, hn, '1', **CELL)]
    for i, g in enumerate(glowki):
        o.append(text(kol + i * aw, 0, aw, hg, g, **dict(CELL, size=5.5)))
        o.append(text(kol + i * aw, hg, aw, hn, str(i + 2), **CELL))
    for r, (kod, podpis) in enumerate(wiersze):
        y = hg + hn + r * hw
        o.append(text(0, y, kol, hw, podpis, frame='all', size=6.5, valign='center', wrap='true'))
        for i, s in enumerate(KOLUMNY_SEKTOROW):
            o.append(text(kol + i * aw, y, aw, hw, pole(ds, kod + s), frame='all', size=6.5, align='right', valign='center',
                          format=KWOTA, shrink='true'))
    return band('masterData', nazwa, hg + hn + len(wiersze) * hw, o, dataSet=ds)

def uwagi(ds):
    return band('masterData', 'Uwagi', 10, [
        text(0, 2, 20, 4.5, 'Uwagi:', size=7, bold='true', printIf="%s.\"UWAGI\" <> ''" % ds),
        text(20, 2, W - 20, 4.5, pole(ds, 'UWAGI'), size=7, wrap='true', stretch='true'),
    ], dataSet=ds)

def czesc_f():
    ds = 'frZ'
    kol = 130.0
    aw = (W - kol) / len(KOLUMNY_F)
    hg, hw = 14.0, 8.0
    o = [text(0, 0, kol, hg, 'Wyszczególnienie', bold='true', **CELL)]
    for i, (_, g) in enumerate(KOLUMNY_F):
        o.append(text(kol + i * aw, 0, aw, hg, g, **CELL))
    for r, (kod, etykieta, podpis) in enumerate(WIERSZE_F):
        y = hg + r * hw
        o.append(text(0, y, 10, hw, etykieta, frame='all', size=6.5, valign='center'))
        o.append(text(10, y, kol - 10, hw, podpis, frame='all', size=6, valign='center', wrap='true'))
        for i, (s, _) in enumerate(KOLUMNY_F):
            o.append(text(kol + i * aw, y, aw, hw, pole(ds, kod + s), frame='all', size=6.5, align='right', valign='center',
                          format=KWOTA, shrink='true'))
    return page('CzescF', [tytul_czesci('TytulF', 'F. Poręczenia i gwarancje'),
                           band('masterData', 'PoreczeniaGwarancje', hg + len(WIERSZE_F) * hw, o, dataSet=ds),
                           stopka_strony('Rb-Z')])

def lista(nazwa, napis, ds, kolumny, podpisy_strony=None):
    """A list page: the part's title, the heads, one line per row."""
    hg, hw = 12.0, 5.0
    szer = sum(k[2] for k in kolumny)
    glowa, wiersz = [], []
    x = 0.0
    for p, g, w, format_ in kolumny:
        glowa.append(text(x, 9, w, hg, g, **CELL))
        a = dict(frame='all', size=6.5, valign='center', shrink='true')
        if format_:
            a['format'] = format_
            a['align'] = 'right'
        wiersz.append(text(x, 0, w, hw, pole(ds, p), **a))
        x += w
    bands = [band('title', 'Tytul' + nazwa, 9 + hg, [text(0, 1, W, 6, napis, size=9, bold='true')] + glowa),
             band('masterData', nazwa, hw, wiersz, dataSet=ds)]
    if podpisy_strony is not None:
        bands.append(podpisy_strony)
    bands.append(stopka_strony('Rb-Z'))
    return page(nazwa, bands)

def czesc_4():
    ds = 'frZKP'
    kol = 90.0
    aw = (W - kol) / len(KOLUMNY_4)
    hg, hw = 12.0, 7.0
    o = [text(0, 0, kol, hg, 'Wyszczególnienie', bold='true', **CELL)]
    for i, (_, g) in enumerate(KOLUMNY_4):
        o.append(text(kol + i * aw, 0, aw, hg, g, **CELL))
    for r, (kod, podpis) in enumerate(WIERSZE_4):
        y = hg + r * hw
        o.append(text(0, y, kol, hw, podpis, frame='all', size=6.5, valign='center', wrap='true'))
        for i, (wzor, _) in enumerate(KOLUMNY_4):
            pole_ = wzor % kod
            o.append(text(kol + i * aw, y, aw, hw, pole(ds, pole_), frame='all', size=6.5, align='right', valign='center',
                          format=KWOTA, shrink='true'))
    return page('Czesc4', [tytul_czesci('Tytul4', 'Część 4. Kredyty i pożyczki'),
                           band('masterData', 'KredytyPozyczki', hg + len(WIERSZE_4) * hw, o, dataSet=ds),
                           stopka_strony('Rb-Z')])

DATA = 'yyyy-mm-dd'

def rbz():
    strona_e = page('CzescE', [naglowek('Rb-Z', 'SPRAWOZDANIE O STANIE ZOBOWIĄZAŃ WG TYTUŁÓW DŁUŻNYCH ORAZ GWARANCJI I PORĘCZEŃ',
                                        'E. Zobowiązania wg tytułów dłużnych'),
                               tabela_sektorow('frZ', WIERSZE_E, GLOWKI_E, 'ZobowiazaniaE'),
                               uwagi('frZ'),
                               stopka_strony('Rb-Z')])
    papiery = lista('Papiery', 'Wyemitowane papiery wartościowe', 'frZPW', [
        ('LP', 'Lp.', 12.0, ''), ('PI', 'Rodzaj instrumentu', 30.0, ''), ('PWN', 'Wartość nominalna', 40.0, KWOTA),
        ('PWE', 'Waluta emisji', 25.0, ''), ('PDE', 'Data emisji', 30.0, ''), ('PDW', 'Data wykupu', 30.0, '')])
    # Before 2005 the foreign credits end the report and carry the signatures; later the part 5 does.
    podpisy_przed_2005 = podpisy(False, H1, OBJASNIENIE, skreslenia=False).replace(
        'type="summary" name="Podpisy" height="30"', 'type="summary" name="PodpisyPrzed2005" height="30" printIf="%s.ROK &lt; \'05\'"' % H1)
    kredyty = lista('KredytyZagraniczne', 'Kredyty zagraniczne', 'frZKZ', [
        ('LP', 'Lp.', 12.0, ''), ('KZN', 'Wartość nominalna', 40.0, KWOTA), ('KZW', 'Waluta', 20.0, ''),
        ('KZO', 'Oprocentowanie', 25.0, '0.00'), ('KDZ', 'Data zaciągnięcia', 30.0, ''), ('KDS', 'Data spłaty', 30.0, '')],
        podpisy_przed_2005)
    umowy = lista('Czesc5', 'Część 5. Zobowiązania z tytułu umów zawartych na lata następne', 'frZZB', [
        ('LP', 'Lp.', 10.0, ''), ('ZBAN', 'Kwota zobowiązania', 30.0, KWOTA), ('ZBAP', 'Data zaciągnięcia zob. (podpis. umowy)', 26.0, ''),
        ('ZBAS', 'Data rozpoczęcia spłaty', 24.0, ''), ('ZBAZ', 'Data zakończenia spłaty', 24.0, ''),
        ('ZBBN', 'Kwota zobowiązania', 30.0, KWOTA), ('ZBBP', 'Data zaciągnięcia zob. (podpis. umowy)', 26.0, ''),
        ('ZBBS', 'Data rozpoczęcia spłaty', 24.0, ''), ('ZBBZ', 'Data zakończenia spłaty', 24.0, '')],
        podpisy(False, H1, OBJASNIENIE, skreslenia=False))
    return report('Sprawozdanie Rb-Z', [strona_e, czesc_f(), papiery, kredyty, czesc_4(), umowy])

def rbn():
    return report('Sprawozdanie Rb-N', [page('Naleznosci', [
        naglowek('Rb-N', 'SPRAWOZDANIE O STANIE NALEŻNOŚCI WG TYTUŁÓW'),
        tabela_sektorow('frN', WIERSZE_N, GLOWKI_N, 'NaleznosciN'),
        uwagi('frN'),
        podpisy(False, H1, OBJASNIENIE, skreslenia=False),
        stopka_strony('Rb-N')])])

zapisz(OUT, ['qv_frSprZ_2007.frf'], rbz())
zapisz(OUT, ['qv_frSprN.frf'], rbn())
