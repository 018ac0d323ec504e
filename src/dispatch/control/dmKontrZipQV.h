#pragma once
// The data of the archive control: the units, report headers and plan members of an archive
// unpacked into the temporary folder, read with the dBASE reader into memory tables. The headers
// are joined with the report types of the program database and sorted in memory; no statement
// ever names a member file. Nothing is written anywhere.

#include <QObject>
#include <QString>
#include <QVariant>

namespace db {
class Connection;
class MemTable;
} // namespace db

class TdtmKontrZip : public QObject {
    Q_OBJECT
public:
    explicit TdtmKontrZip(QObject* parent = nullptr);
    ~TdtmKontrZip() override;

    // "J" rows ordered by ROK, OKRES, WK, PK, GK.
    db::MemTable* sqlVekObs;
    // "X" rows with NazwasLook (S_TYPSPR.NAZWAS by TYPSPR) and the calculated NazwaFull, ordered by
    // ROK, OKRES, ID_VEK, TYPSPR, WERSJA; rows of equal keys keep their member order.
    db::MemTable* sqlSprawozd;
    // The "J" row of one unit (OtworzQV).
    db::MemTable* sqlQV;
    // "Q" rows as the member holds them.
    db::MemTable* sqlSprawPlan;

    // Where the members lie and the archive they came from: its file name (any extension; the
    // base name is the part before its first ".").
    void UstawArchiwum(const QString& katalog, const QString& nazwaArchiwum);
    // The member file of a letter ("J", "X", "Q"), found in the folder whatever its letter case.
    QString SciezkaCzlonu(const QString& litera) const;

    // Each opens its table from its member; a missing or unsound member throws a db::Error
    // (dbf::Error) and leaves the table closed. The report types come from baza.
    void OtworzVekObs();
    void OtworzSprawozd(db::Connection* baza);
    void OtworzQV(const QVariant& idQv);
    void OtworzSprawPlan();
    void Zamknij();

    // The unit name of the "J" row of idQv (empty when none or "J" is closed).
    QString NazwaJednostki(const QVariant& idQv) const;

private:
    QString m_katalog;
    QString m_nazwaArchiwum;
};
