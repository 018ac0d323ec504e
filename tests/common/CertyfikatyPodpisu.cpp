#include "CertyfikatyPodpisu.h"

#include <QDir>

CertyfikatyPodpisu::CertyfikatyPodpisu(const QString& katalog) : m_katalog(katalog)
{
    m_blad = QStringLiteral("not made yet");
}

QString CertyfikatyPodpisu::ca() const
{
    return QDir(m_katalog).filePath(QStringLiteral("ca.pem"));
}

QString CertyfikatyPodpisu::p12(const QString& rodzaj) const
{
    return QDir(m_katalog).filePath(rodzaj + QStringLiteral(".p12"));
}

QString CertyfikatyPodpisu::nazwa(const QString& rodzaj)
{
    return QStringLiteral("Jan Testowy ") + rodzaj;
}

QByteArray CertyfikatyPodpisu::haslo()
{
    return QByteArrayLiteral("1234");
}
