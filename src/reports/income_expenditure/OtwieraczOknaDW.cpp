/*
 * Reads on/off switches from the program's INI file, writing "tak" where an entry has no value,
 * and holds the message about doubled classification rows.
 */
#include "OtwieraczOknaDW.h"

#include "framework/store/KonfiguracjaSzkieletu.h"

#include "core/services/Konfiguracja.h"

#include "platform/db/datasets/SqlQuery.h"
#include "core/services/Profile.h"

namespace inpd2 {

const QString kPodwojnaPodzialka = QStringLiteral(
    "Sprawozdanie zawiera podwójną podziałkę klasyfikacyjną. Podwojone rekordy zostały oznaczone przez przyrostek  "
    "\"_numer\" po numerze paragrafu.  Żeby było możliwe zapisanie sprawozdania należy poprawić błędy ");

bool CzytajPrzelacznikIni(const QString& sekcja, const QString& wpis)
{
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    // Without a configuration or an INI path the switch counts as on, and nothing is written.
    if (!k || k->PlikIni.isEmpty())
        return true;
    TProfile ini;
    ini.SetFileName(k->PlikIni);
    ini.SetSection(sekcja);
    ini.SetEntry(wpis);
    ini.SetDefaultText(QString());
    const QString wartosc = ini.Text().trimmed();
    if (wartosc.isEmpty()) {
        ini.SetText(QStringLiteral("tak"));
        return true;
    }
    // Only "nie", in any letter case, turns the switch off; "0" or "no" leaves it on.
    return wartosc.compare(QLatin1String("nie"), Qt::CaseInsensitive) != 0;
}

} // namespace inpd2
