/*
 * Expands a compact table of runs into position and identifier pairs and writes them into
 * S_BILANSPOZ with one prepared UPDATE. The column is added first, because the UPDATE names it.
 * The pairs are written again at every call, so a changed identifier of a listed position is put
 * back.
 */
#include "IdBestiaPozycjiBilansu.h"

#include "PomocnikiKazdegoStartu.h"

#include "platform/db/connection/Connection.h"

#include <QSqlQuery>

using namespace naprawy;

QList<std::pair<int, int>> PozycjeIdBestia()
{
    // Runs of positions and identifiers that rise together: first position, last position, first
    // identifier.
    static const int przebiegi[][3] = {
        {55, 56, 31},    {117, 119, 41},  {122, 129, 46}, {64, 67, 54},   {130, 146, 58},  {190, 191, 75},  {213, 214, 171},
        {216, 216, 173}, {68, 69, 178},   {148, 150, 1},  {153, 159, 6},  {161, 167, 13},  {181, 181, 25},  {170, 170, 26},
        {174, 174, 30},  {204, 207, 164}, {211, 211, 169}, {160, 160, 176}, {175, 175, 177}, {1, 5, 77},      {17, 19, 82},
        {6, 9, 91},      {12, 13, 97},    {71, 73, 102},  {78, 78, 109},  {94, 96, 127},   {113, 115, 153}, {53, 54, 174},
        {217, 235, 186}, {237, 256, 206}, {236, 236, 305}};
    QList<std::pair<int, int>> pary;
    // Each run counts both ends and keeps a fixed distance: {55, 56, 31} gives 55 to 31 and 56 to
    // 32, and {216, 216, 173} gives a single pair.
    for (const auto& p : przebiegi)
        for (int pozycja = p[0]; pozycja <= p[1]; ++pozycja)
            pary << std::pair{pozycja, p[2] + pozycja - p[0]};
    return pary;
}

void PrzypiszIdBestiaPozycjomBilansu(KontekstAktualizacji& k)
{
    db::Connection* baza = k.DB_QV;
    if (!MaKolumne(baza, QStringLiteral("S_BILANSPOZ"), QStringLiteral("ID_BILBESTIA")))
        WykonajPomijajac(baza, QStringLiteral("ALTER TABLE S_BILANSPOZ ADD ID_BILBESTIA INTEGER "));
    try {
        QSqlQuery q(baza->database());
        if (q.prepare(QStringLiteral("UPDATE S_BILANSPOZ SET ID_BILBESTIA = ? WHERE ID_S_BILPOZ = ? "))) {
            for (const auto& [pozycja, id] : PozycjeIdBestia()) {
                q.bindValue(0, id);
                q.bindValue(1, pozycja);
                // The result is not looked at: a position the table lacks matches no row, and the
                // loop goes on to the next pair.
                q.exec();
            }
        }
    } catch (...) {
    }
    // The balance buffers' multipliers are given by intake, never by a default (server only).
    if (k.JestInterbase)
        for (const char* t : {"BUF_QVBILPOZ", "BUF_BILPOZ"})
            for (const char* p : {"MNOZNIK", "DOPUSZCZAZNAK"})
                WykonajPomijajac(baza, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP DEFAULT").arg(QLatin1String(t), QLatin1String(p)));
}
