#pragma once
// The check of the export wizard's target folder: the storage it lies on (a read-only or optical
// file system cannot take the archive), the program's own folders (never a target), and whether
// it exists and can be written. The storage answer comes from a probe, so that tests can script it.

#include <QString>
#include <QStringList>

#include <functional>

struct TNosnikKatalogu {
    bool istnieje = false;
    bool zapisywalny = false;
    // A read-only or optical file system (iso9660, udf): the "CD-ROM" of the wizard's message.
    bool tylkoDoOdczytu = false;
};

using SondaKatalogu = std::function<TNosnikKatalogu(const QString& folder)>;

// The file system's answer for the folder.
TNosnikKatalogu ZbadajNosnik(const QString& folder);

enum class OcenaKatalogu { Dobry, NapedCD, KatalogProgramu, Niedostepny };

// The folder itself or one under it, both as canonical paths (links resolved), compared without
// regard to case. An empty folder holds nothing.
bool KatalogWewnatrz(const QString& folder, const QString& katalog);

// The verdict on a target folder: the storage first, then the program's folders, then whether it
// can be written.
OcenaKatalogu OcenKatalog(const QString& folder, const QStringList& katalogiProgramu, const TNosnikKatalogu& nosnik);
