#!/usr/bin/env python3
"""Writes the Rb-31 and Rb-32 print templates into the folder given (data/FRM): "qv_frSprRB31.frf",
"qv_frSprRB32.frf" and their e-signed "_epodpis" twins. The windows take them by these fixed names.

Rb-31, seven pages, of which the window prints those of the period's layout: the 2005 layout (periods
ending on or after 2005-09-30) pages 1, 3, 5 and 6, the earlier one pages 0, 2 and 4.
- 0 / 1: part A, incomes (the paragraph rows "SrcRB31G", the fixed rows and the control row H), part
  B, costs (the rows "SrcRB31M", control row N); the earlier layout with the R5 column;
- 2 / 3: part C, the financial result, and part D, the use of the profit;
- 4: parts E and F of the earlier layout with the remarks and the signatures;
- 5: part E of the 2005 layout; 6: part F of the 2005 layout, the remarks and the signatures.
Rb-32, two pages, both printed: parts A and B ("frDBDataSetaG", "frDBDataSetM"); part C with the
remarks and the signatures.
A fixed row is read from the print module's table "frRB31" (or "frRB32") + KOD + PAR ("frRB31H" the
control row), beside the header "frDBDataSet1" and the remarks "frDBDataSetUwagi".
Run: python3 tools/szablony_rb31_32.py data/FRM
"""
import sys

from szablony_frf import page, report, stopka_strony, zapisz
from szablony_rb3x_czesci import czesc, glowa, glowki, paragrafy, staly, zakonczenie

OUT = sys.argv[1]

RB31 = 'Rb-31'
RB31_TYTUL = 'SPRAWOZDANIE Z WYKONANIA PLANU FINANSOWEGO GOSPODARSTWA POMOCNICZEGO'
RB32 = 'Rb-32'
RB32_TYTUL = 'SPRAWOZDANIE Z WYKONANIA PLANU FINANSOWEGO ŚRODKÓW SPECJALNYCH'

C = [('100', 'Wynik finansowy brutto (H - N)'), ('110', 'Podatek dochodowy od osób prawnych (ustalony)'),
     ('111', 'kwota zwolnienia od podatku dochodowego'), ('120', 'Inne obciążenia wyniku finansowego')]
C_R = [('200', 'Zysk do podziału (S100-Q110-Q120)'), ('210', 'wpłata do budżetu'),
       ('100', 'zysk pozostający w gospodarstwie pomocniczym'), ('110', 'Strata - ze znakiem minus')]
D = [('100', ' - zysk'), ('200', ' - strata'), ('120', 'Zwiększenie środków obrotowych'), ('130', 'Dofinansowanie inwestycji'),
     ('140', 'Inne cele'), ('210', 'Zmniejszenie środków obrotowych na pokrycie ujemnego wyniku finansowego')]
E_DAWNA = [('010', 'Środki pieniężne (w tym środki w kasie)'), ('020', 'Należności'), ('030', 'Pozostałe środki obrotowe'),
           ('040', 'Zobowiązania'), ('070', 'Stan środków obrotowych netto')]
E_2005 = [('010', 'Środki pieniężne (w tym środki w kasie)'), ('020', 'Należności netto'),
          ('021', 'Kwota odpisu aktualizującego należności'), ('022', 'Kwota odsetek od należności niezapłaconych w terminie'),
          ('030', 'Pozostałe środki obrotowe'), ('040', 'Zobowiązania'),
          ('070', 'Stan środków obrotowych netto (W010+W020+W030-W040)'), ('080', 'Należności od pracowników'),
          ('081', 'Należności z tytułu sprzedaży dóbr i usług'), ('090', 'Zobowiązania z tytułu wynagrodzeń'),
          ('091', 'Zobowiązania z tytułu składek na ubezpieczenia społeczne'), ('092', 'w tym z tytułu: składek na FUS'),
          ('093', 'składek na Fundusz Pracy'), ('094', 'Zobowiązania z tytułu zakupu dóbr i usług')]
F_DAWNA = [('100', 'Podatek dochodowy od osób prawnych'), ('101', 'Wpłata z zysku do budżetu')]
F_2005 = F_DAWNA + [('102', 'Podatek VAT od otrzymanych dotacji przedmiotowych')]

def rb31_ab(z_r5, postac2005):
    p = 'frRB31'
    r5a = ['Plan', 'Wykonanie', 'Należności'] if z_r5 else ['Plan', 'Wykonanie']
    r5b = ['Plan', 'Wykonanie', 'Zobowiązania'] if z_r5 else ['Plan', 'Wykonanie']
    b = [glowa(RB31, RB31_TYTUL), glowki('A', 'A. PRZYCHODY', r5a, z_r5), paragrafy('ParagrafyA', 'SrcRB31G', z_r5)]
    if postac2005:
        b.append(staly(p, 'I', '110', 'Dotacje', z_r5))
    b += [staly(p, 'K', '100', 'Pozostałe przychody', z_r5),
          staly(p, 'H', '', 'Przychody razem (liczba kontrolna)', z_r5, True),
          glowki('B', 'B. KOSZTY I INNE OBCIĄŻENIA', r5b, z_r5), paragrafy('ParagrafyB', 'SrcRB31M', z_r5)]
    if postac2005:
        b.append(staly(p, 'I', '100', 'Dotacje przekazane', z_r5))
    b += [staly(p, 'P', '100', 'Pozostałe koszty', z_r5), staly(p, 'N', '', 'Koszty razem (liczba kontrolna)', z_r5, True),
          stopka_strony(RB31)]
    return b

def rb31_cd():
    p = 'frRB31'
    b = [glowa(RB31, RB31_TYTUL)]
    b += czesc(p, 'CS', 'C. ROZLICZENIE WYNIKU FINANSOWEGO', ['Plan', 'Wykonanie'], 'S', C[:1], ('100',))
    b += [staly(p, 'Q', par, opis, False) for par, opis in C[1:]]
    b += [staly(p, 'R', par, opis, False, par == '200') for par, opis in C_R]
    b += czesc(p, 'D', 'D. PODZIAŁ ZYSKU POZOSTAJĄCEGO W GOSPODARSTWIE LUB POKRYCIE STRATY', ['Plan', 'Wykonanie'], 'T', D)
    return b + [stopka_strony(RB31)]

def rb31_e(wiersze):
    return czesc('frRB31', 'E', 'E. STAN ŚRODKÓW OBROTOWYCH', ['początek okresu', 'koniec okresu'], 'W', wiersze, ('070',))

def rb31_f(wiersze):
    return czesc('frRB31', 'F', 'F. DANE UZUPEŁNIAJĄCE', ['poprzedni rok', 'okres sprawozdawczy'], 'Z', wiersze)

def rb31(elektroniczne):
    strony = [
        page('AB_przed2005', rb31_ab(True, False)),
        page('AB_2005', rb31_ab(False, True)),
        page('CD_przed2005', rb31_cd()),
        page('CD_2005', rb31_cd()),
        page('EF_przed2005', [glowa(RB31, RB31_TYTUL)] + rb31_e(E_DAWNA) + rb31_f(F_DAWNA) + zakonczenie(elektroniczne)
             + [stopka_strony(RB31)]),
        page('E_2005', [glowa(RB31, RB31_TYTUL)] + rb31_e(E_2005) + [stopka_strony(RB31)]),
        page('F_2005', [glowa(RB31, RB31_TYTUL)] + rb31_f(F_2005) + zakonczenie(elektroniczne) + [stopka_strony(RB31)]),
    ]
    return report(RB31, strony)

def rb32(elektroniczne):
    p = 'frRB32'
    ab = [glowa(RB32, RB32_TYTUL), glowki('A', 'A. PRZYCHODY', ['Plan', 'Wykonanie'], False),
          paragrafy('ParagrafyA', 'frDBDataSetaG', False),
          staly(p, 'H', '', 'Przychody razem (liczba kontrolna)', False, True), staly(p, 'K', '110', 'Stan środków na początek roku', False),
          staly(p, 'L', '190', 'Razem', False, True),
          glowki('B', 'B. KOSZTY I INNE OBCIĄŻENIA', ['Plan', 'Wykonanie'], False), paragrafy('ParagrafyB', 'frDBDataSetM', False),
          staly(p, 'N', '', 'Koszty razem (liczba kontrolna)', False, True), staly(p, 'P', '120', 'Stan środków na koniec okresu', False),
          staly(p, 'S', '190', 'Razem', False, True), stopka_strony(RB32)]
    c = ([glowa(RB32, RB32_TYTUL)]
         + czesc(p, 'C', 'C. STAN NA POCZĄTEK I KONIEC OKRESU SPRAWOZDAWCZEGO', ['początek okresu', 'koniec okresu'], 'W',
                 [('020', 'Należności'), ('040', 'Zobowiązania')])
         + zakonczenie(elektroniczne) + [stopka_strony(RB32)])
    return report(RB32, [page('AB', ab), page('C', c)])

zapisz(OUT, ['qv_frSprRB31.frf'], rb31(False))
zapisz(OUT, ['qv_frSprRB31_epodpis.frf'], rb31(True))
zapisz(OUT, ['qv_frSprRB32.frf'], rb32(False))
zapisz(OUT, ['qv_frSprRB32_epodpis.frf'], rb32(True))
