/*
 * Answers from memory whether a report or a unit is already in the slice, with one query for each
 * header table and one for the units. Each key, whether read, asked for or appended, passes
 * through Porownywany first, so the hash lookups compare one normal form. An append loads its set
 * before inserting, so the rows already in the buffer are not hidden by it.
 */
#include "ZnaneWWycinku.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/values/FixedText.h"

#include <QSqlQuery>

#include <algorithm>

namespace paczka_kodowana {

size_t qHash(const KluczRaportu& k, size_t seed)
{
    // Covers the same six fields as the defaulted ==. The texts have to be in compared form
    // already: "K " and "K" are different keys here.
    return qHashMulti(seed, k.rok, k.okres, k.typ, k.idVek, k.czast, k.idQv);
}

size_t qHash(const KluczJednostki& k, size_t seed)
{
    return qHashMulti(seed, k.wk, k.pk, k.gk, k.gt, k.pt, k.regon, k.regon2);
}

ZnaneWWycinku::ZnaneWWycinku(db::Connection* bufor, int bufId) : m_bufor(bufor), m_bufId(bufId), m_serwer(bufor->isServer()) {}

KluczRaportu ZnaneWWycinku::Porownywany(KluczRaportu k) const
{
    k.rok = db::withoutPadding(k.rok);
    k.okres = db::withoutPadding(k.okres);
    k.typ = db::withoutPadding(k.typ);
    return k;
}

KluczJednostki ZnaneWWycinku::Porownywany(KluczJednostki k) const
{
    for (QString* t : {&k.wk, &k.pk, &k.gk, &k.gt, &k.pt, &k.regon, &k.regon2}) {
        if (t->isNull())
            *t = QStringLiteral("");
        else if (m_serwer)
            *t = db::withoutPadding(*t);
    }
    return k;
}

QSet<KluczRaportu>& ZnaneWWycinku::Raporty(const QString& naglowki)
{
    const QString nazwa = naglowki.toUpper();
    auto it = m_raporty.find(nazwa);
    if (it != m_raporty.end())
        return *it;
    it = m_raporty.insert(nazwa, {});
    const bool qv = nazwa == QLatin1String("BUF_QVSPRAWOZD");
    QSqlQuery q = m_bufor->exec(QStringLiteral("SELECT ROK, OKRES, ID_VEK, TYPSPR, CZAST%1 FROM %2 WHERE BUF_ID = ?")
                                    .arg(qv ? QStringLiteral(", ID_QV") : QString(), naglowki),
                                {m_bufId});
    while (q.next()) {
        // A column without a value equals nothing.
        bool pusty = false;
        for (int i = 0; i < (qv ? 6 : 5); ++i)
            pusty = pusty || q.isNull(i);
        if (pusty)
            continue;
        // The SELECT gives ID_VEK before TYPSPR while the key holds typ before idVek, hence value
        // 3 ahead of value 2.
        it->insert(Porownywany({q.value(0).toString(), q.value(1).toString(), q.value(3).toString(), q.value(2).toInt(), q.value(4).toInt(),
                                qv ? q.value(5).toInt() : 0}));
    }
    return *it;
}

bool ZnaneWWycinku::MaRaport(const QString& naglowki, KluczRaportu klucz)
{
    return Raporty(naglowki).contains(Porownywany(std::move(klucz)));
}

void ZnaneWWycinku::DodajRaport(const QString& naglowki, KluczRaportu klucz)
{
    Raporty(naglowki).insert(Porownywany(std::move(klucz)));
}

void ZnaneWWycinku::Dodaj(Jednostki& j, const KluczJednostki& klucz, std::optional<int> idQv) const
{
    // klucz is expected in compared form. Of rows with one key the highest ID_QV stays: -5 and
    // then -3 leaves -3, and a row without ID_QV replaces nothing. najnizszy goes the other way
    // and becomes -5; it starts at 0, so numbers above 0 do not move it.
    auto it = j.poKluczu.find(klucz);
    if (it == j.poKluczu.end())
        j.poKluczu.insert(klucz, idQv);
    else if (idQv && (!*it || **it < *idQv))
        *it = idQv;
    if (idQv)
        j.najnizszy = std::min(j.najnizszy, *idQv);
}

ZnaneWWycinku::Jednostki& ZnaneWWycinku::WczytaneJednostki()
{
    if (m_jednostki)
        return *m_jednostki;
    m_jednostki.emplace();
    QSqlQuery q = m_bufor->exec(QStringLiteral("SELECT ID_QV, WK, PK, GK, GT, PT, REGON, REGON_2 FROM BUF_QVOBS WHERE BUF_ID = ?"), {m_bufId});
    while (q.next())
        Dodaj(*m_jednostki,
              Porownywany({q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                           q.value(6).toString(), q.value(7).toString()}),
              q.isNull(0) ? std::nullopt : std::optional<int>(q.value(0).toInt()));
    return *m_jednostki;
}

std::optional<int> ZnaneWWycinku::Jednostka(KluczJednostki klucz)
{
    const Jednostki& j = WczytaneJednostki();
    const auto it = j.poKluczu.constFind(Porownywany(std::move(klucz)));
    if (it == j.poKluczu.constEnd())
        return std::nullopt;
    return it->value_or(0);
}

int ZnaneWWycinku::NajnizszyIdQv()
{
    return WczytaneJednostki().najnizszy;
}

void ZnaneWWycinku::DodajJednostke(KluczJednostki klucz, int idQv)
{
    // Lowers najnizszy as well, so that the next new unit gets a number of its own.
    Dodaj(WczytaneJednostki(), Porownywany(std::move(klucz)), idQv);
}

} // namespace paczka_kodowana
