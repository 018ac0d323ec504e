#!/usr/bin/env python3
"""Writes the print templates of Rb-PDP and of the lost-incomes application into the folder given
(data/FRM), one file per layout as the periods have it, each also signed electronically ("_epodpis"):
- Rb-PDP (data set "frP", landscape): "qv_frSprP_1" to 2005-09-29 (execution, rate effects,
  reliefs), "qv_frSprP_3" to 2006-05-31 (with the decisions totals), "qv_frSprP_5" to 2013 and
  "qv_frSprP_2014" to 2017 (remission and instalments instead of the totals), "qv_frSprP_2018" (with
  the part of the execution from earlier years' decisions);
- lost incomes (data set "frU", portrait): "qv_frSprU_1" before 2003 (parts I, II, III) and
  "qv_frSprU" from 2003 (parts I (G) and II (H I J)).
Run: python3 tools/szablony_pdp.py data/FRM
"""
import sys

from szablony_frf import band, page, podpisy, report, stopka_strony, text, tytul, zapisz

OUT = sys.argv[1]
H1 = 'frDBDataSet1'
HEAD = dict(frame='all', size=6, align='center', valign='center', wrap='true', shrink='true')
NR = dict(frame='all', size=5.5, align='center', valign='center')
KWOTA = dict(frame='all', size=6.5, align='right', format='#,##0.00;-#,##0.00;', shrink='true', stretch='true')
OPIS = dict(frame='all', size=6.5, wrap='true', stretch='true')

def pole(ds, p):
    return '[%s."%s"]' % (ds, p)

def srodek(symbol, tytul_formularza, okres, x, w):
    return [
        text(x, 0, w, 7, symbol, size=14, bold='true', align='center'),
        text(x, 8, w, 8, tytul_formularza, size=8, bold='true', align='center', wrap='true', shrink='true'),
        text(x, 17.5, w, 4, okres, size=8, align='center'),
        text(x, 22, w, 3.5, 'w złotych z groszami', size=6, italic='true', align='center'),
    ]

# ---- Rb-PDP ---------------------------------------------------------------------------------------

P = 'frP'
PW = 277.0
# The rows: symbol, caption, number of the row's columns, with the rate effects, with every column.
WIERSZE_P = [
    ('A1', 'Ogółem dochody podatkowe (A2+A3+A4+A5+A6+A7+A8+A9+A10+A11)', '1', True, True),
    ('A2', 'udziały we wpływach z pod. doch. od os. prawnych i jedn. org. nie posiadających osobowości prawnej', '2', False, False),
    ('A3', 'udziały we wpływach z podatku dochodowego od osób fizycznych', '3', False, False),
    ('A4', 'podatek rolny', '4', True, True),
    ('A5', 'podatek od nieruchomości', '5', True, True),
    ('A6', 'podatek leśny', '6', True, True),
    ('A7', 'podatek od środków transportowych', '7', True, True),
    ('A8', 'podatek od działalności gospodarczej osób fizycznych, opłacany w formie karty podatkowej', '8', False, True),
    ('A9', 'podatek od czynności cywilnoprawnych', '9', False, True),
    ('A10', 'wpływy z opłaty skarbowej', '10', False, True),
    ('A11', 'wpływy z opłaty eksploatacyjnej', '11', False, True),
    ('A12', 'w tym: od przedsiębiorstwa górniczego', '111', False, True),
]

# The column kinds, their heads and the field of a row's number.
KOLUMNY_P = {
    'W': ('Wykonanie', lambda n: 'A1WP' if n == '1' else 'A%sW' % n),
    'AA': ('w tym z tytułu decyzji z lat ubiegłych (raty, odroczenia)', lambda n: 'AA1WP' if n == '1' else 'AA%sW' % n),
    'U': ('Skutki obniżenia górnych stawek podatków', lambda n: 'U' + n),
    'UU': ('Skutki udzielonych ulg, odroczeń, umorzeń, itp', lambda n: 'UU1P' if n == '1' else 'UU' + n),
    'UUU': ('Skutki decyzji wydanych przez organ podatkowy', lambda n: 'UUU1P' if n == '1' else 'UUU' + n),
    'Z': ('Skutki decyzji: umorzenie zaległości podatkowych', lambda n: ('UUU1P' if n == '1' else 'UUU' + n) + 'Z'),
    'R': ('Skutki decyzji: rozłożenie na raty, odroczenie terminu płatności', lambda n: ('UUU1P' if n == '1' else 'UUU' + n) + 'R'),
}

def ma_kolumne(rodzaj, ze_stawkami, pelny):
    if rodzaj == 'W':
        return True
    if not pelny:
        return False
    return ze_stawkami if rodzaj == 'U' else True

def tabela_p(kolumny):
    symbol, opis = 10.0, 90.0
    szer = (PW - symbol - opis) / len(kolumny)
    xs = [symbol + opis + i * szer for i in range(len(kolumny))]
    hg = 16.0
    o = [text(0, 0, symbol + opis, hg, 'Wyszczególnienie', **dict(HEAD, bold='true'))]
    for x, k in zip(xs, kolumny):
        o.append(text(x, 0, szer, hg, KOLUMNY_P[k][0], **HEAD))
    o.append(text(0, hg, symbol + opis, 3.5, '1', **NR))
    for i, x in enumerate(xs):
        o.append(text(x, hg, szer, 3.5, str(i + 2), **NR))
    bandy = [band('groupHeader', 'Glowka', hg + 3.5, o, condition="'P'")]
    for i, (sym, napis, n, ze_stawkami, pelny) in enumerate(WIERSZE_P):
        gruby = dict(bold='true') if sym == 'A1' else {}
        r = [text(0, 0, symbol, 5, sym, align='center', **dict(OPIS, **gruby)),
             text(symbol, 0, opis, 5, napis, **dict(OPIS, **gruby))]
        for x, k in zip(xs, kolumny):
            if ma_kolumne(k, ze_stawkami, pelny):
                r.append(text(x, 0, szer, 5, pole(P, KOLUMNY_P[k][1](n)), **KWOTA))
            else:
                r.append(text(x, 0, szer, 5, 'X', frame='all', size=6.5, align='center', stretch='true'))
        bandy.append(band('masterData', 'Wiersz%d' % (i + 1), 5, r, dataSet=P))
    return bandy

def uzasadnienie(szer):
    return band('masterData', 'Uzasadnienie', 10, [
        text(0, 2, szer, 3.5, 'UZASADNIENIE KOREKTY:', size=7, bold='true'),
        text(0, 5.5, szer, 3.5, '[UZASADNIENIEKOREKTY]', size=6.5, wrap='true', stretch='true'),
    ], dataSet=P)

TYTUL_P = 'SPRAWOZDANIE Z WYKONANIA PODSTAWOWYCH DOCHODÓW PODATKOWYCH JEDNOSTKI SAMORZĄDU TERYTORIALNEGO'

def formularz_p(kolumny, elektroniczne):
    b = [band('title', 'Naglowek', 35, tytul(srodek('Rb-PDP', TYTUL_P, 'za okres od początku roku do dnia [data1] [rok1] r.', 95, 120), H1))]
    b += tabela_p(kolumny)
    b.append(uzasadnienie(PW))
    b.append(podpisy(elektroniczne, H1, 'X – pozycji nie wypełnia się.', skreslenia=False))
    b.append(stopka_strony('Rb-PDP'))
    return page('Sprawozdanie', b)

UKLADY_P = {
    'qv_frSprP_1': ['W', 'U', 'UU'],
    'qv_frSprP_3': ['W', 'U', 'UU', 'UUU'],
    'qv_frSprP_5': ['W', 'U', 'UU', 'Z', 'R'],
    'qv_frSprP_2014': ['W', 'U', 'UU', 'Z', 'R'],
    'qv_frSprP_2018': ['W', 'AA', 'U', 'UU', 'Z', 'R'],
}

for nazwa, kolumny in UKLADY_P.items():
    zapisz(OUT, [nazwa + '.frf'], report('Sprawozdanie Rb-PDP', [formularz_p(kolumny, False)]))
    zapisz(OUT, [nazwa + '_epodpis.frf'], report('Sprawozdanie Rb-PDP (podpisane elektronicznie)', [formularz_p(kolumny, True)]))

# ---- lost incomes ---------------------------------------------------------------------------------

U = 'frU'
UW = 190.0
CZESCI_DO_2002 = [
    ('Część I. Skutki ulg i zwolnień ustawowych w podatku rolnym', [
        ('G', 'Razem (G1+G2+G3+G4+G5+G6+G7+G8)'),
        ('G1', 'grunty nabyte (o powierzchni do 100 ha)'),
        ('G2', 'grunty z zagospodarowanych nieużytków'),
        ('G3', 'grunty otrzymane w zamian lub w wyniku scalenia'),
        ('G4', 'obniżenie podatku o 75 % i 50 % po okresie tych zwolnień'),
        ('G5', 'ulgi inwestycyjne'),
        ('G6', 'ulgi żołnierzy odbywających zasadniczą służbę wojskową'),
        ('G7', 'grunty położone na terenach podgórskich i górskich'),
        ('G8', 'klęski żywiołowe')]),
    ('Część II. Skutki zwolnień w podatku leśnym', [
        ('H', 'Razem (H1+H2)'),
        ('H1A', 'lasy z drzewostanem w wieku do 40 lat: a. lasy z planem urządzenia gospodarstwa'),
        ('H1B', 'lasy z drzewostanem w wieku do 40 lat: b. pozostałe, ochronne, rezerwaty i parki narodowe'),
        ('H2A', 'lasy wpisane do rejestru zabytków: a. lasy z planem urządzenia gospodarstwa'),
        ('H2B', 'lasy wpisane do rejestru zabytków: b. pozostałe, ochronne, rezerwaty i parki narodowe')]),
    ('Część III. Skutki innych ulg i zwolnień ustawowych', [
        ('L', 'Ogółem (I+J+K)'),
        ('I', 'ulgi jednostek badawczo-rozwojowych (I1+I2+I3+I4)'),
        ('I1', 'podatek od nieruchomości'), ('I2', 'podatek rolny'), ('I3', 'podatek leśny'),
        ('I4', 'podatek od środków transportowych'),
        ('J', 'ulgi z ustawy o rehabilitacji zawodowej i społecznej oraz zatrudnianiu osób niepełnosprawnych (J1+J2+J3+J4)'),
        ('J1', 'podatek od nieruchomości'), ('J2', 'podatek rolny'), ('J3', 'podatek leśny'),
        ('J4', 'podatek od środków transportowych'),
        ('K', 'obniżenie opłaty eksploatacyjnej (prawo geologiczne i górnicze)')]),
]
CZESCI_OD_2003 = [
    ('Część I (G). Skutki ulg i zwolnień ustawowych w podatku rolnym (ustawa z 15 listopada 1984 r.)', [
        ('G', 'Razem (G1+G2+G3+G4+G5+G6+G7+G8+G9)'),
        ('G1', 'grunty pod utworzenie nowego lub powiększenie gospodarstwa do 100 ha (przez 5 lat)'),
        ('G2', 'grunty rolne z zagospodarowanych nieużytków (przez 5 lat)'),
        ('G3', 'grunty rolne otrzymane w zamian lub w wyniku scalenia'),
        ('G4', 'zwolnienie jednostek badawczo-rozwojowych'),
        ('G5', 'obniżenie podatku o 75 % i 50 % po okresie zwolnień z G1 do G3'),
        ('G6', 'ulgi inwestycyjne'),
        ('G7', 'ulgi żołnierzy i osób odbywających służbę zastępczą'),
        ('G8', 'grunty położone na terenach podgórskich i górskich'),
        ('G9', 'klęski żywiołowe')]),
    ('Część II (H I J). Skutki zwolnień w podatku leśnym i w podatku od nieruchomości', [
        ('H', 'Ogółem (I+J)'),
        ('I', 'skutki ustawy o podatku leśnym z 30 października 2002 r. (I1+I2+I3)'),
        ('I1', 'lasy z drzewostanem w wieku do 40 lat'),
        ('I2', 'lasy wpisane do rejestru zabytków'),
        ('I3', 'jednostki badawczo-rozwojowe'),
        ('J', 'zwolnienie jednostek badawczo-rozwojowych z podatku od nieruchomości')]),
]

TYTUL_U = 'WNIOSEK O PRZYZNANIE CZĘŚCI SUBWENCJI OGÓLNEJ REKOMPENSUJĄCEJ UTRACONE DOCHODY JEDNOSTKI SAMORZĄDU TERYTORIALNEGO'

def czesc_u(nr, napis, wiersze):
    symbol, kwota = 12.0, 40.0
    opis = UW - symbol - kwota
    b = [band('groupHeader', 'Glowka%d' % nr, 14, [
        text(0, 3, UW, 4.5, napis, size=8, bold='true', wrap='true', shrink='true'),
        text(0, 8, symbol + opis, 6, 'Wyszczególnienie', **dict(HEAD, bold='true')),
        text(symbol + opis, 8, kwota, 6, 'Kwota', **dict(HEAD, bold='true')),
    ], condition="'%d'" % nr)]
    for i, (p, o) in enumerate(wiersze):
        gruby = dict(bold='true') if i == 0 else {}
        b.append(band('masterData', 'Czesc%dWiersz%d' % (nr, i + 1), 5, [
            text(0, 0, symbol, 5, p, align='center', **dict(OPIS, **gruby)),
            text(symbol, 0, opis, 5, o, **dict(OPIS, **gruby)),
            text(symbol + opis, 0, kwota, 5, pole(U, p), **KWOTA),
        ], dataSet=U))
    return b

def formularz_u(czesci, elektroniczne):
    lewa, prawa = 55.0, 45.0
    b = [band('title', 'Naglowek', 35, tytul(srodek('Wniosek', TYTUL_U, 'za rok [rok1]', lewa + 2, UW - lewa - prawa - 4), H1,
                                              szer=UW, lewa=lewa, prawa=prawa))]
    for i, (napis, wiersze) in enumerate(czesci):
        b += czesc_u(i + 1, napis, wiersze)
    b.append(band('masterData', 'Uzasadnienie', 10, [
        text(0, 2, UW, 3.5, 'UZASADNIENIE KOREKTY:', size=7, bold='true'),
        text(0, 5.5, UW, 3.5, pole(U, 'UWAGI'), size=6.5, wrap='true', stretch='true'),
    ], dataSet=U, printIf='%s."UWAGI" <> \'\'' % U))
    b.append(podpisy(elektroniczne, H1, '', szer=UW, boks=60.0, skreslenia=False))
    b.append(stopka_strony('Wniosek', szer=UW))
    return page('Wniosek', b, orientation='portrait')

for nazwa, czesci in (('qv_frSprU', CZESCI_OD_2003), ('qv_frSprU_1', CZESCI_DO_2002)):
    zapisz(OUT, [nazwa + '.frf'], report('Wniosek o część rekompensującą subwencji ogólnej', [formularz_u(czesci, False)]))
    zapisz(OUT, [nazwa + '_epodpis.frf'],
           report('Wniosek o część rekompensującą subwencji ogólnej (podpisany elektronicznie)', [formularz_u(czesci, True)]))
