/*
 * Holds the data behind the balance positions: a table for each side, the units of a period, a
 * one-row memory table and the list of funds, plus the check, deletion and hiding of a position.
 * The main data module must exist first, as its connection is used throughout. CzyMoznaUsunac only
 * answers; UsunPozycje does not repeat its check, so a caller has to ask beforehand. One instance
 * is shared through a global pointer and a use count, and each successful UtworzModulBilPoz needs
 * one ZwolnijModulBilPoz.
 */
#include "dmBilPozQV.h"

#include "core/data/dmMainQV.h"
#include "core/errors/RejestrModulow.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"

#include <QDate>

TdtmBilPozQV* dtmBilPozQV = nullptr;

namespace {

int g_uzycia = 0;

const QString kNieMoznaUtworzyc = QStringLiteral("Niepowodzenie przy dostępie do modułu!");

// The value table of a tree, for the deletion check; empty for a tree whose positions are never
// deleted.
QString TabelaWartosci(const QString& typSpr)
{
    // Only this tree's table is named differently from its code. The result goes into the SQL
    // text, so it must remain one of these fixed names and not come from data.
    if (typSpr == QLatin1String("BILJ"))
        return QStringLiteral("QVBILJ");
    if (typSpr == QLatin1String("BILS"))
        return QStringLiteral("BILS");
    if (typSpr == QLatin1String("BILB"))
        return QStringLiteral("BILB");
    return QString();
}

} // namespace

TdtmBilPozQV::TdtmBilPozQV(QObject* parent) : QObject(parent)
{
    if (!dtmMainQV)
        throw Exception(QStringLiteral("Brak modułu danych programu."));
    setObjectName(QStringLiteral("dtmBilPozQV"));
    db::Connection* baza = dtmMainQV->DB_QV();
    tblBilPozAktywa = new db::SqlTable(baza, this);
    tblBilPozAktywa->SetName(QStringLiteral("tblBilPozAktywa"));
    PrzygotujTabele(tblBilPozAktywa, QStringLiteral("A"));
    tblBilPozPasywa = new db::SqlTable(baza, this);
    tblBilPozPasywa->SetName(QStringLiteral("tblBilPozPasywa"));
    PrzygotujTabele(tblBilPozPasywa, QStringLiteral("P"));

    rxqrQVDOP = new db::SqlQuery(baza, this);
    rxqrQVDOP->SetName(QStringLiteral("rxqrQVDOP"));
    // An entry has to cover the whole period: one valid from 1 January to 30 June is not listed
    // for a period of 1 January to 31 December, because its DKON falls before KONIEC.
    rxqrQVDOP->SetSQL(QStringLiteral("SELECT ID_QV, URZAD FROM QVDOP WHERE ID_VEK = :ID_VEK AND DPOCZ <= :POCZATEK AND DKON >= :KONIEC "
                                     "AND ID_QV < 90000 ORDER BY URZAD, ID_QV"));
    dsQVDOP = new db::DataSource(rxqrQVDOP, this);
    // Signals that name a field are ignored; only those without one lead to the handler.
    connect(dsQVDOP, &db::DataSource::dataChange, this, [this](db::Field* pole) {
        if (!pole)
            dsQVDOPDataChange();
    });
    memTemp = new db::MemTable(this);
    memTemp->SetName(QStringLiteral("memTemp"));
    memTemp->AddField(QStringLiteral("NazwaJedn"), db::FieldType::String, 250);
    memTemp->AddField(QStringLiteral("ID_QV"), db::FieldType::Integer);
    memTemp->CreateTable();
    // One row is posted at once, with ID_QV 0 and no name, so that a current record exists from
    // the start.
    memTemp->Append();
    memTemp->FieldByName(QStringLiteral("ID_QV")).SetAsInteger(0);
    memTemp->Post();

    qrFunduszeCelowe = new db::SqlQuery(baza, this);
    qrFunduszeCelowe->SetName(QStringLiteral("qrFunduszeCelowe"));
    // Both dialects test whether the type letter occurs in GMPW: with "GM", the letter "M" gives
    // position 2 and the fund stays, while "P" gives 0 and it drops out.
    qrFunduszeCelowe->SetSQL(QStringLiteral("SELECT LP, NAZWA FROM S_FUNDCELOW WHERE %1 AND DATA_OD <= :DZIEN AND DATA_DO >= :DZIEN "
                                            "ORDER BY LP, NAZWA")
                                 .arg(baza->isServer() ? QStringLiteral("POSITION(CAST(:TYPVEK AS VARCHAR(1)) IN GMPW) > 0")
                                                       : QStringLiteral("INSTR(GMPW, :TYPVEK) > 0")));
    // Registered last: if the constructor throws earlier, the destructor does not run and could
    // not remove the registration.
    RejestrModulow::Zarejestruj(this);
}

TdtmBilPozQV::~TdtmBilPozQV()
{
    RejestrModulow::Wyrejestruj(this);
}

// Throws instead of returning null, so callers use the result unchecked.
db::Connection* TdtmBilPozQV::Baza()
{
    if (!dtmMainQV)
        throw Exception(QStringLiteral("Brak modułu danych programu."));
    return dtmMainQV->DB_QV();
}

// Refuses without a message when the position does not exist or its tree has no value table; the
// other refusals give their reason if pokazKomunikaty is set. Only quarter 4 of FRok for FIdVek is
// examined, and a position with no values there may be deleted.
bool TdtmBilPozQV::CzyMoznaUsunac(int idBilPoz, bool pokazKomunikaty)
{
    db::Connection* baza = Baza();
    QSqlQuery pozycja = baza->exec(QStringLiteral("SELECT TYPSPR FROM QVBILPOZ WHERE ID_BILPOZ = ?"), {idBilPoz});
    const QString tabela = pozycja.next() ? TabelaWartosci(pozycja.value(0).toString().trimmed()) : QString();
    if (tabela.isEmpty())
        return false;

    db::SqlQuery wartosci(baza);
    wartosci.SetSQL(QStringLiteral("SELECT DISTINCT IDSPRAW, SPOCZ, SKON FROM %1 WHERE ID_VEK = :ID_VEK AND ROK = :ROK "
                                   "AND KWARTAL = '4' AND ID_BILPOZ = :ID_BILPOZ")
                        .arg(tabela));
    wartosci.ParamByName(QStringLiteral("ID_VEK")).SetAsInteger(FIdVek);
    wartosci.ParamByName(QStringLiteral("ROK")).SetAsString(FRok);
    wartosci.ParamByName(QStringLiteral("ID_BILPOZ")).SetAsInteger(idBilPoz);
    wartosci.Open();
    db::SqlQuery zatwierdzenie(baza);
    zatwierdzenie.SetSQL(QStringLiteral("SELECT DATAZAK FROM QVSPRAWOZD WHERE IDSPRAW = :IDSPRAW"));
    auto odmowa = [pokazKomunikaty](const QString& komunikat) {
        if (pokazKomunikaty)
            PokazKomunikat(komunikat, 0x2);
        return false;
    };
    for (; !wartosci.Eof(); wartosci.Next()) {
        // Either amount is enough: an opening 0 with a closing 150 refuses.
        if (wartosci.FieldByName(QStringLiteral("SPOCZ")).AsFloat() != 0.0 || wartosci.FieldByName(QStringLiteral("SKON")).AsFloat() != 0.0)
            return odmowa(QStringLiteral("Nie można usunąć pozycji, dla której wprowadzono w sprawozdaniu \r\nniezerową wartość!"));
        // Closed before the parameter changes, so that each report is queried afresh.
        zatwierdzenie.Close();
        zatwierdzenie.ParamByName(QStringLiteral("IDSPRAW")).SetValue(wartosci.FieldByName(QStringLiteral("IDSPRAW")).Value());
        zatwierdzenie.Open();
        // A date of exactly 1 January 1999 does not count as approval, and a report without a row
        // in QVSPRAWOZD does not block deletion.
        if (!zatwierdzenie.IsEmpty() && zatwierdzenie.FieldByName(QStringLiteral("DATAZAK")).AsDate() > QDate(1999, 1, 1))
            return odmowa(QStringLiteral("Nie można usunąć pozycji, znajdującej się w zatwierdzonym sprawozdaniu!"));
    }
    return true;
}

void TdtmBilPozQV::UsunPozycje(int idBilPoz)
{
    db::Connection* baza = Baza();
    // Joins a transaction the caller already runs. The commit follows both deletes, so the mapping
    // and the position go together.
    db::Transaction transakcja(baza, db::Transaction::JoinRunning);
    // Whatever its MAP: the mapping window pairs a user's sub-position too.
    baza->exec(QStringLiteral("DELETE FROM BILMAP WHERE ID_VEK = ? AND ROK = ? AND OKRES = '4' AND POLE1 = ?"), {FIdVek, FRok, idBilPoz});
    baza->exec(QStringLiteral("DELETE FROM QVBILPOZ WHERE ID_BILPOZ = ?"), {idBilPoz});
    transakcja.commit();
}

void TdtmBilPozQV::UkryjPozycje(int idBilPoz)
{
    // The row itself stays, so values that refer to its ID_BILPOZ keep their position.
    Baza()->exec(QStringLiteral("UPDATE QVBILPOZ SET STATUS = 'D', WIDOCZNE = 'N' WHERE ID_BILPOZ = ?"), {idBilPoz});
}

bool UtworzModulBilPoz()
{
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    try {
        if (!dtmBilPozQV) {
            g_uzycia = 0;
            dtmBilPozQV = new TdtmBilPozQV();
        }
        // Counted only once the module exists; if its constructor throws, the pointer stays null
        // and the count is not raised, so a false result must not be paired with a release.
        ++g_uzycia;
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("UtworzModulBilPoz"), kNieMoznaUtworzyc, true, QString(), true);
        return false;
    }
}

bool ZwolnijModulBilPoz()
{
    try {
        // After two openings the first release leaves 1 and keeps the module; the second reaches 0
        // and deletes it. A surplus release is reset to 0 and deletes a null pointer, which does
        // nothing.
        if (--g_uzycia <= 0) {
            g_uzycia = 0;
            TdtmBilPozQV* modul = dtmBilPozQV;
            // Cleared before the delete, so code running during destruction finds null and not a
            // half-destroyed module.
            dtmBilPozQV = nullptr;
            delete modul;
        }
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("ZwolnijModulBilPoz"), kNieMoznaUtworzyc, true, QString(), true);
        return false;
    }
}
