// The import module's side of the buffer tests and of the error recount: which tests a file gets,
// the details of an event, the marker look-up, and the verification of the buffered reports with
// the shared verification module bound to this slice for the length of the run.

#include "dtmUnArchQV.h"

#include "dtmUnArchTestQV.h"
#include "framework/store/uBufor.h"

#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/TypySprawozdan.h"
#include "core/ui/PleaseWait2.h"
#include "framework/verification/DataModule1QV.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/ForwardQuery.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QProgressBar>
#include <QSqlQuery>

#include <memory>
#include <vector>

namespace {

// The rows each data source of the verification module carries during a recount: the report's
// rows of this slice in the buffer twin of its table. `typy`: the report types whose run opens it
// (the rules of Rb-N and Rb-Z may read each other's rows); a type without any reads through the
// rules' own SQL, which buffer mode rewrites to the twins.
struct ZrodloBufora {
    const char* zrodlo;
    const char* tabela;
    const char* porzadek;  // order after ROK, KWARTAL
    const char* podtyp;    // PODTYPSPR of the Rb-ZN parts
    QStringList typy;
};

const std::vector<ZrodloBufora>& ZrodlaBufora()
{
    static const std::vector<ZrodloBufora> zrodla{
        {"D2", "QVD2", "DZIAL, ROZDZIAL, PAR", nullptr, {"D"}},
        {"W2", "QVW2", "DZIAL, ROZDZIAL, PAR", nullptr, {"W"}},
        {"F2", "QVF2", nullptr, nullptr, {"F"}},
        {"N2", "QVN2", nullptr, nullptr, {"N", "Z"}},
        {"N21", "QVN21", nullptr, nullptr, {"N"}},
        {"N21B", "QVN21B", nullptr, nullptr, {"N"}},
        {"P2", "QVP2", nullptr, nullptr, {"P"}},
        {"U2", "QVU2", nullptr, nullptr, {"U"}},
        {"Z2", "QVZ2", nullptr, nullptr, {"Z", "N"}},
        {"Z2KP", "QVZ2KP", nullptr, nullptr, {"Z", "N"}},
        {"Rb30", "QVRB30", nullptr, nullptr, {"RB30"}},
        {"Rb31", "QVRB31", nullptr, nullptr, {"RB31"}},
        {"Rb32", "QVRB32", nullptr, nullptr, {"RB32"}},
        {"Rb33", "QVRB33", nullptr, nullptr, {"RB33"}},
        {"PRBN", "QVPRBN", nullptr, nullptr, {"PRBN"}},
        // PRBZ and PRBZF: one query, the liabilities with their financing beside them.
        {"PRBZ", "QVPRBZE", nullptr, nullptr, {"PRBZ"}},
        {"PRBZF", "QVPRBZE", nullptr, nullptr, {}},
        {"BILJ", "QVBILJ", nullptr, nullptr, {"BILJ"}},
        {"ST", "QVRBST", nullptr, nullptr, {"ST"}},
        {"FJ", "QVFJ", nullptr, nullptr, {"FJ"}},
        {"ZS", "QVZS", nullptr, nullptr, {"ZS"}},
        {"WS", "QVWS", nullptr, nullptr, {"WS"}},
        {"UN", "QVUN", nullptr, nullptr, {"UN"}},
        {"UZ", "QVUZ", nullptr, nullptr, {"UZ"}},
        {"ZN2", "QVZN2", nullptr, "ZNZ", {"ZN"}},
        {"ZN2N", "QVZN2", nullptr, "ZNN", {"ZN"}},
    };
    return zrodla;
}

// What the recount changes in the shared verification module, given back when it ends, however it
// ends: the bindings of the data sources, the texts and table names rewritten for the twins, the
// period, the slice and the progress bar; the buffer mode goes off.
class ZwiazanieWeryfikacji {
public:
    explicit ZwiazanieWeryfikacji(TDataModule1QV& modul)
        : m_modul(modul), m_rok(modul.ROK), m_okres(modul.OKRES), m_bufId(modul.BUF_ID), m_pasek(modul.ProgressBar)
    {
        for (const ZrodloBufora& z : ZrodlaBufora())
            if (db::DataSource* zrodlo = modul.Zrodlo(QString::fromLatin1(z.zrodlo)))
                m_zrodla.push_back({QString::fromLatin1(z.zrodlo), zrodlo->dataSet()});
        for (db::SqlQuery* q : modul.findChildren<db::SqlQuery*>(QString(), Qt::FindDirectChildrenOnly))
            m_teksty.push_back({q, q->SQL()});
        for (db::SqlTable* t : modul.findChildren<db::SqlTable*>(QString(), Qt::FindDirectChildrenOnly))
            m_tabele.push_back({t, t->TableName()});
    }
    ~ZwiazanieWeryfikacji()
    {
        m_modul.UstawTrybBufora(false);
        for (const auto& [q, tekst] : m_teksty)
            if (q && q->SQL() != tekst)
                q->SetSQL(tekst);
        for (const auto& [t, nazwa] : m_tabele)
            if (t && t->TableName() != nazwa)
                t->SetTableName(nazwa);
        for (const auto& [nazwa, dane] : m_zrodla)
            m_modul.PowiazZrodlo(nazwa, dane);
        m_modul.ROK = m_rok;
        m_modul.OKRES = m_okres;
        m_modul.BUF_ID = m_bufId;
        m_modul.ProgressBar = m_pasek;
    }
    ZwiazanieWeryfikacji(const ZwiazanieWeryfikacji&) = delete;
    ZwiazanieWeryfikacji& operator=(const ZwiazanieWeryfikacji&) = delete;

private:
    TDataModule1QV& m_modul;
    QString m_rok, m_okres;
    int m_bufId;
    QPointer<QProgressBar> m_pasek;
    std::vector<std::pair<QString, QPointer<db::DataSet>>> m_zrodla;
    std::vector<std::pair<QPointer<db::SqlQuery>, QString>> m_teksty;
    std::vector<std::pair<QPointer<db::SqlTable>, QString>> m_tabele;
};

} // namespace

void TdtmUnArchQV::TestujBufor(const QString& typ, const QString& rok, const QString& okres)
{
    // Every run starts without events, also when it finds nothing.
    for (db::MemTable* t : {MemZdarzDet, MemZdarzMast}) {
        if (!t->Active())
            t->Open();
        t->EmptyTable();
    }
    if (!UtworzModulTestow())
        return;
    struct Zwrot {
        ~Zwrot() { ZwolnijModulTestow(); }
    } zwrot;
    TdtmUnArchTestQV& testy = *dtmUnArchTestQV;
    testy.ModulImportu = this;
    testy.NowyPrzebieg();
    // Rb-N of the 2008 layout has many rows per report.
    const bool testujN = !CzyPostac2008(QStringLiteral("N"));
    if (typ.isEmpty()) {
        testy.TestujDochody(rok, okres);
        testy.TestujWydatki(rok, okres);
        for (const char* t : {"Z", "N", "P", "U", "ST"})
            if (qstrcmp(t, "N") != 0 || testujN)
                testy.TestujPodwojneWiersze(QString::fromLatin1(t));
        for (const char* t : {"RB30", "RB31", "RB32", "RB33"})
            testy.TestujRB3x(QString::fromLatin1(t), rok, okres);
        testy.TestujBilans(QStringLiteral("BILJ"));
        return;
    }
    if (typ == QLatin1String("D"))
        testy.TestujDochody(rok, okres);
    else if (typ == QLatin1String("W"))
        testy.TestujWydatki(rok, okres);
    else if (QStringList{"F", "Z", "P", "U", "ST"}.contains(typ) || (typ == QLatin1String("N") && testujN))
        testy.TestujPodwojneWiersze(typ);
    else if (CzyRB3x(typ))
        testy.TestujRB3x(typ, rok, okres);
    else if (typ == QLatin1String("BILJ") || typ == QLatin1String("BILL"))
        testy.TestujBilans(typ);
}

TdtmUnArchQV::PolaSzczegolu TdtmUnArchQV::PolaSzczegoluZdarzenia(db::DataSet& dane)
{
    if (!MemZdarzDet->Active())
        MemZdarzDet->Open();
    if (!dane.Active())
        dane.Open();
    PolaSzczegolu pola;
    for (int i = 0; i < dane.FieldCount(); ++i)
        if (const int cel = MemZdarzDet->fieldIndex(dane.Fields(i).FieldName()); cel >= 0)
            pola.pary.emplace_back(i, cel);
    pola.par = dane.fieldIndex(QStringLiteral("PAR"));
    pola.par4 = dane.fieldIndex(QStringLiteral("PAR4"));
    return pola;
}

void TdtmUnArchQV::DodajSzczegolZdarzenia(db::DataSet* dane, bool laczParagraf)
{
    const PolaSzczegolu pola = PolaSzczegoluZdarzenia(*dane);
    DodajSzczegolZdarzenia(*dane, laczParagraf, pola);
}

TdtmUnArchQV::PolaSzczegolu TdtmUnArchQV::PolaSzczegoluZdarzenia(const db::ForwardQuery& wiersze)
{
    if (!MemZdarzDet->Active())
        MemZdarzDet->Open();
    PolaSzczegolu pola;
    for (int cel = 0; cel < MemZdarzDet->FieldCount(); ++cel)
        if (const int zrodlo = wiersze.indexOf(MemZdarzDet->Fields(cel).FieldName()); zrodlo >= 0)
            pola.pary.emplace_back(zrodlo, cel);
    return pola;
}

void TdtmUnArchQV::ZacznijSzczegolZdarzenia(const std::function<QVariant(int)>& wartosc, const PolaSzczegolu& pola)
{
    MemZdarzDet->Append();
    for (const auto& [zrodlo, cel] : pola.pary) {
        try {
            MemZdarzDet->Fields(cel).SetValue(wartosc(zrodlo));
        } catch (const db::Error&) {
            // A value the detail refuses leaves that column empty.
        }
    }
    db::Field& idZd = MemZdarzDet->FieldByName(QStringLiteral("IdZd"));
    if (idZd.IsNull() && !MemZdarzMast->IsEmpty())
        idZd.SetValue(MemZdarzMast->FieldByName(QStringLiteral("IdZd")).Value());
}

void TdtmUnArchQV::DodajSzczegolZdarzenia(db::ForwardQuery& wiersz, const PolaSzczegolu& pola)
{
    ZacznijSzczegolZdarzenia([&wiersz](int i) { return wiersz.value(i); }, pola);
    MemZdarzDet->Post();
}

void TdtmUnArchQV::DodajSzczegolZdarzenia(const db::DataSet& dane, bool laczParagraf, const PolaSzczegolu& pola)
{
    ZacznijSzczegolZdarzenia([&dane](int i) { return dane.Fields(i).Value(); }, pola);
    if (laczParagraf && pola.par >= 0 && pola.par4 >= 0) {
        try {
            MemZdarzDet->FieldByName(QStringLiteral("PAR"))
                .SetAsString(dane.Fields(pola.par).AsString() + dane.Fields(pola.par4).AsString());
        } catch (const db::Error&) {
        }
    }
    MemZdarzDet->Post();
}

bool TdtmUnArchQV::CzySaSprawozdaniaBlokowane()
{
    QSqlQuery q = m_dbi->exec(QStringLiteral("SELECT COUNT(*) FROM BUF_QVSPRAWOZD WHERE ZDARZIMP < 0 AND BUF_ID = ?"), {m_bufId});
    return q.next() && q.value(0).toInt() > 0;
}

void TdtmUnArchQV::PrzeliczBledyBufora()
{
    if (!UtworzModulBledow())
        return;
    TDataModule1QV& weryfikacja = *DataModule1QV;
    // The verification module reads and writes the buffer through DBi_QV of the main module: in
    // the embedded mode the buffer file attached there.
    if (!TdtmMainQV::JestInterbase())
        dtmMainQV->PodlaczBufor();

    // The rows of the report being verified, one query per data source, bound for the run only.
    std::vector<std::unique_ptr<db::SqlQuery>> wiersze;
    QHash<QString, db::SqlQuery*> poZrodle;
    for (const ZrodloBufora& z : ZrodlaBufora()) {
        const QString nazwa = QString::fromLatin1(z.zrodlo);
        if (nazwa == QLatin1String("PRBZF")) {
            poZrodle.insert(nazwa, poZrodle.value(QStringLiteral("PRBZ")));
            continue;
        }
        auto q = std::make_unique<db::SqlQuery>(m_dbi);
        q->SetName(QStringLiteral("qryBufor") + nazwa);
        q->SetSQL(TDataModule1QV::TekstWierszy(QString::fromLatin1(z.tabela), QString::fromLatin1(z.porzadek),
                                               QString::fromLatin1(z.podtyp), true));
        poZrodle.insert(nazwa, q.get());
        wiersze.push_back(std::move(q));
    }

    const bool liczTyp1 = m_liczTyp1;
    struct Koniec {
        TdtmUnArchQV& modul;
        bool liczTyp1;
        ~Koniec()
        {
            modul.m_liczTyp1 = liczTyp1;
            modul.tblSprawozd->EnableControls();
            try {
                if (modul.tblSprawozd->Active())
                    modul.tblSprawozd->Refresh();
            } catch (const db::Error&) {
                // The counters are stored; the table shows them at its next opening.
            }
        }
    };
    // Declared after the queries: the verification module lets go of them before they go.
    ZwiazanieWeryfikacji zwiazanie(weryfikacja);
    m_liczTyp1 = false;
    tblSprawozd->DisableControls();
    Koniec koniec{*this, liczTyp1};

    for (auto it = poZrodle.cbegin(); it != poZrodle.cend(); ++it)
        weryfikacja.PowiazZrodlo(it.key(), it.value());
    weryfikacja.BUF_ID = m_bufId;
    weryfikacja.UstawTrybBufora(true);
    ZamienTabeleModuluNaBufor(&weryfikacja);
    ZamienZapytaniaModuluNaBufor(&weryfikacja);
    if (TPleaseWait2Frm* okno = PleaseWait2Frm())
        weryfikacja.ProgressBar = okno->PasekPostepu;

    const QString skrypt = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("definicjaQV.pas"));
    db::MemTable* stan = BiezacyMemMain();
    const QString typVek = stan && stan->Active() ? stan->FieldByName(QStringLiteral("TYPVEK")).AsString().trimmed() : QString();
    if (!tblSprawozd->Active())
        tblSprawozd->Open();
    const auto pole = [this](const char* nazwa) -> db::Field& { return tblSprawozd->FieldByName(QString::fromLatin1(nazwa)); };
    for (tblSprawozd->First(); !tblSprawozd->Eof(); tblSprawozd->Next()) {
        const int idSpraw = pole("IDSPRAW").AsInteger();
        const QString typ = pole("TYPSPR").AsString().trimmed();
        QList<db::SqlQuery*> otwarte;
        for (const ZrodloBufora& z : ZrodlaBufora()) {
            if (!z.typy.contains(typ))
                continue;
            db::SqlQuery* q = poZrodle.value(QString::fromLatin1(z.zrodlo));
            q->Close();
            q->ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(idSpraw);
            q->ParamByName(QStringLiteral("BUF_ID")).SetAsInteger(m_bufId);
            q->Open();
            otwarte << q;
        }
        // Each report in its own period: the rules and the rows of another period are not its own.
        weryfikacja.ROK = pole("ROK").AsString().trimmed();
        weryfikacja.OKRES = pole("OKRES").AsString().trimmed();
        weryfikacja.SprawdzFormularz(idSpraw, typ, typVek, QStringLiteral("VEK"), skrypt, pole("ID_VEK").AsInteger(),
                                     pole("ID_QV").AsInteger());
        for (db::SqlQuery* q : otwarte)
            q->Close();
        if (weryfikacja.PrzebiegNieWykonany())
            break;
    }
}
