#pragma once
// Report types (TYPSPR, compared exactly): their position tables, families, the types carried by
// the member files of unit archives, and the voivodeship mark of archive names.

#include <QString>

#include <functional>
#include <memory>

namespace dbf {
class Reader;
}

// Type families.
bool CzyBilans(const QString& typ);
bool CzyDlugPubliczny(const QString& typ);
bool CzyCzescBudzetu(const QString& typ);
bool CzySprawozdanieZwykle(const QString& typ);
bool CzyRB(const QString& typ);
bool CzyRB3x(const QString& typ);
bool CzyRB30do32(const QString& typ);
bool CzyRB30do33(const QString& typ);
bool CzyRB34(const QString& typ);
// Types kept per subtype (PODTYP) of the plan of reports.
bool CzyTypZPodtypami(const QString& typ);

// The position table of a type, empty for an unknown type. Type N depends on the layout of the
// current period, asked of the CzyPostac2008 gate registered below.
QString TabelaSprawozdania(const QString& typ);
// "BUF_" followed by the position table.
QString TabelaBuforaSprawozdania(const QString& typ);
// The current period's CzyPostac2008 gate, registered by the module that keeps the current state.
// Until one is registered there is no current period and the gate is false.
void UstawBramkePostac2008(std::function<bool(const QString& typ)> bramka);

// True for type D from year "04" on (text order); false for every other type.
bool CzyDOd2004(const QString& rok, const QString& nieuzywany, const QString& typ);
// "Edycja", "Import", "Imp. z VEK" for the data-source codes M, D, Z; empty otherwise.
QString NazwaZrodlaDanych(const QString& kod);

// The type carried by a member file of a unit archive (name without folder). The first characters
// 1, E, L, M, T and _ are shared by two tables: the file in `katalog` is then opened to tell them
// apart, and an error in reading an existing file reaches the caller.
QString TypSprawozdaniaZPliku(const QString& nazwaPliku, const QString& katalog);
QString TypSprawozdaniaZPlikuDBF(const QString& nazwaPliku, const QString& katalog);

// The member folder as a read of an archive sees it: while one is set, the type of a member is
// told by the read's listing of the folder and by the members it holds open or has described,
// with the answers the folder and the files would give.
class CzlonyOdczytu {
public:
    virtual ~CzlonyOdczytu() = default;
    // The file of that name in the folder whatever the case of its letters, empty when missing
    // (dbf::findFileAnyCase).
    virtual QString PlikWKatalogu(const QString& katalog, const QString& nazwa) const = 0;
    // The member at the path, its structure checked; throws its dbf::Error when it is not sound.
    virtual std::shared_ptr<const dbf::Reader> Struktura(const QString& sciezka) const = 0;
};
// Sets the members the calls that follow are told by (nullptr: none); returns the ones set before.
const CzlonyOdczytu* UstawCzlonyOdczytu(const CzlonyOdczytu* czlony);

// The one-character mark of a voivodeship code ("02" to "32"): "0"-"9", then "A"...; empty for a
// code that is not a number.
QString ZnakWojewodztwa(const QString& kodWojewodztwa);
