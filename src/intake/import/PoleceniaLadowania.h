#pragma once
// The statements of the intake's loads, kept prepared by their text from one report and one load
// to the next: every report's load runs the same thirty or so statements on the database and on
// the buffer as the one before it, and preparing each anew was near a tenth of the load.

#include <QPointer>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "platform/db/connection/Connection.h"
#include "platform/db/bulk/RowInserter.h"
#include "platform/db/datasets/KeptQuery.h"
#include "platform/db/bulk/KeptStream.h"

namespace ladowanie {

class PoleceniaLadowania {
public:
    PoleceniaLadowania() = default;
    ~PoleceniaLadowania();
    PoleceniaLadowania(const PoleceniaLadowania&) = delete;
    PoleceniaLadowania& operator=(const PoleceniaLadowania&) = delete;

    // Runs the statement of this text on the connection with the values bound (as Connection::exec
    // does, the text made the engine's) and gives it for reading until the same text runs again.
    // The statement kept for the text serves while it was prepared on this opening of the
    // connection and, on the server, in the server's transaction now running; else it is prepared
    // anew. On the server a statement outside a transaction is not kept: the driver gives it a
    // transaction of its own, and such a statement goes when its text runs again, when it is read
    // (Przeczytane) or when the load ends. Throws db::Error on failure.
    QSqlQuery& Wykonaj(db::Connection* baza, const QString& sql, const QVariantList& wartosci = {});
    // The reading of the statement Wykonaj gave for this text is over: a kept one ends its reading
    // and stays prepared, one not kept goes with the server's transaction of its own.
    void Przeczytane(db::Connection* baza, const QString& sql);
    // An insert that gives back the key generated for its row, as ::WstawZKluczem does; in the
    // embedded file by the statement kept for its text.
    QVariant WstawZKluczem(db::Connection* baza, const QString& sql, const QVariantList& wartosci, const QString& klucz);
    // The row insert kept on the connection under the name (db::RowInserter: values bound by their
    // indexes, only those that changed since its last run), made of the text tekst gives when
    // none is kept; the server's go when their transaction ends, as the statements do.
    db::RowInserter& Wstawianie(db::Connection* baza, const QString& nazwa, const std::function<QString()>& tekst);
    // The embedded file's statement kept for a read of this text by db::RowStream, which prepares
    // it on its first use; none (null) on the server.
    db::KeptStream* Odczyt(db::Connection* baza, const QString& sql);
    // Every kept statement ends its reading, so that no cursor holds a table or the attached
    // buffer; on the server they go, as their transaction ends with the load, and so do all of
    // them when more than a few hundred texts are kept.
    void Zakoncz();
    // Every statement goes, the reads' too: before the buffer is attached anew or detached, and
    // when the module ends. The row inserts stay (they hold no reading; a table of a detached buffer they name
    // would fail their next run), as the loads insert into the database's own tables with them.
    void Zwolnij();

private:
    struct WpisWstawiania {
        QPointer<db::Connection> baza;
        std::unique_ptr<db::RowInserter> wstawianie;
    };
    // By the connection and the text.
    using Klucz = std::pair<quintptr, QString>;
    std::map<Klucz, db::KeptQuery> m_wpisy;
    std::map<Klucz, WpisWstawiania> m_wstawiania;
    db::KeptStreams m_odczyty;
    // The statements that are not kept, by the connection and the text: each until its text runs
    // again, it is read or the load ends.
    std::map<Klucz, std::unique_ptr<QSqlQuery>> m_jednorazowe;
};

} // namespace ladowanie
