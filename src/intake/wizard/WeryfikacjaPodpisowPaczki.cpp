/*
 * Fills two callbacks of the importer with calls to the signature verifier and reduces its result
 * to a yes or no plus a signing time. Both build fresh options at each call; the detached one adds
 * the package's name and bytes.
 */
#include "WeryfikacjaPodpisowPaczki.h"

#include "intake/import/coded/dtmImport.h"

#include "platform/sign/XmlSignature.h"

#include <QDateTime>

bool Zweryfikowany(const sign::VerifyResult& wynik, QDateTime* czasPodpisu)
{
    // The time is passed on whatever the verdict; without a valid one the caller's variable stays
    // unchanged.
    if (czasPodpisu && wynik.signingTime.isValid())
        *czasPodpisu = wynik.signingTime;
    return wynik.verified;
}

void UstawWeryfikacje(TdtmImport& importer)
{
    importer.WeryfikujPodpis = [](const QByteArray& dokument, int numer, QDateTime* czas) {
        sign::VerifyOptions opcje;
        opcje.trusted = sign::trustSetting();
        return Zweryfikowany(sign::verifySignature(dokument, numer, opcje), czas);
    };
    importer.WeryfikujPodpisOdlaczony = [](const QByteArray& xades, int numer, const QString& nazwaPaczki, const QByteArray& paczka,
                                           QDateTime* czas) {
        sign::VerifyOptions opcje;
        opcje.trusted = sign::trustSetting();
        opcje.detachedName = nazwaPaczki;
        opcje.detachedData = paczka;
        return Zweryfikowany(sign::verifySignature(xades, numer, opcje), czas);
    };
}
