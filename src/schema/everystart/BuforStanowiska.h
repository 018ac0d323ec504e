#pragma once
// The buffer tables of a workstation. In the embedded mode they live in a database file of their
// own in the workstation's buffer folder (the sibling's in the shared buffer folder); in server mode
// they are the BUF_ tables of the server database. Every buffer table keeps BUF_ID last.

#include "schema/catalogue/Katalog.h"
#include "schema/ladder/UpgradeDATA.h"

#include <QStringList>

#include <memory>

// This program's buffer tables (BUF_QV...) and the sibling's buffer tables of the shared folder.
enum class RodzajBufora { Wlasny, Wspolny };
RodzajBufora RodzajBuforaTabeli(const QString& tabela);

// The buffer file of the folder of that kind.
QString PlikBufora(const KontekstAktualizacji& k, RodzajBufora rodzaj);

// The database that holds the buffer tables of one kind: the server database in server mode, else
// the buffer file opened on a connection of its own, so that DB_QV and DBi_QV stay as they are.
// Baza() is null when there is no such file (with utworz: when there is no such folder).
class PolaczenieBufora {
public:
    PolaczenieBufora(const KontekstAktualizacji& k, RodzajBufora rodzaj, bool utworz = false);
    ~PolaczenieBufora();
    PolaczenieBufora(const PolaczenieBufora&) = delete;
    PolaczenieBufora& operator=(const PolaczenieBufora&) = delete;

    db::Connection* Baza() const { return m_baza; }

private:
    std::unique_ptr<db::Connection> m_wlasne;
    db::Connection* m_baza = nullptr;
};

// Adds the given columns that the table lacks, keeping every row: before BUF_ID, which stays (or
// becomes) the last column; in a table without BUF_ID before its last column. Returns the names
// added; throws db::Error.
QStringList DodajKolumnyBufora(db::Connection* baza, const QString& tabela, const QList<schema::Kolumna>& kolumny);

// A column of the catalogue's buffer table (or the given one when the catalogue has none).
schema::Kolumna KolumnaKatalogu(const QString& tabela, const QString& kolumna, schema::Typ typ, int rozmiar = 0);

// Creates this workstation's buffer when it is missing and brings every BUF_ table of the catalogue
// to the catalogue's columns: missing tables are created, missing columns added, values kept. A
// buffer folder that does not exist is skipped.
void PrzygotujBufor(KontekstAktualizacji& k);
