#pragma once
// Column additions of the report tables in the embedded mode: the program's table (prefix QV), the
// sibling's table of the same report and their buffer copies. Only the first field of a list is
// looked for; a table that has it is left alone. Failures are quiet: a step never stops here.

#include "UpgradeDATA.h"

#include "dmHWutils.h"

#include <QList>
#include <QString>

// One field and its 1-based position in the program's table.
struct PoleSprawozdania {
    QString nazwa;
    quint16 typ = fldFLOAT;
    quint16 rozmiar = 0;
    int pozycja = 0;
};

// Adds the fields to one table (all in one restructure) when it lacks the first; false on failure.
bool DodajPolaDoTabeli(KontekstAktualizacji& k, const QString& tabela, const QList<PoleSprawozdania>& pola,
                       int przesuniecie = 0);

// bufor false: QV + stem, and the sibling's stem at position + offset in the shared installation;
// bufor true: BUF_QV + stem and BUF_ + stem likewise.
bool DodajPoleTabeliSprawozdania(KontekstAktualizacji& k, bool bufor, const QString& rdzen, int przesuniecie,
                                 quint16 rozmiar, quint16 typ, const QString& pole, int pozycja);
// The sibling's table first (always), then QV + stem at position + offset.
bool DodajPoleDoParyTabel(KontekstAktualizacji& k, bool bufor, const QString& rdzen, int przesuniecie, quint16 rozmiar,
                          quint16 typ, const QString& pole, int pozycja);
void DodajPolePAR4(KontekstAktualizacji& k, bool bufor, const QString& rdzen, int pozycja);
void DodajPolaU6U7(KontekstAktualizacji& k, bool bufor);
void DodajPoleG9(KontekstAktualizacji& k, bool bufor);
void DodajPolaF2(KontekstAktualizacji& k, bool bufor);
void DodajPolaUUU(KontekstAktualizacji& k, bool bufor);
void DodajPolaUUUZR(KontekstAktualizacji& k, bool bufor);
void DodajPolaZ2E(KontekstAktualizacji& k, bool bufor);
void DodajPolaF2D231(KontekstAktualizacji& k, bool bufor);

// The field lists of the Rb-PDP (list 2 and 3) and Rb-Z (list 4) additions.
QList<PoleSprawozdania> ListaPolUUU();
QList<PoleSprawozdania> ListaPolUUUZR();
QList<PoleSprawozdania> ListaPolZ2E();
