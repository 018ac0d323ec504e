/*
 * Ties a successful save of a workbook to the message naming its file; a save that returns false
 * shows no confirmation here.
 */
#include "framework/export/PotwierdzenieZapisu.h"

#include "framework/export/uXlsx.h"

#include "core/ui/PokazKomunikat.h"

#include <QDir>

void PotwierdzZapisRaportu(const QString& plik)
{
    PokazKomunikat(QStringLiteral("Raport zapisano w pliku:\r\n") + QDir::toNativeSeparators(plik), 0x4);
}

bool ZapiszZPotwierdzeniem(TEksportXlsx& zeszyt, QWidget* rodzic)
{
    if (!zeszyt.Zapisz(rodzic))
        return false;
    PotwierdzZapisRaportu(zeszyt.PlikZapisany());
    return true;
}
