#!/usr/bin/env python3
"""Writes the printouts of the group sums into the folder given (data/FRM): "sumyjed" + type + ".frf"
for the 19 types of the window "Raport sum dla grupy jednostek". One template page per table page of
the type; each sum row is followed by its units' rows when its ROZWIN is ticked (the program links
the unit rows to the sums). Run: python3 tools/szablony_sumyjed.py data/FRM
"""
import os
import sys

from szablony_frf import band, page, report, text

OUT = sys.argv[1]
W = 277.0   # printable width of A4 landscape

KLAS = [('DZIAL', 'Dział', 10), ('ROZDZIAL', 'Rozdział', 12), ('PAR', 'Paragraf', 12), ('PAR4', ' ', 5)]
RB3X = [('KOD', 'Kod', 8), ('DZIAL', 'Dział', 10), ('ROZDZIAL', 'Rozdział', 12), ('PAR', 'Paragraf', 12), ('PAR4', ' ', 5)]
N_A = 'K_0 KO KF KR KP KS KU KC KK KI KB KG KD ZO ZZ ZF'.split()

def kw(names, titles=None):
    return [(n, (titles or {}).get(n, n)) for n in names.split()]

# type: (title, opis, pages); a page: (sums data set, units data set, caption, keys, amounts)
P1, P2, P3 = ('frDataSet', 'frDBDataSet1'), ('frSprS1', 'frSprJed1'), ('frSprS2', 'frSprJed2')
TYPY = {
    'D': ('Rb-27S - dochody', False, [(P1, '', KLAS, kw('R1 R2 R3 R4 R9 R10 R5 R6 R7 R8 R11Z R11R', {
        'R1': 'Plan', 'R2': 'Należności', 'R3': 'Potrącenia', 'R4': 'Dochody wykonane', 'R9': 'Zaległości netto',
        'R10': 'Należności pozostałe', 'R5': 'Nadpłaty', 'R6': 'Skutki obniżenia', 'R7': 'Skutki ulg',
        'R8': 'Skutki decyzji', 'R11Z': 'Zwroty', 'R11R': 'Rozłożenie'}))]),
    'W': ('Rb-28S - wydatki', False, [(P1, '', KLAS, kw('R1 R10 R4 R11 R12U R12B R14 R9', {
        'R1': 'Plan', 'R10': 'Zaangażowanie', 'R4': 'Wydatki wykonane', 'R11': 'Zobowiązania',
        'R12U': 'Zobowiązania wymagalne', 'R12B': 'Zobowiązania bieżące', 'R14': 'Niewygasające', 'R9': 'Plan po zmianach'}))]),
    'RBST': ('Rb-ST', True, [(P1, '', [('KOD', 'Kod', 14)], kw('ILE', {'ILE': 'Kwota'}))]),
    'WS': ('Rb-WS', True, [(P1, '', [('ID_S_SPRPO', 'Pozycja', 14)], kw('CURR', {'CURR': 'Kwota'}))]),
    'NWS': ('Rb-28NWS', True, [(P1, '', KLAS, kw('R1 R4', {'R1': 'Plan', 'R4': 'Wykonanie'}))]),
    'BILJ': ('Bilans jednostki', True, [(P1, '', [('TYP', 'Strona', 10), ('ID_BILPOZ', 'Pozycja', 14)],
                                         kw('SPOCZ SKON', {'SPOCZ': 'Stan na początek roku', 'SKON': 'Stan na koniec okresu'}))]),
    'FJ': ('Zestawienie zmian w funduszu jednostki', True, [(P1, '', [('ID_S_SPRPO', 'Pozycja', 14)],
                                                               kw('PREV CURR', {'PREV': 'Rok poprzedni', 'CURR': 'Rok bieżący'}))]),
    'ZS': ('Rachunek zysków i strat', True, [(P1, '', [('ID_S_SPRPO', 'Pozycja', 14)],
                                              kw('PREV CURR', {'PREV': 'Rok poprzedni', 'CURR': 'Rok bieżący'}))]),
    'Z': ('Rb-Z', True, [
        (P1, 'Zobowiązania wg tytułów dłużnych', [('KOD', 'Wiersz', 8)],
         kw('E EKO EKF EKR EKP EKS EKU EKC EKK EKI EKB EKD EKG EZO EZZ EZF', {'E': 'Ogółem'})),
        (P2, 'Poręczenia i gwarancje', [('KOD', 'Wiersz', 8)], kw('F FF FP FR FS FU FI', {'F': 'Ogółem'})),
        (P3, 'Kredyty i pożyczki', [],
         kw('KPB KPBD KPI KPID KPB1 KPB1D KPI1 KPI1D KP_C1 KP_C2 KP_C3 KP_C4 KP_C5 KP_C6 KP_C7 KP_D1 KP_D2 KPB2 KPB2D KPI2'))]),
    'N': ('Rb-N', True, [
        (P1, 'A. Należności oraz wybrane aktywa finansowe', [('ID_S_SPRPO', 'Pozycja', 12)], kw(' '.join(N_A), {'K_0': 'Ogółem'})),
        (P2, 'B. Należności z tytułu udzielonych poręczeń i gwarancji', [('ID_S_SPRPO', 'Pozycja', 12)],
         kw('K_0 F R P S U Z', {'K_0': 'Ogółem'}))]),
    'ZN': ('Rb-ZN', True, [(P1, '', [('ID_S_SPRPO', 'Pozycja', 12)], kw(' '.join(N_A), {'K_0': 'Ogółem'}))]),
    'UN': ('Rb-UN', True, [(P1, '', [('KOD', 'Kod', 12)], kw('KWOTA1', {'KWOTA1': 'Kwota'}))]),
    'UZ': ('Rb-UZ', True, [
        (P1, 'A. Zobowiązania z tytułu papierów wartościowych wg wartości księgowej', [('KOD', 'Kod', 12)],
         kw('KWOTA1', {'KWOTA1': 'Kwota'})),
        (P2, 'B. Struktura walutowa zobowiązań z tytułu zaciągniętych kredytów, pożyczek oraz wyemitowanych papierów '
             'wartościowych wg w. nominalnej', [('KOD', 'Kod', 12)], kw('KWOTA1 KWOTA2 KWOTA3 KWOTA4 KWOTA5 KWOTA6 KWOTA7')),
        (P3, 'C. wg terminu zapadalności - stan na koniec okresu sprawozdawczego (wg w. nominalnej)', [('KOD', 'Kod', 12)],
         kw('KWOTA1 KWOTA2 KWOTA3 KWOTA4'))]),
}
for t in ('RB30', 'RB31', 'RB33', 'RB34'):
    TYPY[t] = ('Rb-' + t[2:], True, [(P1, '', RB3X, kw('R1 R4', {'R1': 'Plan', 'R4': 'Wykonanie'}))])
TYPY['RB50'] = ('Rb-50', True, [(P1, '', [('KODN', 'Rodzaj', 8), ('SYMBOL', 'Symbol', 8), ('DZIAL', 'Dział', 10),
                                           ('ROZDZIAL', 'Rozdział', 12), ('PAR', 'Paragraf', 12), ('PAR4', ' ', 5),
                                           ('KOD', 'Kod', 8)], kw('KW1 KW2', {'KW1': 'Plan', 'KW2': 'Wykonanie'}))])
TYPY['RBZZ'] = ('Rb-27ZZ', True, [(P1, '', [('DU', 'Dane uzup.', 10)] + KLAS, kw('R1 R2 R4 R11 R10 R5 R6', {
    'R1': 'Plan', 'R2': 'Należności', 'R4': 'Dochody wykonane', 'R11': 'Dochody przekazane', 'R10': 'Saldo',
    'R5': 'Zaległości', 'R6': 'Nadpłaty'}))])

HN = 9.0  # head
HW = 4.5  # row
LP = 12.0  # ID QV / SUMA

def strona(nr, tytul, opis, p):
    (sumy, jedn), podpis, klucze, kwoty = p
    kluczy = sum(k[2] for k in klucze)
    nazwa = 90.0 if opis else 70.0
    if len(kwoty) > 10:
        nazwa = 50.0
    reszta = W - LP - nazwa - kluczy
    szer = min(40.0, reszta / max(1, len(kwoty)))
    size = 7 if szer >= 18 else 5.5
    o_tyt = [text(0, 0, W, 7, 'Raport sum dla grupy jednostek - ' + tytul, size=12, bold='true', align='center'),
             text(0, 7, W, 5, '[OPIS_ZESTAWIENIA]', size=8, align='center')]
    if podpis:
        o_tyt.append(text(0, 12, W, 5, podpis, size=8, bold='true', align='center', wrap='true'))
    glowa = [text(0, 0, LP, HN, 'ID QV', frame='all', size=6, bold='true', align='center', valign='center'),
             text(LP, 0, nazwa, HN, 'Nazwa jednostki / wyszczególnienie', frame='all', size=6, bold='true', align='center',
                  valign='center', wrap='true')]
    s_row = [text(0, 0, LP, HW, 'SUMA', frame='all', size=6, bold='true', fill='#e8e8e8')]
    j_row = [text(0, 0, LP, HW, '[%s."ID_QV"]' % jedn, frame='all', size=6, align='right', stretch='true')]
    s_row.append(text(LP, 0, nazwa, HW, '[%s."OPIS"]' % sumy if opis else '', frame='all', size=6, bold='true', fill='#e8e8e8',
                      wrap='true', stretch='true'))
    j_row.append(text(LP, 0, nazwa, HW, '[%s."NAZWA"]' % jedn, frame='all', size=6, wrap='true', stretch='true'))
    x = LP + nazwa
    for pole, naglowek, w in klucze:
        glowa.append(text(x, 0, w, HN, naglowek, frame='all', size=6, bold='true', align='center', valign='center', wrap='true'))
        s_row.append(text(x, 0, w, HW, '[%s."%s"]' % (sumy, pole), frame='all', size=6, bold='true', fill='#e8e8e8',
                          align='center', stretch='true'))
        j_row.append(text(x, 0, w, HW, '[%s."%s"]' % (jedn, pole), frame='all', size=6, align='center', stretch='true'))
        x += w
    for pole, naglowek in kwoty:
        glowa.append(text(x, 0, szer, HN, naglowek, frame='all', size=6, bold='true', align='center', valign='center', wrap='true'))
        s_row.append(text(x, 0, szer, HW, '[%s."%s"]' % (sumy, pole), frame='all', size=size, bold='true', fill='#e8e8e8',
                          align='right', format='#,##0.00', stretch='true'))
        j_row.append(text(x, 0, szer, HW, '[%s."%s"]' % (jedn, pole), frame='all', size=size, align='right', format='#,##0.00',
                          stretch='true'))
        x += szer
    bands = [band('title', 'Tytul%d' % nr, 18 if podpis else 13, o_tyt),
             band('pageHeader', 'Naglowek%d' % nr, HN, glowa),
             band('masterData', 'Sumy%d' % nr, HW, s_row, dataSet=sumy),
             band('detailData', 'Jednostki%d' % nr, HW, j_row, dataSet=jedn, masterFields='IDPOZ', detailFields='IDPOZ',
                  printIf='%s."ROZWIN"' % sumy),
             band('pageFooter', 'Stopka%d' % nr, 5, [text(0, 1, W, 4, 'Strona [PAGE#] z [TOTALPAGES]', size=6, align='right')])]
    return page('Strona%d' % nr, bands)

for kod, (tytul, opis, strony) in TYPY.items():
    tekst = report('Raport sum dla grupy jednostek ' + kod, [strona(i + 1, tytul, opis, p) for i, p in enumerate(strony)])
    with open(os.path.join(OUT, 'sumyjed%s.frf' % kod), 'w', encoding='utf-8', newline='\n') as f:
        f.write(tekst)
