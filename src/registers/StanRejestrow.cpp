/*
 * Gives the registers one place to read program state from, with an answer even when the data
 * module or main window does not exist. Values come from the current state first where it has
 * them, and otherwise from the PARAMS table through the given connection.
 */
#include "StanRejestrow.h"

#include "ZapytaniaRejestrow.h"

#include "core/data/dmMainQV.h"
#include "core/services/Konfiguracja.h"
#include "mainform/MainForm.h"

#include "platform/db/datasets/MemTable.h"

#include <optional>

namespace {
// Empty until UstawWspolnaInstalacjeRejestrow is called; after that its value wins over the main
// window's, even when it is false.
std::optional<bool> g_wspolna;
} // namespace

db::Connection* BazaRejestrow()
{
    return dtmMainQV ? dtmMainQV->DB_QV() : nullptr;
}

db::Connection* BazaSprawozdan()
{
    return dtmMainQV ? dtmMainQV->DBi_QV() : nullptr;
}

db::MemTable* MemMainRejestrow()
{
    db::MemTable* m = dtmMainQV ? dtmMainQV->MemMain() : nullptr;
    return m && m->Active() ? m : nullptr;
}

QVariant PoleMemMain(const char* pole)
{
    db::MemTable* m = MemMainRejestrow();
    if (!m)
        return {};
    db::Field* f = m->FindField(QString::fromLatin1(pole));
    // An absent field and a null one both give an invalid value, so callers need a single test.
    return f && !f->IsNull() ? f->Value() : QVariant();
}

QVariant IdVekParams(db::Connection* baza)
{
    return WartoscSql(baza, QStringLiteral("SELECT IDVEK FROM PARAMS"));
}

QString TypVekParams(db::Connection* baza)
{
    return WartoscSql(baza, QStringLiteral("SELECT TYPVEK FROM PARAMS")).toString().trimmed();
}

QVariant IdVekBiezacy(db::Connection* baza)
{
    const QVariant z = PoleMemMain("ID_VEK");
    return z.isValid() && !z.isNull() ? z : IdVekParams(baza);
}

QVariant KodTerytorialny(db::Connection* baza, const char* kod)
{
    const QVariant z = PoleMemMain(kod);
    // Text that is blank after trimming counts as missing here, so a code of spaces falls through
    // to PARAMS.
    if (z.isValid() && !z.toString().trimmed().isEmpty())
        return z;
    // A column name cannot be bound as a value, so kod becomes part of the statement and must be a
    // fixed name from the code.
    return WartoscSql(baza, QStringLiteral("SELECT %1 FROM PARAMS").arg(QString::fromLatin1(kod)));
}

bool WspolnaInstalacjaRejestrow()
{
    if (g_wspolna)
        return *g_wspolna;
    return MainForm && MainForm->Konfiguracja && MainForm->Konfiguracja->WspolnaInstalacja;
}

QString IdVekSpecjalnyRejestrow()
{
    return MainForm ? MainForm->IdVekSpecjalny : QStringLiteral("10381");
}

void UstawWspolnaInstalacjeRejestrow(bool wspolna)
{
    g_wspolna = wspolna;
}
