#include "framework/export/PotwierdzenieZapisu.h"

#include "core/ui/PokazKomunikat.h"

#include <QDir>

void PotwierdzZapisRaportu(QWidget* /*parent*/, const QString& plik)
{
    // The box goes through the program's one responder, which places it over the active window.
    PokazKomunikat(QStringLiteral("Raport zapisano w pliku:\r\n") + QDir::toNativeSeparators(plik), 0x4);
}
