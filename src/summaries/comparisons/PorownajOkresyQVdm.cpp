/*
 * Adds a breakdown by unit to the comparison of partial reports. The constructor defines four
 * levels, each with a list and two sums, and links three of them under the base's paragraph levels
 * and the fourth under ListaCzastek. OtworzQuery lets the base open its data first, then loads the
 * unit names and builds the levels whose page was chosen. ZamknijQuery goes the other way, so the
 * unit levels close before the base's lists they follow.
 */
#include "PorownajOkresyQVdm.h"

#include "ZbiorWgKlucza.h"

#include "core/errors/ZglosBlad.h"

#include "platform/db/datasets/SqlQuery.h"

TPorownajOkresyQVdtm::TPorownajOkresyQVdtm(QObject* owner) : TPorownajOkresyBazowa(owner)
{
    // Called here because a virtual call made while the base is being constructed would not reach
    // this class's version.
    UstawTabeleSprawAkt();
    // Created without a connection. PrzypiszBaze walks the direct child queries that exist when it
    // runs, so the query has to be made before that call.
    rxqrQVDop = new db::SqlQuery(nullptr, this);
    rxqrQVDop->SetName(QStringLiteral("rxqrQVDop"));
    PrzypiszBaze();
    rxqrQVDop->SetSQL(QStringLiteral("select ID_QV, URZAD, DPOCZ from QVDOP order by DPOCZ desc, HISTORIA desc"));

    // The full key of the deepest level. The other levels take a shorter front part of it, so the
    // order of the names matters.
    const QStringList k{QStringLiteral("CZAST"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"),
                        QStringLiteral("PAR4")};
    const QString idQv = QStringLiteral("ID_QV");
    // A level's key is its master's key plus ID_QV, so one master record can have a row for each
    // of several units.
    m_jednostki = NowyPoziom(QStringLiteral("ListaJednostek"), QStringLiteral("SumyJednostekL"), QStringLiteral("SumyJednostekP"),
                             k + QStringList{idQv}, true);
    m_jednostki.master = m_paragrafy.lista;
    m_jednostki.masterPoziom = &m_paragrafy;
    m_jednostki.polaMastera = k;
    // The first three names are CZAST, DZIAL and ROZDZIAL, so this level's key is those and ID_QV,
    // and its link uses the three alone.
    m_jednostkiDR = NowyPoziom(QStringLiteral("ListaJednostek_DR"), QStringLiteral("SumyJednostekL_DR"), QStringLiteral("SumyJednostekP_DR"),
                               k.mid(0, 3) + QStringList{idQv}, true);
    m_jednostkiDR.master = m_paragrafyDR.lista;
    m_jednostkiDR.masterPoziom = &m_paragrafyDR;
    m_jednostkiDR.polaMastera = k.mid(0, 3);
    m_jednostkiDR.wgHistorii = true;
    m_jednostkiD = NowyPoziom(QStringLiteral("ListaJednostek_D"), QStringLiteral("SumyJednostekL_D"), QStringLiteral("SumyJednostekP_D"),
                              k.mid(0, 2) + QStringList{idQv}, true);
    m_jednostkiD.master = m_paragrafyD.lista;
    m_jednostkiD.masterPoziom = &m_paragrafyD;
    m_jednostkiD.polaMastera = k.mid(0, 2);
    m_jednostkiQV = NowyPoziom(QStringLiteral("ListaJednostek_QV"), QStringLiteral("SumyJednostekL_QV"), QStringLiteral("SumyJednostekP_QV"),
                               {k.at(0), idQv}, true);
    // This level hangs directly under ListaCzastek and shares only CZAST with it, so it sets no
    // masterPoziom.
    m_jednostkiQV.master = ListaCzastek;
    m_jednostkiQV.polaMastera = {k.at(0)};

    ListaJednostek = m_jednostki.lista;
    SumyJednostekL = m_jednostki.sumyL;
    SumyJednostekP = m_jednostki.sumyP;
    ListaJednostek_DR = m_jednostkiDR.lista;
    SumyJednostekL_DR = m_jednostkiDR.sumyL;
    SumyJednostekP_DR = m_jednostkiDR.sumyP;
    ListaJednostek_D = m_jednostkiD.lista;
    SumyJednostekL_D = m_jednostkiD.sumyL;
    SumyJednostekP_D = m_jednostkiD.sumyP;
    ListaJednostek_QV = m_jednostkiQV.lista;
    SumyJednostekL_QV = m_jednostkiQV.sumyL;
    SumyJednostekP_QV = m_jednostkiQV.sumyP;
    for (const Poziom* p : {&m_jednostki, &m_jednostkiDR, &m_jednostkiD, &m_jednostkiQV}) {
        // The template finds the lists under their name with "_fds" added, while the sums are
        // registered under their plain names.
        PorownanieCzastek.registerDataSet(p->lista->Name() + QStringLiteral("_fds"), p->lista);
        PorownanieCzastek.registerDataSet(p->sumyL->Name(), p->sumyL);
        PorownanieCzastek.registerDataSet(p->sumyP->Name(), p->sumyP);
    }
}

void TPorownajOkresyQVdtm::UstawStrony()
{
    TPorownajOkresyBazowa::UstawStrony();
}

void TPorownajOkresyQVdtm::UstawSzablon()
{
    Szablon = QStringLiteral("qv_PorownanieCzast.frf");
}

void TPorownajOkresyQVdtm::UstawTabelePozycji()
{
    // Only the two types of the comparison window have a position table here.
    TabelaPozycji = TypSpr == QLatin1String("W") ? QStringLiteral("QVW2") : QStringLiteral("QVD2");
}

void TPorownajOkresyQVdtm::UstawTabeleSprawAkt()
{
    TabelaSprawAkt = QStringLiteral("QVSPRAWAKT");
}

bool TPorownajOkresyQVdtm::OtworzQuery()
{
    // The unit levels follow lists of the base, so nothing here is opened when the base fails.
    if (!TPorownajOkresyBazowa::OtworzQuery())
        return false;
    try {
        if (!OtworzZbior(rxqrQVDop))
            return false;
        WczytajNazwy(rxqrQVDop);
        // The number is the page asked about in StronaWybrana; the level of a page that was not
        // chosen is not built.
        const std::pair<int, Poziom*> poziomy[] = {{0, &m_jednostki}, {1, &m_jednostkiDR}, {2, &m_jednostkiD}, {3, &m_jednostkiQV}};
        for (const auto& [strona, p] : poziomy)
            if (StronaWybrana(strona))
                ZbudujPoziom(*p);
        ListaCzastek->First();
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TPorownajOkresyQVdtm.OtworzQuery"),
                  QStringLiteral("Błąd w trakcie dostępu do danych dla porównania sprawozdań cząstkowych."), true, QString(), true);
        return false;
    }
}

void TPorownajOkresyQVdtm::ZamknijQuery()
{
    try {
        // All four levels are closed whether or not their page was chosen.
        for (Poziom* p : {&m_jednostkiQV, &m_jednostkiD, &m_jednostkiDR, &m_jednostki})
            ZamknijPoziom(*p);
        rxqrQVDop->Close();
    } catch (...) {
        ZglosBlad(QStringLiteral("TPorownajOkresyQVdtm.ZamknijQuery"),
                  QStringLiteral("Błąd w trakcie dostępu do danych dla porównania sprawozdań cząstkowych."), true, QString(), true);
    }
    // Stands outside the try block, so the base closes its data even after a failure above.
    TPorownajOkresyBazowa::ZamknijQuery();
}
