#!/usr/bin/env python3
"""Writes the Rb-33 print templates into the folder given (data/FRM): "qv_frSprRB33.frf" and its
e-signed "_epodpis" twin, each also under the dated names the period's version maps to
("qv_frSprRB33_2009.frf", "qv_frSprRB33_6.frf").

Rb-33, six pages, of which the window prints those of the period's layout: the 2005 layout (periods
ending on or after 2005-09-30) pages 1, 3, 4 and 5, the earlier one pages 0 and 2.
- 0 / 1: part A, incomes ("frDBDataSetaG", the fixed rows and the control row H), part B, costs
  ("frDBDataSetM", control row N); the earlier layout with the R5 column, the 2005 one with the
  rows (I, 110) and (I, 100);
- 2: part C of the earlier layout with the remarks and the signatures; 3: part C of the 2005 layout;
- 4: part D1, receivables ("frdsX", the row (X, 100) and the total "frRB33XRAZEM");
- 5: part D2, liabilities ("frdsY", (Y, 100), "frRB33YRAZEM"), the remarks and the signatures.
A fixed row is read from the print module's table "frRB33" + KOD + PAR ("frRB33H" the control row),
beside the header "frDBDataSet1" and the remarks "frDBDataSetUwagi".
Run: python3 tools/szablony_rb33_34.py data/FRM
"""
import sys

from szablony_frf import page, report, stopka_strony, zapisz
from szablony_rb3x_czesci import czesc, glowa, glowki, paragrafy, staly, wiersz, zakonczenie

OUT = sys.argv[1]

RB33 = 'Rb-33'
RB33_TYTUL = 'SPRAWOZDANIE Z WYKONANIA PLANÓW FINANSOWYCH FUNDUSZY CELOWYCH NIE POSIADAJĄCYCH OSOBOWOŚCI PRAWNEJ'
P = 'frRB33'

C_DAWNA = [('010', 'Środki pieniężne (w tym środki w kasie)'), ('020', 'Należności'), ('030', 'Pozostałe środki obrotowe'),
           ('040', 'Zobowiązania'), ('070', 'Stan środków obrotowych netto (W010+W020+W030-W040)')]
C_2005 = [('010', 'Środki pieniężne (w tym środki w kasie)'), ('020', 'Należności netto'),
          ('021', 'Kwota odpisu aktualizującego należności'), ('022', 'Kwota odsetek od należności niezapłaconych w terminie'),
          ('030', 'Pozostałe środki obrotowe'), ('040', 'Zobowiązania'),
          ('070', 'Stan środków obrotowych netto (W010+W020+W030-W040)')]

def ab(z_r5, postac2005):
    r5a = ['Plan', 'Wykonanie', 'Należności'] if z_r5 else ['Plan', 'Wykonanie']
    r5b = ['Plan', 'Wykonanie', 'Zobowiązania'] if z_r5 else ['Plan', 'Wykonanie']
    b = [glowa(RB33, RB33_TYTUL, 7.5), glowki('A', 'A. PRZYCHODY', r5a, z_r5), paragrafy('ParagrafyA', 'frDBDataSetaG', z_r5)]
    if postac2005:
        b.append(staly(P, 'I', '110', 'Dotacje', z_r5))
    b += [staly(P, 'K', '100', 'Pozostałe przychody', z_r5),
          staly(P, 'H', '', 'Przychody razem (liczba kontrolna)', z_r5, True),
          staly(P, 'K', '110', 'Stan funduszu na początek okresu', z_r5),
          staly(P, 'L', '190', 'Razem', z_r5, True),
          glowki('B', 'B. KOSZTY I INNE OBCIĄŻENIA', r5b, z_r5), paragrafy('ParagrafyB', 'frDBDataSetM', z_r5)]
    if postac2005:
        b.append(staly(P, 'I', '100', 'Dotacje przekazane', z_r5))
    b += [staly(P, 'P', '100', 'Pozostałe koszty', z_r5), staly(P, 'N', '', 'Koszty razem (liczba kontrolna)', z_r5, True),
          staly(P, 'P', '130', 'Stan funduszu na koniec okresu', z_r5),
          staly(P, 'S', '190', 'Razem', z_r5, True), stopka_strony(RB33)]
    return b

def c(wiersze):
    return czesc(P, 'C', 'C. STAN NA POCZĄTEK I KONIEC OKRESU SPRAWOZDAWCZEGO', ['początek okresu', 'koniec okresu'], 'W', wiersze,
                 ('070',))

def d(kod, tytul, ds):
    return [glowki('D' + kod, tytul, ['Stan na początek okresu', 'Stan na koniec okresu'], False),
            paragrafy('Paragrafy' + kod, ds, False),
            staly(P, kod, '100', 'Pozostałe', False),
            wiersz('W' + kod + 'RAZEM', P + kod + 'RAZEM', kod, 'Razem', False, True)]

def rb33(elektroniczne):
    strony = [
        page('AB_przed2005', ab(True, False)),
        page('AB_2005', ab(False, True)),
        page('C_przed2005', [glowa(RB33, RB33_TYTUL, 7.5)] + c(C_DAWNA) + zakonczenie(elektroniczne) + [stopka_strony(RB33)]),
        page('C_2005', [glowa(RB33, RB33_TYTUL, 7.5)] + c(C_2005) + [stopka_strony(RB33)]),
        page('D1_2005', [glowa(RB33, RB33_TYTUL, 7.5)] + d('X', 'D1. NALEŻNOŚCI', 'frdsX') + [stopka_strony(RB33)]),
        page('D2_2005', [glowa(RB33, RB33_TYTUL, 7.5)] + d('Y', 'D2. ZOBOWIĄZANIA', 'frdsY') + zakonczenie(elektroniczne)
             + [stopka_strony(RB33)]),
    ]
    return report(RB33, strony)

zapisz(OUT, ['qv_frSprRB33.frf', 'qv_frSprRB33_2009.frf', 'qv_frSprRB33_6.frf'], rb33(False))
zapisz(OUT, ['qv_frSprRB33_epodpis.frf'], rb33(True))
