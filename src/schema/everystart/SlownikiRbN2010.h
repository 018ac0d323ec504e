#pragma once
// Every-start repairs of the Rb-N and State Treasury dictionaries of 2010: fixed identifiers of the
// 2010 positions on the server, and the template versions and Rb-33 period rows a database may lack.

#include "schema/ladder/UpgradeDATA.h"

#include <QVariant>

namespace db {
class Connection;
}

// The statement runners of the renumbering. Both show a warning for a duplicate key or a deadlock
// and answer false; any other failure is swallowed by TestWykonaj and raised by TestWartosc.
bool TestWartosc(db::Connection* baza, const QString& sql, QVariant& wartosc, const QVariantList& wartosci = {});
bool TestWykonaj(db::Connection* baza, const QString& sql, const QVariantList& wartosci = {});

// Server mode: the 2010 positions at 344-377, the position generator and its trigger dropped, and the
// 2010 report rows pointed at them by name. The shift itself runs in one transaction.
void PrzenumerujPozycjeRbN2010(KontekstAktualizacji& k);
// Both modes: the template rows and the Rb-33 period rows, each inserted when missing.
void UzupelnijSlownikiRbN2010(KontekstAktualizacji& k);
