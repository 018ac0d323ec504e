/*
 * Binds the shared classification grid to the tables and dictionaries of one report module. The
 * constructor passes the base a settings struct filled from the module; Podlacz then adds two
 * reactions to the base's events, blanking the amounts of an inserted row and rebuilding the sums
 * after a row change. Both do nothing while m_obslugaZmian is off.
 */
#include "SiatkaKlasyfikacjiNWS.h"

#include "dmSprawQV_NWS.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

namespace {

UstawieniaSiatki UstawieniaNWS(TdtmSprawQV_NWS* m, bool czwartaCyfra)
{
    UstawieniaSiatki u;
    u.Typ = QStringLiteral("NWS");
    u.Wiersze = m->MemNWS;
    u.ZrodloWierszy = m->SrcNWS;
    // No SUM table: the shared chapter recomputation has nothing to write and stays idle.
    u.Sumy = nullptr;
    u.Naglowek = m->MemSprawozd;
    u.Dzialy = m->rxqrS_Dzial;
    u.Rozdzialy = m->rxqrS_Rozdz;
    u.Paragrafy = m->rxqrS_ParW;
    u.Czwarte = m->rxqrS_ParW4;
    // The lambda keeps the bare module pointer, so the module must outlive the grid.
    u.OtworzRozdzialy = [m](const QString& dzial) { m->OtworzRozdzialyDzialu(dzial); };
    u.Kwoty = QStringList{QStringLiteral("R1"), QStringLiteral("R4")};
    u.PierwszaKwota = TSiatkaKlasyfikacjiNWS::KolR1;
    u.KolumnaDzialu = TSiatkaKlasyfikacjiNWS::KolDzial;
    u.KolumnaRozdzialu = TSiatkaKlasyfikacjiNWS::KolRozdzial;
    u.KolumnaParagrafu = TSiatkaKlasyfikacjiNWS::KolPar;
    u.KolumnaCzwartej = TSiatkaKlasyfikacjiNWS::KolPar4;
    u.CzwartaCyfra = czwartaCyfra;
    u.IndeksGlowny = QStringLiteral("PrIndex");
    return u;
}

} // namespace

TSiatkaKlasyfikacjiNWS::TSiatkaKlasyfikacjiNWS(TdtmSprawQV_NWS* modul, bool czwartaCyfra, ui::DataGrid* grid, ui::LookupList* look1,
                                               ui::LookupList* look2, QObject* parent)
    : TSiatkaKlasyfikacji(UstawieniaNWS(modul, czwartaCyfra), grid, look1, look2, parent), m_modul(modul)
{
}

void TSiatkaKlasyfikacjiNWS::Podlacz()
{
    // Without the m_podlaczona test a second call would wrap AfterInsert again and add another
    // dataChange connection.
    if (m_podlaczona || !m_u.Wiersze)
        return;
    TSiatkaKlasyfikacji::Podlacz();
    db::MemTable& w = *m_u.Wiersze;
    // The handler already in place is kept and run first, so the amounts are cleared after it has
    // done its work.
    auto poWstawieniu = w.AfterInsert;
    w.AfterInsert = [this, poWstawieniu](db::DataSet& ds) {
        if (poWstawieniu)
            poWstawieniu(ds);
        if (!m_obslugaZmian)
            return;
        for (const QString& k : m_u.Kwoty)
            ds.FieldByName(k).Clear();
    };
    m_polaczenia << connect(m_u.ZrodloWierszy, &db::DataSource::dataChange, this, [this](db::Field* pole) {
        // A move, a post or a deletion; not a field being typed, nor a row still being edited.
        if (pole || !m_obslugaZmian || WierszWEdycji())
            return;
        // Otwarta() is also true when the form has set no WersjaOtwarta callback.
        if (m_u.Naglowek && m_u.Naglowek->Active() && Otwarta())
            PrzeliczSumy();
    });
}

void TSiatkaKlasyfikacjiNWS::PrzeliczSumy()
{
    // A dataChange raised during the rebuild finds handling off and returns, so the rebuild cannot
    // start itself again; the destructor restores the previous state.
    BezObslugiZmian bez(*this);
    m_modul->PrzeliczSumy();
}
