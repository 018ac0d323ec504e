#include "PakowanieArchiwum.h"

QString KomunikatKopiowania(const QString& katalog)
{
    return QStringLiteral("Kopiowanie pliku do katalogu:\r") + katalog + QStringLiteral("\rnie powiodło się!");
}

void KopiujPlik(const QString&, const QString&, const QString&) {}

QStringList PrzygotujPlikiArchiwum(const TEtapWysylki&, const QString&, const QString&, const QStringList&)
{
    return {};
}

bool Spakuj(const QString&, const QString&, const QString&, const QString&, QString*)
{
    return false;
}

bool SpakujDwieKopie(const QString&, const QString&, const QString&, const QString&, QString*)
{
    return false;
}
