#pragma once
// Corrections of buffer tables that older installations left in a shape intake cannot use, and the
// columns the embedded mode's buffer files of each workstation receive at every start.

#include "schema/ladder/UpgradeDATA.h"

#include <QStringList>

namespace db {
class Connection;
}

// Server mode: BUF_QVUWAGI.IDU a plain integer at position 15 without default or filling trigger;
// the buffered values are kept.
bool BUF_QVUWAGI_pole_IDU_bez_default_PoprawkaIB(KontekstAktualizacji& k);
// Embedded mode: CZAST in the buffered headers and current versions, and the headers' unique index
// with CZAST and BUF_ID; in the shared installation the same in the sibling's buffer. Failures are
// ignored.
void DodajCzastWBuforze(KontekstAktualizacji& k);

// Embedded mode, every start: the fund-changes columns, the balance multiplier columns and the share
// percentage of the buffer files; false when a buffer could not be reached or changed.
bool DodajPolaFJWBuforach(KontekstAktualizacji& k);
bool DodajPolaMnoznikowWBuforach(KontekstAktualizacji& k);
bool DodajPoleProcentUdzialuWBuforze(KontekstAktualizacji& k);

// An index on exactly these columns (unique when asked); one of that name (or of an old name) on
// other columns is made again. Embedded mode; throws db::Error.
void ZapewnijIndeks(db::Connection* baza, const QString& tabela, const QString& nazwa, const QStringList& kolumny, bool unikalny,
                    const QStringList& dawneNazwy = {});
