/*
 * Gives the methods of TdtmUser bodies that do no work: those with a result return an empty list,
 * an empty text or false, and the others return at once. The connection is kept in m_baza but not
 * used here. Uzytkownik leaves its output argument unwritten, so its false result has to be
 * checked first.
 */
#include "dmUser.h"

#include "Wyjatki.h"

#include "platform/db/Connection.h"

TdtmUser::TdtmUser(db::Connection* baza, QObject* parent) : QObject(parent), m_baza(baza) {}
TdtmUser::~TdtmUser() = default;

QList<DaneUzytkownika> TdtmUser::Uzytkownicy() const { return {}; }
bool TdtmUser::Uzytkownik(const QString&, DaneUzytkownika*) const { return false; }
QString TdtmUser::DodajUzytkownika(DaneUzytkownika) { return {}; }
void TdtmUser::ZapiszUzytkownika(const DaneUzytkownika&) {}
void TdtmUser::UsunUzytkownika(const QString&) {}
void TdtmUser::ZapiszHaslo(const QString&, const QString&) {}
QList<PrawoUzytkownika> TdtmUser::Prawa(const QString&) const { return {}; }
QString TdtmUser::PrzelaczPrawo(const QString&, const QString&) { return {}; }
bool TdtmUser::ListaJednostekWlaczona(const QString&) const { return false; }
bool TdtmUser::ListaTypowWlaczona(const QString&) const { return false; }
void TdtmUser::WczytajListy(const QString&, int) {}
void TdtmUser::UstawJednostke(int, bool) {}
void TdtmUser::UstawTyp(int, bool) {}
void TdtmUser::ZapiszListy() {}
void TdtmUser::WymagajZapisu() const {}
QString TdtmUser::SqlUzytkownicy() const { return {}; }
