// Which feature buttons the operator sees and may press: the logged-out state, the rights, the
// report types due in the current period for the supervising unit's kind, and the chosen unit.

#include "MainForm.h"

#include "core/errors/Appex.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/Konfiguracja.h"
#include "core/data/ListyJednostek.h"
#include "core/services/Okresy.h"
#include "core/users/Uprawnienia.h"
#include "core/errors/ZglosBlad.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Passes the name to the application's error reporter; without a reporter the call does nothing.
void UstawNazweUzytkownikaBledow(const QString& nazwa)
{
    if (TAppException* reporter = AppException())
        reporter->SetUserName(nazwa);
}

// The hourglass for the length of the enabling.
class Klepsydra {
public:
    Klepsydra()
    {
        // The cast yields null when there is no application object or it has no widgets, and then
        // no cursor is set. The comma keeps both steps under the one condition, so the flag is
        // raised only together with the cursor.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor), m_ustawiona = true;
    }
    ~Klepsydra()
    {
        // Qt keeps override cursors on a stack, so this must take off exactly the one the
        // constructor put on. As a destructor it also runs when an exception leaves the scope.
        if (m_ustawiona)
            QApplication::restoreOverrideCursor();
    }

private:
    bool m_ustawiona = false;
};

} // namespace

// An installed m_prawo replaces the base check completely; the two answers are not combined.
bool TMainForm::R(const QString& opcja, const QString& typ) const
{
    const QString grupa = QStringLiteral("Uprawnienia");
    return m_prawo ? m_prawo(grupa, opcja, typ) : HasRightBase(grupa, opcja, typ);
}

// Either right is enough, so an operator who may only view a type still gets its button.
bool TMainForm::B(const QString& typ) const
{
    return R(QStringLiteral("Modyfikacja"), typ) || R(QStringLiteral("Przeglądanie"), typ);
}

// Looks at the current row of the unit list, so the answer changes as the list moves. A missing,
// closed or empty list counts as not a group.
bool TMainForm::G() const
{
    db::SqlQuery* qv = rxqrQVObs();
    return qv && qv->Active() && !qv->IsEmpty() && qv->FieldByName(QStringLiteral("TYP_QV")).AsString() == QLatin1String("G");
}

// The year comes back as text and callers compare it as text: "09" is below "10", "12" is not.
// Without an open MemMain it is empty, which sorts below every year.
QString TMainForm::Rok() const
{
    return m_dane.MemMain && m_dane.MemMain->Active() ? m_dane.MemMain->FieldByName(QStringLiteral("ROK")).AsString() : QString();
}

QString TMainForm::OkresMemMain() const
{
    return m_dane.MemMain && m_dane.MemMain->Active() ? m_dane.MemMain->FieldByName(QStringLiteral("OKRES")).AsString()
                                                      : QString();
}

// The kind comes from the supervising units' list when that has a row, otherwise from the main
// record. An empty result means that neither source was open.
QString TMainForm::TypVek() const
{
    db::SqlQuery* vek = m_dane.Listy ? m_dane.Listy->rxqrVekObs() : nullptr;
    if (vek && vek->Active() && !vek->IsEmpty())
        return vek->FieldByName(QStringLiteral("TYPVEK")).AsString();
    return m_dane.MemMain && m_dane.MemMain->Active() ? m_dane.MemMain->FieldByName(QStringLiteral("TYPVEK")).AsString()
                                                      : QString();
}

// Reads one column of PARAMS, from the open dataset if possible and otherwise with a query of its
// own. An open but empty dataset answers with an empty text at once; an open one lacking the
// column goes on to the query.
QString TMainForm::ParamsPole(const char* pole) const
{
    const QString nazwa = QString::fromLatin1(pole);
    if (m_dane.rxqrParams && m_dane.rxqrParams->Active()) {
        if (m_dane.rxqrParams->IsEmpty())
            return {};
        if (db::Field* f = m_dane.rxqrParams->FindField(nazwa))
            return f->AsString();
    }
    if (!m_dane.Baza)
        return {};
    // A column name cannot be a bound parameter, so it is pasted into the statement; callers must
    // pass fixed column names only. When no row comes back the result is empty.
    QSqlQuery q = m_dane.Baza->exec(QStringLiteral("SELECT %1 FROM PARAMS").arg(nazwa));
    return q.next() ? q.value(0).toString() : QString();
}

QString TMainForm::IdVekParams() const
{
    return ParamsPole("idvek").trimmed();
}

// Also the first half of a full refresh: handlers call it before UstawPrzyciskiWgUprawnien, so a
// button which that method does not reach stays disabled.
void TMainForm::ZablokujPrzyciski()
{
    UstawNazweUzytkownikaBledow(QStringLiteral("Not Defined"));
    // Every report button, NWS too: a logged-out window offers no report.
    const QList<QWidget*> wylaczane{
        UserButton, ChangePassBtn, btnParam, BtnOpenSpraw, BtnInpD, BtnInpW, BtnInpZ, BtnInpN, BtnInpP, BtnInpU, btnInpWS,
        BtnInpRbST, klawiszRbUN, klawiszRbUZ, btnInpnws, BtnInpRb30, BtnInpRb31, BtnInpRb32, BtnInpRb33, BtnInpRb34, BtnInpRb50,
        BtnInpRb27ZZ, BtnInpZN, BtnInpPRBZ, BtnInpPRBN, BtnInpZS, BtnInpFJ, DrukSpraw, BtnKlasyfB, btnSlownikBledow, btnGrPar,
        btnGrPZest, ButtonKolumnyParagrafow, btnBilWeryf, btnPrzeliczBledy, btnZaznaczAll, btnOdznaczAll, BtnWymDan,
        BtnPlanSpraw, BtnPlanSprawDl, BtnAddKwart, BtnAddKwart1, BtnAddKwart2, BtnExportWyp, BtnDyskiet, BtnExpO,
        btnKontrolaZip, bttnInpBilJ, bttnInpBilL, BtnGrpQV, btnPozBil};
    for (QWidget* w : wylaczane)
        w->setEnabled(false);
    // A text comparison, so the button is also hidden while MemMain is closed and Rok() is empty.
    BtnInpZN->setVisible(Rok() >= QLatin1String("10"));
    AktualizujAkcje();
}

// Does nothing when logged out, which leaves the state set by ZablokujPrzyciski. An exception
// midway is reported and the buttons not yet reached keep their earlier state.
void TMainForm::UstawPrzyciskiWgUprawnien()
{
    if (!Zalogowany())
        return;
    Klepsydra klepsydra;
    try {
        UstawNazweUzytkownikaBledow(CurrentUserID());
        const QString modyfikacja = QStringLiteral("Modyfikacja");
        const QString przegladanie = QStringLiteral("Przeglądanie");
        const QString inicjalizacja = QStringLiteral("Inicjalizacja okresu spr.");
        const bool eksportOtago = Konfiguracja && CzyEksportOTAGO(Konfiguracja->PlikIni);
        auto P = [this](const char* typ) { return CzyTypWOkresie(QString::fromLatin1(typ)); };
        // The right is tested first, so the period's type list is not consulted for a type the
        // operator has no right to.
        auto BP = [&](const char* typ) { return B(QString::fromLatin1(typ)) && P(typ); };
        const bool g = G();
        const bool mod = R(modyfikacja);
        const bool przeg = R(przegladanie);

        btnFunSpec->setVisible(R(QStringLiteral("Funkcje specjalne")));
        BtnExpO->setVisible(eksportOtago);
        ChangePassBtn->setEnabled(true);
        const bool admin = R(QStringLiteral("Administrator"));
        UserButton->setEnabled(admin);
        BtnWymDan->setEnabled(admin);
        const bool init = R(inicjalizacja);
        for (QPushButton* b : {BtnAddKwart, BtnAddKwart1, BtnAddKwart2})
            b->setEnabled(init);
        const bool wysylka = R(QStringLiteral("Wysyłka"));
        BtnExportWyp->setEnabled(wysylka);
        BtnExpO->setEnabled(wysylka && eksportOtago);
        btnSlownikSC->setVisible(true);
        DrukSpraw->setEnabled(przeg || mod);
        for (QPushButton* b : {BtnKlasyfB, btnSlownikBledow, btnGrPar})
            b->setEnabled(mod);
        btnGrPZest->setEnabled(przeg || mod);
        ButtonKolumnyParagrafow->setEnabled(przeg || mod);
        for (QPushButton* b : {btnPrzeliczBledy, btnZaznaczAll, btnOdznaczAll})
            b->setEnabled(mod);
        // CzyJednostkaEdytowalna runs a query of its own, so it stands last and is asked only when
        // the right and the period already allow the button.
        BtnPlanSpraw->setEnabled(init && (P("RB30") || P("RB50")) && CzyJednostkaEdytowalna());
        BtnPlanSprawDl->setEnabled(init && (P("PRBZ") || P("PRBN")) && !g);
        BtnDyskiet->setEnabled(R(QStringLiteral("Wczytywanie danych")));
        btnParam->setEnabled(mod || przeg || admin);
        BtnOpenSpraw->setEnabled((mod || przeg) && P("D") && !g);

        // Types whose button needs nothing beyond a right and a due period. Those with a further
        // condition (WS, U, RB32, RB34, PRBZ, PRBN and the balance sheets) are set separately
        // below.
        const struct {
            QPushButton* przycisk;
            const char* typ;
        } zwykle[] = {{BtnInpD, "D"},     {BtnInpW, "W"},   {klawiszRbUN, "UN"}, {klawiszRbUZ, "UZ"},
                      {BtnInpN, "N"},     {BtnInpZ, "Z"},   {BtnInpP, "P"},      {BtnInpRbST, "ST"},
                      {BtnInpZS, "ZS"},   {BtnInpFJ, "FJ"}, {btnInpnws, "NWS"},  {BtnInpRb30, "RB30"},
                      {BtnInpRb31, "RB31"}, {BtnInpRb33, "RB33"}, {BtnInpRb50, "RB50"}, {BtnInpRb27ZZ, "RBZZ"},
                      {BtnInpZN, "ZN"}};
        for (const auto& z : zwykle)
            z.przycisk->setEnabled(BP(z.typ));
        btnInpWS->setEnabled(BP("WS") && !CzyOkresOd20171201());
        BtnInpU->setEnabled(BP("U") && !g);
        // For the special supervising unit the visibility of this button is left as it was;
        // elsewhere a disabled button disappears.
        if (IdVekParams() != IdVekSpecjalny)
            BtnInpP->setVisible(BtnInpP->isEnabled());
        BtnInpU->setVisible(BtnInpU->isEnabled());
        // The label stays while either button does. isHidden reads the button's own flag, whereas
        // isVisible would be false for both whenever their tab is not in front.
        lblPolr->setVisible(!BtnInpP->isHidden() || !BtnInpU->isHidden());
        BtnInpRb32->setEnabled(BP("RB32") && !g && !NowyWzor2005(Rok(), OkresMemMain(), QStringLiteral("Rb32")));
        BtnInpRb34->setEnabled(BP("RB34") && NowyWzor2005(Rok(), OkresMemMain(), QStringLiteral("RB34")));
        BtnInpPRBZ->setEnabled(BP("PRBZ") && !g);
        BtnInpPRBN->setEnabled(BP("PRBN") && !g);
        UstawPrzyciskiBilansu();
        if (Konfiguracja && ParamsPole("wk").trimmed() == WkEksportXlsx && ParamsPole("pk").trimmed() == PkEksportXlsx)
            Konfiguracja->EksportXlsx = true;
        btnKontrolaZip->setEnabled(przeg);
        btnZarzGrp->setVisible(true);
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TMainForm.UstawPrzyciskiWgUprawnien"));
    }
    // Outside the try block, so the actions are brought up to date after a reported failure too.
    AktualizujAkcje();
}

void TMainForm::UstawPrzyciskiBilansu()
{
    if (!Zalogowany())
        return;
    UstawNazweUzytkownikaBledow(CurrentUserID());
    const QString bilj = QStringLiteral("BILJ");
    const QString bill = QStringLiteral("BILL");
    const bool g = G();
    // BILJ is for a single unit and BILL for a group, so for any chosen row at most one of these
    // two buttons is enabled. BtnGrpQV and btnPozBil below do not depend on the kind of unit.
    bttnInpBilJ->setEnabled(B(bilj) && CzyTypWOkresie(bilj) && !g);
    bttnInpBilL->setEnabled((R(QStringLiteral("Modyfikacja"), bill) || R(QStringLiteral("Przeglądanie"))) && CzyTypWOkresie(bill) &&
                            g);
    BtnGrpQV->setEnabled(B(bill) && CzyTypWOkresie(bill));
    btnPozBil->setEnabled(B(bilj) && CzyTypWOkresie(bilj));
    // One enabled button is enough to keep the tab. It is hidden and not removed, so the other
    // tabs keep their indexes.
    const bool pokaz = bttnInpBilJ->isEnabled() || bttnInpBilL->isEnabled() || BtnGrpQV->isEnabled() || btnPozBil->isEnabled();
    pgMain->setTabVisible(pgMain->indexOf(TabBil), pokaz);
    btnBilWeryf->setEnabled(pokaz && R(QStringLiteral("Przeglądanie")));
}

// Answers from a list kept in m_typyOkresu. The many questions of one enabling run share a single
// read as long as the period, the kind and the supervising unit stay the same.
bool TMainForm::CzyTypWOkresie(const QString& typ, const QString& okres)
{
    // From year "04" on type U is refused before the list is looked at, whatever the list holds.
    if (Rok() >= QLatin1String("04") && typ == QLatin1String("U"))
        return false;
    const QString p = okres.isEmpty() ? OkresMemMain() : okres;
    // The list belongs to a period and to the supervising unit it was read for.
    const QString klucz = p + u'|' + TypVek() + u'|' + IdVekParams();
    if (!m_typyOkresu->Active() || m_okresTypow != klucz)
        OtworzTypyOkresu(p);
    return m_typyOkresu->Locate(QStringLiteral("TYPSPR"), typ);
}

// Reads the types due in a period for the unit's kind, which may stand anywhere in GMPW: kind "Z"
// becomes the pattern "%Z%". The special unit also gets the rows marked S.
void TMainForm::OtworzTypyOkresu(const QString& okres)
{
    const QString p = okres.isEmpty() ? OkresMemMain() : okres;
    const bool specjalna = IdVekParams() == IdVekSpecjalny;
    m_typyOkresu->Close();
    QString sql = QStringLiteral("SELECT TYPSPR FROM QVS_TYPOKR WHERE OKRES = :OKRES AND (GMPW LIKE :TYPVEK");
    if (specjalna)
        sql += QStringLiteral(" OR GMPW LIKE '%S%'");
    m_typyOkresu->SetSQL(sql + u')');
    m_typyOkresu->ParamByName(QStringLiteral("OKRES")).SetAsString(p);
    // Wrapping an empty kind would give "%%", which matches every filled GMPW, so it is passed on
    // without the percent signs.
    const QString rodzaj = TypVek().trimmed();
    // A unit of no kind matches no row.
    m_typyOkresu->ParamByName(QStringLiteral("TYPVEK")).SetAsString(rodzaj.isEmpty() ? QString() : u'%' + rodzaj + u'%');
    m_typyOkresu->Open();
    // Must be built exactly as in CzyTypWOkresie, or every lookup would read again. It is stored
    // after Open, so a failed read is not taken for a valid list.
    m_okresTypow = p + u'|' + TypVek() + u'|' + IdVekParams();
}

// A row with PRZEKPUSTE "1" for this period, sub-period and type allows it at once. In every other
// case, including no database or no row, the kind decides and only "Z" may.
bool TMainForm::MoznaPrzekazacPuste(const QString& typ)
{
    if (m_dane.Baza && m_dane.MemMain) {
        db::SqlQuery q(m_dane.Baza);
        q.SetSQL(QStringLiteral("SELECT PRZEKPUSTE FROM QVS_TYPOKR WHERE OKRES = :OKRES AND OKRES2 = :OKRES2 AND TYPSPR = :TYPSPR"));
        q.ParamByName(QStringLiteral("OKRES")).SetAsString(OkresMemMain());
        q.ParamByName(QStringLiteral("OKRES2")).SetAsInteger(m_dane.MemMain->FieldByName(QStringLiteral("Okres2")).AsInteger());
        q.ParamByName(QStringLiteral("TYPSPR")).SetAsString(typ);
        q.Open();
        if (!q.IsEmpty() && q.FieldByName(QStringLiteral("PRZEKPUSTE")).AsString().trimmed() == QLatin1String("1"))
            return true;
    }
    return TypVek() == QLatin1String("Z");
}

// Editing is allowed unless something forbids it: no database, no QVDOP row and a null EDYCJA all
// give true.
bool TMainForm::CzyJednostkaEdytowalna()
{
    if (!m_dane.Baza || !m_dane.MemMain)
        return true;
    db::SqlQuery q(m_dane.Baza);
    q.SetSQL(QStringLiteral("SELECT EDYCJA FROM QVDOP WHERE ID_QV = :ID_QV AND ID_VEK = :ID_VEK ORDER BY HISTORIA"));
    q.ParamByName(QStringLiteral("ID_QV")).SetValue(m_dane.MemMain->FieldByName(QStringLiteral("ID_QV")).Value());
    q.ParamByName(QStringLiteral("ID_VEK")).SetValue(m_dane.MemMain->FieldByName(QStringLiteral("ID_VEK")).Value());
    q.Open();
    if (q.IsEmpty())
        return true;
    // Rows are sorted by HISTORIA, so the one with the highest value decides and the earlier ones
    // are ignored.
    q.Last();
    const db::Field& edycja = q.FieldByName(QStringLiteral("EDYCJA"));
    if (edycja.IsNull())
        return true;
    if (edycja.DataType() == db::FieldType::Boolean)
        return edycja.AsBoolean();
    // For a text column only "N" forbids editing; an empty text or any other letter allows it.
    return edycja.AsString().trimmed() != QLatin1String("N");
}
