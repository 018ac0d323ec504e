#!/usr/bin/env python3
"""Writes the Rb-30 print templates into the folder given (data/FRM): "qv_frSprRB30.frf" and the
e-signed "qv_frSprRB30_epodpis.frf", under every dated name a fresh database maps them to.

Seven pages, of which the window prints those of the period's layout: the 2005 layout (periods ending
on or after 2005-09-30) pages 1, 3, 4 and 6, the earlier one pages 0, 2 and 5.
- 0 / 1: part A, incomes (the paragraph rows, then the fixed rows and the control row H), part B,
  costs (likewise, control row N); the earlier layout with the R5 column, the 2005 one without;
- 2 / 3: part C, the state at the start and end of the period, as each layout lists it;
- 4: part D.1 of the 2005 layout; 5: parts D.1 and D.2 of the earlier layout with the signatures;
- 6: part D.2 of the 2005 layout, the remarks and the signatures.
The data sets are the print module's section tables: "frDBDataSetaG" and "frDBDataSetM" the paragraph
rows, "frRB30" + KOD + PAR a fixed row ("frRB30H" the control row), beside the header "frDBDataSet1"
and the remarks "frDBDataSetUwagi".
Run: python3 tools/szablony_rb30.py data/FRM
"""
import sys

from szablony_frf import page, report, stopka_strony, zapisz
from szablony_rb3x_czesci import W, glowa as glowa_rb3x, glowki, paragrafy, staly as staly_rb3x, zakonczenie
from szablony_rb3x_czesci import czesc as czesc_rb3x

OUT = sys.argv[1]
FORM = 'Rb-30S'

def glowa():
    return glowa_rb3x(FORM, 'SPRAWOZDANIE Z WYKONANIA PLANU FINANSOWEGO ZAKŁADU BUDŻETOWEGO')

def staly(kod, par, opis, z_r5, gruby=False):
    return staly_rb3x('frRB30', kod, par, opis, z_r5, gruby)

def czesci_ab(z_r5, postac2005):
    r5a = ['Plan', 'Wykonanie', 'Należności'] if z_r5 else ['Plan', 'Wykonanie']
    r5b = ['Plan', 'Wykonanie', 'Zobowiązania'] if z_r5 else ['Plan', 'Wykonanie']
    b = [glowa(), glowki('A', 'A. PRZYCHODY', r5a, z_r5), paragrafy('ParagrafyA', 'frDBDataSetaG', z_r5)]
    if postac2005:
        b.append(staly('I', '110', 'Dotacje ujęte w przychodach', z_r5))
    b += [staly('K', '100', 'Stan środków obrotowych na początek roku', z_r5),
          staly('H', '', 'Przychody razem (liczba kontrolna)', z_r5, True),
          staly('K', '110', 'Inne zwiększenia', z_r5),
          staly('L', '190', 'Razem', z_r5, True),
          glowki('B', 'B. KOSZTY I INNE OBCIĄŻENIA', r5b, z_r5), paragrafy('ParagrafyB', 'frDBDataSetM', z_r5)]
    if postac2005:
        b += [staly('J', '100', 'Wpłata do budżetu nadwyżki środków obrotowych', z_r5),
              staly('I', '100', 'Dotacje przekazane', z_r5)]
    b += [staly('P', '100', 'Stan środków obrotowych na koniec okresu', z_r5),
          staly('N', '', 'Koszty razem (liczba kontrolna)', z_r5, True),
          staly('P', '110', 'Inne zmniejszenia', z_r5), staly('P', '120', 'Wpłata do budżetu', z_r5),
          staly('P', '130', 'Pozostałe zmniejszenia', z_r5), staly('S', '190', 'Razem', z_r5, True)]
    if postac2005:
        b.append(staly('T', '140', 'Zobowiązania wymagalne', z_r5))
    b.append(stopka_strony(FORM))
    return b

C_2005 = [('010', 'Środki pieniężne (w tym środki w kasie)'), ('020', 'Należności netto'),
          ('021', 'Kwota odpisu aktualizującego należności'),
          ('022', 'Odsetki od należności niezapłaconych w terminie'), ('023', 'Należności netto wymagalne'),
          ('030', 'Pozostałe środki obrotowe'), ('040', 'Zobowiązania i inne rozliczenia'),
          ('041', 'w tym: wobec inwestycji finansowanych ze środków własnych'),
          ('042', 'wobec inwestycji finansowanych z dotacji'), ('043', 'wobec inwestycji finansowanych ze środków z innych źródeł'),
          ('044', 'Zobowiązania wymagalne'), ('070', 'Stan środków obrotowych netto (W010+W020+W030-W040)'),
          ('080', 'Należności od pracowników'), ('081', 'Należności z tytułu sprzedaży dóbr i usług'),
          ('090', 'Zobowiązania z tytułu wynagrodzeń'), ('091', 'Zobowiązania z tytułu składek na ubezpieczenia społeczne'),
          ('092', 'w tym z tytułu: składek na FUS'), ('093', 'składek na Fundusz Pracy'),
          ('094', 'Zobowiązania z tytułu zakupu dóbr i usług')]
C_DAWNA = [('010', 'Środki pieniężne (w tym środki w kasie)'), ('020', 'Należności'), ('030', 'Pozostałe środki obrotowe'),
           ('050', 'Zobowiązania i inne rozliczenia'), ('051', 'w tym: wobec inwestycji finansowanych ze środków własnych'),
           ('052', 'wobec inwestycji finansowanych z dotacji'), ('053', 'wobec inwestycji finansowanych ze środków z innych źródeł'),
           ('070', 'Stan środków obrotowych netto (W010+W020+W030-W050)')]
D1 = [('100', 'Wydatki inwestycyjne'), ('200', 'Źródła sfinansowania wydatków inwestycyjnych:'),
      ('201', ' - środki z lat ubiegłych'), ('202', ' - dotacje celowe'), ('203', ' - środki własne'), ('204', ' - inne środki'),
      ('300', 'Zobowiązania dotyczące inwestycji:'), ('301', ' - na początek okresu sprawozdawczego'),
      ('302', ' - na koniec okresu sprawozdawczego'), ('303', 'Zobowiązania wobec budżetu z tytułu zwrotu dotacji na inwestycje')]
D2 = [('100', 'Podatek dochodowy od osób prawnych'), ('101', 'Wpłata nadwyżki środków obrotowych'),
      ('102', 'Podatek VAT od otrzymanych dotacji przedmiotowych')]

def czesc(nazwa, tytul_czesci, napisy, kod, wiersze):
    return czesc_rb3x('frRB30', nazwa, tytul_czesci, napisy, kod, wiersze, ('070',))

def szablon(elektroniczne):
    strony = [
        page('AB_przed2005', czesci_ab(True, False)),
        page('AB_2005', czesci_ab(False, True)),
        page('C_przed2005', [glowa()] + czesc('C', 'C. STAN NA POCZĄTEK I KONIEC OKRESU SPRAWOZDAWCZEGO',
                                                ['początek okresu', 'koniec okresu'], 'W', C_DAWNA) + [stopka_strony(FORM)]),
        page('C_2005', [glowa()] + czesc('C', 'C. STAN NA POCZĄTEK I KONIEC OKRESU SPRAWOZDAWCZEGO',
                                          ['początek okresu', 'koniec okresu'], 'W', C_2005) + [stopka_strony(FORM)]),
        page('D1_2005', [glowa()] + czesc('D1', 'D.1. INFORMACJA O FINANSOWANIU INWESTYCJI ZAKŁADU BUDŻETOWEGO', ['Plan', 'Wykonanie'],
                                           'U', D1) + [stopka_strony(FORM)]),
        page('D_przed2005', [glowa()] + czesc('D1', 'D.1. INFORMACJA O FINANSOWANIU INWESTYCJI ZAKŁADU BUDŻETOWEGO',
                                               ['Plan', 'Wykonanie'], 'U', D1)
             + czesc('D2', 'D.2. INFORMACJA O ROZLICZENIU KASOWYM Z BUDŻETEM', ['za poprzedni rok budżetowy', 'za okres sprawozdawczy'],
                     'Z', D2) + zakonczenie(elektroniczne) + [stopka_strony(FORM)]),
        page('D2_2005', [glowa()] + czesc('D2', 'D.2. INFORMACJA O ROZLICZENIU KASOWYM Z BUDŻETEM',
                                           ['za poprzedni rok budżetowy', 'za okres sprawozdawczy'], 'Z', D2)
             + zakonczenie(elektroniczne) + [stopka_strony(FORM)]),
    ]
    return report('Rb-30S', strony)

# The dated names a fresh database maps the two to in the periods from 2004 on.
zapisz(OUT, ['qv_frSprRB30.frf', 'qv_frSprRB30_2009.frf', 'qv_frSprRB30_5.frf', 'qv_frSprRB30_2017.frf', 'qv_frSprRB30_2018.frf'],
       szablon(False))
zapisz(OUT, ['qv_frSprRB30_epodpis.frf', 'qv_frSprRB30_epodpis_2017.frf'], szablon(True))
