#include "OtwieraczOknaDW.h"

#include "framework/store/KonfiguracjaSzkieletu.h"

#include "core/services/Konfiguracja.h"

#include "platform/db/SqlQuery.h"
#include "core/services/Profile.h"

namespace inpd2 {

const QString kPodwojnaPodzialka = QStringLiteral(
    "Sprawozdanie zawiera podwójną podziałkę klasyfikacyjną. Podwojone rekordy zostały oznaczone przez przyrostek  "
    "\"_numer\" po numerze paragrafu.  Żeby było możliwe zapisanie sprawozdania należy poprawić błędy ");

bool CzyGrupaJednostek(db::Connection* slowniki)
{
    if (!slowniki)
        return false;
    db::SqlQuery q(slowniki);
    q.SetSQL(QStringLiteral("SELECT TYP_QV FROM QVOBS WHERE ID_QV = :ID_QV AND ROK = :ROK AND OKRES = :OKRES AND OKRES2 = :OKRES2"));
    q.ParamByName(QStringLiteral("ID_QV")).SetAsInteger(LiczbaMemMain("ID_QV"));
    q.ParamByName(QStringLiteral("ROK")).SetAsString(PoleMemMain("ROK"));
    q.ParamByName(QStringLiteral("OKRES")).SetAsString(PoleMemMain("OKRES"));
    q.ParamByName(QStringLiteral("OKRES2")).SetAsInteger(LiczbaMemMain("Okres2"));
    q.Open();
    return !q.IsEmpty() && q.FieldByName(QStringLiteral("TYP_QV")).AsString().trimmed() == QLatin1String("G");
}

bool CzytajPrzelacznikIni(const QString& sekcja, const QString& wpis)
{
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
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
    return wartosc.compare(QLatin1String("nie"), Qt::CaseInsensitive) != 0;
}

} // namespace inpd2
