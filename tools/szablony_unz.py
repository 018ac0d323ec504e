#!/usr/bin/env python3
"""Writes the Rb-UN and Rb-UZ print templates into the folder given (data/FRM), after the annual
supplementary forms on receivables and on liabilities by debt title, A4 landscape:
- "qv_UN.frf" and "qv_UN_epodpis.frf": Rb-UN, section A ("frds1A") on the first page, the remarks on
  the second (index 1);
- "qv_UZ.frf": Rb-UZ of the years to 2013-09-30: section A ("frds1A") and section B ("frds1B", the
  currency columns with "Pozostałe waluty") on the first page, sections C1 to C4 ("frds2C1" …
  "frds2C4") with the signatures on the second, the remarks on the third (index 2);
- "qv_frUZ2013.frf" (from 2013-10-01, the program's dated version of "qv_UZ.frf") and
  "qv_UZ_epodpis.frf": the same with both currency columns, "KWOTA7" among them.
Every row: Lp, the position, the amounts; bold where "JESTBOLD" says (the program answers it for
the row being printed); whole złoty or thousands in the rounded views ("ZAOKRAGLENIE"); the view's
text ("ZAOKRAGLENIE_TEKST", "w groszach" ...) under the head; each section's title 3 mm below the
rows before it. The remarks page: the report's remark ("frdsUwagi") and
those of the rows; the program leaves the page out when there is none.
Run: python3 tools/szablony_unz.py data/FRM
"""
import sys

from szablony_frf import band, page, podpisy, report, stopka_strony, text, tytul, zapisz

OUT = sys.argv[1]
W = 277.0
H1 = 'frDBDataSet1'
UW = 'frdsUwagi'
LP = 10.0
HEAD = dict(frame='all', size=6.5, bold='true', align='center', valign='center', wrap='true', shrink='true')
OPIS = dict(frame='all', size=7, valign='center', wrap='true', stretch='true')
KWOTA = dict(frame='all', size=7, align='right', valign='center', shrink='true', stretch='true')
GRUBY = 'JESTBOLD'
ODSTEP = 3.0

UN = dict(symbol='Rb-UN', tytul='ROCZNE SPRAWOZDANIE UZUPEŁNIAJĄCE O STANIE NALEŻNOŚCI')
UZ = dict(symbol='Rb-UZ', tytul='ROCZNE SPRAWOZDANIE UZUPEŁNIAJĄCE O STANIE ZOBOWIĄZAŃ WEDŁUG TYTUŁÓW DŁUŻNYCH')

def naglowek(form):
    x, w = 94.0, W - 94.0 - 62.0
    srodek = [
        text(x, 0, w, 7, form['symbol'], size=14, bold='true', align='center'),
        text(x, 8, w, 8, form['tytul'], size=8, bold='true', align='center', wrap='true', shrink='true'),
        text(x, 17, w, 4, 'według stanu na koniec roku [rok1]', size=8, align='center', shrink='true'),
    ]
    o = tytul(srodek, H1, czastkowe=False)
    o.append(text(0, 35, W, 4.5, 'Kwoty: [ZAOKRAGLENIE_TEKST]', size=7, italic='true'))
    return band('title', 'Naglowek', 41, o)

def sekcja(nazwa, ds, tytul_sekcji, opis, kolumny):
    """One section: its title and the column titles before its first row, then its rows. `kolumny`:
    (field, title, width) of the amounts; the position's text takes what is left."""
    szer = sum(k[2] for k in kolumny)
    wn = W - LP - szer
    # The title stands ODSTEP mm below what precedes it (the last row of the section before).
    y = ODSTEP
    glowka = [text(0, y, W, 5, tytul_sekcji, size=8, bold='true', wrap='true', stretch='true'),
              text(0, y + 6, LP, 10, 'Lp.', **HEAD), text(LP, y + 6, wn, 10, opis, **HEAD)]
    x = LP + wn
    for _, t, w in kolumny:
        glowka.append(text(x, y + 6, w, 10, t, **HEAD))
        x += w
    o = []
    for gruby, warunek in ((True, GRUBY), (False, 'not (%s)' % GRUBY)):
        st = dict(OPIS, bold='true') if gruby else OPIS
        kw = dict(KWOTA, bold='true') if gruby else KWOTA
        o.append(text(0, 0, LP, 5, '[%s."LP"]' % ds, frame='all', size=7, align='center', valign='center', stretch='true',
                      printIf=warunek))
        o.append(text(LP, 0, wn, 5, '[%s."NAZWA"]' % ds, printIf=warunek, **st))
        x = LP + wn
        for pole, _, w in kolumny:
            o.append(text(x, 0, w, 5, '[%s."%s"]' % (ds, pole), format='#,##0.00',
                          printIf='(%s) and ZAOKRAGLENIE = 0' % warunek, **kw))
            o.append(text(x, 0, w, 5, '[%s."%s"]' % (ds, pole), format='#,##0',
                          printIf='(%s) and ZAOKRAGLENIE <> 0' % warunek, **kw))
            x += w
    return [band('groupHeader', 'Glowka' + nazwa, y + 17, glowka, condition="'%s'" % nazwa),
            band('masterData', 'Wiersze' + nazwa, 5, o, dataSet=ds)]

def strona_uwag(form, zbiory):
    b = [band('title', 'TytulUwag', 10, [text(0, 2, W, 6, 'Uwagi do sprawozdania %s za rok [rok1]' % form['symbol'], size=10,
                                               bold='true')]),
         band('masterData', 'UwagiSprawozdania', 6, [text(0, 0, W, 5, '[%s."UwagiM1"]' % UW, size=8, wrap='true', stretch='true')],
              dataSet=UW, printIf="%s.\"UwagiM1\" <> ''" % UW)]
    for ds in zbiory:
        b.append(band('masterData', 'Uwagi' + ds, 6, [
            text(0, 0, 90, 5, '[%s."NAZWA"]' % ds, size=7, bold='true', wrap='true', stretch='true'),
            text(92, 0, W - 92, 5, '[%s."UWAGI"]' % ds, size=8, wrap='true', stretch='true'),
        ], dataSet=ds, printIf="%s.\"UWAGI\" <> ''" % ds))
    b.append(stopka_strony(form['symbol']))
    return page('Uwagi', b)

def rb_un(nazwa, elektroniczne):
    strona = page('Sprawozdanie', [naglowek(UN)]
                  + sekcja('A', 'frds1A', 'A. Należności z tytułu papierów wartościowych wg wartości księgowej', 'Wyszczególnienie',
                           [('KWOTA1', 'papiery wartościowe', 45)])
                  + [podpisy(elektroniczne, H1, '', skreslenia=False), stopka_strony(UN['symbol'])])
    t = 'Sprawozdanie Rb-UN' + (' (podpisane elektronicznie)' if elektroniczne else '')
    zapisz(OUT, [nazwa], report(t, [strona, strona_uwag(UN, ['frds1A'])]))

def rb_uz(nazwa, od2013, elektroniczne):
    waluty = [('KWOTA1', 'ogółem (kol.3+4+5+6+7)', 30), ('KWOTA2', 'PLZ', 25), ('KWOTA3', 'EUR', 25), ('KWOTA4', 'USD', 25),
              ('KWOTA5', 'CHF', 25)]
    if od2013:
        waluty += [('KWOTA6', 'pozostałe waluty wg średniego kursu NBP', 27),
                   ('KWOTA7', 'pozostałe waluty wg średniej arytmetycznej', 27)]
    else:
        waluty += [('KWOTA6', 'pozostałe waluty', 27)]
    zapadalnosc = [('KWOTA1', 'łącznie (kol. 3+4+5)', 35), ('KWOTA2', 'zapadalność (0;1>', 35), ('KWOTA3', 'zapadalność (1;5>', 35),
                   ('KWOTA4', 'zapadalność pow. 5', 35)]
    pierwsza = page('Sprawozdanie', [naglowek(UZ)]
                    + sekcja('A', 'frds1A', 'A. Zobowiązania z tytułu papierów wartościowych wg wartości księgowej', 'Wyszczególnienie',
                             [('KWOTA1', 'papiery wartościowe', 45)])
                    + sekcja('B', 'frds1B', 'B. Struktura walutowa zobowiązań z tytułu zaciągniętych kredytów, pożyczek oraz '
                             'wyemitowanych papierów wartościowych wg wartości nominalnej', 'Wyszczególnienie', waluty)
                    + [stopka_strony(UZ['symbol'])])
    c = []
    for n, ds, t, opis in (
            ('C1', 'frds2C1', 'C1. Papiery wartościowe wg pierwotnego terminu zapadalności - stan na koniec okresu sprawozdawczego '
             '(wg wartości nominalnej)', 'papiery wartościowe - wierzyciele'),
            ('C2', 'frds2C2', 'C2. Papiery wartościowe wg pozostałego terminu zapadalności - stan na koniec okresu sprawozdawczego '
             '(wg wartości nominalnej)', 'papiery wartościowe - wierzyciele'),
            ('C3', 'frds2C3', 'C3. Kredyty i pożyczki wg pierwotnego terminu zapadalności - stan na koniec okresu sprawozdawczego '
             '(wg wartości nominalnej)', 'kredyty i pożyczki - wierzyciele'),
            ('C4', 'frds2C4', 'C4. Kredyty i pożyczki wg pozostałego terminu zapadalności - stan na koniec okresu sprawozdawczego '
             '(wg wartości nominalnej)', 'kredyty i pożyczki - wierzyciele')):
        c += sekcja(n, ds, t, opis, zapadalnosc)
    druga = page('SekcjaC', c + [podpisy(elektroniczne, H1, '', skreslenia=False), stopka_strony(UZ['symbol'])])
    t = 'Sprawozdanie Rb-UZ' + (' (podpisane elektronicznie)' if elektroniczne else '')
    zapisz(OUT, [nazwa], report(t, [pierwsza, druga, strona_uwag(UZ, ['frds1A', 'frds1B', 'frds2C1', 'frds2C2', 'frds2C3',
                                                                         'frds2C4'])]))

rb_un('qv_UN.frf', False)
rb_un('qv_UN_epodpis.frf', True)
rb_uz('qv_UZ.frf', False, False)
rb_uz('qv_frUZ2013.frf', True, False)
rb_uz('qv_UZ_epodpis.frf', True, True)
