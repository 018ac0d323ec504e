// The operator's sign-in on the main window, the change of password and the users dialog.

#include "MainForm.h"

#include "core/errors/Appex.h"
#include "core/users/HasloOperatora.h"
#include "core/users/IdentyfikatorUzytkownika.h"
#include "core/data/ListyJednostek.h"
#include "core/services/TekstyKwoty.h"
#include "core/users/Uprawnienia.h"
#include "core/users/UsersDlg.h"
#include "core/errors/ZglosBlad.h"
#include "core/users/fmUserPass.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>

// Signs the operator in and out and keeps the window in step with it. The checked state of SetUser
// is what the window takes as signed in, and SetUserClick acts on that state: it tries the login
// or clears the operator, passes the current user to the unit lists, refreshes them and sets the
// buttons. The start dialog feeds the same path by filling the login field, checking the button
// and calling the handler itself. Its true result means only that the dialog was accepted;
// Zalogowany tells whether the login succeeded.
bool TMainForm::PytajIZaloguj()
{
    if (!PytajOUzytkownika())
        return false;
    {
        const QSignalBlocker blokada(ActiveUser);
        ActiveUser->setText(WpisanyUzytkownik());
    }
    ZwolnijPytanieOUzytkownika();
    SetUser->setChecked(true);
    SetUserClick();
    return true;
}

// The lists are refreshed first, so that the search for a unit of kind J runs over the new rows.
void TMainForm::PoZalogowaniu()
{
    OdswiezListy();
    PrzejdzDoJednostkiJ();
    btnBilWeryf->setText(PodzielNaLinie(btnBilWeryf->text(), true));
    pgMain->setCurrentWidget(tabSpraw);
}

void TMainForm::PrzejdzDoJednostkiJ()
{
    db::SqlQuery* qv = rxqrQVObs();
    if (!qv || !qv->Active())
        return;
    for (qv->First(); !qv->Eof(); qv->Next())
        if (qv->FieldByName(QStringLiteral("TYP_QV")).AsString() == QLatin1String("J"))
            return;
    // The loop ended past the last row, so with no J unit the cursor goes back to the first one.
    qv->First();
}

bool TMainForm::Zalogowany() const
{
    return SetUser->isChecked();
}

bool TMainForm::SprawdzUzytkownika(const QString& login)
{
    return SprawdzLoginUzytkownika(login) == WynikLogowania::Zalogowany;
}

// The lists receive the current user after a failed login too; SetUserClick then clears the user
// and passes it on again.
bool TMainForm::ZalogujUzytkownika(const QString& login)
{
    const bool wynik = SprawdzUzytkownika(login);
    PrzekazUzytkownikaListom(m_dane.Listy);
    return wynik;
}

void TMainForm::SetUserClick()
{
    // The button has already changed state when this runs: checked asks for a sign-in, unchecked
    // for a release.
    if (SetUser->isChecked()) {
        // The look-up itself tries the login in upper case after the typed text.
        if (!ZalogujUzytkownika(ActiveUser->text())) {
            // A found login with a wrong password must not stay signed in behind the window.
            UstawBiezacegoUzytkownika(QString(), QString());
            PrzekazUzytkownikaListom(m_dane.Listy);
            SetUser->setChecked(false);
            ZablokujPrzyciski();
        }
    } else {
        ZablokujPrzyciski();
        // A released operator holds no rights: the unit list must not keep his units.
        UstawBiezacegoUzytkownika(QString(), QString());
        PrzekazUzytkownikaListom(m_dane.Listy);
        const QSignalBlocker blokada(ActiveUser);
        ActiveUser->clear();
    }
    try {
        OdswiezListy();
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TMainForm.SetUserClick"));
    }
    if (Zalogowany())
        UstawPrzyciskiWgUprawnien();
    AktualizujAkcje();
}

// Editing the login while signed in drops the sign-in state, so the buttons cannot stay enabled
// under a name that was not checked.
void TMainForm::ActiveUserChange()
{
    if (!SetUser->isChecked())
        return;
    SetUser->setChecked(false);
    ZablokujPrzyciski();
    AktualizujAkcje();
}

void TMainForm::ChangePassBtnClick()
{
    db::Connection* baza = m_dane.Baza;
    if (!baza || CurrentUserID().isEmpty())
        return;
    try {
        const QString tabela = TabelaUzytkownikow(baza->isServer());
        QSqlQuery q = baza->exec(QStringLiteral("SELECT Ptype, Pas FROM %1 WHERE UserID = ?").arg(tabela), {CurrentUserID()});
        if (!q.next())
            return;
        // A Ptype of 0 means that no password is set, so Pas is ignored and the dialog starts from
        // an empty one.
        QString haslo = q.value(0).toInt() != 0 ? q.value(1).toString() : QString();
        // Ends the SELECT before the dialog opens and the same table is updated.
        q.finish();
        if (!ZmienHaslo(haslo))
            return;
        // Ptype follows the new value: an empty password stores 0, a non-empty one 1. Only the
        // table name is put into the text, since SQL cannot bind identifiers.
        baza->exec(QStringLiteral("UPDATE %1 SET Ptype = ?, Pas = ? WHERE UserID = ?").arg(tabela),
                   {haslo.isEmpty() ? 0 : 1, haslo, CurrentUserID()});
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TMainForm.ChangePassBtnClick"));
    }
}

void TMainForm::UserButtonClick()
{
    try {
        OtworzUsers(this);
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TMainForm.UserButtonClick"));
    }
    // Runs after a failed dialog too: the buttons are blocked and then set again from the rights.
    ZablokujPrzyciski();
    UstawPrzyciskiWgUprawnien();
}
