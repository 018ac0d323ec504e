// One verification run: the scripts loaded once per module, the context row SystemTable, the
// rules of the report (BledyZapForm), the dispatch by report type and the run's transaction, and
// the writes every run shares (old errors, one error, the counters).

#include "framework/verification/DataModule1QV.h"

#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/Okresy.h"
#include "schema/catalogue/Katalog.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/ResultReader.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/script/Interpreter.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QSqlQuery>

#include <cmath>

namespace {

const char kRoutineRun[] = "TDataModule1QV.SprawdzFormularz";
const char kCompileFailed[] = "Wystąpił błąd w kompilacji funkcji!";

// The folder of a connection's database followed by a backslash, empty for none (a server path as given).
QString KatalogBazy(db::Connection* c)
{
    // No connection, a server connection and a connection without a file path all give an empty
    // string, so callers can store the result without testing it.
    if (!c)
        return {};
    QString k = c->isServer() ? QString() : QFileInfo(c->filePath()).absolutePath();
    if (k.isEmpty() || c->filePath().isEmpty())
        return {};
    // On Windows "C:/dane/qv.db" gives "C:\dane\". A file in the root of a drive gives "C:\",
    // which already ends in a backslash and gets no second one.
    k = QDir::toNativeSeparators(k);
    return k.endsWith(QLatin1Char('\\')) ? k : k + QLatin1Char('\\');
}

// Loads and compiles one script file; the failure is described in `opis`.
bool WczytajSkrypt(script::Interpreter& skrypt, const QString& plik, const QString& nazwa, QString& opis)
{
    // PlikSkryptu answers an empty path for a script it cannot find, and LoadFile is then not
    // called. A missing file and one that fails to load give the same description.
    if (plik.isEmpty() || !skrypt.LoadFile(plik)) {
        opis = QStringLiteral("Brak pliku skryptu %1").arg(nazwa);
        return false;
    }
    // Only a compile error is turned into a description and a false answer; any other exception
    // passes on to the caller.
    try {
        skrypt.Compile();
        return true;
    } catch (const script::CompileError& e) {
        opis = QStringLiteral("%1 (wiersz %2, kolumna %3): %4").arg(e.file()).arg(e.line()).arg(e.column()).arg(e.text());
        return false;
    }
}

} // namespace

QString TDataModule1QV::TekstRegulFormularza()
{
    // A rule without POLE has NULL there, and NULL <> 'SPR' is not true in SQL, so without
    // COALESCE such rules would drop out of the selection. Both ends of the validity range count:
    // a rule whose DPOCZ or DKON equals :DATA is still selected.
    return TekstRegul(QStringLiteral("TYPSPR = :TYPSPR AND SPRAWOZDAN LIKE :SPRAWOZDAN AND COALESCE(POLE, '') <> 'SPR' "
                                     "AND DPOCZ <= :DATA AND DKON >= :DATA"));
}

// The answer decides which path SprawdzFormularz takes. Names are compared exactly, case included,
// and a type found in neither list gives Brak, which ends the run with true and writes nothing. A
// new report type must therefore be added to one of the lists, or it passes unchecked.
TDataModule1QV::RodzajPrzebiegu TDataModule1QV::RodzajTypu(const QString& typ)
{
    static const QStringList zbiorowe{QStringLiteral("D"),    QStringLiteral("W"),    QStringLiteral("RB30"), QStringLiteral("RB31"),
                                      QStringLiteral("RB32"), QStringLiteral("RB33"), QStringLiteral("RB34"), QStringLiteral("RB50"),
                                      QStringLiteral("RBZZ"), QStringLiteral("BILJ"), QStringLiteral("ZS"),   QStringLiteral("FJ"),
                                      QStringLiteral("WS"),   QStringLiteral("UN"),   QStringLiteral("UZ"),   QStringLiteral("ZN")};
    // Types checked row by row need a data source: SprawdzFormularz looks it up under the type's
    // own name, or with "2" added when the name is a single letter.
    static const QStringList wierszowe{QStringLiteral("F"), QStringLiteral("P"),    QStringLiteral("U"),    QStringLiteral("Z"),
                                       QStringLiteral("PRBN"), QStringLiteral("PRBZ"), QStringLiteral("ST")};
    // Rb-N of the 2008 layout is checked by its rules' SQL over the stored rows, as Rb-ZN is.
    if (zbiorowe.contains(typ) || (typ == QLatin1String("N") && CzyPostac2008(typ)))
        return RodzajPrzebiegu::Zbiorowy;
    if (wierszowe.contains(typ) || (typ == QLatin1String("N") && !CzyPostac2008(typ)))
        return RodzajPrzebiegu::Wierszowy;
    return RodzajPrzebiegu::Brak;
}

// Only the first call loads anything. Later calls repeat its outcome and ignore their path, so one
// module keeps the caller's script it was first given.
bool TDataModule1QV::WczytajSkrypty(const QString& sciezkaSkryptu)
{
    if (m_skryptyWczytane)
        return !m_skryptyBledne;
    // Set before the loading starts, so that a failed load is remembered through m_skryptyBledne
    // and not tried again with each report.
    m_skryptyWczytane = true;
    m_skrypt = std::make_unique<script::Interpreter>();
    m_skryptTeravo = std::make_unique<script::Interpreter>();
    QString opis;
    // Outside Windows a backslash is an ordinary character of a file name, so the separators are
    // unified before the name is cut out: "C:\skrypty\reguly.pas" gives "reguly.pas". The folder
    // in the path is dropped, as PlikSkryptu looks in the scripts' own folder.
    const QString pierwszy = QFileInfo(QString(sciezkaSkryptu).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    // The second script is tried only after the first one compiled, so opis describes the first
    // failure.
    bool ok = WczytajSkrypt(*m_skrypt, PlikSkryptu(pierwszy), pierwszy, opis);
    if (ok)
        ok = WczytajSkrypt(*m_skryptTeravo, PlikSkryptu(QStringLiteral("definicjaTeravo.pas")),
                           QStringLiteral("definicjaTeravo.pas"), opis);
    if (!ok) {
        // Not verified is not correct: every run of this module answers false from now on.
        m_skryptyBledne = true;
        ZglosBladSzczegoly(opis, QString::fromUtf8(kCompileFailed), QString::fromLatin1(kRoutineRun));
        return false;
    }
    ZarejestrujObiekty(*m_skrypt);
    ZarejestrujObiekty(*m_skryptTeravo);
    return true;
}

bool TDataModule1QV::CzyFunkcjaIstnieje(const QString& nazwa) const
{
    // Both pointers are tested, so the question may be asked before the scripts are loaded; the
    // answer is then false.
    return (m_skrypt && m_skrypt->FunctionExists(nazwa)) || (m_skryptTeravo && m_skryptTeravo->FunctionExists(nazwa));
}

// Must agree with the order of calls in WywolajFunkcje, where definicjaTeravo.pas comes last and
// wins. The scripts have to be loaded: m_skrypt is dereferenced as the fallback, even for a
// function that neither script has.
script::Interpreter& TDataModule1QV::SkryptFunkcji(const QString& nazwa) const
{
    return m_skryptTeravo && m_skryptTeravo->FunctionExists(nazwa) ? *m_skryptTeravo : *m_skrypt;
}

QString TDataModule1QV::WywolajFunkcje(const QString& nazwa, const QString& argument, bool zArgumentem)
{
    QString wynik;
    // When both scripts define the function, both are run, with whatever effects they have, and
    // the second answer replaces the first even if it is empty. A function found in neither gives
    // an empty string, which the caller cannot tell from an empty answer; CzyFunkcjaIstnieje tells
    // them apart.
    for (script::Interpreter* s : {m_skrypt.get(), m_skryptTeravo.get()})
        if (s && s->FunctionExists(nazwa)) {
            script::Args args;
            if (zArgumentem)
                args.push_back(script::Value(argument));
            wynik = s->Call(nazwa, args).toString();
        }
    return wynik;
}

void TDataModule1QV::WypelnijSystemTable(int idSpraw, const QString& sprawozdanie, int idVek, int idQv)
{
    db::MemTable* stan = BiezacyMemMain();
    // Without a current state, or with a closed one, the identifiers fall back to 0.
    const auto zeStanu = [stan](const char* pole) {
        return stan && stan->Active() ? stan->FieldByName(QString::fromLatin1(pole)).AsInteger() : 0;
    };
    // Emptied first so that the table holds exactly one row, the context of the current report.
    // ZerujLiczniki, Policz and ZapiszLiczniki all work on that row.
    SystemTable->EmptyTable();
    SystemTable->Append();
    SystemTable->FieldByName(QStringLiteral("ROK")).SetAsString(ROK);
    SystemTable->FieldByName(QStringLiteral("Kwartal")).SetAsString(OKRES);
    SystemTable->FieldByName(QStringLiteral("Sprawozd")).SetAsString(sprawozdanie);
    // The first day after the period, at midnight: the same day on which OtworzRegulyFormularza
    // tests the validity of the rules.
    SystemTable->FieldByName(QStringLiteral("DataKw")).SetAsDateTime(QDateTime(DzienPoOkresie(ROK, OKRES), QTime(0, 0)));
    for (const char* licznik : {"CountO", "CountB", "CountI"})
        SystemTable->FieldByName(QString::fromLatin1(licznik)).SetAsInteger(0);
    SystemTable->FieldByName(QStringLiteral("IdSpraw")).SetAsInteger(idSpraw);
    // An identifier given by the caller wins; 0 means that the current state supplies it.
    SystemTable->FieldByName(QStringLiteral("id_QV")).SetAsInteger(idQv != 0 ? idQv : zeStanu("ID_QV"));
    SystemTable->FieldByName(QStringLiteral("ID_VEK")).SetAsInteger(idVek != 0 ? idVek : zeStanu("ID_VEK"));
    SystemTable->FieldByName(QStringLiteral("DbPath")).SetAsString(KatalogBazy(dtmMainQV ? dtmMainQV->DB_QV() : nullptr));
    SystemTable->FieldByName(QStringLiteral("DbiPath")).SetAsString(KatalogBazy(dtmMainQV ? dtmMainQV->DBi_QV() : nullptr));
    SystemTable->Post();
}

void TDataModule1QV::OtworzRegulyFormularza(const QString& typ, const QString& sprawozdanie)
{
    BledyZapForm->Close();
    // Set again only when a script changed it: parsing the same text anew finds the same parameters.
    if (const QString tekst = TekstRegulFormularza(); BledyZapForm->SQL() != tekst)
        BledyZapForm->SetSQL(tekst);
    BledyZapForm->ParamByName(QStringLiteral("TYPSPR")).SetAsString(typ);
    // The name may stand anywhere in the rule's SPRAWOZDAN: "AB" becomes "%AB%" and matches "AB"
    // as well as "X,AB,Y". An empty name becomes "%%" and matches every rule whose SPRAWOZDAN is
    // not NULL. A % or _ inside the name acts as a wildcard too.
    BledyZapForm->ParamByName(QStringLiteral("SPRAWOZDAN")).SetAsString(QLatin1Char('%') + sprawozdanie + QLatin1Char('%'));
    // Validity is tested on the day after the period.
    BledyZapForm->ParamByName(QStringLiteral("DATA")).SetAsDate(DzienPoOkresie(ROK, OKRES));
    BledyZapForm->Open();
}

void TDataModule1QV::ZerujLiczniki()
{
    // Before the first run the table has no context row yet, so there is nothing to reset.
    if (SystemTable->IsEmpty())
        return;
    SystemTable->Edit();
    for (const char* licznik : {"CountO", "CountB", "CountI"})
        SystemTable->FieldByName(QString::fromLatin1(licznik)).SetAsInteger(0);
    SystemTable->Post();
}

// Needs the context row written by WypelnijSystemTable. A type other than O, B or K changes no
// counter, so the counters need not add up to the number of errors.
void TDataModule1QV::Policz(const QString& typ)
{
    SystemTable->Edit();
    const auto dodaj = [this](const char* licznik) {
        db::Field& f = SystemTable->FieldByName(QString::fromLatin1(licznik));
        f.SetAsInteger(f.AsInteger() + 1);
    };
    if (typ == QLatin1String("O"))
        dodaj("CountO");
    else if (typ == QLatin1String("B"))
        dodaj("CountB");
    else if (typ == QLatin1String("K")) {
        // A K error counts twice. One O and one K error give CountO 1, CountB 1 and CountI 1: a
        // sum of 3 from two errors.
        dodaj("CountB");
        dodaj("CountI");
    }
    SystemTable->Post();
}

void TDataModule1QV::UstawPasek(int maksimum)
{
    if (ProgressBar) {
        // At least 1, because a QProgressBar whose minimum and maximum are both 0 shows a busy
        // indicator instead of progress.
        ProgressBar->setMaximum(std::max(maksimum, 1));
        ProgressBar->setValue(0);
    }
}

void TDataModule1QV::PrzesunPasek()
{
    // Steps beyond the maximum are ignored, so a run may report more steps than UstawPasek
    // announced. The QPointer is null once the bar has been destroyed, and the run goes on without
    // it.
    if (ProgressBar && ProgressBar->value() < ProgressBar->maximum())
        ProgressBar->setValue(ProgressBar->value() + 1);
}

// Answers the table's own name outside buffer mode. In buffer mode QVBLEDY becomes
// BUFOR.BUF_QVBLEDY when the attached file has that table, otherwise BUF_QVBLEDY. The answer is
// cached until SprawdzFormularz clears it, so the catalogue is asked once per table and run.
QString TDataModule1QV::TabelaZapisu(const QString& tabela) const
{
    if (!m_trybBufora)
        return tabela;
    if (const auto it = m_tabeleZapisu.constFind(tabela); it != m_tabeleZapisu.cend())
        return *it;
    // The reference points into the hash and stays valid because nothing else is inserted before
    // the name is assigned to it.
    QString& wynik = m_tabeleZapisu[tabela];
    const QString twin = QStringLiteral("BUF_") + tabela;
    // Embedded mode: the workstation's buffer file, when attached, holds the twin; its plain name
    // is then a read-only view of it.
    db::Connection* c = dtmMainQV->DBi_QV();
    if (!c->isServer()) {
        QSqlQuery q = c->exec(QStringLiteral("SELECT COUNT(*) FROM pragma_database_list WHERE name = 'BUFOR'"));
        if (q.next() && q.value(0).toInt() > 0) {
            // Asked for type 'table' in the attached file itself, since a view of the same name
            // would not accept the writes.
            QSqlQuery t = c->exec(QStringLiteral("SELECT COUNT(*) FROM BUFOR.sqlite_master WHERE type = 'table' AND name = ?"), {twin});
            if (t.next() && t.value(0).toInt() > 0)
                return wynik = QStringLiteral("BUFOR.") + twin;
        }
    }
    return wynik = twin;
}

void TDataModule1QV::UsunBledy()
{
    // In buffer mode the delete is limited to this workstation's slice; without BUF_ID it would
    // also remove the errors of the same IDSPRAW held in other slices.
    if (m_trybBufora)
        Zapisz(m_usuniecieBledow, QStringLiteral("DELETE FROM %1 WHERE IDSPRAW = ? AND BUF_ID = ?").arg(TabelaZapisu(QStringLiteral("QVBLEDY"))),
               {m_idSpraw, BUF_ID});
    else
        Zapisz(m_usuniecieBledow, QStringLiteral("DELETE FROM QVBLEDY WHERE IDSPRAW = ?"), {m_idSpraw});
}

// The values are bound by position, so their order must follow the question marks in the text. It
// works on DBi_QV, the connection of the run's transaction, and so is rolled back with it.
void TDataModule1QV::Zapisz(db::KeptQuery& polecenie, const QString& sql, const QVariantList& wartosci)
{
    db::Connection* c = dtmMainQV->DBi_QV();
    polecenie.prepareFor(c, sql, c->schemaStamp());
    polecenie.run(wartosci, sql).finish();
}

void TDataModule1QV::WstawBlad(const Blad& b)
{
    static const QStringList pola{QStringLiteral("FORM"),     QStringLiteral("POLE"),     QStringLiteral("KOLEJN"),
                                  QStringLiteral("IDSPRAW"),  QStringLiteral("TSTAMP"),   QStringLiteral("ALGORYTM"),
                                  QStringLiteral("OPIS"),     QStringLiteral("ROZNICA"),  QStringLiteral("LEWA"),
                                  QStringLiteral("PRAWA"),    QStringLiteral("OPERATOR"), QStringLiteral("STATUS"),
                                  QStringLiteral("DZIAL"),    QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"),
                                  QStringLiteral("KTO"),      QStringLiteral("ZRODLO"),   QStringLiteral("PRZEKAZ"),
                                  QStringLiteral("POLEOPIS"), QStringLiteral("FUNKCJA"),  QStringLiteral("TYP")};
    const QString tabela = TabelaZapisu(QStringLiteral("QVBLEDY"));
    // The insert stays prepared from one run to the next while its table is the same.
    if (!m_wstawienie || m_tabelaWstawienia != tabela) {
        QStringList kolumny = pola;
        if (m_trybBufora)
            kolumny.prepend(QStringLiteral("BUF_ID"));
        QStringList parametry;
        // Each parameter is named after its column, which lets the values below be bound by column
        // name, in any order.
        for (const QString& k : kolumny)
            parametry << QLatin1Char(':') + k;
        m_wstawienie = std::make_unique<db::SqlQuery>(dtmMainQV->DBi_QV());
        m_wstawienie->SetCountRows(false);
        m_wstawienie->SetSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(tabela, kolumny.join(QStringLiteral(", ")), parametry.join(QStringLiteral(", "))));
        m_tabelaWstawienia = tabela;
    }
    const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(QStringLiteral("QVBLEDY"));
    // Texts are cut to their columns: a long description must not lose the error.
    const auto tekst = [t](const QString& kolumna, const QString& wartosc) {
        // A column the catalogue does not know, or one without a size, takes the text uncut.
        const schema::Kolumna* k = t ? t->kolumna(kolumna) : nullptr;
        return k && k->rozmiar > 0 ? wartosc.left(k->rozmiar) : wartosc;
    };
    db::SqlQuery& q = *m_wstawienie;
    if (m_trybBufora)
        q.ParamByName(QStringLiteral("BUF_ID")).SetAsInteger(BUF_ID);
    const QString teksty[][2] = {{"FORM", b.Form},         {"POLE", b.Pole},       {"ALGORYTM", b.Algorytm},
                                 {"OPIS", b.Opis},         {"OPERATOR", b.Operator}, {"STATUS", b.Status},
                                 {"DZIAL", b.Dzial},       {"ROZDZIAL", b.Rozdzial}, {"PAR", b.Par},
                                 {"KTO", b.Kto},           {"ZRODLO", b.Zrodlo},   {"PRZEKAZ", b.Przekaz},
                                 {"POLEOPIS", b.PoleOpis}, {"FUNKCJA", b.Funkcja}, {"TYP", b.Typ}};
    for (const auto& [kolumna, wartosc] : teksty)
        q.ParamByName(kolumna).SetAsString(tekst(kolumna, wartosc));
    q.ParamByName(QStringLiteral("KOLEJN")).SetAsInteger(b.Kolejn);
    q.ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(b.IdSpraw);
    q.ParamByName(QStringLiteral("TSTAMP")).SetAsDateTime(QDateTime::currentDateTime());
    // Amounts are kept to the grosz.
    q.ParamByName(QStringLiteral("ROZNICA")).SetAsFloat(std::round(b.Roznica * 100.0) / 100.0);
    q.ParamByName(QStringLiteral("LEWA")).SetAsFloat(b.Lewa);
    q.ParamByName(QStringLiteral("PRAWA")).SetAsFloat(b.Prawa);
    q.ExecSQL();
}

void TDataModule1QV::ZapiszLiczniki(const QString& typ)
{
    // The order is that of the question marks in both updates below: the three counters, then
    // IDSPRAW and TYPSPR. The buffered text has BUF_ID as its last condition, hence the value
    // appended at the end.
    const QVariantList liczniki{SystemTable->FieldByName(QStringLiteral("CountO")).AsInteger(),
                                SystemTable->FieldByName(QStringLiteral("CountB")).AsInteger(),
                                SystemTable->FieldByName(QStringLiteral("CountI")).AsInteger(), m_idSpraw, typ};
    if (m_trybBufora)
        Zapisz(m_zapisLicznikow,
               QStringLiteral("UPDATE %1 SET COUNTO = ?, COUNTB = ?, COUNTI = ? WHERE IDSPRAW = ? AND TYPSPR = ? AND BUF_ID = ?")
                   .arg(TabelaZapisu(QStringLiteral("QVSPRAWOZD"))),
               QVariantList(liczniki) << BUF_ID);
    else
        Zapisz(m_zapisLicznikow, QStringLiteral("UPDATE QVSPRAWOZD SET COUNTO = ?, COUNTB = ?, COUNTI = ? WHERE IDSPRAW = ? AND TYPSPR = ?"),
               liczniki);
}

// Copies the rule on which BledyZapForm currently stands, so the query must be open and
// positioned. Operator, Status, Dzial, Rozdzial and Par stay empty, and Roznica, Lewa and Prawa
// stay 0, for the caller to fill in.
TDataModule1QV::Blad TDataModule1QV::BladReguly(const QString& kto) const
{
    const auto pole = [this](const char* nazwa) { return BledyZapForm->FieldByName(QString::fromLatin1(nazwa)).AsString(); };
    Blad b;
    b.Form = pole("TYPSPR");
    b.Pole = pole("POLE");
    b.Kolejn = BledyZapForm->FieldByName(QStringLiteral("KOLEJN")).AsInteger();
    b.IdSpraw = m_idSpraw;
    b.Algorytm = pole("WYRAZENIE");
    b.Opis = pole("TRESC");
    b.Kto = kto;
    b.Zrodlo = pole("ZRODLO");
    b.Przekaz = pole("PRZEKAZ");
    b.PoleOpis = pole("POLEOPIS");
    b.Funkcja = pole("FUNKCJA");
    b.Typ = pole("TYP");
    return b;
}

bool TDataModule1QV::SprawdzFormularz(int IdSpraw, const QString& Formularz, const QString& Sprawozdanie, const QString& Kto,
                                      const QString& sciezkaSkryptu, int IdVek, int IdQv)
{
    BledyZapForm->Close();
    // Done before the scripts are loaded, so that a run ending there does not leave the counts of
    // the previous report in SystemTable.
    ZerujLiczniki();
    m_bledyPrzebiegu = 0;
    m_regulaBledna = false;
    // Raised first and lowered only on success, so each early return and each exception leaves it
    // true without code of its own.
    m_przebiegNieWykonany = true;   // until the run has been done whole
    m_idSpraw = IdSpraw;
    // The buffer file may have been attached or the mode switched since the last run, so the names
    // are looked up anew.
    m_tabeleZapisu.clear();
    if (!WczytajSkrypty(sciezkaSkryptu))
        return false;
    const RodzajPrzebiegu rodzaj = RodzajTypu(Formularz);
    bool ok = true;
    try {
        SynchronizujZrodla();
        WypelnijSystemTable(IdSpraw, Sprawozdanie, IdVek, IdQv);
        // Decided before the transaction is opened and the rules are read: such a run touches no
        // stored data and its true means only that there was nothing to check.
        if (rodzaj == RodzajPrzebiegu::Brak) {
            // A type without rules keeps its old errors and counters.
            m_przebiegNieWykonany = false;
            return true;
        }
        OtworzRegulyFormularza(Formularz, Sprawozdanie);
        // One transaction: the old errors, the new ones and the counters, or nothing. The stored
        // rows are read in it too, so that on the server the run is one transaction, not one more
        // for each table of rows.
        db::Transaction transakcja(dtmMainQV->DBi_QV(), db::Transaction::JoinRunning);
        db::DataSet* wiersze = nullptr;
        if (rodzaj == RodzajPrzebiegu::Wierszowy) {
            // Single-letter types have sources with a "2" in the name: "F" looks for "F2", while
            // "PRBN" is looked up as it stands.
            db::DataSource* zrodlo = Zrodlo(Formularz.size() == 1 ? Formularz + QLatin1Char('2') : Formularz);
            // Rows nobody bound, or the module's own of another version: the stored rows of this one.
            db::SqlQuery* wlasne = ZapytanieWierszy(Formularz);
            // Rows bound by the caller are left alone whatever report they hold. Only the module's
            // own query is checked: closed, or open for another IDSPRAW, it would have this run
            // judge the wrong rows.
            const bool inneWlasne = zrodlo && wlasne && zrodlo->dataSet() == wlasne &&
                                    (!wlasne->Active() || wlasne->ParamByName(QStringLiteral("IDSPRAW")).Value().toInt() != IdSpraw);
            if (zrodlo && (!zrodlo->dataSet() || inneWlasne))
                PowiazZapisaneWiersze(Formularz, IdSpraw);
            // Read only after the binding above, which may have given the source its data set.
            wiersze = zrodlo ? zrodlo->dataSet() : nullptr;
            // Thrown rather than returned, so that the handler below reports it and the run counts
            // as not done instead of passing with no rows.
            if (!wiersze)
                throw db::Error(QStringLiteral("Brak wierszy sprawozdania typu %1 do weryfikacji").arg(Formularz));
        }
        if (!m_wSerii)
            m_wstawienie.reset();
        if (rodzaj == RodzajPrzebiegu::Zbiorowy)
            ok = PoliczSpecjalnie(Formularz, Kto);
        else
            ok = SprawdzWiersze(Formularz, Kto, *wiersze);
        if (m_regulaBledna) {
            BledyZapForm->Close();
            return false;  // the guard rolls the run back
        }
        // The flag is lowered after the commit, so a commit that throws still leaves the run
        // marked as not done.
        transakcja.commit();
        m_przebiegNieWykonany = false;
    } catch (...) {
        // By the time this handler runs, unwinding has destroyed the transaction guard, so the
        // rollback comes before the message is shown.
        BledyZapForm->Close();
        ZglosBladSzczegoly(QStringLiteral("IDSPRAW %1, typ %2").arg(IdSpraw).arg(Formularz),
                           QStringLiteral("Weryfikacja sprawozdania nie została wykonana."), QString::fromLatin1(kRoutineRun), true);
        return false;
    }
    BledyZapForm->Close();
    // False here is a real verdict: either the checking step answered false or errors were
    // counted. PrzebiegNieWykonany tells it apart from the false of a run that could not be done.
    return ok && m_bledyPrzebiegu == 0;
}

SeriaPrzebiegow::SeriaPrzebiegow(TDataModule1QV* modul) : m_modul(modul)
{
    db::Connection* dbi = dtmMainQV ? dtmMainQV->DBi_QV() : nullptr;
    db::Connection* db = dtmMainQV ? dtmMainQV->DB_QV() : nullptr;
    for (db::Connection* c : {dbi, db}) {
        if (!c || (c == db && db == dbi))
            continue;
        // Owned by the series, so the kept transactions end with it and not with a single report.
        m_transakcje.push_back(std::make_unique<db::TransactionRun>(c));
        m_kolumny.push_back(std::make_unique<db::StableColumnsScope>(c));
    }
    // The rules are read on DB_QV outside any transaction: on the server its transaction is kept
    // from the start, so that their selection too stays prepared from one report to the next.
    if (db && db != dbi && db->isServer() && !db->inTransaction()) {
        // Has to follow the loop above: the empty transaction outlives its commit only because a
        // TransactionRun already covers this connection. It is skipped when a transaction is
        // running, which the commit would otherwise end.
        db->startTransaction();
        db->commit();
    }
    if (m_modul) {
        m_modul->WstawBledy->SetKeepStatements(true);
        // The series is one run of the rules as they stood when it began: each report type's
        // selection of them is read once.
        m_modul->BledyZapForm->SetKeepResults(true);
        // Tells SprawdzFormularz not to discard m_wstawienie at the start of each run.
        m_modul->m_wSerii = true;
    }
}

// This body runs before the members are destroyed, so the module lets go of its kept statements
// and results while the transaction runs still exist. The QPointer is null if the module was freed
// during the series, and there is then nothing to restore.
SeriaPrzebiegow::~SeriaPrzebiegow()
{
    if (m_modul) {
        m_modul->WstawBledy->SetKeepStatements(false);
        // From here on each run reads its rules from the database again, so later changes to the
        // dictionary are seen.
        m_modul->BledyZapForm->SetKeepResults(false);
        m_modul->m_wSerii = false;
        m_modul->m_wstawienie.reset();
    }
}
