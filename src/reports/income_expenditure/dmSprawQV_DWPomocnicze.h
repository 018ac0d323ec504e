#pragma once
// Small pieces the files of the Rb-27S/Rb-28S data module share: amount columns, codes as numbers,
// grosze, the suffix of a doubled paragraph and the group-report template.

#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/db/datasets/DisabledControls.h"
#include "platform/db/datasets/MemTable.h"

#include <cmath>

namespace dw {

// The amount columns of a type in table order ("D": R1 ... R11R; "W": R1 ... R14).
inline QStringList KolumnyKwot(const QString& typ)
{
    static const QStringList d{"R1", "R2", "R3", "R4", "R9", "R10", "R5", "R6", "R7", "R8", "R11", "R11Z", "R11R"};
    static const QStringList w{"R1", "R10", "R4", "R11", "R12", "R9", "R12U", "R12B", "R14"};
    return typ == QLatin1String("W") ? w : d;
}

// A code read as a whole number; anything else (a suffixed paragraph, an empty code) counts 0.
inline qint32 LiczbaKodu(const QString& kod)
{
    bool ok = false;
    const qint32 n = kod.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// An amount taken to the grosz (a missing one is 0).
inline qint64 Grosze(const QVariant& kwota)
{
    return kwota.isNull() ? 0 : std::llround(kwota.toDouble() * 100.0);
}

// The largest amount the storage and the typing accept, in grosze.
inline constexpr qint64 kNajwiekszaKwotaGroszy = 999999999999999LL;

// The paragraph a doubled row gets: "801" -> "801_1", "801_1" -> "801_2"; a tail that is not a
// number starts again at 1.
inline QString ParZPrzyrostkiem(const QString& par)
{
    if (par.size() <= 3)
        return par + QStringLiteral("_1");
    bool ok = false;
    const int n = par.mid(4).toInt(&ok);
    return par.left(3) + u'_' + QString::number((ok ? n : 0) + 1);
}

// Detaches the chapters from the position rows for the length of a whole-table operation, so that
// every chapter is seen, and attaches them again after, the controls of both off meanwhile: the
// rows' controls go off first and come back last, the chapters attached before theirs come back.
struct OdpietaTabela {
    db::MemTable* pozycje;
    db::MemTable* rozdzialy;
    db::DisabledControls bezKontrolekPozycji;
    db::DisabledControls bezKontrolekRozdzialow;
    OdpietaTabela(db::MemTable* p, db::MemTable* r) : pozycje(p), rozdzialy(r), bezKontrolekPozycji(p), bezKontrolekRozdzialow(r)
    {
        rozdzialy->SetMasterSource(nullptr, QString(), QString());
    }
    ~OdpietaTabela() { rozdzialy->SetMasterSource(pozycje, QStringLiteral("DZIAL;ROZDZIAL"), QStringLiteral("DZIAL;ROZDZIAL")); }
};

// The group report's template: lines marked {D} or {W} belong to that type only.
QString SzablonLiczZbiorcze();
// The template's text for a type: its lines, the marks removed, the amount sums in the
// connection's dialect; the macro %QVDW2 still in it.
QString TekstLiczZbiorcze(const QString& szablon, const QString& typ, bool serwer);

} // namespace dw
