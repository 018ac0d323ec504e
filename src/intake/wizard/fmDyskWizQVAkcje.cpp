// The import wizard's actions on one row: matching an incoming unit, the preview of a buffered
// report in its entry form and the choice of its partial report or budget part.

#include "fmDyskWizQV.h"
#include "fmWybierzQV.h"

#include "intake/import/dtmUnArchQV.h"

#include "framework/verification/DataModule1QV.h"
#include "registers/addressees/fmWyborCz.h"
#include "reports/income_expenditure/FrmWyborSprCzast.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/RejestrOtwieraczy.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/ui/DataGrid.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>

namespace kreator_importu {
namespace {

// Carries out the clerk's actions on one current row, either in the matching list MemQV or among
// the buffered report headers in tblSprawozd. Each action leaves quietly when its table is closed
// or empty. The matching actions ask the clerk and leave the change of the row to the import
// module. The report actions go by the trimmed TYPSPR, which decides the entry form to open and
// where a chosen part is stored. The same type tests also set the state of the page's buttons, so
// a button and its action agree on the types they accept.
constexpr int kPytanie = 0x8 | 0x20;
constexpr int kInformacja = 0x4;

// The text comes back as stored, so callers trim it where padding would spoil a comparison or a
// message.
QString Pole(const db::DataSet& d, const char* nazwa)
{
    return d.FieldByName(QString::fromLatin1(nazwa)).AsString();
}

// For these two types the chosen part is kept in the plan row (BUF_QVSPRAWPLAN), not in the
// header.
bool CzescBudzetowa(const QString& typ)
{
    return typ == QLatin1String("RB50") || typ == QLatin1String("RBZZ");
}

// For these two types the chosen partial report is kept in the header's own CZAST field.
bool Czastkowe(const QString& typ)
{
    return typ == QLatin1String("D") || typ == QLatin1String("W");
}

// The entry form's opener of a buffered report's type and what it takes from the header.
struct OtwarciePodgladu {
    // Stays empty for a type with no entry form; PodgladSprawozdania tests for that.
    QString otwieracz;
    enum Argument { Brak, Czast, Podtyp, Typ } argument = Brak;
};

// The comparison is exact, so the type must come trimmed. A type that matches no branch ends with
// an empty opener name.
OtwarciePodgladu OtwieraczTypu(const QString& typ)
{
    using O = OtwarciePodgladu;
    if (typ == QLatin1String("D"))
        return {QStringLiteral("OtworzInpD2"), O::Czast};
    if (typ == QLatin1String("W"))
        return {QStringLiteral("OtworzInpW2"), O::Czast};
    // Z and N are decided by the same test, CzyPostac2008 for N, so both types change to their
    // "21" forms together.
    if (typ == QLatin1String("Z"))
        return {CzyPostac2008(QStringLiteral("N")) ? QStringLiteral("OtworzInpZ21") : QStringLiteral("OtworzInpZ2")};
    if (typ == QLatin1String("N"))
        return {CzyPostac2008(QStringLiteral("N")) ? QStringLiteral("OtworzInpN21") : QStringLiteral("OtworzInpN2")};
    // For these types the opener's name is built from the type, so RB30 gives OtworzInpRB30. A
    // type added here needs an opener registered under exactly that name.
    static const QStringList zPodtypem{QStringLiteral("RB30"), QStringLiteral("RB31"), QStringLiteral("RB32"), QStringLiteral("RB33"),
                                       QStringLiteral("RB34"), QStringLiteral("RB50"), QStringLiteral("RBZZ"), QStringLiteral("PRBN"),
                                       QStringLiteral("PRBZ")};
    if (zPodtypem.contains(typ))
        return {QStringLiteral("OtworzInp") + typ, O::Podtyp};
    // These names do not follow from the type by one rule (ST gives OtworzInpRbST, UN gives
    // OtworzUN), so each is written out.
    static const QHash<QString, QString> bezArgumentu{
        {QStringLiteral("U"), QStringLiteral("OtworzInpU2")},   {QStringLiteral("P"), QStringLiteral("OtworzInpP2")},
        {QStringLiteral("ST"), QStringLiteral("OtworzInpRbST")}, {QStringLiteral("ZS"), QStringLiteral("OtworzInpZS")},
        {QStringLiteral("FJ"), QStringLiteral("OtworzInpFJ")},   {QStringLiteral("WS"), QStringLiteral("OtworzInpWS")},
        {QStringLiteral("UN"), QStringLiteral("OtworzUN")},      {QStringLiteral("UZ"), QStringLiteral("OtworzUZ")},
        {QStringLiteral("NWS"), QStringLiteral("OtworzInpNWS")}, {QStringLiteral("ZN"), QStringLiteral("OtworzInpZN2")}};
    if (const auto i = bezArgumentu.constFind(typ); i != bezArgumentu.constEnd())
        return {*i};
    // Both types share one opener, so the type itself goes along as the argument to tell them
    // apart.
    if (typ == QLatin1String("BILJ") || typ == QLatin1String("BILL"))
        return {QStringLiteral("OtworzInpBilJ"), O::Typ};
    return {};
}

} // namespace
} // namespace kreator_importu

using namespace kreator_importu;

// ---- The matching page -------------------------------------------------------------------------

void TfrmDyskWizQV::DopasujJednostke()
{
    db::MemTable& m = *m_modul->MemQV;
    if (!m.Active() || m.IsEmpty())
        return;
    // A row with ZMIANA unset counts as rightly assigned, so changing it needs a Yes first. A row
    // with ZMIANA set goes straight to the choice.
    if (!m.FieldByName(QStringLiteral("ZMIANA")).AsBoolean() &&
        PokazKomunikat(QStringLiteral("Przypisanie poprawne. Czy chcesz je zmienić ?"), kPytanie) != mrTak)
        return;
    // An accepted dialog with an empty list has no current row to read, so it is treated like a
    // cancelled one.
    TfrmWybierzQV wybor(m_rokPliku, m_okresPliku, this);
    if (wybor.exec() != QDialog::Accepted || wybor.qryQV()->IsEmpty())
        return;
    // This only refers to the dialog's query, whose current row is the choice; the dialog must
    // stay alive until the last read below.
    const db::SqlQuery& j = *wybor.qryQV();
    const int idQv = j.FieldByName(QStringLiteral("ID_QV")).AsInteger();
    const QString nazwa = Pole(j, "NAZWA");
    // Another incoming unit holding the chosen one keeps it: one register unit takes one unit.
    const int idPola = m.fieldIndex(QStringLiteral("ID_QV_New"));
    // RecNo counts from 1 and r from 0: with record 3 current, r == 2 is the row itself and is
    // skipped. Reading by valueAt leaves the current record in place, which the assignment below
    // relies on.
    for (int r = 0; r < m.RecordCount(); ++r) {
        if (r != m.RecNo() - 1 && m.valueAt(r, idPola).toInt() == idQv) {
            PokazKomunikat(QStringLiteral("Dopasowanie nie jest możliwe!\r\nIstnieją już dopasowania z %1 %2!")
                               .arg(QString::number(idQv), nazwa.trimmed()),
                           kInformacja);
            return;
        }
    }
    // All four texts go into one arg call, so a percent sign with a digit inside a unit's name is
    // not taken for a placeholder.
    const QString pytanie = QStringLiteral("Czy na pewno przypisać do jednostki %1 %2\r\njednostkę %3 %4?")
                                .arg(Pole(m, "ID_QV"), Pole(m, "NAZWA").trimmed(), QString::number(idQv), nazwa.trimmed());
    if (PokazKomunikat(pytanie, kPytanie) != mrTak)
        return;
    m_modul->PrzypiszJednostke(idQv, nazwa, Pole(j, "REGON"), Pole(j, "REGON_2"));
}

// Works in two stages. A unit with an assignment loses only the assignment; a unit without one is
// taken off the matching list, after a warning that its reports will not be imported.
void TfrmDyskWizQV::UsunDopasowanie()
{
    db::MemTable& m = *m_modul->MemQV;
    if (!m.Active() || m.IsEmpty())
        return;
    if (m.FieldByName(QStringLiteral("ID_QV_New")).AsInteger() != 0) {
        if (PokazKomunikat(QStringLiteral("Czy usunąć dopasowanie jednostki ?"), kPytanie) == mrTak)
            m_modul->CofnijPrzypisanie();
        // Leaves after a refusal too, so one click never leads on to the question about removing
        // the unit itself.
        return;
    }
    if (PokazKomunikat(QStringLiteral("Czy usunąć dopasowanie jednostki z tabeli dopasowań ?\r\nSprawozdania nie będą zaimportowane!"),
                       kPytanie) == mrTak)
        m_modul->UsunJednostkeZDopasowan();
}

void TfrmDyskWizQV::UstawZmianeRegonu()
{
    const db::MemTable& m = *m_modul->MemQV;
    if (!m.Active() || m.IsEmpty())
        return;
    const int odpowiedz =
        PokazKomunikat(QStringLiteral("Czy zamienić REGON w bazie?\r\nOdpowiedź NIE oznacza zmiany tylko w sprawozdaniu"), kPytanie);
    // Yes passes true, and any other answer passes false, which stands for a change in the report
    // only.
    m_modul->UstawZmianeRegonu(odpowiedz == mrTak);
}

// ---- The buffered reports ----------------------------------------------------------------------

void TfrmDyskWizQV::PodgladSprawozdania()
{
    db::SqlTable& n = *m_modul->tblSprawozd;
    if (!n.Active() || n.IsEmpty())
        return;
    const QString typ = Pole(n, "TYPSPR").trimmed();
    // Comes before OtwieraczTypu, which asks CzyPostac2008 for Z and N, and before the form opens,
    // so both run after the switch to the report's period and unit.
    TdtmUnArchQV::UstawOkresIJednostke(m_rokPliku, m_okresPliku, n.FieldByName(QStringLiteral("ID_QV")).AsInteger());
    const OtwarciePodgladu o = OtwieraczTypu(typ);
    ArgumentyOtwieracza a;
    a.Kreator = true;
    // The form gets the buffer's id of the report, together with the Kreator mark set above.
    a.IdSpraw = m_modul->BufId();
    // Only the argument this opener needs is filled in; the others keep their defaults.
    switch (o.argument) {
    case OtwarciePodgladu::Czast:
        a.Czesc = n.FieldByName(QStringLiteral("CZAST")).AsInteger();
        break;
    case OtwarciePodgladu::Podtyp:
        a.Podtyp = n.FieldByName(QStringLiteral("PODTYP")).AsInteger();
        break;
    case OtwarciePodgladu::Typ:
        a.Typ = typ;
        break;
    case OtwarciePodgladu::Brak:
        break;
    }
    // The entry form frees the rule-checking module when it closes; the buffer's tests need it.
    const auto modulBledow = qScopeGuard([] { UtworzModulBledow(); });
    // The guard above is already set, so the module is made again after the message, after the
    // form, and when the opener throws.
    if (o.otwieracz.isEmpty())
        PokazKomunikat(TekstFunkcjiNiedostepnej(), kInformacja);
    else
        UruchomOtwieracz(o.otwieracz, a);
}

// Runs whenever the current header moves. A closed or empty table gives an empty type, which
// disables both buttons.
void TfrmDyskWizQV::OdswiezAkcjeSprawozdania()
{
    const db::SqlTable& n = *m_modul->tblSprawozd;
    const QString typ = n.Active() && !n.IsEmpty() ? Pole(n, "TYPSPR").trimmed() : QString();
    btnCzastkowe->setEnabled(Czastkowe(typ) || CzescBudzetowa(typ));
    btnCzastkowe->setText(CzescBudzetowa(typ) ? QStringLiteral("Wybierz część budżetową") : QStringLiteral("Wybierz cząstkowe"));
    btnPodglad->setEnabled(!typ.isEmpty());
}

// Budget types update the plan row by SQL, while D and W edit the header through the dataset;
// other types change nothing.
void TfrmDyskWizQV::WybierzCzastkowe()
{
    db::SqlTable& n = *m_modul->tblSprawozd;
    if (!n.Active() || n.IsEmpty())
        return;
    const QString typ = Pole(n, "TYPSPR").trimmed();
    if (CzescBudzetowa(typ)) {
        // The budget part sits on the header's own plan row.
        const int podtyp = n.FieldByName(QStringLiteral("PODTYP")).AsInteger();
        QSqlQuery q = m_modul->DBi_QV()->exec(QStringLiteral("SELECT VAL3 FROM BUF_QVSPRAWPLAN WHERE BUF_ID = ? AND PODTYP = ?"),
                                               {m_modul->BufId(), podtyp});
        if (!q.next())
            return;
        // A NULL VAL3 reads as 0. The same variable goes into the choice and is then written back
        // as its result.
        int czbId = q.value(0).toInt();
        QString czesc;
        if (!WybierzCzescBudzetowa(czbId, czesc))
            return;
        // VAL1 and VAL3 change in one statement, so the part's text and its id stay in step.
        m_modul->DBi_QV()->exec(QStringLiteral("UPDATE BUF_QVSPRAWPLAN SET VAL1 = ?, VAL3 = ? WHERE BUF_ID = ? AND PODTYP = ?"),
                                {czesc, czbId, m_modul->BufId(), podtyp});
        // The update went past the open dataset, which would otherwise go on showing the old part.
        if (m_modul->tblSprawPlan->Active())
            m_modul->tblSprawPlan->Refresh();
        return;
    }
    if (!Czastkowe(typ))
        return;
    const int czast = WybierzSprCzast(typ, Pole(n, "ROK"), Pole(n, "OKRES"), n.FieldByName(QStringLiteral("ID_QV")).AsInteger());
    // Only -1 means that nothing was chosen; any other number, 0 included, is stored.
    if (czast == -1)
        return;
    try {
        n.Edit();
        n.FieldByName(QStringLiteral("CZAST")).SetAsInteger(czast);
        n.Post();
    } catch (...) {
        // Cancel takes the table out of edit mode after a failed write; the error is then reported
        // here and goes no further.
        n.Cancel();
        ZglosWyjatek(QStringLiteral("TfrmDyskWizQV.WybierzCzastkowe"));
    }
}

QString TfrmDyskWizQV::OpisJednostekBezOdpowiednika() const
{
    const db::MemTable* m = m_modul->MemQV;
    if (!m->Active())
        return {};
    const int idNowy = m->fieldIndex(QStringLiteral("ID_QV_New"));
    const int nazwa = m->fieldIndex(QStringLiteral("NAZWA"));
    const int regon = m->fieldIndex(QStringLiteral("REGON"));
    const int regon2 = m->fieldIndex(QStringLiteral("REGON_2"));
    QStringList jednostki;
    for (int r = 0; r < m->RecordCount(); ++r) {
        // An empty, zero or negative ID_QV_New means no counterpart, the same rule that colours
        // the rows of the matching grid.
        if (m->valueAt(r, idNowy).toInt() > 0)
            continue;
        const QString n = m->valueAt(r, nazwa).toString().trimmed();
        // The two REGON parts are joined without a space: 123456789 and 00012 give "REGON
        // 12345678900012". A unit without a name still gets its line.
        jednostki << QStringLiteral("%1 (REGON %2)")
                         .arg(n.isEmpty() ? QStringLiteral("jednostka bez nazwy") : n,
                              m->valueAt(r, regon).toString().trimmed() + m->valueAt(r, regon2).toString().trimmed());
    }
    // The empty text tells the caller that there is nothing to warn about, so the heading is never
    // returned alone.
    if (jednostki.isEmpty())
        return {};
    return QStringLiteral("Jednostki z pliku, które nie mają odpowiedników w rejestrze jednostek:\r\n") + jednostki.join(QStringLiteral("\r\n")) +
           QStringLiteral("\r\nIch sprawozdań nie można wczytać do bazy, dopóki nie zostaną zarejestrowane w \"Zarządzanie Jednostkami\" "
                          "albo dopasowane do jednostek rejestru przyciskiem \"Dopasuj QV\".");
}
