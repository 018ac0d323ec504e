#include "DodajLoginUzytkownika.h"

#include "core/data/FQutilsTransakcje.h"

#include "platform/db/datasets/SqlQuery.h"
#include "schema/catalogue/Ddl.h"

void DodajLoginUzytkownika(db::Connection* baza)
{
    // One guard over the whole step: when the column exists already the fill is not done, and
    // nothing is reported.
    try {
        const bool serwer = JestInterbase();
        const QString tabela = serwer ? QStringLiteral("USER_") : QStringLiteral("\"USER\"");
        // The server refuses a NOT NULL column without a default on a table that has rows: the
        // default gives the present users an empty login until the fill below.
        baza->exec(serwer ? QStringLiteral("ALTER TABLE %1 ADD LOGIN VARCHAR(30) CHARACTER SET WIN1250 DEFAULT '' NOT NULL COLLATE PXW_PLK").arg(tabela)
                          : QStringLiteral("ALTER TABLE %1 ADD LOGIN VARCHAR(30)").arg(tabela) + schema::kKolacjaTekstuSqlite);
        db::SqlQuery uzytkownicy(baza);
        uzytkownicy.SetSQL(QStringLiteral("SELECT UserID FROM %1").arg(tabela));
        uzytkownicy.Open();
        db::SqlQuery zmiana(baza);
        zmiana.SetSQL(QStringLiteral("UPDATE %1 SET LOGIN = :LOGIN WHERE UserID = :USERID").arg(tabela));
        for (uzytkownicy.First(); !uzytkownicy.Eof(); uzytkownicy.Next()) {
            const QString id = uzytkownicy.Fields(0).AsString();
            zmiana.ParamByName(QStringLiteral("LOGIN")).SetAsString(id.trimmed());
            zmiana.ParamByName(QStringLiteral("USERID")).SetAsString(id);
            zmiana.ExecSQL();
        }
    } catch (...) {
    }
}

