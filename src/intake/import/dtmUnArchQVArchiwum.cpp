// Reading an unpacked archive or one member into the workstation's slice: the entry of every read
// with its one transaction, the whole-archive read of the plan, the headers and their satellites
// and the units, and the module's smaller services around it (marking non-standard reports, the
// budget part's identifier, the XML and signature copy of a loaded report, the zero fill of Rb-Z
// rows, the header's description).

#include "dtmUnArchQV.h"
#include "dtmUnArchQVCzytnikiWspolne.h"
#include "PoleceniaLadowania.h"
#include "WstawZKluczem.h"

#include "core/data/FQutilsKopiowanie.h"
#include "core/data/dmMainQV.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/TypySprawozdan.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/dbf/Table.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <memory>
#include <utility>

// A named namespace: the module's files are compiled together in batches.
namespace odczyt {
namespace {

const QString kBufId = QStringLiteral("BUF_ID");
const QString kIdSpraw = QStringLiteral("IDSPRAW");

// The report types of a whole archive read before the public debt, in this order.
const char* const kTypyArchiwum[] = {"D",  "W",    "Z",    "N",    "NWS",  "P",    "U",    "ST",   "ZS",   "FJ",
                                     "WS", "UN",   "UZ",   "RB30", "RB31", "RB32", "RB33", "RB34", "RB50", "RBZZ"};

// The description switch off for the length of a step, the previous state back however it ends.
class BezOpisu {
public:
    explicit BezOpisu(TdtmUnArchQV& modul) : m_modul(modul), m_byl(modul.OpisNaglowkow()) { modul.UstawOpisNaglowkow(false); }
    ~BezOpisu() { m_modul.UstawOpisNaglowkow(m_byl); }
    BezOpisu(const BezOpisu&) = delete;
    BezOpisu& operator=(const BezOpisu&) = delete;

private:
    TdtmUnArchQV& m_modul;
    bool m_byl;
};

// A savepoint inside the running transaction: what follows it is undone by wycofaj, or when it
// goes unreleased; the transaction itself goes on.
class PunktZapisu {
public:
    PunktZapisu(db::Connection* baza, bool potrzebny) : m_baza(potrzebny ? baza : nullptr)
    {
        if (m_baza)
            m_baza->exec(QStringLiteral("SAVEPOINT PRZED_KROKIEM"));
    }
    ~PunktZapisu()
    {
        try {
            wycofaj();
        } catch (...) {
            // The transaction is gone with everything in it.
        }
    }
    PunktZapisu(const PunktZapisu&) = delete;
    PunktZapisu& operator=(const PunktZapisu&) = delete;

    void zwolnij()
    {
        if (m_baza)
            m_baza->exec(QStringLiteral("RELEASE SAVEPOINT PRZED_KROKIEM"));
        m_baza = nullptr;
    }
    void wycofaj()
    {
        if (!m_baza)
            return;
        db::Connection* baza = std::exchange(m_baza, nullptr);
        baza->exec(QStringLiteral("ROLLBACK TO SAVEPOINT PRZED_KROKIEM"));
        baza->exec(QStringLiteral("RELEASE SAVEPOINT PRZED_KROKIEM"));
    }

private:
    db::Connection* m_baza;
};

// The open member of a database table; nullptr when the archive has no such file. A member that
// cannot be read throws its dBASE message.
dbf::Table* Czlon(const TdtmUnArchQV& modul, const char* tabela)
{
    dbf::Table* t = modul.TabelaCzlonu(QLatin1String(tabela));
    if (!t)
        return nullptr;
    if (!t->Active()) {
        if (czytniki::OtwarteCzlony::Plik(modul.DBt_QV(), QFileInfo(t->FileName()).fileName()).isEmpty())
            return nullptr;
        t->Open();
    }
    return t;
}

// The member's rows of each sender's IDSPRAW (record numbers in the member's order), for the
// satellites of the headers.
struct WierszeRaportow {
    dbf::Table* czlon = nullptr;
    QHash<qint64, QList<int>> wiersze;

    explicit WierszeRaportow(dbf::Table* t) : czlon(t)
    {
        const int pole = t ? t->fieldIndex(kIdSpraw) : -1;
        if (pole < 0) {
            czlon = nullptr;
            return;
        }
        for (int r = 0; r < t->RecordCount(); ++r) {
            const QVariant id = t->valueAt(r, pole);
            if (!id.isNull())
                wiersze[id.toLongLong()] << r + 1;
        }
    }
    QList<int> Raportu(qint64 idSpraw) const { return czlon ? wiersze.value(idSpraw) : QList<int>(); }
};

bool Pusty(const db::DataSet& ds, const char* pole)
{
    const db::Field* f = ds.FindField(QLatin1String(pole));
    return !f || f->AsString().trimmed().isEmpty();
}

void Anuluj(db::DataSet& ds)
{
    if (ds.State() != db::DataSetState::Browse)
        ds.Cancel();
}

// The row the buffer appended takes the new report's key and the slice.
void DoRaportu(db::DataSet& ds, int bufId, int idSpraw)
{
    ds.FieldByName(kBufId).SetAsInteger(bufId);
    ds.FieldByName(kIdSpraw).SetAsInteger(idSpraw);
}

// Copies the buffer columns from the second to the next-to-last (the key and BUF_ID are the
// buffer's) from the member's current row.
void KopiujWierszSatelity(db::DataSet& cel, dbf::Table& czlon)
{
    for (int i = 1; i < cel.FieldCount() - 1; ++i)
        Dbf2Db_PoPolachDB(cel, i, czlon);
}

// The buffer field of each member field, by its database name; a name dBASE cut to ten
// characters finds the one column that begins with it.
QList<std::pair<int, db::Field*>> PolaWgNazw(const dbf::Table& czlon, const db::DataSet& cel)
{
    const QString plik = QFileInfo(czlon.FileName()).fileName();
    QList<std::pair<int, db::Field*>> pary;
    for (int i = 0; i < czlon.FieldCount(); ++i) {
        const QString nazwa = NazwaPolaBazy(czlon.Fields(i).FieldName(), plik, false);
        db::Field* pole = cel.FindField(nazwa);
        if (!pole && nazwa.size() == 10) {
            for (int k = 0; k < cel.FieldCount(); ++k)
                if (cel.Fields(k).FieldName().left(10).compare(nazwa, Qt::CaseInsensitive) == 0) {
                    if (pole) {
                        pole = nullptr;
                        break;
                    }
                    pole = &cel.Fields(k);
                }
        }
        if (pole && pole->FieldName().compare(kBufId, Qt::CaseInsensitive) != 0)
            pary << std::pair{i, pole};
    }
    return pary;
}

// Inserts one row and gives back the key the database generated for it.
// Called inside a catch block: the failure's message unless it is a silent abort (its message was
// shown), then the silent abort that ends the read.
[[noreturn]] void ZakonczOdczyt()
{
    const std::exception_ptr wyjatek = std::current_exception();
    bool pokaz = true;
    try {
        std::rethrow_exception(wyjatek);
    } catch (const EAbort&) {
        pokaz = false;
    } catch (...) {
    }
    if (pokaz)
        PokazKomunikat(TekstWyjatku(wyjatek), 0x2 | 0x10);
    RaiseAbort(QString());
}

} // namespace
} // namespace odczyt

void TdtmUnArchQV::PrzygotujOdczytArchiwum()
{
    qryBilPozI = new db::SqlQuery(nullptr, this);
    qryBilPozI->SetName(QStringLiteral("qryBilPozI"));
    qryBilPozI->SetSQL(QStringLiteral("SELECT NAZWA, ID_QV FROM BUF_QVBILPOZ WHERE STATUS = 'I' AND BUF_ID = :BUF_ID"));
    qryBilPozI->BeforeOpen = [this](db::DataSet& ds) { qryBilPozIBeforeOpen(ds); };
    UtworzMapyPozycji();
    tblSprawozdPodpisy->AfterOpen = [this](db::DataSet& ds) {
        TabelaAfterOpen(ds);
        TblSprawozdPodpisyAfterOpen(ds);
    };
}

void TdtmUnArchQV::qryBilPozIBeforeOpen(db::DataSet& zapytanie)
{
    if (auto* q = qobject_cast<db::SqlQuery*>(&zapytanie))
        q->ParamByName(odczyt::kBufId).SetAsInteger(m_bufId);
}

void TdtmUnArchQV::TblSprawozdPodpisyAfterOpen(db::DataSet& tabela)
{
    TblSprawozdPodpisy_DBAfterOpen(tabela);
}

void TdtmUnArchQV::TblSprawozdPodpisy_DBAfterOpen(db::DataSet& tabela)
{
    if (!TdtmMainQV::JestInterbase())
        return;
    if (db::Field* id = tabela.FindField(QStringLiteral("ID")))
        id->SetReadOnly(true);
}

void TdtmUnArchQV::OtworzOdNowaTabeleBufora()
{
    for (db::SqlTable* t : TabeleBufora())
        t->Close();
    OtworzTabeleBufora();
}

void TdtmUnArchQV::WczytajDoBufora(const QString& nazwaPliku, bool przeliczBledy, const QString& folder)
{
    NiezgodneWiersze = false;
    const QString plik = QFileInfo(nazwaPliku).fileName();
    // Each member opens once for the whole read, and the member folder is listed once.
    const czytniki::OtwarteCzlony czlony;
    QString typ;
    try {
        typ = TypSprawozdaniaZPliku(plik, folder.isEmpty() ? DBt_QV() : folder);
        NazwyCzlonow(plik);
    } catch (...) {
        odczyt::ZakonczOdczyt();
    }
    // A member that cannot be read has told its dBASE message; nothing is written.
    if (!OtworzTabeleDbf(typ))
        RaiseAbort(QString());
    UtworzIndeksyDbf();
    KrokPostepu();

    try {
        // The clearing and every reader: committed together, or the slice stays as it was.
        db::Transaction transakcja(m_dbi);
        WyczyscBufor();
        KrokPostepu();
        CaleArchiwum = typ.isEmpty();
        if (CaleArchiwum) {
            WczytajArchiwum();
        } else {
            if (CzyBilans(typ))
                WczytajPozycjeBilansowe();
            WczytajTypSprawozdania(typ);
        }
        transakcja.commit();
    } catch (...) {
        try {
            OtworzOdNowaTabeleBufora();
        } catch (...) {
            // The tables open again at their next use.
        }
        odczyt::ZakonczOdczyt();
    }

    if (NiezgodneWiersze)
        PokazKomunikat(QStringLiteral("W zaczytywanym pliku wystąpiły rekordy niezgodne z nazwą zbioru."), 0x2 | 0x10);
    try {
        TestujBufor(typ, RokPliku, OkresPliku);
    } catch (...) {
        // The rows are read; the events recorded before the failure stay.
        ZglosWyjatek(QStringLiteral("TdtmUnArchQV.WczytajDoBufora"));
    }
    if (tblSprawozd->Active())
        tblSprawozd->Refresh();
    else
        tblSprawozd->Open();
    // The recount writes through the verification module's own connection: after the commit.
    if (przeliczBledy) {
        try {
            PrzeliczBledyBufora();
        } catch (...) {
        }
    }
}

void TdtmUnArchQV::WczytajArchiwum()
{
    const odczyt::BezOpisu bezOpisu(*this);
    db::Transaction transakcja(m_dbi, db::Transaction::JoinRunning);
    // The slice was cleared by WczytajDoBufora, the only caller, in this same transaction: clearing
    // it again would find nothing and only close and reopen every buffer table.
    // The sender's PODTYP of each plan row -> the buffered row's.
    QHash<int, int> podtypy;
    WczytajPlan(podtypy);
    KrokPostepu();
    WczytajNaglowki(podtypy);
    if (TdtmMainQV::JestInterbase())
        tblSprawozd->Refresh();
    KrokPostepu();
    WczytajSzczegolyJednostek();
    WczytajJednostki();

    for (const char* typ : odczyt::kTypyArchiwum)
        WczytajTypSprawozdania(QLatin1String(typ), 0);
    WczytajPRB(QStringLiteral("PRBN"));
    WczytajPRB(QStringLiteral("PRBZ"));
    WczytajPozycjeBilansowe();
    WczytajTypSprawozdania(QStringLiteral("BILJ"), 0);
    WczytajTypSprawozdania(QStringLiteral("ZN"), 0);
    transakcja.commit();
}

void TdtmUnArchQV::WczytajPlan(QHash<int, int>& podtypy)
{
    dbf::Table* czlon = odczyt::Czlon(*this, "QVSPRAWPLAN");
    if (!czlon)
        return;
    db::SqlTable& plan = *tblSprawPlan;
    const int podtypCzlonu = czlon->fieldIndex(QStringLiteral("PODTYP"));
    QHash<QString, QString> czesci;
    for (czlon->First(); !czlon->Eof(); czlon->Next()) {
        plan.Append();
        plan.FieldByName(odczyt::kBufId).SetAsInteger(m_bufId);
        for (int i = 1; i < czlon->FieldCount(); ++i)
            Dbf2Db_PoPolachDBF(plan, i, *czlon);
        // A row without chapter belongs to a budget part: VAL3 names the part when the code is
        // that of one current part only.
        if (odczyt::Pusty(plan, "DZIAL") && odczyt::Pusty(plan, "VAL3")) {
            const QString kod = plan.FieldByName(QStringLiteral("VAL1")).AsString();
            if (!czesci.contains(kod))
                czesci.insert(kod, IdCzesciBudzetu(kod));
            if (const QString id = czesci.value(kod); !id.isEmpty())
                plan.FieldByName(QStringLiteral("VAL3")).SetAsString(id);
        }
        plan.Post();
        if (podtypCzlonu >= 0 && !czlon->Fields(podtypCzlonu).IsNull()) {
            const int wyslany = czlon->Fields(podtypCzlonu).AsInteger();
            if (!podtypy.contains(wyslany))
                podtypy.insert(wyslany, plan.FieldByName(QStringLiteral("PODTYP")).AsInteger());
        }
    }
    plan.Refresh();
    KrokPostepu();
}

void TdtmUnArchQV::WczytajNaglowki(const QHash<int, int>& podtypy)
{
    dbf::Table* naglowki = odczyt::Czlon(*this, "QVSPRAWOZD");
    if (!naglowki) {
        const dbf::Table* t = TabelaCzlonu(QStringLiteral("QVSPRAWOZD"));
        throw Exception(QStringLiteral("Brak pliku ze spisem sprawozdań \"%1\".").arg(t ? QFileInfo(t->FileName()).fileName() : QString()));
    }
    // Parameters: a member that cannot be read leaves every report without them.
    dbf::Table* czlonParametrow = nullptr;
    try {
        czlonParametrow = odczyt::Czlon(*this, "QVSPRAWOZDPARAMS");
    } catch (...) {
    }
    const odczyt::WierszeRaportow parametry(czlonParametrow);
    const odczyt::WierszeRaportow podpisy(odczyt::Czlon(*this, "QVSPRAWOZDPODPISY"));
    const odczyt::WierszeRaportow bledy(odczyt::Czlon(*this, "QVBLEDY"));
    const int idSprawCzlonu = naglowki->fieldIndex(odczyt::kIdSpraw);

    db::SqlTable& n = *tblSprawozd;
    for (naglowki->First(); !naglowki->Eof(); naglowki->Next()) {
        KrokPostepu();
        n.Append();
        n.FieldByName(odczyt::kBufId).SetAsInteger(m_bufId);
        for (int i = 1; i < naglowki->FieldCount(); ++i)
            Dbf2Db_PoPolachDBF(n, i, *naglowki);
        db::Field& typ = n.FieldByName(QStringLiteral("TYPSPR"));
        if (typ.AsString().trimmed() == QLatin1String("BILL"))
            typ.SetAsString(QStringLiteral("BILJ"));
        // This workstation's import marker: a sender's value would reopen or bar the report.
        n.FieldByName(QStringLiteral("ZDARZIMP")).SetAsInteger(0);
        if (db::Field* czesc = n.FindField(QStringLiteral("CZAST")); czesc && czesc->IsNull())
            czesc->SetAsInteger(0);
        db::Field& podtyp = n.FieldByName(QStringLiteral("PODTYP"));
        if (const int wyslany = podtyp.AsInteger(); wyslany != 0 && podtypy.contains(wyslany))
            podtyp.SetAsInteger(podtypy.value(wyslany));
        n.Post();
        const int nowy = n.FieldByName(odczyt::kIdSpraw).AsInteger();
        const qint64 wyslany = idSprawCzlonu >= 0 ? naglowki->Fields(idSprawCzlonu).AsLargeInt() : 0;

        // Parameters: a failure keeps those appended so far.
        db::SqlTable& p = *tblSprawozdParams;
        try {
            for (int rekord : parametry.Raportu(wyslany)) {
                parametry.czlon->SetRecNo(rekord);
                p.Append();
                odczyt::KopiujWierszSatelity(p, *parametry.czlon);
                odczyt::DoRaportu(p, m_bufId, nowy);
                p.Post();
            }
        } catch (...) {
            odczyt::Anuluj(p);
        }

        // Signatories: the report's first row.
        if (const QList<int> wiersze = podpisy.Raportu(wyslany); !wiersze.isEmpty()) {
            podpisy.czlon->SetRecNo(wiersze.first());
            db::SqlTable& s = *tblSprawozdPodpisy;
            s.Append();
            TPrzypiszPolaWgNazw kopia(podpisy.czlon, false, &s);
            kopia.PomijajPole(odczyt::kIdSpraw);
            // The buffer's own key.
            kopia.PomijajPole(QStringLiteral("ID"));
            kopia.PrzypiszPola();
            odczyt::DoRaportu(s, m_bufId, nowy);
            s.Post();
        }

        KrokPostepu();
        // Errors: a run that breaks leaves the report without any, and the next report follows.
        if (const QList<int> wiersze = bledy.Raportu(wyslany); !wiersze.isEmpty()) {
            db::SqlTable& b = *tblBledy;
            odczyt::PunktZapisu punkt(m_dbi, true);
            try {
                for (int rekord : wiersze) {
                    bledy.czlon->SetRecNo(rekord);
                    b.Append();
                    odczyt::KopiujWierszSatelity(b, *bledy.czlon);
                    odczyt::DoRaportu(b, m_bufId, nowy);
                    b.Post();
                }
                punkt.zwolnij();
            } catch (...) {
                odczyt::Anuluj(b);
                punkt.wycofaj();
                b.Refresh();
            }
        }
    }
}

void TdtmUnArchQV::WczytajSzczegolyJednostek()
{
    dbf::Table* czlon = odczyt::Czlon(*this, "QVDOP");
    if (!czlon)
        return;
    db::SqlTable& d = *tblQvDop;
    const QList<std::pair<int, db::Field*>> pola = odczyt::PolaWgNazw(*czlon, d);
    for (czlon->First(); !czlon->Eof(); czlon->Next()) {
        d.Append();
        d.FieldByName(odczyt::kBufId).SetAsInteger(m_bufId);
        for (const auto& [zrodlo, cel] : pola) {
            try {
                cel->SetValue(czlon->Fields(zrodlo).Value());
            } catch (...) {
                // A column that takes no such value stays empty.
            }
        }
        d.Post();
    }
}

void TdtmUnArchQV::WczytajJednostki()
{
    dbf::Table* czlon = odczyt::Czlon(*this, "QVOBS");
    if (!czlon)
        return;
    db::SqlTable& j = *tblQvObs;
    for (czlon->First(); !czlon->Eof(); czlon->Next()) {
        j.Append();
        j.FieldByName(odczyt::kBufId).SetAsInteger(m_bufId);
        for (int i = 0; i < czlon->FieldCount(); ++i)
            Dbf2Db_PoPolachDBF(j, i, *czlon);
        // REGON and REGON_2 as the member's texts, leading zeros and all.
        for (const char* regon : {"REGON_2", "REGON"})
            if (const db::Field* z = czlon->FindField(QLatin1String(regon)))
                j.FieldByName(QLatin1String(regon)).SetAsString(z->AsString());
        j.Post();
    }
    j.Refresh();
}

QString TdtmUnArchQV::IdCzesciBudzetu(const QString& czesc) const
{
    QSqlQuery q = dtmMainQV->DB_QV()->exec(QStringLiteral("SELECT CZB_ID FROM S_CZESCIB WHERE CZESCBUDZET = ? AND ARCH = 'N'"), {czesc});
    if (!q.next())
        return {};
    const QString id = q.value(0).toString();
    // A code two current rows share names no part.
    return q.next() ? QString() : id;
}

void TdtmUnArchQV::OznaczNiestandardowe()
{
    QList<int> oznaczane;
    {
        QSqlQuery q = m_dbi->exec(QStringLiteral("SELECT IDSPRAW, TYPSPR, ROK, ID_QV, OKRES FROM BUF_QVSPRAWOZD WHERE BUF_ID = ?"), {m_bufId});
        while (q.next())
            if (CzySprawozdaniaNiestandardowe(q.value(1).toString().trimmed(), q.value(2).toString().trimmed(), q.value(3).toInt(),
                                              q.value(4).toString().trimmed()))
                oznaczane << q.value(0).toInt();
    }
    if (!oznaczane.isEmpty()) {
        db::Transaction transakcja(m_dbi, db::Transaction::JoinRunning);
        for (int idSpraw : oznaczane)
            m_dbi->exec(QStringLiteral("UPDATE BUF_QVSPRAWOZD SET ZDARZIMP = COALESCE(ZDARZIMP, 0) - 10 WHERE IDSPRAW = ? AND BUF_ID = ?"),
                        {idSpraw, m_bufId});
        transakcja.commit();
    }
    if (tblSprawozd->Active())
        tblSprawozd->Refresh();
}

void TdtmUnArchQV::OdznaczNiestandardowe()
{
    m_dbi->exec(QStringLiteral("UPDATE BUF_QVSPRAWOZD SET ZDARZIMP = ZDARZIMP + 10 WHERE ZDARZIMP < -1 AND BUF_ID = ?"), {m_bufId});
    if (tblSprawozd->Active())
        tblSprawozd->Refresh();
}

bool TdtmUnArchQV::PrzepiszPodpisyXml(int idSprawNowy, int idSprawBufora)
{
    db::Connection* baza = dtmMainQV->DB_QV();
    const auto wiersze = [this, idSprawBufora](const QString& sql) {
        auto q = std::make_unique<db::SqlQuery>(m_dbi);
        q->SetSQL(sql);
        q->ParamByName(odczyt::kIdSpraw).SetAsInteger(idSprawBufora);
        q->ParamByName(odczyt::kBufId).SetAsInteger(m_bufId);
        q->Open();
        return q;
    };
    const auto pole = [](const db::DataSet& ds, const char* nazwa) { return ds.FieldByName(QLatin1String(nazwa)).Value(); };
    try {
        // Most reports bring no XML rows: asked by the module's kept statement, they cost no data
        // set and no savepoint.
        QSqlQuery& ileXml = Polecenia().Wykonaj(m_dbi, QStringLiteral("SELECT COUNT(*) FROM BUF_QVSPRAWOZDXML WHERE IDSPRAW = ? AND BUF_ID = ?"),
                                                {idSprawBufora, m_bufId});
        const bool brakXml = ileXml.next() && ileXml.value(0).toLongLong() == 0;
        ileXml.finish();
        if (brakXml)
            return true;
        db::Transaction transakcja(baza, db::Transaction::JoinRunning);
        // Inside the caller's transaction a failure takes back only what the copy wrote.
        odczyt::PunktZapisu punkt(baza, !transakcja.owns());
        // The buffered key of each XML row -> the stored row's.
        QHash<qint64, QVariant> klucze;
        const auto xml = wiersze(QStringLiteral(
            "SELECT ID_SPRAWXML, TYPPODPISU, WYEKSPORTOWANY_XML, XMLELEMENTID, CZY_EPODPISANE FROM BUF_QVSPRAWOZDXML "
            "WHERE IDSPRAW = :IDSPRAW AND BUF_ID = :BUF_ID ORDER BY ID_SPRAWXML"));
        for (xml->First(); !xml->Eof(); xml->Next())
            klucze.insert(xml->FieldByName(QStringLiteral("ID_SPRAWXML")).AsLargeInt(),
                          ::WstawZKluczem(baza,
                                                QStringLiteral("INSERT INTO QVSPRAWOZDXML (IDSPRAW, TYPPODPISU, WYEKSPORTOWANY_XML, "
                                                               "XMLELEMENTID, CZY_EPODPISANE) VALUES (?, ?, ?, ?, ?)"),
                                                {idSprawNowy, pole(*xml, "TYPPODPISU"),
                                                 xml->FieldByName(QStringLiteral("WYEKSPORTOWANY_XML")).AsString(),
                                                 pole(*xml, "XMLELEMENTID"), pole(*xml, "CZY_EPODPISANE")},
                                                QStringLiteral("ID_SPRAWXML")));
        if (!klucze.isEmpty()) {
            const auto podpisy = wiersze(QStringLiteral(
                "SELECT ID_SPRAWXML, DANE, CZY_KWALIFIKOWANY, DATA_WAZNOSCI, PODPISUJACY, ROLA FROM BUF_QVSPRAWOZDEPODPIS "
                "WHERE IDSPRAW = :IDSPRAW AND BUF_ID = :BUF_ID ORDER BY ID_EPODPIS"));
            for (podpisy->First(); !podpisy->Eof(); podpisy->Next()) {
                // A signature stays with the document it signs; without it in the buffer it has none.
                const auto klucz = klucze.constFind(podpisy->FieldByName(QStringLiteral("ID_SPRAWXML")).AsLargeInt());
                if (klucz == klucze.cend())
                    continue;
                baza->exec(QStringLiteral("INSERT INTO QVSPRAWOZDEPODPIS (ID_SPRAWXML, IDSPRAW, DANE, CZY_KWALIFIKOWANY, DATA_WAZNOSCI, "
                                          "PODPISUJACY, ROLA) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                           {*klucz, idSprawNowy, podpisy->FieldByName(QStringLiteral("DANE")).AsString(),
                            pole(*podpisy, "CZY_KWALIFIKOWANY"), pole(*podpisy, "DATA_WAZNOSCI"), pole(*podpisy, "PODPISUJACY"),
                            pole(*podpisy, "ROLA")});
            }
        }
        punkt.zwolnij();
        transakcja.commit();
        return true;
    } catch (...) {
        return false;
    }
}

void TdtmUnArchQV::ZerujPusteKwotyZ()
{
    // Amounts stand from the eleventh column on, after the unit and period columns.
    constexpr int kPierwszaKwota = 10;
    db::SqlQuery wiersze(m_dbi);
    wiersze.SetSQL(QStringLiteral("SELECT Z.* FROM BUF_QVZ2 Z WHERE Z.BUF_ID = :BUF_ID AND Z.IDSPRAW IN "
                                  "(SELECT N.IDSPRAW FROM BUF_QVSPRAWOZD N WHERE N.TYPSPR = 'Z' AND N.BUF_ID = :BUF_ID) "
                                  "ORDER BY Z.IDSPRAW, Z.IDD"));
    wiersze.ParamByName(odczyt::kBufId).SetAsInteger(m_bufId);
    wiersze.Open();
    db::Transaction transakcja(m_dbi, db::Transaction::JoinRunning);
    QVariant poprzedni;
    for (wiersze.First(); !wiersze.Eof(); wiersze.Next()) {
        // The report's first row only.
        const QVariant idSpraw = wiersze.FieldByName(odczyt::kIdSpraw).Value();
        if (idSpraw == poprzedni)
            continue;
        poprzedni = idSpraw;
        QStringList zera;
        for (int i = kPierwszaKwota; i < wiersze.FieldCount(); ++i) {
            const db::Field& f = wiersze.Fields(i);
            // A text, date or memo column takes no 0.
            if (f.IsNull() && f.IsNumeric())
                zera << f.FieldName() + QStringLiteral(" = 0");
        }
        if (!zera.isEmpty())
            m_dbi->exec(QStringLiteral("UPDATE BUF_QVZ2 SET %1 WHERE IDD = ? AND BUF_ID = ?").arg(zera.join(QStringLiteral(", "))),
                        {wiersze.FieldByName(QStringLiteral("IDD")).Value(), m_bufId});
    }
    transakcja.commit();
    for (db::SqlTable* t : {tblSprawozd, TabelaPozycji(QStringLiteral("BUF_QVZ2"))})
        if (t && t->Active())
            t->Refresh();
}

void TdtmUnArchQV::TblSprawozdCalcFields(db::DataSet& naglowek)
{
    if (!OpisNaglowkow())
        return;
    if (!m_slownikiOpisu) {
        db::Connection* baza = dtmMainQV->DB_QV();
        QSqlQuery typy = baza->exec(QStringLiteral("SELECT TYPSPR, NAZWAS FROM S_TYPSPR"));
        while (typy.next())
            m_nazwyTypow.insert(typy.value(0).toString().trimmed(), typy.value(1).toString());
        QSqlQuery czesci = baza->exec(QStringLiteral("SELECT CZAST, NAZWA FROM S_SPRCZAST"));
        while (czesci.next())
            m_nazwyCzesci.insert(czesci.value(0).toInt(), czesci.value(1).toString());
        m_slownikiOpisu = true;
    }
    // The unit's name as it came with the file.
    if (db::Field* jednostka = naglowek.FindField(QStringLiteral("NazwaVEK")); jednostka && tblQvObs->Active())
        jednostka->SetAsString(tblQvObs->Lookup(QStringLiteral("ID_QV"), naglowek.FieldByName(QStringLiteral("ID_QV")).Value(),
                                                QStringLiteral("NAZWA"))
                                   .toString());
    const QString typ = naglowek.FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed();
    const QString nazwa = m_nazwyTypow.value(typ);
    db::Field& opis = naglowek.FieldByName(QStringLiteral("Typ1"));
    const int podtyp = naglowek.FieldByName(QStringLiteral("PODTYP")).AsInteger();
    if (podtyp >= 1 && tblSprawPlan->Active()) {
        const QVariantList plan =
            tblSprawPlan->Lookup(QStringLiteral("PODTYP"), podtyp, QStringLiteral("VAL1;DZIAL;ROZDZIAL")).toList();
        if (plan.size() == 3) {
            const QString val1 = plan[0].toString(), dzial = plan[1].toString(), rozdzial = plan[2].toString();
            if (CzyRB30do33(typ))
                opis.SetAsString(nazwa + QStringLiteral(" S-") + val1 + QStringLiteral(" D-") + dzial + QStringLiteral(" R-") + rozdzial);
            else if (CzyRB34(typ))
                opis.SetAsString(nazwa + QStringLiteral(" D-") + dzial + QStringLiteral(" R-") + rozdzial);
            else
                opis.SetAsString(nazwa + QStringLiteral(" Część: ") + val1);
            return;
        }
    }
    const db::Field& czast = naglowek.FieldByName(QStringLiteral("CZAST"));
    opis.SetAsString(nazwa + u' ' + (czast.IsNull() ? QString() : m_nazwyCzesci.value(czast.AsInteger())));
}
