// The plan module: its views over QVSPRAWPLAN following MemMain, the look-ups, the calculated names,
// the refused posts and the plan's three statements.

#include "framework/plan/dtmSprawPlanQV.h"
#include "framework/plan/PlanPomocnicze.h"

#include "framework/store/KonfiguracjaSzkieletu.h"
#include "framework/store/dmSprawQV.h"

#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Konfiguracja.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

// Shows the plan rows of MemMain's unit and period through three updatable queries over
// QVSPRAWPLAN, each bound to the type last chosen for it. UtworzModulPlanu constructs the module
// and then runs dtmSprawPlanCreate, which opens the views and dictionaries. After that a move of
// MemMain goes through PoZmianieMemMain to OdswiezWidoki, while UstawTyp and OdswiezWidok re-read
// a single view. These paths meet in OtworzWidok, which binds MemMain's present values and the
// remembered type. The pointer is null until UtworzModulPlanu succeeds and again after
// ZwolnijModulPlanu.
TdtmSprawPlanQV* dtmSprawPlanQV = nullptr;

using plan::PoleStanu;
using plan::TekstStanu;
using plan::kZbiorcze;

QString KomunikatZapisuRb3x()
{
    return QStringLiteral("Niepowodzenie przy zapisie do tabel bazy planów sprawozdań! Prawdopodobnie powtórzenie wartości "
                          "Symbol, Dział, Rozdział lub konflikt pracy w sieci! Zmień wartości w odpowiednich polach lub kliknij "
                          "przycisk \"Anuluj zmianę\".");
}

QString KomunikatZapisuCzesci()
{
    return QStringLiteral("Niepowodzenie przy zapisie do tabel bazy planów sprawozdań! Zmień wartości w odpowiednich polach "
                          "lub kliknij przycisk \"Anuluj zmianę\".");
}

// Serves both the budget parts and the groups of units. NazwaZeSlownika stores this text as the
// calculated name itself, so a bad key shows in its row instead of raising.
QString KomunikatBleduSlownika()
{
    return QStringLiteral("Błąd słownika części budżetowych");
}

// Builds and connects the data sets but opens none of them. BazaPlanu and BazaSlownikow can be
// called in the initialiser list because they read only the global dtmMainQV and no member. That
// main module has to exist first, or the queries get a null connection.
TdtmSprawPlanQV::TdtmSprawPlanQV(QObject* parent)
    : QObject(parent), tblQVSprawPlanRb30(new db::SqlQuery(BazaPlanu(), this)),
      tblQVSprawPlanRb50(new db::SqlQuery(BazaPlanu(), this)), tblQVSprawPlanRbBP(new db::SqlQuery(BazaPlanu(), this)),
      srcSprawplanRb30(new db::DataSource(tblQVSprawPlanRb30, this)),
      srcSprawplanRb50(new db::DataSource(tblQVSprawPlanRb50, this)),
      srcSprawplanRbBP(new db::DataSource(tblQVSprawPlanRbBP, this)), rxqrS_CzesciB(new db::SqlQuery(BazaSlownikow(), this)),
      rxqrS_CzesciBNazwy(new db::SqlQuery(BazaSlownikow(), this)), rxqrS_DDP(new db::SqlQuery(BazaSlownikow(), this)),
      rxqrS_DDPNazwy(new db::SqlQuery(BazaSlownikow(), this)), rxqrRb3xSymb(new db::SqlQuery(BazaSlownikow(), this)),
      sqlSprawPlan(new db::SqlQuery(BazaPlanu(), this))
{
    setObjectName(QStringLiteral("dtmSprawPlanQV"));
    srcSprawplanRb30->setObjectName(QStringLiteral("srcSprawplanRb30"));
    srcSprawplanRb50->setObjectName(QStringLiteral("srcSprawplanRb50"));
    srcSprawplanRbBP->setObjectName(QStringLiteral("srcSprawplanRbBP"));
    sqlSprawPlan->SetName(QStringLiteral("sqlSprawPlan"));

    PrzygotujWidok(tblQVSprawPlanRb30, QStringLiteral("tblQVSprawPlanRb30"), QStringLiteral("RB30"));
    PrzygotujWidok(tblQVSprawPlanRb50, QStringLiteral("tblQVSprawPlanRb50"), QStringLiteral("RB50"));
    PrzygotujWidok(tblQVSprawPlanRbBP, QStringLiteral("tblQVSprawPlanRbBP"), QStringLiteral("PRBN"));
    // CZBNazwa and PTNazwa are no columns of QVSPRAWPLAN. They are filled row by row from the
    // dictionary copies, which keeps the views plain selects from one table.
    tblQVSprawPlanRb50->AddCalculatedField(QStringLiteral("CZBNazwa"), db::FieldType::String, 252);
    tblQVSprawPlanRb50->OnCalcFields = [this](db::DataSet& ds) { tblQVSprawPlanRb50CalcFields(ds); };
    tblQVSprawPlanRbBP->AddCalculatedField(QStringLiteral("PTNazwa"), db::FieldType::String, 180);
    tblQVSprawPlanRbBP->OnCalcFields = [this](db::DataSet& ds) { tblQVSprawPlanRbBPCalcFields(ds); };
    // The Rb-3x positions are told apart by symbol, section and chapter; the others by part or group.
    tblQVSprawPlanRb30->OnPostError = [](db::DataSet&, const db::Error&) {
        PokazKomunikat(KomunikatZapisuRb3x(), 2);
        return db::PostErrorAction::Abort;
    };
    for (db::SqlQuery* w : {tblQVSprawPlanRb50, tblQVSprawPlanRbBP})
        w->OnPostError = [](db::DataSet&, const db::Error&) {
            PokazKomunikat(KomunikatZapisuCzesci(), 2);
            return db::PostErrorAction::Abort;
        };
    connect(srcSprawplanRb30, &db::DataSource::dataChange, this, [this](db::Field*) { srcSprawplanRb30DataChange(); });
    connect(srcSprawplanRbBP, &db::DataSource::dataChange, this, [this](db::Field*) { srcSprawplanRb30DataChange(); });

    rxqrS_CzesciB->SetName(QStringLiteral("rxqrS_CzesciB"));
    rxqrS_CzesciB->SetSQL(QStringLiteral("SELECT CZB_ID, CZESCBUDZET, NAZWA, ARCH FROM S_CZESCIB ORDER BY CZESCBUDZET, CZB_ID"));
    rxqrS_CzesciB->AddCalculatedField(QStringLiteral("NAZWAF"), db::FieldType::String, 262);
    rxqrS_CzesciB->OnCalcFields = [](db::DataSet& ds) {
        // Code "75" and name "Rezerwa" give "75 Rezerwa"; both parts are trimmed first, so padded
        // columns do not widen the gap.
        ds.FieldByName(QStringLiteral("NAZWAF"))
            .SetAsString(ds.FieldByName(QStringLiteral("CZESCBUDZET")).AsString().trimmed() + u' ' +
                         ds.FieldByName(QStringLiteral("NAZWA")).AsString().trimmed());
    };
    // A second query over the same table, so that name look-ups stay apart from the cursor of
    // rxqrS_CzesciB.
    rxqrS_CzesciBNazwy->SetName(QStringLiteral("rxqrS_CzesciBNazwy"));
    rxqrS_CzesciBNazwy->SetSQL(QStringLiteral("SELECT CZB_ID, CZESCBUDZET, NAZWA FROM S_CZESCIB ORDER BY CZB_ID"));
    rxqrS_DDP->SetName(QStringLiteral("rxqrS_DDP"));
    rxqrS_DDP->SetSQL(QStringLiteral("SELECT PT, NAZWA, NAZWASKROT FROM S_DDP ORDER BY PT"));
    rxqrS_DDP->AddCalculatedField(QStringLiteral("PTNazwa"), db::FieldType::String, 180);
    rxqrS_DDP->OnCalcFields = [](db::DataSet& ds) {
        ds.FieldByName(QStringLiteral("PTNazwa"))
            .SetAsString(ds.FieldByName(QStringLiteral("PT")).AsString().trimmed() + QStringLiteral(" - ") +
                         ds.FieldByName(QStringLiteral("NAZWA")).AsString().trimmed());
    };
    rxqrS_DDPNazwy->SetName(QStringLiteral("rxqrS_DDPNazwy"));
    rxqrS_DDPNazwy->SetSQL(QStringLiteral("SELECT PT, NAZWA FROM S_DDP ORDER BY PT"));
    rxqrRb3xSymb->SetName(QStringLiteral("rxqrRb3xSymb"));
    rxqrRb3xSymb->SetSQL(QStringLiteral("SELECT SYMBOL, OPIS FROM S_RB3XSYMB WHERE TYPSPR = :TYPSPR ORDER BY SYMBOL"));

    // Without a MemMain data set nothing is connected, and the views are then re-read on direct
    // calls only.
    if (db::MemTable* m = BiezacyMemMain())
        connect(m, &db::DataSet::recordMoved, this, &TdtmSprawPlanQV::PoZmianieMemMain);
}

TdtmSprawPlanQV::~TdtmSprawPlanQV() = default;

// Plan rows go over DBi_QV and the dictionaries over DB_QV. Both getters give null while the main
// module does not exist.
db::Connection* TdtmSprawPlanQV::BazaPlanu() const
{
    return dtmMainQV ? dtmMainQV->DBi_QV() : nullptr;
}

db::Connection* TdtmSprawPlanQV::BazaSlownikow() const
{
    return dtmMainQV ? dtmMainQV->DB_QV() : nullptr;
}

// Needs the three view pointers already set, because the type is stored by comparing widok with
// them.
void TdtmSprawPlanQV::PrzygotujWidok(db::SqlQuery* widok, const QString& nazwa, const QString& typ)
{
    widok->SetName(nazwa);
    // In the order of the table's index PLANSPRAWOZD.
    widok->SetSQL(QStringLiteral("SELECT * FROM QVSPRAWPLAN WHERE ID_VEK = :ID_VEK AND ID_QV = :ID_QV AND ROK = :ROK "
                                 "AND KWARTAL = :KWARTAL AND TYPSPR = :TYPSPR "
                                 "ORDER BY ID_VEK, ID_QV, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, DZIAL, ROZDZIAL, VAL2"));
    widok->SetRequestLive(true);
    widok->AfterOpen = [](db::DataSet& ds) { TdtmMainQV::KluczeTylkoDoOdczytu(&ds); };
    // The handler captures the view and not typ, so the type is asked for when the row is created:
    // after UstawTyp(tblQVSprawPlanRb50, "RBZZ") a new row gets RBZZ, not the initial RB50.
    // KWARTAL is filled from the MemMain field named OKRES.
    widok->OnNewRecord = [this, widok](db::DataSet& ds) {
        ds.FieldByName(QStringLiteral("ID_VEK")).SetValue(PoleStanu("ID_VEK"));
        ds.FieldByName(QStringLiteral("ID_QV")).SetValue(PoleStanu("ID_QV"));
        ds.FieldByName(QStringLiteral("ROK")).SetAsString(TekstStanu("ROK"));
        ds.FieldByName(QStringLiteral("KWARTAL")).SetAsString(TekstStanu("OKRES"));
        ds.FieldByName(QStringLiteral("TYPSPR")).SetAsString(TypWidoku(widok));
    };
    if (widok == tblQVSprawPlanRb30)
        m_typRb30 = typ;
    else if (widok == tblQVSprawPlanRb50)
        m_typRb50 = typ;
    else
        m_typRbBP = typ;
}

// Types not listed here, an empty or unknown one included, fall through to the Rb-3x view, so
// callers get a view for whatever text they pass.
db::SqlQuery* TdtmSprawPlanQV::WidokTypu(const QString& typ) const
{
    if (typ == QLatin1String("RB50") || typ == QLatin1String("RBZZ") || typ == QLatin1String("ZN"))
        return tblQVSprawPlanRb50;
    if (typ == QLatin1String("PRBN") || typ == QLatin1String("PRBZ"))
        return tblQVSprawPlanRbBP;
    return tblQVSprawPlanRb30;
}

// A pointer that is neither of the first two gets the type of the public-debt view.
QString TdtmSprawPlanQV::TypWidoku(const db::SqlQuery* widok) const
{
    if (widok == tblQVSprawPlanRb30)
        return m_typRb30;
    if (widok == tblQVSprawPlanRb50)
        return m_typRb50;
    return m_typRbBP;
}

// Binds what MemMain and the type member hold at this moment. It does not restore the row the view
// stood on; OdswiezWidok does that around this call.
void TdtmSprawPlanQV::OtworzWidok(db::SqlQuery* widok)
{
    plan::Otworz(*widok, widok->SQL(),
                 {{QStringLiteral("ID_VEK"), PoleStanu("ID_VEK")},
                  {QStringLiteral("ID_QV"), PoleStanu("ID_QV")},
                  {QStringLiteral("ROK"), TekstStanu("ROK")},
                  {QStringLiteral("KWARTAL"), TekstStanu("OKRES")},
                  {QStringLiteral("TYPSPR"), TypWidoku(widok)}});
}

// The type must be stored before the view is opened, because OtworzWidok reads it back through
// TypWidoku for :TYPSPR. The row position is not carried over.
void TdtmSprawPlanQV::UstawTyp(db::SqlQuery* widok, const QString& typ)
{
    if (widok == tblQVSprawPlanRb30)
        m_typRb30 = typ;
    else if (widok == tblQVSprawPlanRb50)
        m_typRb50 = typ;
    else
        m_typRbBP = typ;
    OtworzWidok(widok);
}

void TdtmSprawPlanQV::OdswiezWidok(db::SqlQuery* widok, int podtyp)
{
    // The key is taken before the re-open, which loses the current row. An explicit podtyp wins;
    // with 0 the current row's PODTYP is used, but only in Browse, as a row being inserted or
    // edited may not have its final key. Standing on 41, a call with 0 returns to 41, and a call
    // with 57 goes to 57 or, if that is not in the result, to the first row.
    const QVariant biezacy = podtyp > 0 ? QVariant(podtyp)
                             : widok->Active() && !widok->IsEmpty() && widok->State() == db::DataSetState::Browse
                                 ? widok->FieldByName(QStringLiteral("PODTYP")).Value()
                                 : QVariant();
    OtworzWidok(widok);
    if (biezacy.isValid() && !widok->Locate(QStringLiteral("PODTYP"), biezacy))
        widok->First();
}

void TdtmSprawPlanQV::OdswiezWidoki()
{
    // The separator keeps neighbouring values apart: "1" and "12" give "1|12", while "11" and "2"
    // give "11|2". The key is stored before the views are read, so a MemMain signal arriving
    // meanwhile with the same values starts no second round.
    m_kluczMemMain = TekstStanu("ID_VEK") + u'|' + TekstStanu("ID_QV") + u'|' + TekstStanu("ROK") + u'|' + TekstStanu("OKRES");
    // A view in edit or insert is passed over, so that a row not yet posted is not lost to the
    // re-open. Closed views are let through because the first call, from dtmSprawPlanCreate, is
    // what opens them.
    for (db::SqlQuery* w : {tblQVSprawPlanRb30, tblQVSprawPlanRb50, tblQVSprawPlanRbBP})
        if (w->State() == db::DataSetState::Browse || !w->Active())
            OdswiezWidok(w);
}

// A record move may leave the unit and period as they were; comparing the key then spares three
// queries.
void TdtmSprawPlanQV::PoZmianieMemMain()
{
    const QString klucz = TekstStanu("ID_VEK") + u'|' + TekstStanu("ID_QV") + u'|' + TekstStanu("ROK") + u'|' + TekstStanu("OKRES");
    if (klucz != m_kluczMemMain)
        OdswiezWidoki();
}

// Second half of the creation, run after the constructor. It lets exceptions out, and
// UtworzModulPlanu catches them and frees the partly opened module.
void TdtmSprawPlanQV::dtmSprawPlanCreate()
{
    // The table names are written upper case for both modes already.
    OdswiezWidoki();
    rxqrS_CzesciB->Open();
    rxqrS_CzesciBNazwy->Open();
    rxqrS_DDP->Open();
    rxqrS_DDPNazwy->Open();
    // Bound before the open because the query selects by it; UstawTyp does not rebind it.
    rxqrRb3xSymb->ParamByName(QStringLiteral("TYPSPR")).SetAsString(QStringLiteral("RB33"));
    rxqrRb3xSymb->Open();
    // Names computed before the dictionaries were open are computed again.
    for (db::SqlQuery* w : {tblQVSprawPlanRb50, tblQVSprawPlanRbBP})
        OdswiezWidok(w);
}

namespace {

// The name of a plan row's part or group in its dictionary: empty without a key, the dictionary's
// error when the key is not there.
void NazwaZeSlownika(db::DataSet& ds, const char* pole, const char* zrodlo, db::SqlQuery* slownik, const char* klucz, bool liczbowy)
{
    db::Field& nazwa = ds.FieldByName(QString::fromLatin1(pole));
    const QString wartosc = ds.FieldByName(QString::fromLatin1(zrodlo)).AsString().trimmed();
    if (wartosc.isEmpty()) {
        nazwa.SetAsString(QString());
        return;
    }
    // CZB_ID is looked up as a number although the plan row's value is read as text: "12" is
    // sought as 12, while "12a" fails the conversion and gets the error text without a look-up. PT
    // stays text, so "05" and "5" are different keys.
    bool poprawny = true;
    const QVariant k = liczbowy ? QVariant(wartosc.toInt(&poprawny)) : QVariant(wartosc);
    // A dictionary that is still closed counts as a missing key, which lets the views be opened
    // before the dictionaries.
    const QVariant n = poprawny && slownik->Active() ? slownik->Lookup(QString::fromLatin1(klucz), k, QStringLiteral("NAZWA")) : QVariant();
    nazwa.SetAsString(n.isValid() && !n.isNull() ? n.toString().trimmed() : KomunikatBleduSlownika());
}

} // namespace

// For these types VAL3 holds the CZB_ID of the budget part.
void TdtmSprawPlanQV::tblQVSprawPlanRb50CalcFields(db::DataSet& ds)
{
    NazwaZeSlownika(ds, "CZBNazwa", "VAL3", rxqrS_CzesciBNazwy, "CZB_ID", true);
}

// For these types VAL1 holds the PT of the group, compared as text.
void TdtmSprawPlanQV::tblQVSprawPlanRbBPCalcFields(db::DataSet& ds)
{
    NazwaZeSlownika(ds, "PTNazwa", "VAL1", rxqrS_DDPNazwy, "PT", false);
}

void TdtmSprawPlanQV::srcSprawplanRb30DataChange()
{
    db::SqlQuery* w = tblQVSprawPlanRb30;
    // With no row there is nothing to follow, except during an insert: the first row of an empty
    // view already has its fields before it is posted.
    if (!w->Active() || (w->IsEmpty() && w->State() != db::DataSetState::Insert))
        return;
    // The chapter list belongs to another module, which may not exist; it is narrowed to the
    // section of this row.
    if (dtmSprawQV && dtmSprawQV->rxqrS_Rozdz)
        dtmSprawQV->OtworzRozdzialyDzialu(w->FieldByName(QStringLiteral("DZIAL")).AsString().trimmed());
    const TKonfiguracja* konfiguracja = KonfiguracjaSzkieletu();
    if (!PokazRodzaj || !konfiguracja || !konfiguracja->RB30Sum)
        return;
    const QString val2 = w->FieldByName(QStringLiteral("VAL2")).AsString().trimmed();
    // A VAL2 that is neither the marker nor empty leaves the window's choice as it stands.
    if (val2 == kZbiorcze)
        PokazRodzaj(kZbiorcze);
    else if (val2.isEmpty())
        PokazRodzaj(plan::kSkladnik);
}

// Statements 0 and 1 take the same two parameters, so one map serves both. Statement 2 needs seven
// and PODTYP is not among them: it finds its rows by unit, period and position.
void TdtmSprawPlanQV::WykonajSqlSprawPlan(int numer, const QVariantMap& parametry)
{
    static const QString instrukcje[] = {
        QStringLiteral("DELETE FROM QVSPRAWAKT WHERE PODTYP = :PODTYP AND TYPSPR = :TYPSPR"),
        QStringLiteral("DELETE FROM QVSPRAWOZD WHERE PODTYP = :PODTYP AND TYPSPR = :TYPSPR"),
        QStringLiteral("DELETE FROM QVRB33 WHERE ID_QV = :ID_QV AND ID_VEK = :ID_VEK AND ROK = :ROK AND KWARTAL = :OKRES "
                       "AND RODZ = :RODZ AND DZIAL = :DZIAL AND ROZDZIAL = :ROZDZIAL"),
    };
    plan::Wykonaj(*sqlSprawPlan, instrukcje[qBound(0, numer, 2)], parametry);
}

// Works on a closed or empty view too; the key then comes wholly from MemMain and the type from
// TypWidoku.
KluczPlanu TdtmSprawPlanQV::KluczWiersza(const db::SqlQuery* widok) const
{
    KluczPlanu k;
    k.Typ = TypWidoku(widok);
    const bool wiersz = widok->Active() && (!widok->IsEmpty() || widok->State() == db::DataSetState::Insert);
    // Falls back field by field: a row with ROK "2024" and a blank KWARTAL gives 2024 together
    // with MemMain's period. Two names are passed because the plan's KWARTAL is called OKRES in
    // MemMain.
    auto pole = [&](const char* nazwa, const char* zStanu) {
        const QVariant v = wiersz ? widok->FieldByName(QString::fromLatin1(nazwa)).Value() : QVariant();
        return v.isNull() || v.toString().trimmed().isEmpty() ? PoleStanu(zStanu) : v;
    };
    k.IdVek = pole("ID_VEK", "ID_VEK").toInt();
    k.IdQv = pole("ID_QV", "ID_QV").toInt();
    k.Rok = pole("ROK", "ROK").toString().trimmed();
    k.Kwartal = pole("KWARTAL", "OKRES").toString().trimmed();
    if (wiersz) {
        // The row's own type takes precedence over the one the view is set to.
        const QString typ = widok->FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed();
        if (!typ.isEmpty())
            k.Typ = typ;
    }
    return k;
}

// A call while the module exists changes nothing and returns true.
bool UtworzModulPlanu()
{
    if (dtmSprawPlanQV)
        return true;
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    try {
        // The pointer is set before the data sets are opened, so the catch below can delete the
        // module if opening raises. If the constructor itself raises, the pointer is still null
        // and the delete does nothing.
        dtmSprawPlanQV = new TdtmSprawPlanQV;
        dtmSprawPlanQV->dtmSprawPlanCreate();
        return true;
    } catch (...) {
        delete dtmSprawPlanQV;
        dtmSprawPlanQV = nullptr;
        ZglosBlad(QStringLiteral("UtworzModulPlanu"), QStringLiteral("Niepowodzenie przy dostępie do tabel bazy planów sprawozdań!"),
                  true, QString(), true);
        return false;
    }
}

// Returns true without a module as well, since deleting a null pointer does nothing.
bool ZwolnijModulPlanu()
{
    try {
        delete dtmSprawPlanQV;
        dtmSprawPlanQV = nullptr;
        return true;
    } catch (...) {
        // Cleared on failure too; otherwise the next UtworzModulPlanu would find a dangling
        // pointer and return true.
        dtmSprawPlanQV = nullptr;
        ZglosBlad(QStringLiteral("ZwolnijModulPlanu"),
                  QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu planu sprawozdań"), true, QString(), true);
        return false;
    }
}
