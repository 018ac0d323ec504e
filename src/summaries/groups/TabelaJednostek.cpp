#include "TabelaJednostek.h"

#include "platform/text/PolishText.h"

#include <QHash>

#include <algorithm>

void TTabelaJednostek::DodajWiersze(size_t ile, const std::function<void(size_t, QVector<QVariant>&)>& wypelnij)
{
    CheckBrowseMode();
    if (!Active())
        Open();
    std::vector<db::RecordPtr>& rekordy = allRecords();
    rekordy.reserve(rekordy.size() + ile);
    for (size_t i = 0; i < ile; ++i) {
        db::RecordPtr r = newRecord();
        wypelnij(i, r->values);
        rekordy.push_back(std::move(r));
    }
    reselect();
}

void TTabelaJednostek::UstawNazwy(const std::function<QString(int idQv)>& nazwa)
{
    CheckBrowseMode();
    if (!Active())
        return;
    SetIndexFieldNames(QString());
    const int fIdQv = fieldIndex(QStringLiteral("ID_QV"));
    const int fNazwa = fieldIndex(QStringLiteral("NAZWA"));
    // Each unit's name and its place among the names, found once per unit.
    QHash<int, int> miejsceJednostki;
    QStringList nazwy;
    QList<int> jednostki;
    for (const db::RecordPtr& r : allRecords()) {
        const int idQv = r->values.value(fIdQv).toInt();
        if (!miejsceJednostki.contains(idQv)) {
            miejsceJednostki.insert(idQv, int(nazwy.size()));
            nazwy << nazwa(idQv);
            jednostki << idQv;
        }
    }
    std::vector<int> porzadek(size_t(nazwy.size()));
    for (size_t i = 0; i < porzadek.size(); ++i)
        porzadek[i] = int(i);
    std::stable_sort(porzadek.begin(), porzadek.end(), [&](int a, int b) {
        if (nazwy[a].isEmpty() != nazwy[b].isEmpty())
            return nazwy[a].isEmpty();
        return text::compareCollated(nazwy[a], nazwy[b]) < 0;
    });
    std::vector<int> ranga(porzadek.size());
    for (size_t i = 0; i < porzadek.size(); ++i) {
        // Equal names share a rank, so their rows keep their former order.
        const bool jakPoprzednia = i > 0 && text::compareCollated(nazwy[porzadek[i]], nazwy[porzadek[i - 1]]) == 0 &&
                                   nazwy[porzadek[i]].isEmpty() == nazwy[porzadek[i - 1]].isEmpty();
        ranga[size_t(porzadek[i])] = jakPoprzednia ? ranga[size_t(porzadek[i - 1])] : int(i);
    }
    std::vector<std::pair<int, db::RecordPtr>> wgRangi;
    wgRangi.reserve(allRecords().size());
    for (db::RecordPtr& r : allRecords()) {
        const int miejsce = miejsceJednostki.value(r->values.value(fIdQv).toInt());
        const QString& n = nazwy[miejsce];
        r->values[fNazwa] = n.isEmpty() ? QVariant() : QVariant(n);
        wgRangi.emplace_back(ranga[size_t(miejsce)], std::move(r));
    }
    std::stable_sort(wgRangi.begin(), wgRangi.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < wgRangi.size(); ++i)
        allRecords()[i] = std::move(wgRangi[i].second);
    reselect();
}

void TTabelaJednostek::KopiujWszystkieSumy(TTabelaJednostek& kopia) const
{
    kopia.ClearFields();
    if (!Active())
        return;
    for (const db::FieldDef& d : FieldDefs())
        kopia.AddField(d.name, d.type, d.size, d.required);
    kopia.Open();
    kopia.SetOnFilterRecord(OnFilterRecord());
    kopia.SetFiltered(Filtered());
    // The rows stand in the order of their names (no index reorders them), so every sum's units
    // keep the order the grid shows them in.
    const std::vector<db::RecordPtr>& wiersze = allRecords();
    kopia.DodajWiersze(wiersze.size(), [&](size_t i, QVector<QVariant>& wartosci) { wartosci = wiersze[i]->values; });
}
