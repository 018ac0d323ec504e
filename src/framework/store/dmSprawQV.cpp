/*
 * Sets up the data sets shared by the report families and implements the operations that need no
 * knowledge of a family's rows. The constructor builds the queries and memory tables as children
 * of the module, with report data on one connection and dictionaries on another. Reads that can be
 * redirected to the buffer combine TabelaOdczytu, WarunekBufora and UstawParametrBufora, all
 * steered by TrybBufora. Row loading and saving raise an abstract error until a family overrides
 * them. The functions at the end create and release the plain instance and keep dtmSprawQV in step
 * with it.
 */
#include "framework/store/dmSprawQV.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "framework/store/ModulySprawozdan.h"
#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/data/FQutilsZapytania.h"
#include "core/data/dmMainQV.h"
#include "core/errors/RejestrModulow.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Konfiguracja.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/SqlTable.h"

#include <QMenu>
#include <QWidget>

#include <cmath>

TdtmSprawQV* dtmSprawQV = nullptr;
// A QPointer turns null by itself when the module it points to is destroyed, so a null test is
// enough before use.
QPointer<TdtmSprawQV> dtmSprawAkt;
bool TdtmSprawQV::DomyslneDrukujPodpisy = false;
bool TdtmSprawQV::DrukujPodpisyWKonfiguracji()
{
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    // Without a configuration object only the static default counts.
    return DomyslneDrukujPodpisy || (k && k->DrukujPodpisy);
}

namespace {

TModulRodziny<TdtmSprawQV>& ModulPodstawowy()
{
    // Built at the first call and kept for the whole run, so creating and releasing the module act
    // on the same holder.
    static TModulRodziny<TdtmSprawQV> modul;
    return modul;
}

// Names a new component and makes it a child of the module, which then deletes it; the pointer
// returned must not be deleted elsewhere.
template <class T>
T* Skladnik(TdtmSprawQV* wlasciciel, T* s, const char* nazwa)
{
    s->SetName(QString::fromLatin1(nazwa));
    s->setParent(wlasciciel);
    return s;
}

db::DataSource* Zrodlo(TdtmSprawQV* wlasciciel, db::DataSet* ds, const char* nazwa)
{
    auto* z = new db::DataSource(ds, wlasciciel);
    z->setObjectName(QString::fromLatin1(nazwa));
    return z;
}

} // namespace

TdtmSprawQV::TdtmSprawQV(QObject* parent) : QObject(parent)
{
    // Checked first, because both connections below are taken from dtmMainQV.
    if (!dtmMainQV)
        throw Exception(QStringLiteral("Brak modułu danych programu."));
    setObjectName(QStringLiteral("dtmSprawQV"));
    db::Connection* dbi = dtmMainQV->DBi_QV();
    db::Connection* dbq = dtmMainQV->DB_QV();

    MemSprawozd = Skladnik(this, new db::MemTable, "MemSprawozd");
    QList<db::FieldDef> pola;
    const QStringList naglowek = KolumnyTabeli(QStringLiteral("QVSPRAWOZD"));
    // Takes the header columns in table order up to and including DOKIEDY; the + 1 includes
    // DOKIEDY itself. If it were not found, -1 + 1 = 0 would take none. The listed columns are
    // skipped.
    for (const QString& k : naglowek.mid(0, naglowek.indexOf(QStringLiteral("DOKIEDY")) + 1))
        if (!QStringList{"KTO", "ETYKDATA", "PAPIER", "PAPIERDATA", "TESTSTAMP", "TESTSTDATA"}.contains(k))
            pola << PoleKolumny(QStringLiteral("QVSPRAWOZD"), k);
    // These follow the leading columns whatever their place in the table. JESTU and ZDOPIS are
    // defined here by hand instead of being looked up in the catalogue.
    pola << PoleKolumny(QStringLiteral("QVSPRAWOZD"), QStringLiteral("ZRODLODAN"))
         << PoleKolumny(QStringLiteral("QVSPRAWOZD"), QStringLiteral("WERPROG"))
         << db::FieldDef{QStringLiteral("JESTU"), db::FieldType::String, 1}
         << db::FieldDef{QStringLiteral("ZDOPIS"), db::FieldType::String, 20}
         << PoleKolumny(QStringLiteral("QVSPRAWOZD"), QStringLiteral("CZAST"));
    for (const db::FieldDef& d : pola)
        MemSprawozd->AddField(d.name, d.type, d.size);
    MemSprawozd->CreateTable();
    // The key tells which stored version the row stands for, and EPodpisyOtworz reads it from
    // here, so it is closed to edits.
    MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).SetReadOnly(true);
    SrcSpraw = Zrodlo(this, MemSprawozd, "SrcSpraw");

    rxqrSpraw = Skladnik(this, new db::SqlQuery(dbi), "rxqrSpraw");
    rxqrUpdate = Skladnik(this, new db::SqlQuery(dbi), "rxqrUpdate");
    rxqrSelect = Skladnik(this, new db::SqlQuery(dbi), "rxqrSelect");
    rxqrWczytanie = Skladnik(this, new db::SqlQuery(dbi), "rxqrWczytanie");
    tblQVSprawAkt = Skladnik(this, new db::SqlTable(dbi), "tblQVSprawAkt");
    QV_SPRAWOZD = Skladnik(this, new db::SqlTable(dbi), "QV_SPRAWOZD");
    TblZap = Skladnik(this, new db::SqlTable(dbi), "TblZap");
    // The catalogue's names serve both storage modes.
    tblQVSprawAkt->SetTableName(QStringLiteral("QVSPRAWAKT"));
    QV_SPRAWOZD->SetTableName(QStringLiteral("QVSPRAWOZD"));
    // QV_SPRAWOZD is not given this handler, and TblZap gets no table name here, so one has to be
    // set before it is opened.
    for (db::SqlTable* t : {tblQVSprawAkt, TblZap})
        t->AfterOpen = [](db::DataSet& ds) { TdtmMainQV::TabelaAfterOpen(&ds); };

    rxqrQVSprawPlan = Skladnik(this, new db::SqlQuery(dbi), "rxqrQVSprawPlan");
    // CZBNazwa is not selected from the database; the handler set next fills it. Capturing this is
    // sound because the query is a child of the module.
    rxqrQVSprawPlan->AddCalculatedField(QStringLiteral("CZBNazwa"), db::FieldType::String, 252);
    rxqrQVSprawPlan->OnCalcFields = [this](db::DataSet& ds) { rxqrQVSprawPlanCalcFields(ds); };
    SrcSprawPlan = Zrodlo(this, rxqrQVSprawPlan, "SrcSprawPlan");
    // From here the queries use the dictionary connection, not the one holding the reports.
    rxqrS_CzesciB = Skladnik(this, new db::SqlQuery(dbq), "rxqrS_CzesciB");
    rxqrS_Dzial = Skladnik(this, new db::SqlQuery(dbq), "rxqrS_Dzial");
    rxqrS_Rozdz = Skladnik(this, new db::SqlQuery(dbq), "rxqrS_Rozdz");
    rxqrS_ParD = Skladnik(this, new db::SqlQuery(dbq), "rxqrS_ParD");
    rxqrS_ParW = Skladnik(this, new db::SqlQuery(dbq), "rxqrS_ParW");
    rxqrS_ParD4 = Skladnik(this, new db::SqlQuery(dbq), "rxqrS_ParD4");
    rxqrS_ParW4 = Skladnik(this, new db::SqlQuery(dbq), "rxqrS_ParW4");
    rxqrS_GRPAR = Skladnik(this, new db::SqlQuery(dbq), "rxqrS_GRPAR");
    // The returned pointers are not kept: the sources belong to the module and can be found among
    // its children by object name.
    Zrodlo(this, rxqrS_Dzial, "SrcS_Dzial");
    Zrodlo(this, rxqrS_Rozdz, "SrcS_Rozdz");
    Zrodlo(this, rxqrS_ParD, "SrcS_ParD");
    Zrodlo(this, rxqrS_ParW, "SrcS_ParW");
    Zrodlo(this, rxqrS_ParD4, "SrcS_ParD4");
    Zrodlo(this, rxqrS_ParW4, "SrcS_ParW4");
    Zrodlo(this, rxqrS_GRPAR, "SrcS_GRPAR");

    QVSPRAWOZDpodpisy = Skladnik(this, new db::SqlQuery(dbi), "QVSPRAWOZDpodpisy");
    MemSprawozdPodpisy = Skladnik(this, new db::MemTable, "MemSprawozdPodpisy");
    // Only the fields are defined at this point; unlike MemUwagi below, neither this table nor
    // MemSprawozdparams is created in the constructor.
    UtworzTabelePamieci(*MemSprawozdPodpisy, QStringLiteral("QVSPRAWOZDPODPISY"));
    QVDOP = Skladnik(this, new db::SqlQuery(dbi), "QVDOP");
    MemSprawozdparams = Skladnik(this, new db::MemTable, "MemSprawozdparams");
    MemSprawozdparams->AddField(QStringLiteral("IDSPRAWOZDPARAMS"), db::FieldType::Integer);
    MemSprawozdparams->AddField(QStringLiteral("IDSPRAWOZD"), db::FieldType::Integer);
    MemSprawozdparams->AddField(QStringLiteral("NAZWA"), db::FieldType::String, 60);
    MemSprawozdparams->AddField(QStringLiteral("WARTOSC"), db::FieldType::String, 255);
    MemSprawozdparams->AddField(QStringLiteral("OPIS"), db::FieldType::String, 255);
    rxqrUwagi = Skladnik(this, new db::SqlQuery(dbi), "rxqrUwagi");
    MemUwagi = Skladnik(this, new db::MemTable, "MemUwagi");
    UtworzTabelePamieci(*MemUwagi, QStringLiteral("QVUWAGI"));
    MemUwagi->CreateTable();
    SrcUwagi = Zrodlo(this, MemUwagi, "SrcUwagi");
    QVSPRAWOZDEPODPIS = Skladnik(this, new db::SqlQuery(dbi), "QVSPRAWOZDEPODPIS");

    // A QMenu accepts only a widget as parent and the module is not one, so the destructor deletes
    // the menu explicitly.
    CloseMenu = new QMenu;
    CloseMenu->setObjectName(QStringLiteral("CloseMenu"));
    CloseMenu->addAction(QStringLiteral("Zamknij i zapisz zmiany"), [this] { Zamknijizapiszzmiany1Click(); });
    CloseMenu->addAction(QStringLiteral("Zamknij bez zapisywania zmian"), [this] { Zamknijbezzapisywaniazmian1Click(); });

    // Copied once: a later change of the setting does not alter this module's flag.
    DrukujPodpisy = DrukujPodpisyWKonfiguracji();
    RejestrModulow::Zarejestruj(this);
}

TdtmSprawQV::~TdtmSprawQV()
{
    // Leaves the registry while the module is still whole; the child components are deleted only
    // after this body, by the QObject destructor.
    RejestrModulow::Wyrejestruj(this);
    MemSprawozdPodpisy->Close();
    delete CloseMenu;
}

db::Connection* TdtmSprawQV::BazaSprawozdan() const
{
    return dtmMainQV->DBi_QV();
}

db::Connection* TdtmSprawQV::BazaSlownikow() const
{
    return dtmMainQV->DB_QV();
}

QString TdtmSprawQV::TabelaOdczytu(const QString& tabela) const
{
    // In buffer mode QVUWAGI becomes BUF_QVUWAGI. The name goes together with WarunekBufora, which
    // narrows the read to one slice.
    return TrybBufora ? QStringLiteral("BUF_") + tabela : tabela;
}

QString TdtmSprawQV::WarunekBufora(const QString& alias) const
{
    if (!TrybBufora)
        return {};
    // The text starts with AND, so it must follow an existing WHERE condition. Alias T gives " AND
    // T.BUF_ID = :BUF_ID", an empty alias " AND BUF_ID = :BUF_ID".
    return QStringLiteral(" AND %1BUF_ID = :BUF_ID").arg(alias.isEmpty() ? QString() : alias + u'.');
}

void TdtmSprawQV::UstawParametrBufora(db::SqlQuery* q) const
{
    // Call it after the SQL is set and with TrybBufora unchanged since WarunekBufora was called:
    // the parameter is in the text only in buffer mode.
    if (TrybBufora)
        q->ParamByName(QStringLiteral("BUF_ID")).SetAsInteger(IdBufora);
}

// ---- abstract operations of the families ------------------------------------------------------

bool TdtmSprawQV::WczytajPozycje(const QString&, int)
{
    // No return follows, because this call must leave by throwing; the same holds for the three
    // operations below.
    RaiseAbstractError(QStringLiteral("TdtmSprawQV.WczytajPozycje"));
}

bool TdtmSprawQV::ZapiszPozycje(const QString&, int, int, int, const QString&, const QString&, int, bool)
{
    RaiseAbstractError(QStringLiteral("TdtmSprawQV.ZapiszPozycje"));
}

bool TdtmSprawQV::OtworzRozdzialy(const QString&)
{
    RaiseAbstractError(QStringLiteral("TdtmSprawQV.OtworzRozdzialy"));
}

void TdtmSprawQV::SumujCzastkowe(const QString&, int, int, const QString&, const QString&, int)
{
    RaiseAbstractError(QStringLiteral("TdtmSprawQV.SumujCzastkowe"));
}

// ---- electronic signatures ---------------------------------------------------------------------

bool TdtmSprawQV::EPodpisyOtworz(int idSpraw)
{
    try {
        // -2 stands for the version in the current row of MemSprawozd.
        if (idSpraw == -2)
            idSpraw = MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        QVSPRAWOZDEPODPIS->Close();
        QVSPRAWOZDEPODPIS->SetSQL(QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW = :IDSPRAW")
                                      .arg(TabelaOdczytu(QStringLiteral("QVSPRAWOZDEPODPIS"))) +
                                  WarunekBufora());
        QVSPRAWOZDEPODPIS->ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(idSpraw);
        UstawParametrBufora(QVSPRAWOZDEPODPIS);
        // On success the query stays open for the caller to read, until EPodpisyZamknij.
        return OtworzTabele(QVSPRAWOZDEPODPIS);
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.EPodpisyOtworz"), QString(), true, QString(), true);
        return false;
    }
}

void TdtmSprawQV::EPodpisyZamknij()
{
    QVSPRAWOZDEPODPIS->Close();
}

bool TdtmSprawQV::EPodpisyCzyJest(int idSpraw)
{
    try {
        // An open query is asked as it stands, for the version it was opened with, and is left
        // open. Otherwise it is opened just for this test and closed again.
        if (QVSPRAWOZDEPODPIS->Active())
            return !QVSPRAWOZDEPODPIS->IsEmpty();
        bool jest = EPodpisyOtworz(idSpraw) && !QVSPRAWOZDEPODPIS->IsEmpty();
        EPodpisyZamknij();
        return jest;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.EPodpisyCzyJest"), QString(), true, QString(), true);
        return false;
    }
}

// ---- close menu --------------------------------------------------------------------------------

void TdtmSprawQV::Zamknijizapiszzmiany1Click()
{
    // Both members are cleared before the close runs, so nothing of this window remains for the
    // next use of the menu. The save flag is left as the window set it.
    QPointer<QWidget> okno = OknoZamykane;
    OknoZamykane = nullptr;
    FlagaZapisuOkna = nullptr;
    if (okno)
        okno->close();
}

void TdtmSprawQV::Zamknijbezzapisywaniazmian1Click()
{
    // The window and the flag's address are copied first, since the members are cleared before
    // either is used.
    QPointer<QWidget> okno = OknoZamykane;
    bool* flaga = FlagaZapisuOkna;
    OknoZamykane = nullptr;
    FlagaZapisuOkna = nullptr;
    // With the window already gone the flag is not touched, as its address may have gone with it.
    if (!okno)
        return;
    // The window's closing reads the flag: it must be down before the close runs.
    if (flaga)
        *flaga = false;
    okno->close();
}

// ---- shared pieces of the row writers ----------------------------------------------------------

void TdtmSprawQV::DodajDoSumyKontrolnej(const db::DataSet& pamiec, const QList<int>& pola)
{
    for (int i : pola) {
        const db::Field& f = pamiec.Fields(i);
        // Other field types are passed over, so the index list may name text or integer columns
        // too.
        if (f.DataType() != db::FieldType::Float)
            continue;
        // One read of the value: this runs for every amount of every row saved.
        const QVariant kwota = f.Value();
        // Each amount is rounded by itself and added as an integer, so binary fractions do not
        // build up over many rows. For 0.29 the product is 28.999999999999996, which llround makes
        // 29, where cutting off the fraction would give 28.
        if (!kwota.isNull())
            m_sumaGroszy += std::llround(kwota.toDouble() * 100.0);
    }
}

bool TdtmSprawQV::CzyZatwierdzona(int idSpraw)
{
    // A query of its own leaves the module's shared data sets undisturbed. It reads the main table
    // even in buffer mode.
    db::SqlQuery q(BazaSprawozdan());
    sprawqv::Otworz(q, QStringLiteral("SELECT DATAZAK FROM QVSPRAWOZD WHERE IDSPRAW = :IDSPRAW"), {{"IDSPRAW", idSpraw}});
    // A version that is not in the table counts as not approved.
    return !q.IsEmpty() && sprawqv::DataZatwierdzenia(q.FieldByName(QStringLiteral("DATAZAK")).Value());
}

// ---- the plain instance ------------------------------------------------------------------------

bool UtworzModulSprawozdan()
{
    const bool ok = ModulPodstawowy().Utworz(QStringLiteral("Niepowodzenie przy dostępie do tabel bazy sprawozdań!"));
    // Refreshed after a failure as well, so dtmSprawQV shows what the holder really has.
    dtmSprawQV = ModulPodstawowy().Instancja();
    return ok;
}

bool ZwolnijModulSprawozdan()
{
    const bool ok = ModulPodstawowy().Zwolnij(QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu sprawozdań"));
    // Taken from the holder again, so that dtmSprawQV does not keep pointing at a released module.
    dtmSprawQV = ModulPodstawowy().Instancja();
    return ok;
}
